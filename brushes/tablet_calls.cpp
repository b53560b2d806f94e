/*
 * Passes pen queries on to replaceable functions. The Get calls run whatever TabletCalls holds, so
 * InitTabletModule or UsePlatformTablet has to bind them first: an empty std::function throws when
 * called.
 */
#include "brushes/tablet_calls.h"

#include "platform/tablet.h"

TTabletCalls TabletCalls;

int32_t TabletGetButtons() {
  return TabletCalls.GetButtons();
}
int32_t TabletGetCursor() {
  return TabletCalls.GetCursor();
}
float TabletGetNormalPressure() {
  return TabletCalls.GetNormalPressure();
}

void UsePlatformTablet() {
  TabletCalls.Open = [](int32_t window) { return TabletOpen(window); };
  TabletCalls.GetButtons = [] { return TabletButtons(); };
  TabletCalls.GetCursor = [] { return TabletCursor(); };
  TabletCalls.GetNormalPressure = [] { return TabletNormalPressure(); };
}

void InitTabletModule() {
  static bool done = false;
  // Later calls return here, so functions put in by a test stay in place.
  if (done) return;
  done = true;
  UsePlatformTablet();
}
