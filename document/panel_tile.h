// TPanelTile: one 64-pixel composite tile of a panel at one level of detail,
// with the panel's border line in a second pixmap and the drawable images
// made from both. A coarser tile is rebuilt from the four finer tiles it
// covers, each halved into its quadrant.
// Composite tiles of one colour (paper, empty areas) share one pool pixmap
// per colour; a tile turns private before anything else is written into it.
#pragma once

#include <cstdint>
#include <map>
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
  // Pixmap is the shared pixmap of the colour sharedColor (BGRA word).
  int32_t sharedOneColorPixmap = 0;
  uint32_t sharedColor = 0;

  virtual ~TPanelTile();

  // A cleared pool pixmap of pixmapTileSize.
  virtual TPanelTile* Make();
  // Pixmap becomes the shared pixmap of the colour; the image goes when the
  // pixmap changes.
  void SetSharedColorPixmap(uint32_t bgra);
  // A shared pixmap is replaced by a private one of its colour; with
  // `keepColor` 0 its bytes are left as the pool has them, for a caller that
  // writes the whole tile next.
  void MakePixmapPrivate(int32_t keepColor = 1);
  virtual int32_t UpdatePixmap_Pixmap();
  virtual int32_t UpdatePixmap_PixmapBorderLine();
  virtual int64_t GetMemoryUsage() const;
  virtual int32_t DeleteData();
};

// Hands a pool pixmap back (its use count drops); other pixmaps are only let go.
void ReleasePoolPixmap(TPixmapRef& pixmap);

// The shared one-colour composite pixmaps, by BGRA colour, with the count of
// tiles holding each; a pixmap goes back to the pool with its last holder.
struct TSharedColorPixmap {
  TPixmapRef pixmap;
  int32_t holders = 0;
};
std::map<uint32_t, TSharedColorPixmap>& SharedCompositePixmaps();
