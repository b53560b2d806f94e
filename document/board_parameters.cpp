/*
 * Builds, stores, repairs and checks a board's page setup. Save and Load are a pair bound by field
 * order, SaveParameters and LoadParameters a pair bound by key text. Preset text is taken in as
 * written, so Update_ then fits the areas into each other and VerifyValues judges the outcome. The
 * free functions at the end convert between pixels, centimetres and inches and turn the results
 * into text.
 */
#include "document/board_parameters.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "document/chunk_io.h"
#include "foundation/color_text.h"
#include "foundation/entry_name.h"
#include "foundation/preset_folders.h"
#include "foundation/preset_text.h"
#include "platform/files.h"
#include "raster/start_up_limits.h"

namespace {

TColor ColorFromText(const std::string& value) {
  return TColor::CreateFromRGBA(HexRGBToColor(value));
}

}  // namespace

// The file follows from the current name alone, so changing name without moving the file cuts the
// link to it.
std::string TBoardParameters::PresetPath() const {
  return BoardPresetsFolder() + EntryFileName(name) + PresetFileExtension;
}

TBoardParametersRef TBoardParameters::Copy() const {
  // Every value, so a field added later is copied too; the copy is no entry
  // of the presets' list.
  auto copy = std::make_shared<TBoardParameters>(*this);
  copy->listOrder = TListItem().listOrder;
  return copy;
}

// Overwrites this object's setup but leaves listOrder alone. The order counts: the trim size comes
// from width and height, and the safe offsets from the two sizes set before them.
TBoardParameters* TBoardParameters::MakeDefault() {
  name = "size 1000x1500";
  width = 1000;
  height = 1500;
  dpi = 300;
  unit = 0;
  ColorPaper = TColor::Create(255, 255, 255, 1.0f);
  xTrimArea = 0;
  yTrimArea = 0;
  wTrimArea = width;
  hTrimArea = height;
  trimAreaCenter = 1;
  ColorTrimArea = TColor::Create(128, 0, 128, 1.0f);
  // 0.95 in single precision: 949 x 1424, as the program has always made it.
  const double share = 0.95f;
  wSafeArea = static_cast<int32_t>(width * share);
  hSafeArea = static_cast<int32_t>(height * share);
  // An odd remainder is cut: (1000 - 949) / 2 gives 25, leaving 26 on the far side.
  xSafeArea = (wTrimArea - wSafeArea) / 2;
  ySafeArea = (hTrimArea - hSafeArea) / 2;
  safeAreaCenter = 1;
  ColorSafeArea = TColor::Create(192, 0, 0, 1.0f);
  nPanelsHorizontal = 2;
  nPanelsVertical = 2;
  panelsSpacingHorizontal = 10;
  panelsSpacingVertical = 10;
  ColorPanelsGuides = TColor::Create(230, 175, 175, 1.0f);
  return this;
}

// Trim and safe area both cover the full board and the grid is a single panel. w and h are taken
// unchecked; VerifyValues refuses unusable sizes.
TBoardParameters* TBoardParameters::MakeForSize(int32_t w, int32_t h) {
  name = "size " + std::to_string(w) + "x" + std::to_string(h);
  width = w;
  height = h;
  dpi = 300;
  unit = 0;
  ColorPaper = TColor::Create(255, 255, 255, 1.0f);
  xTrimArea = 0;
  yTrimArea = 0;
  wTrimArea = w;
  hTrimArea = h;
  trimAreaCenter = 1;
  ColorTrimArea = TColor::Create(128, 0, 128, 1.0f);
  xSafeArea = 0;
  ySafeArea = 0;
  wSafeArea = w;
  hSafeArea = h;
  safeAreaCenter = 1;
  ColorSafeArea = TColor::Create(192, 0, 0, 1.0f);
  nPanelsHorizontal = 1;
  nPanelsVertical = 1;
  panelsSpacingHorizontal = 10;
  panelsSpacingVertical = 10;
  ColorPanelsGuides = TColor::Create(230, 175, 175, 1.0f);
  return this;
}

