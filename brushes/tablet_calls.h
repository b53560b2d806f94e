// The tablet calls the pen state makes: open, buttons, cursor and normal
// pressure, answered by the platform's tablet layer (platform/tablet.h). They
// are held as replaceable functions so tests can stand in for a tablet.
#pragma once

#include <cstdint>
#include <functional>

struct TTabletCalls {
  std::function<int32_t(int32_t window)> Open;
  std::function<int32_t()> GetButtons;
  std::function<int32_t()> GetCursor;
  std::function<float()> GetNormalPressure;
};

extern TTabletCalls TabletCalls;

// The pen-state calls by their module names (TabletOpen is the platform's).
int32_t TabletGetButtons();
int32_t TabletGetCursor();
float TabletGetNormalPressure();

// Binds the calls to the platform's tablet layer. Run-once.
void InitTabletModule();
// Back to the platform's tablet layer (after a test replaced the calls).
void UsePlatformTablet();
