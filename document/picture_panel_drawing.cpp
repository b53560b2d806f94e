// TPicturePanel: drawing on the canvas. The composite tiles of the level the
// zoom chooses (or, during a transform, the preview images), the border line
// tiles, texts, frames and labels and the selection outline; every position
// goes through the mirrored drawing of the view.
#include <cmath>

#include "brushes/digitizer.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "document/selection.h"
#include "document/view_state.h"
#include "foundation/function_trace.h"
#include "foundation/numbers.h"
#include "raster/pixmap_pools.h"

namespace {

// The three numbers are the fallback for a colour that has not been set.
void SetColor(const TColorRef& color, int32_t r, int32_t g, int32_t b) {
  if (color) {
    SetDrawColor(color->R, color->G, color->B);
  } else {
    SetDrawColor(r, g, b);
  }
}

// A preview image centred on the panel's (moved) centre, scaled and turned
// by the pending transform.
void DrawPreview(const TImageRef& image, float xScale, float yScale, double rotation, double px,
                 double py) {
  // The mirror factors are part of the scale, so a mirrored view flips the image itself as well as
  // its position.
  SetDrawScale(xScale * ViewMirrorFactorX, yScale * ViewMirrorFactorY);
  SetDrawRotation(static_cast<float>(rotation));
  // Moves the handle to the image's middle, so that px and py name the panel's centre and scaling
  // and rotation work around it.
  image->MidHandle();
  MirroredDrawImage(image, static_cast<float>(px), static_cast<float>(py), 0);
  // Rotation and scale are shared drawing state; left as they are, they would distort whatever is
  // drawn next.
  SetDrawRotation(0);
  SetDrawScale(1, 1);
}

}  // namespace

