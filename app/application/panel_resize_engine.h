// TPanelResizeEngine: with the Pointer transform chosen, one edge of the
// active panel's frame at a time follows the pointer: the edge near the
// pointer pulses; pressing button 1 grabs it, it snaps to the board's snap
// lines while dragged, and releasing the button moves that side of the frame
// by the distance (undoable through the panel's shape record). The frame
// never gets narrower or lower than PanelResizeMinSize this way. The panel
// mode runs Logic in its idle steps; the canvas draws the highlight.
#pragma once

#include <cstdint>
#include <memory>

// The smallest width and height an edge drag leaves (view units, as the
// frame rectangle); a frame already smaller does not shrink further.
inline constexpr double PanelResizeMinSize = 50;

class TPanelResizeEngine {
 public:
  static constexpr int32_t IDLE = 0, ACTIVE = 1;
  // Edges, as ResizeFrame numbers them.
  static constexpr int32_t RIGHT = 1, LEFT = 2, TOP = 3, BOTTOM = 4;

  // The edge under the pointer or grabbed, view coordinates.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t mouseOver = 0;
  // Where the grabbed edge lies now (x for left and right, y for top and
  // bottom) and the pointer's offset from the edge when it was found.
  double xMouse = 0, yMouse = 0;
  double dxMouse = 0, dyMouse = 0;
  // The highlight pulse: when it last turned, and 1 while it runs back.
  int64_t timeOld = 0;
  int32_t reverse = 0;
  int32_t state = IDLE;
  int32_t direction = 0;

  virtual ~TPanelResizeEngine() = default;
  // One step of finding and dragging an edge of ActivePanel; returns 0.
  virtual int32_t Logic();
  // The pulsing edge, or the dragged one with the lines that extend its
  // neighbours; returns 0.
  virtual int32_t Draw();
};

extern std::shared_ptr<TPanelResizeEngine> PanelResizeEngine;
