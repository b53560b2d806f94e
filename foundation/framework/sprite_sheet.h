// Sprites of an object data file, cut from a sprite sheet drawn as a text
// grid: every cell names the sprite (two digits) and its frame (a letter A to
// O, none for A), and a frame's box is the union of its cells. A second block
// gives each sprite its own parameters and animations. Read by the object
// data readers (object_data.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/framework/object_data.h"

class TSpriteFrameFromSheet {
 public:
  int32_t id = 0;
  int32_t frame = 0;                   // 0 for "A" or no letter .. 14 for "O"
  int32_t x = 0, y = 0, w = 0, h = 0;  // the frame's box on the sheet in pixels
  // On the frame-0 entry: the sprite's frames by number. Slot 0 stands for
  // the entry itself and is kept empty (an entry does not own itself); read
  // the frames through Frame().
  std::vector<TSpriteFrameFromSheetRef> frames;
  TObjectDataRef OD;                  // the sprite's own parameters and animations
  std::vector<int32_t> xComp, yComp;  // left and top of each cell of this frame

  static TSpriteFrameFromSheetRef Create(int32_t id, int32_t frame, int32_t x, int32_t y);
  // The grid up to the end keyword, cells cellSize pixels square: one entry
  // per sprite in the order of their first cells. Raises
  // "TSpriteFrameFromSheet/LoadFromStream - rowLength error!" for rows of
  // different lengths and "TSpriteFrameFromSheet/LoadFromStream - sheet size
  // error!" for a cell size outside 0..4096 or more than 65536 rows or
  // columns.
  static std::shared_ptr<TSpriteList> LoadFromStream(TStream& stream, const std::string& endKeyword,
                                                     int32_t cellSize);
  // "<SPRITE_PARAMETERS" blocks up to the end keyword: an "ID:n" line picks
  // the sprite the following lines belong to. Raises
  // "TSpriteFrameFromSheet.LoadParametersFromStream - Sprite Sheet List =
  // null!" without sprites and "...LoadParametersFromStream - SFS=null!" for
  // a line while no sprite is picked. Returns 0.
  static int32_t LoadParametersFromStream(TStream& stream, const std::string& endKeyword,
                                          const std::shared_ptr<TSpriteList>& sprites);

  // Frame k of this sprite (this entry for 0); null for an empty slot.
  const TSpriteFrameFromSheet* Frame(size_t k) const;
};

// "" or " " gives 0, "A" to "O" give 0 to 14; anything else raises
// "ReadData - GetFrameFromSign error!".
int32_t GetFrameFromSign(const std::string& sign);
