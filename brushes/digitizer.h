// TDigitazer: the pen state every tool reads once per logic step: view
// position, speed, pressure 0..1 and the tablet cursor (2 is the eraser end).
// Without a tablet, and in a stroke until the tip first touches, the pressure
// is 1.
#pragma once

#include <cstdint>
#include <memory>

class TDigitazer {
 public:
  int32_t tabletConnected = 0;
  double x = 0, y = 0;
  double speed = 0;
  double pressure = 0;
  int32_t cursor = 1;
  int32_t penActive = 0;

  // Opens the current tablet driver for the active window.
  TDigitazer();
  virtual ~TDigitazer() = default;

  // Once per logic step with the pointer in view coordinates.
  virtual void SetPositionAndSpeed(int32_t px, int32_t py);
  // Once per logic step by the brush engine before it reads the pen.
  virtual void SetPressure();
};

extern std::shared_ptr<TDigitazer> Digitazer;
