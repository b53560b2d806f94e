// TPanelTile: one 64-pixel composite tile of a panel at one level of detail,
// with the panel's border line in a second pixmap and the drawable images
// made from both. A coarser tile is rebuilt from the four finer tiles it
// covers, each halved into its quadrant.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/canvas_painter.h"
#include "platform/pixmap.h"

class TPanelTile;
using TPanelTileRef = std::shared_ptr<TPanelTile>;

class TPanelTile {
 public:
  int32_t format = PF_BGRA8888;
  TPixmapRef Pixmap;
  TImageRef Image;
  TPixmapRef PixmapBorderLine;
  TImageRef ImageBorderLine;
  int32_t changedPixmap = 0;
  int32_t changedPixmapBorderLine = 0;
  // The finer tiles; the grids own every tile, these only point.
  TPanelTile* SubTileLeftUp = nullptr;
  TPanelTile* SubTileRightUp = nullptr;
  TPanelTile* SubTileLeftDown = nullptr;
  TPanelTile* SubTileRightDown = nullptr;
  int32_t maxUpdatedMipmap = 0, minUpdatedMipmap = 0;

  virtual ~TPanelTile();

  // A cleared pool pixmap of pixmapTileSize.
  virtual TPanelTile* Make();
  virtual int32_t UpdatePixmap_Pixmap();
  virtual int32_t UpdatePixmap_PixmapBorderLine();
  virtual int64_t GetMemoryUsage() const;
  virtual int32_t DeleteData();
};

// Hands a pool pixmap back (its use count drops); other pixmaps are only let go.
void ReleasePoolPixmap(TPixmapRef& pixmap);
