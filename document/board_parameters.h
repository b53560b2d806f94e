// TBoardParameters: a board's page setup (size, resolution, unit, paper
// colour, trim and safe areas, panel guide grid). Each board holds one and
// saves it as its "papa" chunk; the same class is a board preset stored as a
// preset text file. Also the unit conversions and decimal formatting of the
// board dialogs, and the right-angle snap of rotations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/color.h"
#include "foundation/list_item.h"
#include "platform/stream.h"

class TBoardParameters;
using TBoardParametersRef = std::shared_ptr<TBoardParameters>;

class TBoardParameters : public TListItem {
 public:
  int32_t width = 0, height = 0;
  int32_t dpi = 0;
  int32_t unit = 0;  // 0 pixel, 1 cm, 2 inch
  TColor ColorPaper = TColor::Create(255, 255, 255, 1.0f);
  int32_t xTrimArea = 0, yTrimArea = 0, wTrimArea = 0, hTrimArea = 0;
  int32_t trimAreaCenter = 0;
  TColor ColorTrimArea = TColor::Create(128, 0, 128, 1.0f);
  int32_t xSafeArea = 0, ySafeArea = 0, wSafeArea = 0, hSafeArea = 0;
  int32_t safeAreaCenter = 0;
  TColor ColorSafeArea = TColor::Create(192, 0, 0, 1.0f);
  int32_t nPanelsHorizontal = 1, nPanelsVertical = 1;
  int32_t panelsSpacingHorizontal = 0, panelsSpacingVertical = 0;
  TColor ColorPanelsGuides = TColor::Create(230, 175, 175, 1.0f);

  int32_t SaveParameters(TStream* stream) override;
  int32_t Rename(const std::string& newName) override;
  virtual TBoardParametersRef Copy() const;
  virtual TBoardParameters* MakeDefault();
  virtual TBoardParameters* MakeForSize(int32_t w, int32_t h);
  // The "papa" payload; 0, or -1 when a write failed.
  virtual int32_t Save(TStream& stream);
  // Reads the "papa" payload from the chunk reader's window; 1, or -1 with
  // LoadErrorMessage set when the record is short or unusable.
  virtual int32_t Load(class TChunkReader& reader);
  virtual void Update_();
  virtual int32_t dpiPossible(int32_t newDpi);
  virtual int32_t LoadParameters(TStream* stream);
  virtual int32_t VerifyValues();

  // The preset file of this name in the board presets folder: a name read
  // from that folder finds its own file again, any other is made safe.
  std::string PresetPath() const;
};

// Largest board side a stored board may have: beyond it a file is refused
// before anything is allocated for it.
inline constexpr int32_t BoardSideHardCap = 32768;

int32_t UnitToPixels(double value, int32_t unit, int32_t dpi);
double PixelsToUnit(int32_t pixels, int32_t unit, int32_t dpi);
std::string PixelsToUnitString(int32_t pixels, int32_t unit, int32_t dpi);
double AngleToNearestRightAngle(double angle);
// "%#.17lg", a run of nines repaired, cut (not rounded) to the decimals,
// optionally trimmed of trailing zeros and the point, then zero-filled to the
// minimum length (-1: none).
std::string FormatDecimalText(double value, int32_t decimals, int32_t minimumLength, int32_t trim);
