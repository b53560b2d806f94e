// TSnapSystem: the lines a panel's edges snap to while it is moved or
// resized: the trim and safe areas, the page's panel layout, the edges and
// outer frames of the other panels and the grid, as they are shown. One
// instance, SnapSystem (document/board.h). Also CheckTransformBufferSize, the
// test made before a panel's content is scaled or rotated.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry.h"

// A point (px, py) stands for a vertical line at x = px and a horizontal one
// at y = py; NoSnapLine in a coordinate means no line that way.
inline constexpr double NoSnapLine = -1000000;
// xSnap, ySnap where nothing snapped.
inline constexpr double NotSnapped = -999;

class TSnapSystem {
 public:
  std::vector<TXYFloatPosition> Lines;
  double x = 0, y = 0;
  double xSnap = 0, ySnap = 0;

  virtual ~TSnapSystem() = default;

  // Rebuilds Lines from ActiveBoard, leaving out ActivePanel.
  virtual int32_t UpdateSnapLines();
  // Snaps a canvas point to the nearest lines within range (each way on its
  // own); the results are in x, y, xSnap, ySnap.
  virtual int32_t GetSnapPoint(double px, double py, double range);
  // Marks the snap point on the canvas.
  virtual int32_t Draw();
};

// 1 when the panel grid of width x height pixels, scaled (or else rotated,
// or else sheared), still fits PanelMaxSize; without any of them, the size
// itself is tested.
int32_t CheckTransformBufferSize(int32_t width, int32_t height, float scaleX, double scaleY,
                                 double angle, double shearX, double shearY);