// The record is the name and 21 integers whose order is the format, since Load picks them up by
// index. unit is not among them.
int32_t TBoardParameters::Save(TStream& stream) {
  bool ok = stream.WriteString(name);
  // The write stands before &&, so the remaining values are still attempted after a failure and ok
  // remembers it.
  for (int32_t v : {width,
                    height,
                    dpi,
                    ColorPaper.RGBA,
                    xTrimArea,
                    yTrimArea,
                    wTrimArea,
                    hTrimArea,
                    trimAreaCenter,
                    ColorTrimArea.RGBA,
                    xSafeArea,
                    ySafeArea,
                    wSafeArea,
                    hSafeArea,
                    safeAreaCenter,
                    ColorSafeArea.RGBA,
                    nPanelsHorizontal,
                    nPanelsVertical,
                    panelsSpacingHorizontal,
                    panelsSpacingVertical,
                    ColorPanelsGuides.RGBA})
    ok = stream.WriteInt(v) && ok;
  return ok ? 0 : -1;
}

// Reads the integers into a local array first, so a record that ends early leaves the fields other
// than name as they were.
int32_t TBoardParameters::Load(TChunkReader& reader) {
  int32_t v[21];
  if (!reader.String(name)) return -1;
  for (int32_t& value : v)
    if (!reader.Int(value)) return -1;
  width = v[0];
  height = v[1];
  dpi = v[2];
  ColorPaper = TColor::CreateFromRGBA(v[3]);
  xTrimArea = v[4];
  yTrimArea = v[5];
  wTrimArea = v[6];
  hTrimArea = v[7];
  trimAreaCenter = v[8];
  ColorTrimArea = TColor::CreateFromRGBA(v[9]);
  xSafeArea = v[10];
  ySafeArea = v[11];
  wSafeArea = v[12];
  hSafeArea = v[13];
  safeAreaCenter = v[14];
  ColorSafeArea = TColor::CreateFromRGBA(v[15]);
  nPanelsHorizontal = v[16];
  nPanelsVertical = v[17];
  panelsSpacingHorizontal = v[18];
  panelsSpacingVertical = v[19];
  ColorPanelsGuides = TColor::CreateFromRGBA(v[20]);
  // Refuse only what could crash or over-allocate later; anything the program
  // itself writes (zero areas, boards above today's panel limit) passes.
  auto side = [](int32_t s) { return s >= 0 && s <= BoardSideHardCap; };
  auto position = [](int32_t p) { return p >= -BoardSideHardCap && p <= BoardSideHardCap; };
  auto flag = [](int32_t f) { return f == 0 || f == 1; };
  // The fields already hold the new values here, so after a refusal the object is no valid setup.
  // Panel counts share the limits of the sides.
  if (!side(width) || !side(height) || !side(wTrimArea) || !side(hTrimArea) || !side(wSafeArea) ||
      !side(hSafeArea) || !side(nPanelsHorizontal) || !side(nPanelsVertical) ||
      !position(xTrimArea) || !position(yTrimArea) || !position(xSafeArea) ||
      !position(ySafeArea) || !flag(trimAreaCenter) || !flag(safeAreaCenter)) {
    return reader.Fail("Load board error! Wrong board parameters");
  }
  return 1;
}

