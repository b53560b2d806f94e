// The tablet driver under the pen state. TTabletDriver itself simulates a
// tablet with the mouse (full pressure while the left button is down); the
// GUI platform's tablet layer provides the real driver. Every module function
// forwards to CurrentTabletDriver.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TTabletDriver {
 public:
  virtual ~TTabletDriver() = default;
  virtual int32_t Open(int32_t window);
  virtual int32_t Close();
  virtual float GetX();
  virtual float GetY();
  virtual float GetZ();
  virtual int32_t GetButtons();
  virtual int32_t GetCursor();
  virtual float GetNormalPressure();
  virtual float GetTangentPressure();
  virtual float GetTiltX();
  virtual float GetTiltY();
  virtual float GetTiltZ();
  virtual float GetRotationX();
  virtual float GetRotationY();
  virtual float GetRotationZ();
  virtual std::string GetInfo();
};

// Where the mouse simulation reads the pointer: position in the canvas,
// canvas size and buttons (left, right, middle). The main loop keeps it.
struct TMouseSimulationState {
  float x = 0, y = 0;
  float width = 0, height = 0;
  int32_t left = 0, right = 0, middle = 0;
};
extern TMouseSimulationState MouseSimulationState;

extern std::shared_ptr<TTabletDriver> CurrentTabletDriver;

int32_t TabletOpen(int32_t window);
int32_t TabletClose();
float TabletGetX();
float TabletGetY();
float TabletGetZ();
int32_t TabletGetButtons();
int32_t TabletGetCursor();
float TabletGetNormalPressure();
float TabletGetTangentPressure();
float TabletGetTiltX();
float TabletGetTiltY();
float TabletGetTiltZ();
float TabletGetRotationX();
float TabletGetRotationY();
float TabletGetRotationZ();
std::string TabletGetInfo();
// The mouse simulation becomes the current driver.
void TabletUseMouse();

// Run-once: the platform's tablet driver when one is installed as
// PlatformTabletDriverFactory, else the mouse simulation.
void InitTabletModule();
extern std::shared_ptr<TTabletDriver> (*PlatformTabletDriverFactory)();
