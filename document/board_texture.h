// BoardTexture: the paper texture shown over every panel. It lists the
// images of the user's board textures folder, keeps the active one with its
// scale and intensity, and cuts the scaled texture into a 3 x 3 block of
// 64-pixel tiles that repeats over the panels' tile grids. Saved as the
// "bote" chunk of a board and, for the next start, as a preset text file.
// An empty folder or an image that cannot be read means "no texture".
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/list_item.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

class TChunkReader;

inline constexpr int32_t TexturePreviewSize = 88;

class TBoardTextureName : public TListItem {
 public:
  TBoardTextureName* Make(const std::string& fileName) {
    name = fileName;
    return this;
  }
};

class TBoardTexture {
 public:
  std::string name = "board textures";
  std::list<std::shared_ptr<TBoardTextureName>> TextureNames;
  std::string activeName;
  double scale = 1.0;
  double intensity = 1.0;
  TPixmapRef BasePixmap;
  TPixmapRef PreviewTexturePixmap;
  std::array<std::array<TPixmapRef, 3>, 3> TilePixmap;  // [column][row]
  std::string saveSignature = "bote";

  TBoardTexture();
  virtual ~TBoardTexture() = default;

  virtual void UpdatePreviewPixmap(const TPixmapRef& preview);
  // Applies the image and scale; false (and a blank texture) when the image
  // cannot be read.
  virtual bool UpdateTexture(const std::string& imageName, double newScale);
  virtual TPixmapRef GetTilePixmap(int32_t column, int32_t row) const;
  // The "bote" payload; 0, or -1 when a write failed.
  virtual int32_t Save(TStream& stream);
  // Reads the payload; a name that is not one of the installed textures is
  // dropped, so a board file can never make the program open another path.
  virtual int32_t Load(TChunkReader& reader);
  virtual int32_t SaveParameters(TStream* stream);
  virtual int32_t LoadParameters(TStream* stream);
  virtual void InitTexture();

  bool HasTextureNamed(const std::string& imageName) const;
  std::string PresetPath() const;

 private:
  void ClearTexture();
};

class TBoardTextureSaveIDBuffer {
 public:
  std::vector<std::string> names;
  int32_t Save(TStream& stream);
  int32_t Load(TChunkReader& reader);
};

extern std::shared_ptr<TBoardTexture> BoardTexture;
