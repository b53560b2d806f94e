/*
 * Turns pointer motion into a resize of one side of the active picture panel's frame. A Logic step
 * either looks for an edge near the pointer or, once one is grabbed, works out where it now lies
 * from the pointer, the snap lines and the least size. The fields x1 to y2 keep the edge as it was
 * found while xMouse or yMouse moves; the frame itself changes only on release, through
 * ResizeFrame. Draw reads the same fields, so it shows the outcome of the latest Logic step.
 */
#include "app/application/panel_resize_engine.h"

#include <algorithm>

#include "document/active_elements.h"
#include "document/board.h"
#include "document/picture_panel.h"
#include "document/snap_system.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "platform/canvas_painter.h"
#include "platform/system.h"
#include "vector/splines/border_spline_layer.h"

// The panel mode uses this without a null test, so it must be set before that mode runs.
std::shared_ptr<TPanelResizeEngine> PanelResizeEngine;

namespace {

constexpr double EdgeReach = 5;
constexpr double SnapRange = 2.0;
constexpr int64_t PulseMs = 500;

TPicturePanel* ResizedPanel() {
  return dynamic_cast<TPicturePanel*>(ActivePanel.get());
}

// How far a side may move inward: down to the least size, none when the
// frame is smaller already.
double Shrinkable(double size) {
  return std::max(0.0, size - PanelResizeMinSize);
}

}  // namespace

int32_t TPanelResizeEngine::Logic() {
  TPicturePanel* panel = ResizedPanel();
  // Losing the panel during a drag drops the drag without resizing anything.
  if (!panel) {
    state = IDLE;
    mouseOver = 0;
    return 0;
  }
  const double x = panel->x, y = panel->y, w = panel->w, h = panel->h;
  const double fx = Mouse.xP, fy = Mouse.yP;
  if (state == IDLE) {
    mouseOver = 0;
    const double px = static_cast<int32_t>(fx), py = static_cast<int32_t>(fy);
    const bool alongX = x <= px && px <= x + w, alongY = y <= py && py <= y + h;
    auto found = [&](int32_t edge, double ax, double ay, double bx, double by) {
      x1 = ax, y1 = ay, x2 = bx, y2 = by;
      const bool vertical = edge == LEFT || edge == RIGHT;
      // The offset keeps the edge from jumping to the pointer when grabbed: with the edge at 100
      // and the pointer at 103.5 it is 3.5, so a pointer at 110.5 later puts the edge at 107.
      dxMouse = vertical ? fx - ax : 0;
      dyMouse = vertical ? 0 : fy - ay;
      direction = edge;
      mouseOver = 1;
    };
    // The first match wins, so near a corner the left or right edge is taken before the top or
    // bottom one.
    if (x - EdgeReach <= px && px <= x + EdgeReach && alongY) {
      found(LEFT, x, y, x, y + h);
    } else if (x + w - EdgeReach <= px && px <= x + w + EdgeReach && alongY) {
      found(RIGHT, x + w, y, x + w, y + h);
    } else if (alongX && y - EdgeReach <= py && py <= y + EdgeReach) {
      found(TOP, x, y, x + w, y);
    } else if (alongX && y + h - EdgeReach <= py && py <= y + h + EdgeReach) {
      found(BOTTOM, x, y + h, x + w, y + h);
    }
    if (mouseOver == 1 && Mouse.b1 == 1) {
      state = ACTIVE;
      SnapSystem->UpdateSnapLines();
      panel->xSnap = panel->ySnap = NotSnapped;
      xMouse = fx - dxMouse;
      yMouse = fy - dyMouse;
    }
    return 0;
  }

  xMouse = fx - dxMouse;
  yMouse = fy - dyMouse;
  SnapSystem->GetSnapPoint(xMouse, yMouse, SnapRange);
  if (direction == LEFT || direction == RIGHT) {
    if (SnapSystem->xSnap == NotSnapped) {
      panel->xSnap = NotSnapped;
    } else {
      xMouse = panel->xSnap = SnapSystem->xSnap;
    }
  } else {
    if (SnapSystem->ySnap == NotSnapped) {
      panel->ySnap = NotSnapped;
    } else {
      yMouse = panel->ySnap = SnapSystem->ySnap;
    }
  }
  // The edge stops where the frame would get too small.
  switch (direction) {
    // Clamping follows snapping, so the least size wins over a snap line. In a frame 120 wide, a
    // left edge at 100 can give 120 - 50 = 70 and stops at 170.
    case LEFT:
      xMouse = std::min(xMouse, x1 + Shrinkable(w));
      break;
    case RIGHT:
      xMouse = std::max(xMouse, x1 - Shrinkable(w));
      break;
    case TOP:
      yMouse = std::min(yMouse, y1 + Shrinkable(h));
      break;
    case BOTTOM:
      yMouse = std::max(yMouse, y1 - Shrinkable(h));
      break;
    default:
      break;
  }
  if (Mouse.b1 != 1) {
    // The amount is positive when the side moves outward: a left edge going from 100 to 80 passes
    // 20, a right edge going from 300 to 280 passes -20.
    switch (direction) {
      case LEFT:
        panel->ResizeFrame(x1 - xMouse, LEFT);
        break;
      case RIGHT:
        panel->ResizeFrame(xMouse - x1, RIGHT);
        break;
      case TOP:
        panel->ResizeFrame(y1 - yMouse, TOP);
        break;
      case BOTTOM:
        panel->ResizeFrame(yMouse - y1, BOTTOM);
        break;
      default:
        break;
    }
    mouseOver = 0;
    state = IDLE;
  }
  return 0;
}

