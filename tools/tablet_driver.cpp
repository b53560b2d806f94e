/*
 * Holds the current tablet driver and the mouse simulation used in its absence. The Tablet
 * functions go through Driver(), which makes a simulating driver on first use when none is set, so
 * they work before InitTabletModule has run. The simulation keeps no state of its own: position,
 * buttons and pressure are computed from MouseSimulationState at the moment of the call.
 */
#include "tools/tablet_driver.h"

TMouseSimulationState MouseSimulationState;
std::shared_ptr<TTabletDriver> CurrentTabletDriver;
std::shared_ptr<TTabletDriver> (*PlatformTabletDriverFactory)() = nullptr;

int32_t TTabletDriver::Open(int32_t) { return 0; }
int32_t TTabletDriver::Close() { return 1; }
float TTabletDriver::GetX() {
  // A fraction of the canvas width: x 200 on a canvas 800 wide gives 0.25. A width of 0 would
  // divide by zero, so it gives 0.
  return MouseSimulationState.width > 0 ? MouseSimulationState.x / MouseSimulationState.width : 0.0f;
}
float TTabletDriver::GetY() {
  return MouseSimulationState.height > 0 ? MouseSimulationState.y / MouseSimulationState.height : 0.0f;
}
float TTabletDriver::GetZ() { return 0; }
int32_t TTabletDriver::GetButtons() {
  // A bit mask: left and middle together give 1 + 4 = 5, provided each field is 0 or 1.
  return MouseSimulationState.left + 2 * MouseSimulationState.right + 4 * MouseSimulationState.middle;
}
int32_t TTabletDriver::GetCursor() { return 0; }
float TTabletDriver::GetNormalPressure() { return MouseSimulationState.left ? 1.0f : 0.0f; }
float TTabletDriver::GetTangentPressure() { return 0; }
float TTabletDriver::GetTiltX() { return 0; }
float TTabletDriver::GetTiltY() { return 0; }
float TTabletDriver::GetTiltZ() { return 0; }
float TTabletDriver::GetRotationX() { return 0; }
float TTabletDriver::GetRotationY() { return 0; }
float TTabletDriver::GetRotationZ() { return 0; }
std::string TTabletDriver::GetInfo() { return "Tablet not connected, running in MouseSim Mode!"; }

static TTabletDriver& Driver() {
  if (!CurrentTabletDriver) CurrentTabletDriver = std::make_shared<TTabletDriver>();
  return *CurrentTabletDriver;
}

int32_t TabletOpen(int32_t window) { return Driver().Open(window); }
int32_t TabletClose() { return Driver().Close(); }
float TabletGetX() { return Driver().GetX(); }
float TabletGetY() { return Driver().GetY(); }
float TabletGetZ() { return Driver().GetZ(); }
int32_t TabletGetButtons() { return Driver().GetButtons(); }
int32_t TabletGetCursor() { return Driver().GetCursor(); }
float TabletGetNormalPressure() { return Driver().GetNormalPressure(); }
float TabletGetTangentPressure() { return Driver().GetTangentPressure(); }
float TabletGetTiltX() { return Driver().GetTiltX(); }
float TabletGetTiltY() { return Driver().GetTiltY(); }
float TabletGetTiltZ() { return Driver().GetTiltZ(); }
float TabletGetRotationX() { return Driver().GetRotationX(); }
float TabletGetRotationY() { return Driver().GetRotationY(); }
float TabletGetRotationZ() { return Driver().GetRotationZ(); }
std::string TabletGetInfo() { return Driver().GetInfo(); }

void TabletUseMouse() { CurrentTabletDriver = std::make_shared<TTabletDriver>(); }

void InitTabletModule() {
  static bool done = false;
  if (done) return;
  done = true;
  // The factory has to be set before the first call, since later calls return early; a null result
  // from it also ends in the mouse simulation.
  CurrentTabletDriver = PlatformTabletDriverFactory ? PlatformTabletDriverFactory() : nullptr;
  if (!CurrentTabletDriver) TabletUseMouse();
}
