/*
 * Measures the pointer's movement between steps and passes it to the board's camera as a shift,
 * with the scale and rotation arguments left at 0.
 */
#include "vector/modes/paper_navigation.h"

#include "document/board.h"
#include "document/view_state.h"
#include "foundation/input_state.h"

int32_t TPaperNavigation::Logic() {
  const bool wanted = ViewToolMode == "pan" || KeyDownBuffered(32) == 1;
  const int32_t x = static_cast<int32_t>(Mouse.xP), y = static_cast<int32_t>(Mouse.yP);
  if (PaperNavigationActive == 0) {
    if (wanted) {
      xMouse = x;
      yMouse = y;
      PaperNavigationActive = 1;
    }
    return 0;
  }
  if (!wanted) {
    PaperNavigationActive = 0;
    FlushKeysBuffered();
    return 0;
  }
  if (Mouse.b1 != 1) {
    // Following the pointer while the button is up makes the next press start from a difference of
    // 0, so the view does not jump.
    xMouse = x;
    yMouse = y;
    return 0;
  }
  const int32_t dx = x - xMouse, dy = y - yMouse;
  xMouse = x;
  yMouse = y;
  if (!ActiveBoard || (dx == 0 && dy == 0)) return 0;
  ActiveBoard->TransformCamera(ActiveBoard->x, ActiveBoard->y, dx, dy, 0, 0);
  // Every move refreshes, a one-pixel pan to the side too.
  ActiveBoard->UpdateCompositeTilesOnTransformCamera(0);
  return 0;
}
