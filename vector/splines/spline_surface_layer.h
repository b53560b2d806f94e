// TSplineSurfaceLayer: one 8-bit coverage surface of a spline (its stroked
// line or its filled area), tiled like the spline's layers group. Dabs of a
// spline stroke keep the per-pixel maximum within the stroke and screen over
// earlier strokes, so overlapping dabs of one stroke never darken each other.
#pragma once

#include <cstdint>

#include "document/base_bitmap_layer.h"

class TSplineSurfaceLayer : public TBaseBitmapLayer {
 public:
  // The group's tile size and factor, A8, an empty grid.
  TSplineSurfaceLayer* MakeSplineSurfaceLayer(TSuperLayersGroup* group);
  // The grid only: a surface needs no per-cell dummy tiles.
  int32_t MakeGrid(int32_t withMask) override;
  int32_t StrokeBrushPoint(TBrushPoint* point) override;
  // A tile a stroke makes starts cleared, so its pixels are its own coverage:
  // it gets no copy of the pixels before the stroke and no coverage plane
  // (StrokeAlphaMaxPixmap is the tile's pixmap, OldPixmap null).
  int32_t PrepareTiles() override;
  // Whether the pen's dabs move, turn or resize at random: such a pen draws
  // every dab, on the grid or off it, so its random sequence stays the same.
  static bool PenJitters(const TSuperBrushTool& pen);
  // How far beyond its centre a dab of `size` can reach, layer pixels.
  double DabReach(double size) const;
  // Commits the stroke; StoredTiles stays filled for the caller.
  int32_t FinishStroke(int32_t flag) override;
  // Restores the pixels under the open stroke (clears the tiles it made);
  // the stroke state stays.
  int32_t RemoveStroke() override;
  int32_t FinishFillArea(int32_t flag) override;
  // Copies an A8 mask (layer pixels at x, y) over the tiles it touches,
  // listing them in StoredTiles. With `compact` on a surface without tiles,
  // the tiles come out as compaction would leave them (none where the mask
  // is empty, a shared one-value pixmap where it is one value) and none is
  // listed.
  int32_t PasteSplineFillPixmap(const TPixmapRef& pixmap, int32_t x, int32_t y,
                                bool compact = false);
};
