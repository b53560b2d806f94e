// TBoard: drawing the page on the canvas: the paper, the panels, the page
// outline, the panel layout guides, the other panels' edge guides, the grid
// and the trim and safe areas. Positions go through the mirrored drawing of
// the view.
#include "document/active_elements.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/picture_panel.h"
#include "document/view_state.h"

namespace {

void SetColor(const TColor& color) {
  SetDrawColor(color.R, color.G, color.B);
}

struct TRect {
  float x, y, w, h;
};

// Guide lines at each row (or column) start and end, first pair always.
// step is at least rh: a page of no safe height ends after one pair.
template <class Line>
void DrawGuideRows(float start, float length, float spacing, int32_t count, Line line) {
  if (count <= 0) return;
  const float rh = (length - spacing * (count - 1)) / count;
  const float step = rh + spacing;
  float t = start;
  do {
    line(t);
    line(t + rh);
    t += step;
  } while (step > 0 && t < start + length - 1);
}

}  // namespace

int32_t TBoard::Draw() {
  const float bx = static_cast<float>(x), by = static_cast<float>(y);
  const float bw = static_cast<float>(w), bh = static_cast<float>(h);
  const float s = static_cast<float>(scale);
  SetColor(PP->ColorPaper);
  MirroredDrawRect(bx, by, bw, bh);
  SetDrawColor(255, 255, 255);
  for (const auto& element : *Panels)
    if (auto* panel = dynamic_cast<TPicturePanel*>(element.get())) panel->Draw();
  if (auto* active = dynamic_cast<TPicturePanel*>(ActivePanel.get())) active->DrawHelpers();
  if (WorkspaceBackgroundColor) SetColor(*WorkspaceBackgroundColor);
  MirroredDrawRectOutline(bx - 1, by - 1, bw + 2, bh + 2);
  const TRect trim{bx + PP->xTrimArea * s, by + PP->yTrimArea * s, PP->wTrimArea * s,
                   PP->hTrimArea * s};
  const TRect safe{trim.x + PP->xSafeArea * s, trim.y + PP->ySafeArea * s, PP->wSafeArea * s,
                   PP->hSafeArea * s};
  if (ShowBoardGuidesForPanels == 1) {
    SetColor(PP->ColorPanelsGuides);
    DrawGuideRows(safe.y, safe.h, PP->panelsSpacingVertical * s, PP->nPanelsVertical,
                  [&](float t) { MirroredDrawLine(bx, t, bx + bw, t); });
    DrawGuideRows(safe.x, safe.w, PP->panelsSpacingHorizontal * s, PP->nPanelsHorizontal,
                  [&](float t) { MirroredDrawLine(t, by, t, by + bh); });
  }
  if (ShowPanelsGuides == 1)
    for (const auto& element : *Panels)
      if (auto* panel = dynamic_cast<TPicturePanel*>(element.get())) panel->DrawGuides();
  if (ShowGrid == 1 && GridCellWidth >= 10 && GridCellHeight >= 10) {
    if (GridColor) {
      SetColor(*GridColor);
      SetDrawAlpha(GridColor->alpha);
    }
    // Each line at least one pixel after the last, at any zoom.
    auto next = [](int32_t g, double cell) {
      return std::max(static_cast<int32_t>(g + cell), g + 1);
    };
    for (int32_t g = static_cast<int32_t>(x + GridCellWidth * scale); g < x + w;
         g = next(g, GridCellWidth * scale))
      MirroredDrawLine(static_cast<float>(g), by, static_cast<float>(g), by + bh);
    for (int32_t g = static_cast<int32_t>(y + GridCellHeight * scale); g < y + h;
         g = next(g, GridCellHeight * scale))
      MirroredDrawLine(bx, static_cast<float>(g), bx + bw, static_cast<float>(g));
  }
  if (ShowBoardAreasFrames == 1) {
    SetColor(PP->ColorTrimArea);
    MirroredDrawRectOutline(trim.x, trim.y, trim.w, trim.h);
    SetColor(PP->ColorSafeArea);
    MirroredDrawRectOutline(safe.x, safe.y, safe.w, safe.h);
  }
  SetDrawAlpha(1);
  SetDrawColor(255, 255, 255);
  return 0;
}
