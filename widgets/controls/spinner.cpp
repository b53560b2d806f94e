/*
 * Keeps one number in step across a text field, a stepper and, in styles 1 and 2, a trackbar. The
 * value is held as an integer scaled by ten to the power of the decimals, with range[0] as the
 * scaled minimum and range[1] as the span, not the maximum. SetValue_ rounds, clamps and updates
 * the controls; OnEvent turns a control's position or text back into a number for it and then
 * reports. SetValue_ itself makes no report.
 */
#include "widgets/controls/spinner.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/text_format.h"

namespace {

// A double rounded the spinner's way and held inside lo..hi; NaN gives lo.
// Rounded and clamped in double, so no out-of-range value reaches the int.
int32_t RoundInto(double d, int32_t lo, int32_t hi) {
  if (std::isnan(d)) return lo;
  const double f = std::floor(d);
  // Halves go up, also below zero: -2.5 has floor -3 and a difference of 0.5, so it becomes -2.
  const double rounded = d - f >= 0.5 ? f + 1 : f;
  return static_cast<int32_t>(
      std::clamp(rounded, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace

int32_t TSpinner::Round(double d) {
  return RoundInto(d, INT32_MIN, INT32_MAX);
}

std::string TSpinner::FloatToString(double f, int32_t accuracy) {
  const bool negative = f < 0;
  f = std::fabs(f);
  const int64_t power = static_cast<int64_t>(std::llround(std::pow(10.0, accuracy)));
  // With accuracy 2, 1.05 scales to 105: whole 1, digits 5, padded to ".05"; without the padding
  // it would read 1.5. 2.5 gives digits 50, and the loop trims ".50" to ".5".
  const int64_t scaled = Round(f * static_cast<double>(power));
  const int64_t whole = scaled / power;
  const int64_t digits = scaled - whole * power;
  std::string fraction;
  if (digits > 0) {
    std::string d = std::to_string(digits);
    fraction =
        "." +
        std::string(static_cast<size_t>(std::max<int64_t>(0, accuracy - int64_t(d.size()))), '0') +
        d;
    while (fraction.back() == '0') fraction.pop_back();
  }
  // A whole number still shows a decimal when the accuracy is not 0: 3 becomes "3.0".
  if (accuracy != 0 && fraction.empty()) fraction = ".0";
  return (negative ? "-" : "") + std::to_string(whole) + fraction;
}

std::shared_ptr<TSpinner> TSpinner::Create(int32_t x, int32_t y, int32_t w, int32_t h,
                                           TGadget* group, int32_t style, const TObjectRef& owner) {
  auto s = std::make_shared<TSpinner>();
  s->panel = CreatePanel(x, y, w, h, group);
  s->SetProxy(s->panel);
  const int32_t cw = s->panel->ClientWidth(), ch = s->panel->ClientHeight();
  // The width of the field and stepper together. In styles 1 and 2 the trackbar gets the remaining
  // cw - d and is the part that stretches with the panel.
  const int32_t d = style == 0 ? cw : std::min(Div, cw);
  TGadget* p = s->panel.get();
  const int32_t stepperStyle = SLIDER_VERTICAL | SLIDER_STEPPER;
  const int32_t trackStyle = SLIDER_HORIZONTAL | SLIDER_TRACKBAR;
  switch (style) {
    case 1:
      s->textfield = CreateTextField(0, 0, d - SliderWidth, ch, p);
      s->textfield->SetLayout(EDGE_ALIGNED, EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED);
      s->slider = CreateSlider(d - SliderWidth, 0, SliderWidth, ch, p, stepperStyle);
      s->slider->SetLayout(EDGE_ALIGNED, EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED);
      s->trackbar = CreateSlider(d, 0, cw - d, ch, p, trackStyle);
      s->trackbar->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
      break;
    case 2:
      s->trackbar = CreateSlider(0, 0, cw - d, ch, p, trackStyle);
      s->trackbar->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
      s->textfield = CreateTextField(cw - d, 0, d - SliderWidth, ch, p);
      s->textfield->SetLayout(EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
      s->slider = CreateSlider(cw - SliderWidth, 0, SliderWidth, ch, p, stepperStyle);
      s->slider->SetLayout(EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
      break;
    default:
      s->textfield = CreateTextField(0, 0, d - SliderWidth, ch, p);
      s->textfield->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
      s->slider = CreateSlider(d - SliderWidth, 0, SliderWidth, ch, p, stepperStyle);
      s->slider->SetLayout(EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
      break;
  }
  s->RegisterHook();
  // Needs the field and stepper to exist already, as SetValue_ writes to both.
  s->SetRange_(0, 1, 1);
  s->okButton = CreateButton("", 0, 0, 20, 20, p, BUTTON_OK);
  s->okButton->Hide();
  s->extra = owner;
  return s;
}

// For -1 to 1 with two decimals the multiplier is 100, range[0] is -100 and range[1] is 200, so
// the stepper runs from 0 to 200 and the trackbar from 1 to 201.
void TSpinner::SetRange_(double min, double max, int32_t accuracyDecimals) {
  accuracy = accuracyDecimals;
  floatitemmultiplier = std::pow(10.0, accuracy);
  range[0] = Round(min * floatitemmultiplier);
  range[1] = Round(max * floatitemmultiplier) - range[0];
  // Inclusive ranges: the stepper's top (position 0) is the highest value.
  slider->SetRange(0, range[1]);
  if (trackbar) trackbar->SetRange(1, range[1] + 1);
  SetValue_(value);
}

// With -1 to 1 and two decimals, 0.25 is stored as 25; the stepper, counted from the top, goes to
// 200 - 125 = 75 and the trackbar, counted from 1, to 126. The sums in OnEvent must stay the exact
// inverse of these two.
void TSpinner::SetValue_(double v) {
  const int32_t stored = RoundInto(v * floatitemmultiplier, range[0], range[0] + range[1]);
  // Unchanged text is not set again: the field would repaint for nothing
  // (the picker sets six spinners on every drag step).
  const std::string text = FloatToString(stored / floatitemmultiplier, accuracy);
  if (textfield->Text() != text) textfield->SetText(text);
  slider->SetValue(range[1] - (stored - range[0]));
  if (trackbar) trackbar->SetValue(stored - range[0] + 1);
  value = stored;
}

void TSpinner::SetTextColor(int32_t r, int32_t g, int32_t b) {
  // Style 0 has no trackbar, hence the null check.
  for (const TGadgetRef& gadget : {panel, textfield, slider, trackbar})
    if (gadget) gadget->SetTextColor(r, g, b);
}

void TSpinner::SetColor(int32_t r, int32_t g, int32_t b) {
  for (const TGadgetRef& gadget : {panel, textfield, slider, trackbar})
    if (gadget) gadget->SetColor(r, g, b);
}

// Compares scaled integers, so text that rounds to the same value reports nothing: with one
// decimal, "0.52" typed over 0.5 is stored as 5 again and the field goes back to "0.5".
void TSpinner::Commit() {
  const int32_t shown = value;
  SetValue_(TextToDouble(textfield->Text()));
  if (value != shown) Report(0, nullptr);
}

TEventRef TSpinner::OnEvent(const TEventRef& event) {
  if (From(event, textfield)) {
    if (event->id == EVENT_GADGET_LOST_FOCUS) {
      Commit();
      return nullptr;
    }
    // Typing commits nothing.
    return event->id == EVENT_GADGET_ACTION ? nullptr : event;
  }
  if (event->id != EVENT_GADGET_ACTION) return event;
  if (From(event, trackbar)) {
    // Trackbar position 126 with range[0] at -100 gives 25, which is 0.25 at two decimals.
    SetValue_((trackbar->Value() + range[0] - 1) / floatitemmultiplier);
    Report(0, nullptr);
    return event;
  }
  if (From(event, slider)) {
    SetValue_((range[0] + range[1] - slider->Value()) / floatitemmultiplier);
    Report(0, nullptr);
    return nullptr;
  }
  if (From(event, okButton)) {
    // Enter: the field has given up the focus already and committed.
    Report(0, nullptr);
    return nullptr;
  }
  return event;
}

TSpinnerRef CreateSpinner(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* group, int32_t style,
                          const TObjectRef& owner) {
  return TSpinner::Create(x, y, w, h, group, style, owner);
}

void SetSpinnerRange(const TSpinnerRef& spinner, double min, double max, int32_t accuracy) {
  if (spinner) spinner->SetRange_(min, max, accuracy);
}

void SetSpinnerValue(const TSpinnerRef& spinner, double v) {
  if (spinner) spinner->SetValue_(v);
}

double SpinnerValue(const TSpinnerRef& spinner) {
  // Undoes the scaling: 25 with a multiplier of 100 reads as 0.25. A null spinner reads as 0.
  return spinner ? spinner->value / spinner->floatitemmultiplier : 0.0;
}
