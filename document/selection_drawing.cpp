// TSelection: the animated outline. Each selection tile keeps its outline
// pixels at the four zoom levels; the level the zoom chooses is drawn,
// enlarged to cover a panel tile, one image per tile in view.
#include "document/picture_panel.h"
#include "document/selection.h"
#include "document/view_state.h"
#include "platform/system.h"
#include "raster/pixmap_transforms.h"

// p is the share of SelectionLineColor1 in the mix, and it falls while reverse is 1. With neither
// colour set, red mixes with yellow: 125 ms after timeOld p is 0.25 and green is 0.75 x 255, cut
// to 191; on the way back p is 0.75 and green 63.
void SetSelectionLinePulseColor(int64_t& timeOld, int32_t& reverse) {
  const int64_t now = Millisecs();
  double p = static_cast<double>(now - timeOld) / 500.0;
  if (reverse == 1) p = 1 - p;
  // Restarting the clock at now makes the next call begin from the end just reached, so the colour
  // does not jump, and a long gap between calls costs one turn.
  if (p > 1) {
    p = 1;
    timeOld = now;
    reverse = 1 - reverse;
  } else if (p < 0) {
    p = 0;
    timeOld = now;
    reverse = 1 - reverse;
  }
  const TColor c1 = SelectionLineColor1 ? *SelectionLineColor1 : TColor::Create(255, 0, 0, 1);
  const TColor c2 = SelectionLineColor2 ? *SelectionLineColor2 : TColor::Create(255, 255, 0, 1);
  SetDrawColor(static_cast<int32_t>(p * c1.R + (1 - p) * c2.R),
               static_cast<int32_t>(p * c1.G + (1 - p) * c2.G),
               static_cast<int32_t>(p * c1.B + (1 - p) * c2.B));
  SetDrawAlpha(static_cast<float>(p * c1.alpha + (1 - p) * c2.alpha));
}

void DrawSelectionTiles(const std::vector<std::vector<TSelectionTileRef>>& tiles,
                        const TSuperPanel& panel, int32_t dx, int32_t dy) {
  TSuperBoard* board = panel.GetBoard();
  const double scale = board ? board->scale : 1.0;
  const int32_t zoom = board ? board->zoom : 100;
  // A reduced pixmap is enlarged by its reduction to cover the same tile: at zoom 50 with scale
  // 0.5, s becomes 1.
  TPixmapRef TSelectionTile::*level = &TSelectionTile::Pixmap100percent;
  double s = scale;
  if (zoom <= 13) {
    level = &TSelectionTile::Pixmap12percent;
    s = scale * 8;
  } else if (zoom <= 25) {
    level = &TSelectionTile::Pixmap25percent;
    s = scale * 4;
  } else if (zoom <= 50) {
    level = &TSelectionTile::Pixmap50percent;
    s = scale * 2;
  }
  const int flags = s > 1.001 ? IMAGE_MASKED : IMAGE_MASKED | IMAGE_FILTERED;
  // The size of the rotated canvas gives the margin for culling: 1000 x 1000 turned by 45 degrees
  // needs about 1414, so mx and my are 207.
  RGBATransform->PrepareRotateScale(CanvasWidth, CanvasHeight, ViewRotation, 1.0);
  const int32_t mx = (RGBATransform->widthOut - CanvasWidth) / 2;
  const int32_t my = (RGBATransform->heightOut - CanvasHeight) / 2;
  SetDrawScale(static_cast<float>(s * ViewMirrorFactorX),
               static_cast<float>(s * ViewMirrorFactorY));
  const float side = static_cast<float>(ScaledPixmapTileSize);
  for (size_t i = 0; i < tiles.size(); i++)
    for (size_t j = 0; j < tiles[i].size(); j++) {
      TSelectionTile* tile = tiles[i][j].get();
      if (!tile || !tile->Pixmap100percent) continue;
      const float u = static_cast<float>(panel.xBitmapGrid + i * ScaledPixmapTileSize + dx);
      const float v = static_cast<float>(panel.yBitmapGrid + j * ScaledPixmapTileSize + dy);
      if (u + side < -mx || u > CanvasWidth + mx || v + side < -my || v > CanvasHeight + my) {
        tile->Image = nullptr;
        continue;
      }
      // An existing image is reused whatever level and flags it was made with, so a zoom change
      // has to drop it first.
      if (!tile->Image) tile->Image = TImage::Create((*tile).*level, flags);
      MirroredDrawImage(tile->Image, u, v, 0);
    }
  SetDrawScale(1, 1);
}

int32_t TSelection::Draw() {
  TSuperPanel* panel = GetPanel();
  if (ShowSelectionLine == 0 || !panel || Tiles.empty()) return 0;
  SetSelectionLinePulseColor(timeOld, reverse);
  DrawSelectionTiles(Tiles, *panel, dxMove, dyMove);
  // Back to opaque white, so that the pulse does not tint what is drawn next.
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  return 0;
}
