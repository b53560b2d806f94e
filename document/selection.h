// Selection: the program's one pixel selection, an 8-bit mask placed on one
// panel (0 outside, 255 inside, values between partly selected). It is cut
// into tiles along the panel's 64-pixel grid so raster operations can ask,
// tile by tile, for the mask that limits their writing. All its memory lies in
// the TransformBuffer arena, rewound at every Set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/canvas_painter.h"
#include "platform/pixmap.h"

class TSuperPanel;
class TSuperBitmapLayer;

class TSelectionTile {
 public:
  TPixmapRef Pixmap100percent, Pixmap50percent, Pixmap25percent, Pixmap12percent;
  TImageRef Image;
  TPixmapRef Mask;
  TPixmapRef MaskHires;
  int32_t allPixelsFull = 0;
  // Every byte of Mask is 0: nothing of this cell is selected.
  int32_t allPixelsEmpty = 0;

  int32_t MakePixmaps(class TPixmapBuffer& arena);
};

using TSelectionTileRef = std::shared_ptr<TSelectionTile>;

class TSelection {
 public:
  std::weak_ptr<TSuperPanel> Panel;
  int32_t x = 0, y = 0;
  TPixmapRef MPixmap;
  std::vector<std::vector<TSelectionTileRef>> Tiles;  // [column][row]
  int32_t tileXstart = 0, tileXend = 0, tileYstart = 0, tileYend = 0;
  int32_t antialiasing = 0;
  int32_t dxMove = 0, dyMove = 0;
  int64_t timeOld = 0;  // milliseconds: the outline colour's last turn
  int32_t reverse = 0;

  virtual ~TSelection() = default;

  TSuperPanel* GetPanel() const { return Panel.lock().get(); }

  virtual int32_t Set(const TPixmapRef& mask, int32_t px, int32_t py, TSuperPanel* panel,
                      int32_t antialias, int32_t storeUndo);
  virtual int32_t Reset();
  virtual int32_t MakeTiles();
  virtual int32_t Add(const TPixmapRef& mask, int32_t px, int32_t py, TSuperPanel* panel,
                      int32_t antialias);
  virtual int32_t Subtract(const TPixmapRef& mask, int32_t px, int32_t py, TSuperPanel* panel,
                           int32_t antialias);
  virtual int32_t SelectAllBitmapArea(TSuperPanel* panel);
  virtual int32_t Inverse();
  virtual int32_t Expand(int32_t radius);
  virtual int32_t PointInsideMask(int32_t px, int32_t py) const;
  virtual int32_t DeleteTileImages();
  // The outline on the canvas (selection_drawing.cpp), in a colour swinging
  // between SelectionLineColor2 and SelectionLineColor1 over 500 ms.
  virtual int32_t Draw();

 private:
  // Sets the mask (already softened when it should be) without undo records.
  void Apply(const TPixmapRef& mask, int32_t px, int32_t py, TSuperPanel* panel, int32_t antialias,
             bool soften);
  friend class TUchangeSelection;
};

extern std::shared_ptr<TSelection> Selection;

// The mask that limits writing into the layer's tile (column, row): the
// shared full tile when nothing limits it, the shared empty tile where the
// selection selects nothing, else the selection tile's mask.
// The layer is given by its panel and its tile side (pixmapTileSize or
// pixmapTileSizeHires); any other side gets null.
TPixmapRef GetSelectionTileMask(int32_t column, int32_t row, const TSuperPanel* layerPanel,
                                int32_t layerTileSize, int32_t forceNormalSize);

// The outline's pulse: sets the drawing colour and alpha between
// SelectionLineColor2 and SelectionLineColor1 by the time since timeOld
// (500 ms a half period), turning at either end.
void SetSelectionLinePulseColor(int64_t& timeOld, int32_t& reverse);
// Draws outline tiles laid on the panel's tile grid, shifted by (dx, dy)
// canvas pixels: the zoom level's pixmap of each tile in view as one image,
// made when missing; tiles out of view lose their image.
void DrawSelectionTiles(const std::vector<std::vector<TSelectionTileRef>>& tiles,
                        const TSuperPanel& panel, int32_t dx, int32_t dy);

// 0 everywhere, 255 inside the outermost one-pixel ring.
void FillApixmapInsideBorder(const TPixmapRef& pixmap);
