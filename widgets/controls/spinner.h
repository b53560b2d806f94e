// TSpinner: a numeric field with a stepper and, for styles 1 and 2, a
// trackbar; it holds a fixed-point value (`value` = shown value x 10^accuracy,
// always inside the range) and reports only when the user committed a
// change. TTextFieldB (text_field_b.h) is its text-only sibling.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "widgets/base/own_widget.h"

class TSpinner : public TOwnWidget {
 public:
  static constexpr int32_t SliderWidth = 12;  // the stepper's width
  static constexpr int32_t Div = 52;          // text field + stepper beside a trackbar

  TGadgetRef panel;      // inner panel
  TGadgetRef textfield;  // shows the value
  TGadgetRef slider;     // the stepper: its top is the highest value
  TGadgetRef trackbar;   // styles 1 and 2, else null
  TGadgetRef okButton;   // hidden default button: Enter in the field presses it
  int32_t value = 0;
  int32_t range[2] = {0, 10};  // lowest stored value, span
  int32_t accuracy = 1;
  double floatitemmultiplier = 10.0;

  static std::shared_ptr<TSpinner> Create(int32_t x, int32_t y, int32_t w, int32_t h,
                                          TGadget* group, int32_t style, const TObjectRef& owner);

  void SetRange_(double min, double max, int32_t accuracyDecimals);
  // Stores Round(v x multiplier) clamped to the range and shows it. Emits
  // nothing.
  void SetValue_(double v);
  void SetTextColor(int32_t r, int32_t g, int32_t b);
  void SetColor(int32_t r, int32_t g, int32_t b);

  // The whole part below d, plus 1 when the fraction is at least 0.5 (ties
  // up: 2.5 -> 3, -2.5 -> -2), clamped to the int range.
  static int32_t Round(double d);
  // "3.0", "3.5", "3.05", "7", "-0.5": the value at that many decimals with
  // trailing zeros trimmed, but at least one decimal when accuracy > 0.
  static std::string FloatToString(double f, int32_t accuracy);

 protected:
  TEventRef OnEvent(const TEventRef& event) override;

 private:
  // Reads the typed text and reports when the shown value changed.
  void Commit();
};
using TSpinnerRef = std::shared_ptr<TSpinner>;

// Range 0..1 with one decimal until the panel sets its own.
TSpinnerRef CreateSpinner(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* group, int32_t style,
                          const TObjectRef& owner);
// Range min..max in shown units; the stored integer is then read again as a
// shown value and clamped (a panel that changes a range sets the value after).
void SetSpinnerRange(const TSpinnerRef& spinner, double min, double max, int32_t accuracy);
void SetSpinnerValue(const TSpinnerRef& spinner, double v);
double SpinnerValue(const TSpinnerRef& spinner);