int32_t TPanelResizeEngine::Draw() {
  if (ViewToolMode == "pan" || KeyDownBuffered(32) == 1) return 0;
  const int64_t now = Millisecs();
  double t = static_cast<double>(now - timeOld) / PulseMs;
  if (reverse == 1) t = 1 - t;
  // Past either end the grey is held at black or white and the direction turns, so a long pause
  // between draws causes no overshoot.
  if (t < 0 || t > 1) {
    t = std::clamp(t, 0.0, 1.0);
    timeOld = now;
    reverse = 1 - reverse;
  }
  const int grey = static_cast<int>(255 * t);
  TPicturePanel* panel = ResizedPanel();
  auto* border =
      panel ? dynamic_cast<TBorderSplineLayer*>(panel->BorderSplineLayer.get()) : nullptr;
  SetLineWidth(static_cast<float>(std::max(2.0, 0.75 * (border ? border->lineWidth : 0))));
  auto line = [](double ax, double ay, double bx, double by) {
    MirroredDrawLine(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(bx),
                     static_cast<float>(by));
  };
  if (state == IDLE && mouseOver == 1) {
    SetDrawColor(grey, grey, grey);
    line(x1, y1, x2, y2);
  } else if (state == ACTIVE) {
    if (border && border->ColorLine)
      SetDrawColor(border->ColorLine->R, border->ColorLine->G, border->ColorLine->B);
    if (direction == LEFT || direction == RIGHT) {
      line(xMouse, y1, xMouse, y2);
      // Only an edge pulled outward needs joining lines from the old corners; inward, the
      // unchanged frame's sides already reach past it.
      if (direction == LEFT ? xMouse < x1 : xMouse > x1) {
        line(xMouse, y1, x1, y1);
        line(xMouse, y2, x2, y2);
      }
    } else {
      line(x1, yMouse, x2, yMouse);
      if (direction == TOP ? yMouse < y1 : yMouse > y1) {
        line(x1, yMouse, x1, y1);
        line(x2, yMouse, x2, y2);
      }
    }
  }
  SetLineWidth(1);
  SetDrawColor(255, 255, 255);
  return 0;
}
