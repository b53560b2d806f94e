// Panning the whole view while the space bar is held or the toolbar's Move
// tool is on (ViewToolMode "pan"): the view follows the pointer while the
// left button is down. The application runs it every step while no drag of
// a mode runs, and runs no mode logic while it is active.
#pragma once

#include <cstdint>

class TPaperNavigation {
 public:
  int32_t PaperNavigationActive = 0;
  int32_t xMouse = 0, yMouse = 0;

  int32_t Logic();
};