// Draws from back to front: picture, border lines, texts, frames, name label and selection.
// Drawing colour and scale are shared state, so each part puts back white and scale 1 for the
// next.
int32_t TPicturePanel::Draw() {
  TAFdebugScope af("TPicturePanel/Draw");
  if (hidden == 1) return 0;
  // The composition area follows the canvas: tiles a grown canvas or a
  // turned view brings into sight are composited before they are drawn.
  if (!CompositeTilesDrawn || compositionCanvasWidth != CanvasWidth ||
      compositionCanvasHeight != CanvasHeight || compositionRotation != ViewRotation)
    UpdateCompositeTilesOnTransformCamera(0);
  TSuperBoard* board = GetBoard();
  const double s = board ? board->scale : 1.0;
  // Filtering is for tiles shown at or below their own size; enlarged ones keep hard pixel edges.
  // The 1.001 allows for rounding around exactly 1. A scaleDrawn of 0.6 is filtered, one of 2 is
  // not.
  const int flags = scaleDrawn <= 1.001f ? IMAGE_MASKED | IMAGE_FILTERED : IMAGE_MASKED;
  // The tiles of the drawn level with an image each while in view.
  // At a turned view the edges of neighbouring tiles do not fall on whole
  // pixels, and pixels along them could belong to neither: each tile is
  // drawn one canvas pixel larger, over its neighbours.
  const float overlap = ViewRotation % 90 != 0 && tileSizeDrawn > 0
                            ? static_cast<float>((tileSizeDrawn + 1) / tileSizeDrawn)
                            : 1.0f;
  // The member pointers choose picture or border line, so both are drawn with the same positions
  // and the same view test.
  auto drawTiles = [&](TPixmapRef TPanelTile::*pixmap, TImageRef TPanelTile::*image) {
    SetDrawScale(scaleDrawn * overlap * ViewMirrorFactorX,
                 scaleDrawn * overlap * ViewMirrorFactorY);
    BeginImageRun();
    for (size_t i = 0; i < CompositeTilesDrawn->size(); i++)
      for (size_t j = 0; j < (*CompositeTilesDrawn)[i].size(); j++) {
        TPanelTile& tile = *(*CompositeTilesDrawn)[i][j];
        if (!(tile.*pixmap)) continue;
        // Positions step by the plain tile size without the overlap, so the enlarged tiles cover
        // their neighbours' edges and do not drift apart.
        const double u = xBitmapGrid + static_cast<double>(i) * tileSizeDrawn;
        const double v = yBitmapGrid + static_cast<double>(j) * tileSizeDrawn;
        if (u + tileSizeDrawn >= x1CompositionArea && u <= x2CompositionArea &&
            v + tileSizeDrawn >= y1CompositionArea && v <= y2CompositionArea) {
          // Images are made on first sight from the tile's pixmap. Compositing sets them to null
          // when pixels change, and that is what brings the new pixels onto the screen.
          if (!(tile.*image)) tile.*image = TImage::Create(tile.*pixmap, flags);
          MirroredDrawImage(tile.*image, static_cast<float>(u), static_cast<float>(v), 0);
        } else {
          // An image out of view is dropped, so images exist only for tiles recently seen; the
          // pixmap stays for the next time.
          tile.*image = nullptr;
        }
      }
    EndImageRun();
    SetDrawScale(1, 1);
  };
  if (TransformingImageContent) {
    // Board scale times the pending scale times the factor that undoes the preview's reduction.
    // With 0.5, 1.5 and 2 the image is drawn at 1.5.
    const float k = static_cast<float>(s * trScale * scaleTransformingImage);
    DrawPreview(TransformingImageContent, k, k, trAngle, xFocus + trDX, yFocus + trDY);
  } else {
    drawTiles(&TPanelTile::Pixmap, &TPanelTile::Image);
  }
  const bool active = ActivePanel.get() == this;
  if (active && SelectedElement.get() != ActiveBitmapLayer.get() &&
      SelectedElement.get() != ActiveSplinesLayer.get()) {
    SetColor(ColorDarkGray, 69, 69, 69);
    MirroredDrawRectOutline(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                            static_cast<float>(h));
    SetDrawColor(255, 255, 255);
  }
  if (BorderSplineLayer && BorderSplineLayer->hidden == 0) {
    if (TransformingImageBorder) {
      // The frame takes trScaleX and trScaleY because it can be stretched along one axis, while
      // the content above scales evenly.
      const double k = s * scaleTransformingImage;
      DrawPreview(TransformingImageBorder, static_cast<float>(k * trScaleX),
                  static_cast<float>(k * trScaleY), trAngle, xFocus + trDX, yFocus + trDY);
    } else {
      drawTiles(&TPanelTile::PixmapBorderLine, &TPanelTile::ImageBorderLine);
    }
  }
  for (const auto& element : *TextsGroups)
    if (auto* group = dynamic_cast<TPanelElementsGroup*>(element.get())) group->Draw();
  // While a panel is selected the outer frames appear on the panels that are not active, and on
  // the active one only when ModeOperation is 0.
  if (ShowPanelsOuterFrame == 1 && dynamic_cast<TSuperPanel*>(SelectedElement.get()) &&
      (!active || ModeOperation == 0)) {
    SetDrawColor(128, 128, 128);
    MirroredDrawRectOutline(static_cast<float>(xOuterFrame), static_cast<float>(yOuterFrame),
                            static_cast<float>(wOuterFrame), static_cast<float>(hOuterFrame));
  }
  if (active) {
    SetDrawColor(160, 0, 0);
    // During a content preview the picture no longer lies on the tile grid, so the grid's outline
    // is left out.
    if (!TransformingImageContent)
      MirroredDrawRectOutline(static_cast<float>(xBitmapGrid), static_cast<float>(yBitmapGrid),
                              static_cast<float>(nTilesX * ScaledPixmapTileSize),
                              static_cast<float>(nTilesY * ScaledPixmapTileSize));
    SetDrawColor(255, 255, 255);
  }
  if (ShowPanelsNames == 1 && NameImage && !active) {
    SetDrawScale(1, 1);
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    // The extra 5 is the margin to the left of the text: the image is drawn at px + 5 and still
    // ends at the box's right edge.
    const float nameWidth = static_cast<float>(NameImage->width + 5);
    const float nameHeight = static_cast<float>(NameImage->height);
    SetDrawColor(255, 255, 255);
    MirroredDrawRect(px, py, nameWidth, nameHeight);
    // Black stays set for both the outline and the name, after the white box has been filled
    // underneath.
    SetDrawColor(0, 0, 0);
    MirroredDrawRectOutline(px, py, nameWidth, nameHeight);
    MirroredDrawImage(NameImage, px + 5, py, 0);
    SetDrawColor(255, 255, 255);
  }
  if (Selection && Selection->GetPanel() == this) Selection->Draw();
  SetDrawColor(255, 255, 255);
  return 0;
}

