// The spinner and the text field: what a typed text commits to, when they
// report and how often, the stepper's and trackbar's ends, and the number
// texts.
#include "widgets/controls/spinner.h"

#include <cmath>
#include <limits>

#include "widgets/controls/text_field_b.h"
#include "widgets_test_setup.h"

namespace {

// Each test makes its own spinner in the inherited window and names the inherited owner as the
// receiver, so OwnerReports() lists what that spinner or field has sent.
class Spinner : public WidgetTest {
 protected:
  // Style 0 has no trackbar and makes do with 60 pixels; the other styles get 200 so that one
  // fits. With one decimal the value is kept as whole tenths: 0..100 is stored as 0..1000, and
  // 12.3 is 123.
  TSpinnerRef MakeSpinner(int32_t style) {
    TSpinnerRef s = CreateSpinner(10, 10, style == 0 ? 60 : 200, 22, window.get(), style, owner);
    SetSpinnerRange(s, 0, 100, 1);
    return s;
  }
  // Types into the field, then takes the focus away.
  void TypeAndLeave(const TSpinnerRef& s, const std::string& text) {
    // The field is emptied first, so that the text of the case before cannot mix with the typed
    // one. Losing the focus is what commits the text, and Pump() lets the report arrive before
    // anything is counted.
    s->textfield->SetText("");
    SimulateTyping(s->textfield.get(), text);
    SimulateFocusOut(s->textfield.get());
    Pump();
  }
};

TEST(SpinnerNumbers, FloatToStringAndRound) {
  // Trailing zeros go, but one decimal stays while the accuracy is not 0: 3.50 at accuracy 2 is
  // "3.5", 3 at accuracy 1 is "3.0". Rounding may carry into the whole part: 99.95 becomes
  // "100.0".
  struct {
    double f;
    int32_t accuracy;
    const char* text;
  } const texts[] = {{3, 1, "3.0"},   {3.5, 1, "3.5"},     {3.05, 2, "3.05"},    {3.50, 2, "3.5"},
                     {7, 0, "7"},     {-0.5, 1, "-0.5"},   {0, 0, "0"},          {0.04, 1, "0.0"},
                     {255, 0, "255"}, {99.95, 1, "100.0"}, {-12.25, 2, "-12.25"}};
  for (const auto& t : texts) EXPECT_EQ(TSpinner::FloatToString(t.f, t.accuracy), t.text) << t.f;
  // Halves go up, also below zero, as in floor(d + 0.5): -2.5 gives -2, while -0.51 gives -1.
  // Values outside 32 bits stop at the nearest end.
  struct {
    double d;
    int32_t rounded;
  } const rounds[] = {{2.5, 3},    {-2.5, -2}, {2.49, 2},         {-0.5, 0},
                      {-0.51, -1}, {0, 0},     {1e20, INT32_MAX}, {-1e20, INT32_MIN}};
  for (const auto& r : rounds) EXPECT_EQ(TSpinner::Round(r.d), r.rounded) << r.d;
}

TEST_F(Spinner, TypedTextCommitsClampedAndRoundedWhenTheFieldIsLeft) {
  TSpinnerRef s = MakeSpinner(0);
  // The text is scaled, rounded and clamped: 7.25 is 72.5 tenths and becomes 73, 99.96 is 999.6
  // and becomes 1000. Text without a number counts as 0, and a number too large for a double ends
  // at the limit on its side.
  struct {
    const char* typed;
    int32_t value;
    const char* shown;
  } const cases[] = {
      {"12.345", 123, "12.3"}, {"500", 1000, "100.0"},   {"abc", 0, "0.0"},
      {"-5", 0, "0.0"},        {"1e999", 1000, "100.0"}, {"99.96", 1000, "100.0"},
      {" 7.25", 73, "7.3"},    {"-1e999", 0, "0.0"},
  };
  // One spinner serves all cases, and each starts from the value the one before left. Reordering
  // the rows therefore changes the number of reports expected below.
  for (const auto& c : cases) {
    TypeAndLeave(s, c.typed);
    EXPECT_EQ(s->value, c.value) << c.typed;
    EXPECT_EQ(s->textfield->Text(), c.shown) << c.typed;
    EXPECT_DOUBLE_EQ(SpinnerValue(s), c.value / 10.0);
  }
  // Only the changes reported: 12.3, 100, 0, (0 again: none), 100, (none),
  // 7.3, 0.
  EXPECT_EQ(OwnerReports().size(), 6u);
  for (const TEventRef& e : OwnerReports()) {
    EXPECT_EQ(e->source, s);
    EXPECT_EQ(e->data, 0);
    EXPECT_EQ(e->extra, nullptr);
  }
}

TEST_F(Spinner, EnterReportsTwiceWithAChangeOnceWithout) {
  TSpinnerRef s = MakeSpinner(0);
  window->Activate();
  // First with a change (the commit and the key), then the same text again.
  for (size_t expected : {2u, 1u}) {
    s->textfield->Activate();
    ProcessToolkitEvents();
    ASSERT_TRUE(s->textfield->HasFocus());
    s->textfield->SetText("42");
    // Reports from the focus change are thrown away, leaving just those of the Return key.
    owner->events.clear();
    SimulateKeyPress(s->textfield.get(), {SIM_KEY_RETURN, "\r"});
    Pump();
    EXPECT_EQ(OwnerReports().size(), expected);
    EXPECT_EQ(s->value, 420);
  }
}

TEST_F(Spinner, StepperAndTrackbarEnds) {
  TSpinnerRef s = MakeSpinner(1);
  SetSpinnerValue(s, 99.9);
  EXPECT_EQ(s->slider->Value(), 1);  // the top of the stepper is the highest value
  EXPECT_EQ(s->trackbar->Value(), 1000);
  SimulateSliderMove(s->slider.get(), 0);  // the up arrow
  Pump();
  EXPECT_EQ(s->value, 1000);
  EXPECT_EQ(s->textfield->Text(), "100.0");
  // A position past the top leaves the value at 1000 and sends nothing, which is why only three
  // reports are counted below: the up arrow, the trackbar and the step from the bottom.
  SimulateSliderMove(s->slider.get(), -1);  // no further
  Pump();
  EXPECT_EQ(s->value, 1000);
  SimulateSliderMove(s->trackbar.get(), 1);  // the trackbar's left end
  Pump();
  EXPECT_EQ(s->value, 0);
  EXPECT_EQ(s->textfield->Text(), "0.0");
  // The stepper runs against the value: 0 stands at 1000, so position 999 means value 1.
  EXPECT_EQ(s->slider->Value(), 1000);
  SimulateSliderMove(s->slider.get(), 999);  // one step up from the bottom
  Pump();
  EXPECT_EQ(s->value, 1);
  EXPECT_EQ(s->textfield->Text(), "0.1");
  EXPECT_EQ(OwnerReports().size(), 3u);
  // Setting values from code reports nothing.
  SetSpinnerValue(s, 50);
  Pump();
  EXPECT_EQ(OwnerReports().size(), 3u);
}

TEST_F(Spinner, StylesLayOutTheirParts) {
  TSpinnerRef s0 = CreateSpinner(0, 0, 60, 22, window.get(), 0, nullptr);
  EXPECT_EQ(s0->textfield->Width(), 48);
  EXPECT_EQ(s0->slider->X(), 48);
  EXPECT_EQ(s0->trackbar, nullptr);
  // The parts fill the width exactly: 40 for the text, 12 for the stepper and 148 for the trackbar
  // make 200. Style 2 puts the trackbar first.
  TSpinnerRef s1 = CreateSpinner(0, 30, 200, 22, window.get(), 1, nullptr);
  EXPECT_EQ(s1->textfield->Width(), 40);
  EXPECT_EQ(s1->slider->X(), 40);
  EXPECT_EQ(s1->trackbar->X(), 52);
  EXPECT_EQ(s1->trackbar->Width(), 148);
  TSpinnerRef s2 = CreateSpinner(0, 60, 200, 22, window.get(), 2, nullptr);
  EXPECT_EQ(s2->trackbar->X(), 0);
  EXPECT_EQ(s2->trackbar->Width(), 148);
  EXPECT_EQ(s2->textfield->X(), 148);
  EXPECT_EQ(s2->slider->X(), 188);
}

TEST_F(Spinner, ARangeChangeReadsTheStoredIntegerAgain) {
  TSpinnerRef s = MakeSpinner(0);
  SetSpinnerValue(s, 0.5);
  EXPECT_EQ(s->value, 5);
  // Setting even the same range again rescales the value, so a caller has to set the range before
  // the value.
  SetSpinnerRange(s, 0, 100, 1);
  EXPECT_EQ(s->value, 50);  // 5 read as 5.0
  EXPECT_EQ(s->textfield->Text(), "5.0");
  SetSpinnerRange(s, 10, 20, 0);
  EXPECT_EQ(s->value, 20);  // 50 clamped into 10..20
  EXPECT_EQ(s->range[0], 10);
  // The second entry is the length of the range, 20 - 10, not its upper end.
  EXPECT_EQ(s->range[1], 10);
}

TEST_F(Spinner, TextFieldReportsEveryFocusLossAndEnterButNotTyping) {
  TTextFieldBRef field = CreateTextFieldB(10, 10, 120, 20, window.get(), 0, owner);
  SimulateTyping(field->textfield.get(), "name");
  Pump();
  EXPECT_TRUE(OwnerReports().empty());
  SimulateFocusOut(field->textfield.get());
  SimulateFocusOut(field->textfield.get());  // unchanged: reports again
  Pump();
  EXPECT_EQ(OwnerReports().size(), 2u);
  EXPECT_EQ(field->GetText(), "name");
  window->Activate();
  field->textfield->Activate();
  ProcessToolkitEvents();
  ASSERT_TRUE(field->textfield->HasFocus());
  // The text is unchanged, yet Return reports twice here, where the spinner reports once.
  SimulateKeyPress(field->textfield.get(), {SIM_KEY_RETURN, "\r"});
  Pump();
  EXPECT_EQ(OwnerReports().size(), 4u);  // the focus loss and the key
  for (const TEventRef& e : OwnerReports()) EXPECT_EQ(e->source, field);
}

}  // namespace
