/*
 * Keeps the pen state from pointer moves and tablet readings; the speed set with the position can
 * still be zeroed by SetPressure.
 */
#include "brushes/digitizer.h"

#include <cmath>

#include "brushes/tablet_calls.h"
#include "foundation/run_log.h"

std::shared_ptr<TDigitazer> Digitazer;

TDigitazer::TDigitazer() {
  InitTabletModule();
  tabletConnected = TabletCalls.Open(0);
  DebugLine("tabletConnected:", tabletConnected);
}

void TDigitazer::SetPositionAndSpeed(int32_t px, int32_t py) {
  // Needs the previous step's x and y, so it comes before they are replaced: (0, 0) to (3, 4)
  // gives 5.
  speed = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
  x = px;
  y = py;
}

void TDigitazer::SetPressure() {
  if (tabletConnected != 1) {
    pressure = 1;
  } else {
    cursor = TabletGetCursor();
    // Stays set once the tip has touched; nothing here clears it.
    if (TabletGetButtons() == 1) penActive = 1;
    if (penActive == 1) {
      pressure = TabletGetNormalPressure();
    } else {
      pressure = 1;
      cursor = 1;
    }
  }
  if (pressure == 0) speed = 0;
}