// Draws the aids on top of the picture: perspective and pose groups for the active panel, then the
// composition lines, which do not depend on the panel being active.
int32_t TPicturePanel::DrawHelpers() {
  TAFdebugScope af("TPicturePanel/DrawHelpers");
  if (hidden == 1) return 0;
  if (ActivePanel.get() == this) {
    TLayerElement* selected = SelectedElement.get();
    const bool textSelected =
        selected && (selected == ActiveTextsGroup.get() || selected == ActiveText.get());
    // The groups are left out while the panel itself, its border or a text is selected, unless
    // they are set to show in all cases.
    if (ShowHelpersAlways == 1 ||
        (selected != this && selected != ActiveBorderSplineLayer.get() && !textSelected)) {
      for (const auto& element : *PerspectivesGroups)
        if (auto* group = dynamic_cast<TPanelElementsGroup*>(element.get())) group->Draw();
      SetLineWidth(4);
      for (const auto& element : *PosesGroups)
        if (auto* group = dynamic_cast<TPanelElementsGroup*>(element.get())) group->Draw();
      // Line width is shared state as well; the lines below and those of later panels rely on 1.
      SetLineWidth(1);
    }
  }
  const float px = static_cast<float>(x), py = static_cast<float>(y);
  const float pw = static_cast<float>(w), ph = static_cast<float>(h);
  if (ShowRuleOfThirds == 1) {
    SetDrawColor(0, 128, 0);
    SetDrawAlpha(1);
    for (double f : {0.33333, 0.66666}) {
      const float lx = static_cast<float>(x + w * f);
      MirroredDrawLine(lx, py, lx, py + ph);
    }
    for (double f : {0.3333, 0.6666}) {
      const float ly = static_cast<float>(y + h * f);
      MirroredDrawLine(px, ly, px + pw, ly);
    }
    SetDrawColor(255, 255, 255);
  }
  if (ShowDiagonalMethod == 1) {
    SetDrawColor(0, 128, 0);
    SetDrawAlpha(1);
    // Draws lines at 45 degrees from each corner, which means the diagonals of two squares as high
    // as the panel, one at either end. For 300 x 200 the squares span 0 to 200 and 100 to 300.
    if (w > h * 1.1) {
      MirroredDrawLine(px, py, px + ph, py + ph);
      MirroredDrawLine(px, py + ph, px + ph, py);
      MirroredDrawLine(px + pw - ph, py, px + pw, py + ph);
      MirroredDrawLine(px + pw - ph, py + ph, px + pw, py);
    } else if (h > w * 1.1) {
      // The same for a tall panel, with squares as wide as the panel at the top and at the bottom.
      MirroredDrawLine(px, py, px + pw, py + pw);
      MirroredDrawLine(px, py + pw, px + pw, py);
      MirroredDrawLine(px, py + ph - pw, px + pw, py + ph);
      MirroredDrawLine(px, py + ph, px + pw, py + ph - pw);
    } else {
      // With sides within 10 percent of each other the two squares would nearly coincide, so the
      // panel's own diagonals are drawn instead.
      MirroredDrawLine(px, py, px + pw, py + ph);
      MirroredDrawLine(px, py + ph, px + pw, py);
    }
    SetDrawColor(255, 255, 255);
  }
  return 0;
}

