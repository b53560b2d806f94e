// The colour dialogs driven through their real controls: the values the
// layer is given, the preview 350 ms after the last change (injected clock),
// Cancel after previews leaving the bytes as they were, Ok as one undo step,
// and a reopened dialog at 0 with the preview box as it was left.
#include <tuple>
#include <vector>

#include "panels/dialogs/brightness_dialog.h"
#include "panels/dialogs/hsl_dialog.h"
#include "panels/dialogs_test_setup.h"

namespace {

// A colour layer that notes what it is asked to do, then does it.
class TRecordingLayer : public TBitmapLayer {
 public:
  // The arguments of one adjustment in the order the layer got them. Brightness and contrast fill
  // a and b and leave c at 0, so calls from either dialog can be compared as one list.
  struct TCall {
    double a, b, c;
    int32_t mode;
    bool operator==(const TCall&) const = default;
  };
  std::vector<TCall> calls;
  int32_t inits = 0;

  // Counts, then runs the real method, so a test can tell how often a dialog prepared the layer
  // while the pixels still behave as in the program.
  int32_t InitColorAdjustment() override {
    ++inits;
    return TBitmapLayer::InitColorAdjustment();
  }
  int32_t AdjustColor_HueSaturation(double h, double s, double l, int32_t mode) override {
    calls.push_back({h, s, l, mode});
    return TBitmapLayer::AdjustColor_HueSaturation(h, s, l, mode);
  }
  int32_t AdjustColor_BrightnessContrast(int32_t b, double c, int32_t mode) override {
    calls.push_back({static_cast<double>(b), c, 0, mode});
    return TBitmapLayer::AdjustColor_BrightnessContrast(b, c, mode);
  }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace that
// encloses TRecordingLayer. Without it a failed comparison would print the calls as raw bytes.
void PrintTo(const TRecordingLayer::TCall& c, std::ostream* os) {
  *os << "(" << c.a << ", " << c.b << ", " << c.c << ", mode " << c.mode << ")";
}

class ColorDialogsTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    panel = AddPanel(0, 0, 256, 256);
    auto group = Group(*panel);
    // The layer is built by hand and not through the group's own factory, because the dialog's
    // virtual calls must land in the recording subclass.
    layer = std::make_shared<TRecordingLayer>();
    layer->Make(group.get());
    layer->name = "Layer";
    group->Layers->push_back(layer);
    ChangeSelectedElementHook(layer.get());
    Paint(*layer, 10, 10, 100, 80, 0xFF2080C0u);
    Paint(*layer, 120, 40, 30, 30, 0x80C04020u);
    panel->UpdateCompositeTiles(nullptr, COMPOSITE_NOW_ALL_LEVELS);
    // The history is emptied after the painting, so whatever a test finds in StoredStates came
    // from the dialog.
    UndoManager->Reset();
    hsl = TGGchangeHSL::Make(0, 0, 400, 180, MakeWindow("Hue and Saturation", 400, 180));
    hsl->preview = 1;
    // Taken last, once the painting is done: the tests compare against these bytes after Cancel,
    // Undo and switching the preview off.
    original = SavedChunk(*panel);
  }
  // A test may end with a dialog still holding its layer, so each is cancelled while its window
  // and the board exist. The brightness window is freed here because the base class frees only the
  // one in window, which belongs to the hue dialog.
  void TearDown() override {
    if (hsl && hsl->AdjustedLayer) hsl->Cancel();
    if (brightness && brightness->AdjustedLayer) brightness->Cancel();
    if (brightnessWindow) brightnessWindow->Free();
    DialogsTest::TearDown();
  }
  void OpenBrightness() {
    // Not made with MakeWindow, which would overwrite the reference to the hue dialog's window,
    // the only one the base class frees.
    brightnessWindow = CreateWindow("Brightness and Contrast", 0, 0, 400, 150, nullptr,
                                    WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    brightness = TGGchangeBrightness::Make(0, 0, 400, 150, brightnessWindow.get());
    Open(*brightness, TWindowsManagerState::CHANGE_BRIGHTNESS);
  }
  // As the window-state manager opens a dialog.
  void Open(TGGcolorAdjustment& dialog, int32_t state) {
    WindowsManagerState.state = state;
    dialog.UpdateGadgets();
    Pump();
  }
  // The simulated move only queues events; the dialog learns of the value when Pump routes them.
  // The clock stands still meanwhile, so the change counts as made at now.
  void Slide(const TGadgetRef& slider, int32_t value) {
    SimulateSliderMove(slider.get(), value);
    Pump();
  }
  // Puts the injected clock at an absolute time and runs one pass of the dialog's logic, so no
  // test really waits. Callers write now + n, which is worked out before now is replaced, so
  // successive steps add up.
  void StepAt(TGGcolorAdjustment& dialog, int64_t at) {
    now = at;
    dialog.Logic();
  }
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TRecordingLayer> layer;
  std::shared_ptr<TGGchangeHSL> hsl;
  std::shared_ptr<TGGchangeBrightness> brightness;
  TGadgetRef brightnessWindow;
  std::string original;
};

TEST(ColorDialogValues, ContrastFactorAndPercentagesAsTheLayerTakesThem) {
  // Below zero the slider moves the factor half as fast as above: -50 gives 1 - 50/200 = 0.75,
  // while 50 gives 1 + 50/100 = 1.5.
  const std::pair<int32_t, double> contrast[] = {
      {-100, 0.5}, {-50, 0.75}, {0, 1.0}, {50, 1.5}, {100, 2.0}};
  for (const auto& [v, factor] : contrast)
    EXPECT_DOUBLE_EQ(TGGchangeBrightness::ContrastFactor(v), factor) << v;
  // Percentages scale to 255 and lose their fraction towards zero: 50 is 127.5 and gives 127, and
  // -1 is -2.55 and gives -2, not -3.
  const std::pair<double, int32_t> amounts[] = {{100, 255}, {-100, -255}, {50, 127}, {-50, -127},
                                                {1, 2},     {-1, -2},     {0, 0}};
  for (const auto& [percent, amount] : amounts)
    EXPECT_EQ(TGGchangeHSL::LayerAmount(percent), amount) << percent;
}

TEST_F(ColorDialogsTest, SlidersAndSpinnersFollowEachOtherAndReachTheLayer) {
  Open(*hsl, TWindowsManagerState::CHANGE_HSL);
  Slide(hsl->HueSlider, 30);
  Slide(hsl->SaturationSlider, 50);
  EXPECT_EQ(SpinnerValue(hsl->HueSpinner), 30);
  EXPECT_EQ(SpinnerValue(hsl->SaturationSpinner), 50);
  hsl->LightnessSpinner->textfield->SetText("-100");
  // Typed text counts only once the field loses the focus, so this event is what carries -100 to
  // the slider.
  SimulateFocusOut(hsl->LightnessSpinner->textfield.get());
  Pump();
  EXPECT_EQ(hsl->LightnessSlider->Value(), -100);
  StepAt(*hsl, now + 351);
  // Three changes end in a single call with the latest values. Hue passes as it is, 50 percent
  // becomes 127 and -100 becomes -255; the last number is 1 for a preview and 2 for Ok.
  EXPECT_EQ(layer->calls, (std::vector<TRecordingLayer::TCall>{{30, 127, -255, 1}}));

  // The hue dialog lets go of the layer before the other one opens on it, and the record is
  // cleared so that only brightness calls are compared below.
  hsl->Cancel();
  layer->calls.clear();
  OpenBrightness();
  Slide(brightness->BrightnessSlider, 20);
  Slide(brightness->ContrastSlider, -100);
  EXPECT_EQ(brightness->dContrast, -100);
  StepAt(*brightness, now + 351);
  SimulateClick(brightness->Bok.get());
  Pump();
  // Ok runs the adjustment again with mode 2 even though a preview with the same values was just
  // shown. Contrast -100 arrives as the factor 0.5, brightness 20 unscaled.
  EXPECT_EQ(layer->calls, (std::vector<TRecordingLayer::TCall>{{20, 0.5, 0, 1}, {20, 0.5, 0, 2}}));
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
}

TEST_F(ColorDialogsTest, APreviewRunsOnce350MsAfterTheLastChangeAndNotWhileOff) {
  Open(*hsl, TWindowsManagerState::CHANGE_HSL);
  const int64_t t0 = now;
  Slide(hsl->HueSlider, 40);
  StepAt(*hsl, t0 + 200);
  // Only the clock moves here, without a logic pass, so the second change is stamped t0 + 300.
  now = t0 + 300;
  Slide(hsl->HueSlider, 60);  // the wait starts again
  // At t0 + 400 the first change alone would already be due. t0 + 650 is exactly 350 ms after the
  // second one and still too early; the preview needs more than 350, hence 651 below.
  for (int64_t at : {t0 + 400, t0 + 600, t0 + 650}) StepAt(*hsl, at);
  EXPECT_TRUE(layer->calls.empty());
  StepAt(*hsl, t0 + 651);
  // A later pass with nothing changed must not compute the preview again.
  StepAt(*hsl, t0 + 2000);
  ASSERT_EQ(layer->calls.size(), 1u);
  EXPECT_EQ(layer->calls[0].a, 60);
  EXPECT_NE(SavedChunk(*panel), original);

  // Off: the unadjusted layer at once, and nothing computed later.
  SimulateClick(hsl->Bpreview.get());
  Pump();
  EXPECT_EQ(hsl->preview, 0);
  EXPECT_EQ(SavedChunk(*panel), original);
  Slide(hsl->HueSlider, 90);
  StepAt(*hsl, now + 5000);
  EXPECT_EQ(layer->calls.size(), 1u);
  // On again: the current values, after the wait.
  SimulateClick(hsl->Bpreview.get());
  Pump();
  StepAt(*hsl, now + 100);
  EXPECT_EQ(layer->calls.size(), 1u);
  // The clock is now 400 ms past the click, since the step before already moved it by 100.
  StepAt(*hsl, now + 300);
  ASSERT_EQ(layer->calls.size(), 2u);
  EXPECT_EQ(layer->calls[1], (TRecordingLayer::TCall{90, 0, 0, 1}));
}

TEST_F(ColorDialogsTest, CancelAfterPreviewsLeavesTheBytesAndTheHistoryAsTheyWere) {
  Open(*hsl, TWindowsManagerState::CHANGE_HSL);
  for (int32_t v : {-120, 45, 180}) {
    Slide(hsl->HueSlider, v);
    // Both sliders move at the same clock time, so each round gives one preview: three in all, the
    // last with hue 180 and lightness 90.
    Slide(hsl->LightnessSlider, v / 2);
    StepAt(*hsl, now + 400);
  }
  ASSERT_EQ(layer->calls.size(), 3u);
  // A second refresh of the same opening takes no copies of the preview.
  hsl->UpdateGadgets();
  // Copies taken now would hold the third preview, and Cancel could no longer bring back the
  // painted pixels.
  EXPECT_EQ(layer->inits, 1);
  SimulateClick(hsl->Bcancel.get());
  Pump();
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
  EXPECT_EQ(SavedChunk(*panel), original);
  EXPECT_EQ(UndoManager->StoredStates.size(), 0u);
  EXPECT_FALSE(hsl->AdjustedLayer);
}

TEST_F(ColorDialogsTest, OkWithPreviewOffAppliesTheValuesShownAsOneUndoStep) {
  hsl->preview = 0;
  Open(*hsl, TWindowsManagerState::CHANGE_HSL);
  Slide(hsl->HueSlider, 120);
  Slide(hsl->SaturationSlider, -60);
  StepAt(*hsl, now + 1000);
  EXPECT_TRUE(layer->calls.empty());
  SimulateClick(hsl->Bok.get());
  Pump();
  // -60 percent is exactly -153 of 255. The one call has mode 2: with the preview off, Ok is the
  // first time the layer is touched.
  EXPECT_EQ(layer->calls, (std::vector<TRecordingLayer::TCall>{{120, -153, 0, 2}}));
  const std::string after = SavedChunk(*panel);
  // Without this check an adjustment that changed nothing would pass the undo and redo comparisons
  // below.
  ASSERT_NE(after, original);
  // The second round shows that the record still holds both states after it has been used in each
  // direction.
  for (int round = 0; round < 2; ++round) {
    UndoManager->Undo();
    EXPECT_EQ(SavedChunk(*panel), original) << round;
    UndoManager->Redo();
    EXPECT_EQ(SavedChunk(*panel), after) << round;
  }
}

TEST_F(ColorDialogsTest, AReopenedDialogShowsZeroAndThePreviewBoxAsItWasLeft) {
  Open(*hsl, TWindowsManagerState::CHANGE_HSL);
  Slide(hsl->HueSlider, 50);
  Slide(hsl->LightnessSlider, 20);
  // The box starts ticked by SetUp, so this click turns the preview off, and that is the state the
  // next opening must keep.
  SimulateClick(hsl->Bpreview.get());
  Pump();
  SimulateClick(hsl->Bok.get());
  Pump();
  Open(*hsl, TWindowsManagerState::CHANGE_HSL);
  EXPECT_EQ(layer->inits, 2);
  EXPECT_EQ(hsl->preview, 0);
  EXPECT_EQ(hsl->Bpreview->State(), 0);
  for (const TGadgetRef& slider : {hsl->HueSlider, hsl->SaturationSlider, hsl->LightnessSlider})
    EXPECT_EQ(slider->Value(), 0);
  for (const TSpinnerRef& spinner :
       {hsl->HueSpinner, hsl->SaturationSpinner, hsl->LightnessSpinner})
    EXPECT_EQ(SpinnerValue(spinner), 0);
  EXPECT_EQ(hsl->dHue, 0);
  EXPECT_EQ(hsl->dLightness, 0);
  EXPECT_EQ(hsl->updateChangeHSL, 0);
}

TEST_F(ColorDialogsTest, WithoutASelectedColourLayerNothingIsAdjusted) {
  // A panel is selected in place of the layer, so the dialog opens with nothing to adjust. Its
  // sliders and Ok must still work, and Ok must still close it.
  ChangeSelectedElementHook(panel.get());
  Open(*hsl, TWindowsManagerState::CHANGE_HSL);
  EXPECT_FALSE(hsl->AdjustedLayer);
  Slide(hsl->HueSlider, 50);
  StepAt(*hsl, now + 1000);
  SimulateClick(hsl->Bok.get());
  Pump();
  EXPECT_EQ(layer->inits, 0);
  EXPECT_TRUE(layer->calls.empty());
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
  EXPECT_EQ(UndoManager->StoredStates.size(), 0u);
}

}  // namespace
