/*
 * Collects the positions a moved edge may snap to, picks the nearest ones for a point and marks
 * the result. UpdateSnapLines has to run first and again after the board, its panels or the view
 * change, because Lines holds canvas positions already scaled. GetSnapPoint then leaves its result
 * in the object, where Draw reads it. The size test at the end is independent of the snapping.
 */
#include "document/snap_system.h"

#include <algorithm>
#include <cmath>

#include "document/active_elements.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/picture_panel.h"
#include "document/view_state.h"
#include "foundation/run_log.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_transforms.h"
#include "raster/start_up_limits.h"

int32_t TSnapSystem::UpdateSnapLines() {
  xSnap = ySnap = NotSnapped;
  Lines.clear();
  if (SnapEnabled == 0 || !ActiveBoard) return 0;
  const TBoard& board = *ActiveBoard;
  const TBoardParameters& pp = *board.PP;
  const double s = board.scale;
  // The safe area is measured from the trim area's corner, not the board's: with board.x 100,
  // scale 0.5, xTrimArea 20 and xSafeArea 10, tx is 110 and sx 115.
  const double tx = board.x + pp.xTrimArea * s, ty = board.y + pp.yTrimArea * s;
  const double tw = pp.wTrimArea * s, th = pp.hTrimArea * s;
  const double sx = tx + pp.xSafeArea * s, sy = ty + pp.ySafeArea * s;
  const double sw = pp.wSafeArea * s, sh = pp.hSafeArea * s;
  auto add = [&](double px, double py) { Lines.push_back(TXYFloatPosition(px, py)); };
  if (ShowBoardAreasFrames == 1) {
    add(tx, ty);
    add(tx + tw, ty + th);
    add(sx, sy);
    add(sx + sw, sy + sh);
  }
  if (ShowBoardGuidesForPanels == 1) {
    // Rows then columns, the first always; a layout count of 0 has none.
    auto rows = [](double start, double length, double spacing, int32_t count, auto line) {
      if (count <= 0) return;
      // A length of 100 with spacing 10 and count 2 gives rh 45 and step 55, so lines at 0, 45, 55
      // and 100. The 1 taken off the end keeps rounding from adding another row, and the test of
      // step prevents an endless loop.
      const double rh = (length - spacing * (count - 1)) / count;
      const double step = rh + spacing;
      double t = start;
      do {
        line(t);
        line(t + rh);
        t += step;
      } while (step > 0 && t < start + length - 1);
    };
    rows(sy, sh, pp.panelsSpacingVertical * s, pp.nPanelsVertical,
         [&](double t) { add(NoSnapLine, t); });
    rows(sx, sw, pp.panelsSpacingHorizontal * s, pp.nPanelsHorizontal,
         [&](double t) { add(t, NoSnapLine); });
  }
  std::vector<const TPicturePanel*> others;
  for (const auto& element : *board.Panels)
    if (auto* panel = dynamic_cast<const TPicturePanel*>(element.get());
        panel && panel->hidden == 0 && panel != ActivePanel.get())
      others.push_back(panel);
  if (ShowPanelsGuides == 1)
    for (const TPicturePanel* panel : others) {
      add(panel->x, panel->y);
      add(panel->x + panel->w, panel->y + panel->h);
    }
  if (ShowPanelsOuterFrame == 1)
    for (const TPicturePanel* panel : others) {
      add(panel->xOuterFrame, panel->yOuterFrame);
      add(panel->xOuterFrame + panel->wOuterFrame, panel->yOuterFrame + panel->hOuterFrame);
    }
  if (ShowGrid == 1 && GridCellWidth >= 10 && GridCellHeight >= 10) {
    const double cw = GridCellWidth * s, ch = GridCellHeight * s;
    // Each point at least one pixel after the last, at any zoom.
    auto next = [](int32_t g, double cell) {
      return std::max(static_cast<int32_t>(g + cell), g + 1);
    };
    // One point carries a vertical and a horizontal line, so both ways advance together; the one
    // that reaches its end first stays there and repeats its line, which does not change the
    // nearest distance.
    int32_t gx = static_cast<int32_t>(board.x), gy = static_cast<int32_t>(board.y);
    while (gx < board.x + board.w || gy < board.y + board.h) {
      add(gx, gy);
      if (gx < board.x + board.w) gx = next(gx, cw);
      if (gy < board.y + board.h) gy = next(gy, ch);
    }
  }
  return 0;
}

// The nearest line is sought each way, the first winning a tie. NoSnapLine lies much farther off
// than the starting distance of 1000, so it does not win for points on the canvas. With lines at x
// = 100 and y = 50 and range 5, the point (103, 58) gets x = xSnap = 100, while y stays 58 and
// ySnap NotSnapped.
int32_t TSnapSystem::GetSnapPoint(double px, double py, double range) {
  xSnap = ySnap = NotSnapped;
  double dx = 1000, dy = 1000;
  x = px;
  y = py;
  for (const TXYFloatPosition& p : Lines) {
    if (std::abs(py - p.y) < dy) {
      y = p.y;
      dy = std::abs(py - p.y);
    }
    if (std::abs(px - p.x) < dx) {
      x = p.x;
      dx = std::abs(px - p.x);
    }
  }
  if (dy <= range) {
    ySnap = y;
  } else {
    y = py;
  }
  if (dx <= range) {
    xSnap = x;
  } else {
    x = px;
  }
  return 0;
}

int32_t TSnapSystem::Draw() {
  if (xSnap == NotSnapped && ySnap == NotSnapped) return 0;
  if (ColorRed) SetDrawColor(ColorRed->R, ColorRed->G, ColorRed->B);
  MirroredDrawOval(static_cast<float>(x - 3), static_cast<float>(y - 3), 6, 6);
  SetDrawColor(255, 255, 255);
  return 0;
}

// The first transform that applies decides, so the angle is ignored when there is a scale.
// Preparing it replaces what RGBATransform held before.
int32_t CheckTransformBufferSize(int32_t width, int32_t height, float scaleX, double scaleY,
                                 double angle, double shearX, double shearY) {
  int32_t outWidth = width, outHeight = height;
  if (scaleX != 1 || scaleY != 1) {
    RGBATransform->PrepareScale(width, height, scaleX, scaleY);
    outWidth = RGBATransform->widthOut;
    outHeight = RGBATransform->heightOut;
  } else if (angle != 0) {
    RGBATransform->PrepareRotateScale(width, height, angle, 1);
    outWidth = RGBATransform->widthOut;
    outHeight = RGBATransform->heightOut;
  } else if (shearX != 0 || shearY != 0) {
    RGBATransform->PrepareShear(width, height, shearX, shearY);
    outWidth = RGBATransform->widthOut;
    outHeight = RGBATransform->heightOut;
  }
  if (std::max(outWidth, outHeight) <= PanelMaxSize) return 1;
  // The product is widened first: 40000 x 20000 x 4 would not fit 32 bits.
  DebugLine("TransformBuffer.size:", TransformBuffer ? TransformBuffer->size : 0,
            " required:", static_cast<int64_t>(outWidth) * outHeight * 4);
  return 0;
}