// Extends this panel's four edges across the canvas while a different panel is selected, so that
// one can be lined up with them.
int32_t TPicturePanel::DrawGuides() {
  if (hidden == 1 || ShowPanelsGuides != 1) return 0;
  TLayerElement* selected = SelectedElement.get();
  // The cast yields null both for no selection and for an element that is not a panel, so either
  // case ends here.
  if (!dynamic_cast<TSuperPanel*>(selected) || selected == this) return 0;
  SetDrawColor(128, 128, 128);
  const float px = static_cast<float>(x), py = static_cast<float>(y);
  const float right = static_cast<float>(x + w), bottom = static_cast<float>(y + h);
  MirroredDrawLine(px, 0, px, static_cast<float>(CanvasHeight));
  MirroredDrawLine(right, 0, right, static_cast<float>(CanvasHeight));
  MirroredDrawLine(0, py, static_cast<float>(CanvasWidth), py);
  MirroredDrawLine(0, bottom, static_cast<float>(CanvasWidth), bottom);
  SetDrawColor(255, 255, 255);
  return 0;
}

// Outlines the panel's grid in green, the tiles the selected layer really holds in brown, and the
// tiles under the brush in red. Later outlines cover earlier ones.
int32_t TPicturePanel::DrawBitmapGridDebug() {
  // The side of a 100 percent tile on the screen, whatever level Draw is using.
  const double side = ScaledPixmapTileSize;
  auto outline = [&](int32_t i, int32_t j) {
    DrawRectOutline(static_cast<float>(xBitmapGrid + i * side),
                    static_cast<float>(yBitmapGrid + j * side), static_cast<float>(side),
                    static_cast<float>(side));
  };
  SetDrawColor(0, 192, 0);
  for (int32_t i = 0; i < nTilesX; i++)
    for (int32_t j = 0; j < nTilesY; j++) outline(i, j);
  auto* layer = dynamic_cast<TBitmapLayer*>(SelectedElement.get());
  if (layer && layer->GetPanel() == this) {
    SetDrawColor(200, 100, 50);
    // Only existing tiles are outlined, so the gaps show where the layer has no tile.
    for (int32_t i = 0; i < layer->Columns(); i++)
      for (int32_t j = 0; j < layer->Rows(); j++)
        if (layer->TileAt(i, j)) outline(i, j);
    if (layer->BrushTool && Digitazer) {
      TSuperBoard* board = GetBoard();
      // Half the brush size plus one pixel of margin, in screen pixels: size 10 at scale 0.5 gives
      // 3.
      const double r = (board ? board->scale : 1.0) * (layer->BrushTool->sizeDefault + 2) / 2;
      // The brush's extent, measured from the grid's corner and divided by the tile side. With a
      // side of 100, an extent from 250 to 310 covers columns 2 to 3.
      const int32_t i0 = static_cast<int32_t>(std::floor(Digitazer->x - r - xBitmapGrid) / side);
      const int32_t i1 = static_cast<int32_t>(std::ceil(Digitazer->x + r - xBitmapGrid) / side);
      const int32_t j0 = static_cast<int32_t>(std::floor(Digitazer->y - r - yBitmapGrid) / side);
      const int32_t j1 = static_cast<int32_t>(std::ceil(Digitazer->y + r - yBitmapGrid) / side);
      SetDrawColor(255, 0, 0);
      // The range is not limited to the panel's grid, so outlines may also appear beyond its edge
      // when the brush is there.
      for (int32_t i = i0; i <= i1; i++)
        for (int32_t j = j0; j <= j1; j++) outline(i, j);
    }
  }
  SetDrawColor(255, 255, 255);
  return 0;
}