// Works from the outside in: trim area into board, then safe area into trim area. In the other
// order the safe area would be fitted to a trim size that may still shrink. Safe offsets count
// from the trim area's corner, not the board's.
void TBoardParameters::Update_() {
  // Preset text may hold any int32: sums and differences are taken in 64 bits
  // and brought back into the int32 range.
  auto fit = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  wTrimArea = std::min(wTrimArea, width);
  hTrimArea = std::min(hTrimArea, height);
  xTrimArea = std::max(xTrimArea, 0);
  yTrimArea = std::max(yTrimArea, 0);
  // Centring replaces the given offsets: board 1000 and trim 900 give x = 50. With a flag other
  // than 1 they stay.
  if (trimAreaCenter == 1) {
    xTrimArea = fit((int64_t{width} - wTrimArea) / 2);
    yTrimArea = fit((int64_t{height} - hTrimArea) / 2);
  }
  wSafeArea = std::min(wSafeArea, wTrimArea);
  hSafeArea = std::min(hSafeArea, hTrimArea);
  if (safeAreaCenter == 1) {
    xSafeArea = fit((int64_t{wTrimArea} - wSafeArea) / 2);
    ySafeArea = fit((int64_t{hTrimArea} - hSafeArea) / 2);
  }
  xSafeArea = std::max(xSafeArea, 0);
  ySafeArea = std::max(ySafeArea, 0);
  // A safe area that sticks out is shortened, not moved: trim width 900, x 100 and width 850 reach
  // 950, so the width becomes 800. An x beyond the trim width leaves a negative width, which
  // VerifyValues refuses.
  if (wTrimArea < int64_t{xSafeArea} + wSafeArea) wSafeArea = fit(int64_t{wTrimArea} - xSafeArea);
  if (hTrimArea < int64_t{ySafeArea} + hSafeArea) hSafeArea = fit(int64_t{hTrimArea} - ySafeArea);
  if (nPanelsHorizontal <= 0) nPanelsHorizontal = 1;
  if (nPanelsVertical <= 0) nPanelsVertical = 1;
}

// Scales both sides by newDpi / dpi: from 300 to 600 dpi, 1000 x 1500 becomes 2000 x 3000.
// Fractions are cut before the comparison. A dpi of 0 or below is answered before it can become
// the divisor.
int32_t TBoardParameters::dpiPossible(int32_t newDpi) {
  if (dpi <= 0) return 0;
  double f = static_cast<double>(newDpi) / dpi;
  return static_cast<int64_t>(width * f) <= PanelMaxSize &&
                 static_cast<int64_t>(height * f) <= PanelMaxSize
             ? 1
             : 0;
}

// Changes nothing and is stricter than Load, which accepts zero areas and sides up to
// BoardSideHardCap. How the areas lie to each other is not tested here.
int32_t TBoardParameters::VerifyValues() {
  if (width <= 0 || height <= 0 || wTrimArea <= 0 || hTrimArea <= 0 || wSafeArea <= 0 ||
      hSafeArea <= 0)
    return -1;
  if (width > PanelMaxSize || height > PanelMaxSize) return -1;
  if (dpi < 150 || dpi > 600 || dpi % 50 != 0) return -1;
  if ((trimAreaCenter != 0 && trimAreaCenter != 1) || (safeAreaCenter != 0 && safeAreaCenter != 1))
    return -1;
  if (nPanelsHorizontal <= 0 || nPanelsVertical <= 0) return -1;
  if (panelsSpacingHorizontal < 0 || panelsSpacingVertical < 0) return -1;
  return 1;
}

// LoadParameters compares these key texts in full, brackets included, so a changed key orphans
// that value in existing preset files. The name is not written, as the file name carries it.
// Success is 1 here but 0 in Save.
int32_t TBoardParameters::SaveParameters(TStream* stream) {
  TPresetWriter w;
  w.Line("board parameters");
  w.Line(PresetDashes);
  w.Key("dpi(300,350,400,450,500,550,600)", dpi);
  w.Key("unit(0-pixel,1-cm,2-inch)", unit);
  w.Key("paper color", ColorToHexRGB(ColorPaper.RGBA));
  w.Key("bleed width", width);
  w.Key("bleed height", height);
  w.Key("trim x", xTrimArea);
  w.Key("trim y", yTrimArea);
  w.Key("trim width", wTrimArea);
  w.Key("trim height", hTrimArea);
  w.Key("center trim", trimAreaCenter);
  w.Key("trim color", ColorToHexRGB(ColorTrimArea.RGBA));
  w.Key("safe x", xSafeArea);
  w.Key("safe y", ySafeArea);
  w.Key("safe width", wSafeArea);
  w.Key("safe height", hSafeArea);
  w.Key("center safe", safeAreaCenter);
  w.Key("safe color", ColorToHexRGB(ColorSafeArea.RGBA));
  w.Key("number of panels horizontal", nPanelsHorizontal);
  w.Key("number of panels vertical", nPanelsVertical);
  w.Key("panels spacing horizontal", panelsSpacingHorizontal);
  w.Key("panels spacing vertical", panelsSpacingVertical);
  w.Key("panels guides color", ColorToHexRGB(ColorPanelsGuides.RGBA));
  w.ListOrder(listOrder);
  if (!stream) return w.SaveFile(PresetPath()) ? 1 : -1;
  bool ok = w.WriteTo(*stream);
  // A stream passed in is closed here even after a failed write, and a failing close counts as a
  // failed save.
  ok = stream->Close() && ok;
  return ok ? 1 : -1;
}

