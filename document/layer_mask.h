// TMask: the layer mask of one layer, an 8-bit tiled surface over its
// owner's pixels (0 shows the layer, 255 hides it; an empty cell is all 0),
// with the owner group's tile size. Painted like any surface, applied to its
// layer or deleted; saved inside the owner's chunk as "lmsk".
#pragma once

#include <cstdint>
#include <memory>

#include "document/base_bitmap_layer.h"

class TBitmapLayer;
class TChunkWriter;
class TChunkReader;
class TMask;
using TMaskRef = std::shared_ptr<TMask>;

class TMask : public TBaseBitmapLayer {
 public:
  std::weak_ptr<TBitmapLayer> BitmapLayer;  // the owner

  // An empty mask of the owner, named "Mask".
  static TMaskRef Make(TBitmapLayer* owner);
  // A visible, unlocked copy named "Mask" for another owner, compacted.
  TMaskRef Copy(TBitmapLayer* newOwner);
  // The "lmsk" content; the owner writes and reads the tag and size.
  int32_t Save(TChunkWriter& writer);
  // 1, or -1 with LoadErrorMessage set.
  int32_t Load(TChunkReader& reader);
  // Fills the mask from a PSD layer mask (255 visible) placed at (x, y) in
  // the board's frame of the panel grid, defaultValue outside it.
  int32_t PastePSDmaskPixmap(const TPixmapRef& pixmap, int32_t x, int32_t y, int32_t defaultValue);
  // Where the panel's tile grid starts in that frame (0, 0 without a board):
  // a PSD mask at (x, y) lies at (x - gx, y - gy) on the mask's tiles.
  void PSDGridOrigin(int32_t& gx, int32_t& gy) const;

  TLayerElement* GetParent() override;
  int32_t DeleteData() override;
};
