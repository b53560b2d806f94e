/*
 * Keeps the view's settings in globals and lets overlays follow a flipped view. The colour globals
 * are null until InitViewState has run, so it must come before code that reads through them. The
 * Mirrored functions read the flip flags and the view centre at each call and pass the changed
 * coordinates to the canvas painter, so the centre has to be current before overlays are drawn.
 */
#include "document/view_state.h"

#include <memory>

int32_t CanvasWidth = 0;
int32_t CanvasHeight = 0;
int32_t ViewRotation = 0;
int32_t ViewFlippedHorizontally = 0;
int32_t ViewFlippedVertically = 0;
// MirrorX and MirrorY test the flip flags and not these factors, so a flip has to set both.
float ViewMirrorFactorX = 1.0f;
float ViewMirrorFactorY = 1.0f;
int32_t ViewCenterX = 0;
int32_t ViewCenterY = 0;

int32_t ShowBoardAreasFrames = 1;
int32_t ShowBoardGuidesForPanels = 0;
int32_t ShowPanelsGuides = 1;
int32_t ShowPanelsOuterFrame = 1;
int32_t ShowGrid = 0;
int32_t GridCellWidth = 100, GridCellHeight = 100;
int32_t GridUnit = 0;
TColorRef GridColor;
int32_t SnapEnabled = 1;
int32_t ShowHelpersAlways = 0;
int32_t ShowPanelsNames = 0;
int32_t ShowRuleOfThirds = 0, ShowDiagonalMethod = 0;
int32_t ShowSelectionLine = 1;
TColorRef SelectionLineColor1, SelectionLineColor2;
int32_t ColorizeMask = 0;
int32_t ModeOperation = 0;
std::string ViewToolMode = "none";

int32_t PanelHandlePoint = 1;
int32_t PanelTransformFrame = 1;
int32_t PanelTransformContent = 1;
std::string TransformMode = "translate";
int32_t MouseOverPanel = 0;
int32_t SelectFromSceneActive = 0;
int32_t PanelBackgroundColor = -1;

TColorRef ColorDarkGray, ColorRed, WorkspaceBackgroundColor;

void InitViewState() {
  static bool done = false;
  // A second call must not make new objects, since holders of the old references would no longer
  // share these colours.
  if (done) return;
  done = true;
  auto make = [](int32_t r, int32_t g, int32_t b, float alpha) {
    return std::make_shared<TColor>(TColor::Create(r, g, b, alpha));
  };
  GridColor = make(0, 0, 128, 0.3f);
  SelectionLineColor1 = make(255, 0, 0, 1.0f);
  SelectionLineColor2 = make(255, 255, 0, 1.0f);
  ColorDarkGray = make(69, 69, 69, 1.0f);
  ColorRed = make(195, 0, 0, 1.0f);
  WorkspaceBackgroundColor = make(128, 128, 128, 1.0f);
}

// ---- mirrored overlay drawing ----

namespace {

float MirrorX(float x) {
  // With the centre at 400, x 100 becomes 700.
  return ViewFlippedHorizontally == 1 ? 2.0f * ViewCenterX - x : x;
}
float MirrorY(float y) {
  return ViewFlippedVertically == 1 ? 2.0f * ViewCenterY - y : y;
}

}  // namespace

void MirroredDrawLine(float x1, float y1, float x2, float y2) {
  DrawLine(MirrorX(x1), MirrorY(y1), MirrorX(x2), MirrorY(y2), true);
}

void MirroredPlot(float x, float y) {
  DrawPlot(MirrorX(x), MirrorY(y));
}

void MirroredDrawOval(float x, float y, float w, float h) {
  // Mirroring swaps the box's sides, so the width comes off to reach the new left edge: centre
  // 400, x 100 and w 50 give 650, not 700.
  DrawOval(MirrorX(x) - (ViewFlippedHorizontally == 1 ? w : 0),
           MirrorY(y) - (ViewFlippedVertically == 1 ? h : 0), w, h);
}

void MirroredDrawRect(float x, float y, float w, float h) {
  DrawRect(MirrorX(x) - (ViewFlippedHorizontally == 1 ? w : 0),
           MirrorY(y) - (ViewFlippedVertically == 1 ? h : 0), w, h, true);
}

void MirroredDrawImage(const TImageRef& image, float x, float y, int frame) {
  DrawImage(image, MirrorX(x), MirrorY(y), frame);
}

void MirroredDrawRectOutline(float x, float y, float w, float h) {
  // The corners are passed unmirrored; mirroring them here as well would cancel the flip.
  MirroredDrawLine(x, y, x + w, y);
  MirroredDrawLine(x + w, y, x + w, y + h);
  MirroredDrawLine(x + w, y + h, x, y + h);
  MirroredDrawLine(x, y + h, x, y);
}