// Applies entries on top of the current values: a missing key leaves its field alone, an unknown
// key is skipped, and the last of a repeated key counts. Returns 0 whether or not a preset file
// was found, and closes a stream passed in.
int32_t TBoardParameters::LoadParameters(TStream* stream) {
  TStreamRef own;
  if (!stream) {
    own = OpenReadStream(PresetPath());
    if (!own) return 0;
    stream = own.get();
  }
  for (const TPresetEntry& e : ReadPresetEntries(*stream)) {
    const std::string& k = e.key;
    int32_t v = TextToInt(e.value);
    if (k == "dpi(300,350,400,450,500,550,600)")
      dpi = v;
    else if (k == "unit(0-pixel,1-cm,2-inch)")
      unit = v;
    else if (k == "paper color")
      ColorPaper = ColorFromText(e.value);
    else if (k == "bleed width")
      width = v;
    else if (k == "bleed height")
      height = v;
    else if (k == "trim x")
      xTrimArea = v;
    else if (k == "trim y")
      yTrimArea = v;
    else if (k == "trim width")
      wTrimArea = v;
    else if (k == "trim height")
      hTrimArea = v;
    else if (k == "center trim")
      trimAreaCenter = v;
    else if (k == "trim color")
      ColorTrimArea = ColorFromText(e.value);
    else if (k == "safe x")
      xSafeArea = v;
    else if (k == "safe y")
      ySafeArea = v;
    else if (k == "safe width")
      wSafeArea = v;
    else if (k == "safe height")
      hSafeArea = v;
    else if (k == "center safe")
      safeAreaCenter = v;
    else if (k == "safe color")
      ColorSafeArea = ColorFromText(e.value);
    else if (k == "number of panels horizontal")
      nPanelsHorizontal = v;
    else if (k == "number of panels vertical")
      nPanelsVertical = v;
    else if (k == "panels spacing horizontal")
      panelsSpacingHorizontal = v;
    else if (k == "panels spacing vertical")
      panelsSpacingVertical = v;
    else if (k == "panels guides color")
      ColorPanelsGuides = ColorFromText(e.value);
    else if (k == "list order")
      listOrder = v;
  }
  stream->Close();
  return 0;
}

// PresetPath still uses the old name here, so name may change only after the file has moved. If
// the move fails, name keeps matching the file; the result is 0 either way.
int32_t TBoardParameters::Rename(const std::string& newName) {
  std::string safe = SafeFileName(newName);
  std::string folder = BoardPresetsFolder();
  if (RenameFile(PresetPath(), folder + safe + PresetFileExtension)) name = safe;
  return 0;
}

// ---- units ----

