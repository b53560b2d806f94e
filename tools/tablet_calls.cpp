/*
 * Points the TabletCalls table at the platform's tablet functions; InitTabletModule does this
 * once, so entries replaced afterwards survive a second call.
 */
#include "tools/tablet_calls.h"

#include "platform/tablet.h"

TTabletCalls TabletCalls;

void UsePlatformTablet() {
  TabletCalls.Open = [](int32_t window) { return TabletOpen(window); };
  TabletCalls.GetButtons = [] { return TabletButtons(); };
  TabletCalls.GetCursor = [] { return TabletCursor(); };
  TabletCalls.GetNormalPressure = [] { return TabletNormalPressure(); };
}

void InitTabletModule() {
  static bool done = false;
  if (done) return;
  done = true;
  UsePlatformTablet();
}