int32_t UnitToPixels(double value, int32_t unit, int32_t dpi) {
  // Typed numbers reach here unchecked ("99999999999", "nan"): out-of-range
  // results saturate and NaN counts as 0, since converting either to an
  // integer is undefined.
  const auto saturated = [](double x) -> int32_t {
    // Comparisons with NaN are false, so without this test it would pass both limits and reach the
    // cast.
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(x);
  };
  // Nearest integer, halves away from zero, in single precision.
  const auto rounded = [&](float x) -> int32_t {
    // The cast cuts toward zero, so the half must carry the sign: -2.5 becomes -3.0 and gives -3,
    // where adding 0.5 would give -2.
    const float half = x > 0 ? 0.5f : (x < 0 ? -0.5f : 0.0f);
    return saturated(static_cast<double>(x + half));
  };
  switch (unit) {
    case 0:
      // Pixels are cut, not rounded: 10.7 gives 10.
      return saturated(value);
    case 1:
      return rounded(static_cast<float>(static_cast<float>(value * dpi) / 2.54f));
    case 2:
      return rounded(static_cast<float>(value * dpi));
    default:
      return 0;
  }
}

double PixelsToUnit(int32_t pixels, int32_t unit, int32_t dpi) {
  // Same single-precision factor as in UnitToPixels. It is slightly below 2.54, which puts runs of
  // nines into the results that FormatDecimalText repairs.
  const double cm = static_cast<double>(2.54f);
  switch (unit) {
    case 0:
      return pixels;
    case 1:
      return cm * pixels / dpi;
    case 2:
      return static_cast<double>(pixels) / dpi;
    default:
      return 0;
  }
}

// Centimetres get two decimals and inches three, less trailing zeros: 150 pixels at 300 dpi are
// 0.5 inch.
std::string PixelsToUnitString(int32_t pixels, int32_t unit, int32_t dpi) {
  switch (unit) {
    case 0:
      return std::to_string(pixels);
    case 1:
      return FormatDecimalText(PixelsToUnit(pixels, 1, dpi), 2, -1, 1);
    case 2:
      return FormatDecimalText(PixelsToUnit(pixels, 2, dpi), 3, -1, 1);
    default:
      return "";
  }
}

// Returns the turn to add, not the snapped angle: 100 gives -10. A negative angle is first moved
// up, so -100 becomes 260 and gives 10.
double AngleToNearestRightAngle(double angle) {
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360.0;
  // Above 315 the answer is nearly a full turn back: 350 gives -350, the same direction as adding
  // 10. Ties go to the smaller angle.
  if (a <= 45 || a > 315) return -a;
  if (a <= 135) return 90 - a;
  if (a <= 225) return 180 - a;
  return 270 - a;
}

std::string FormatDecimalText(double value, int32_t decimals, int32_t minimumLength, int32_t trim) {
  char buffer[64];
  // The # flag keeps the point even for whole numbers; inf and nan have none and are returned as
  // printed.
  std::snprintf(buffer, sizeof buffer, "%#.17lg", value);
  std::string t = buffer;
  size_t point = t.find('.');
  if (point == std::string::npos) return t;
  std::string integerPart = t.substr(0, point);
  std::string fraction = t.substr(point + 1);
  // For 2.5399999618530273 the first 99 is at index 2 of the fraction, which is cut to 53 and
  // raised to 54. Nines right after the point carry into the integer part instead: 2.9999 becomes
  // 3.0.
  size_t k = fraction.find("99");
  if (k == 0) {
    integerPart = std::to_string(std::stoll(integerPart) + 1);
    fraction = "0";
  } else if (k != std::string::npos) {
    fraction.resize(k);
    // The digit before the first 99 cannot be a 9, or the match would have begun earlier, so
    // adding 1 still gives a digit.
    fraction[k - 1] = static_cast<char>(fraction[k - 1] + 1);
  }
  std::string text = integerPart + "." + fraction;
  size_t length = integerPart.size() + (decimals > 0 ? 1 + static_cast<size_t>(decimals) : 0);
  if (text.size() > length) text.resize(length);
  while (text.size() < length) text += ' ';
  if (trim) {
    // Stops at the integer part, so 100.00 becomes 100 and not 1.
    while (text.size() > integerPart.size() &&
           (text.back() == '0' || text.back() == '.' || text.back() == ' '))
      text.pop_back();
  }
  if (minimumLength != -1)
    while (static_cast<int32_t>(text.size()) < minimumLength) text = "0" + text;
  return text;
}
