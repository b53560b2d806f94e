// The spline tools' option groups: the roundness slider and its preview,
// the fill swatch on colour and alpha-only layers, the making method, the
// fifteen editing tasks with their help, the frame's edit-mode radios and
// the transform group's "Scale width".
#include <functional>
#include <string>
#include <vector>

#include "brushes/pixel_helpers.h"
#include "brushes/tool_settings.h"
#include "splines_toolbox_setup.h"
#include "widgets/base/interface_images.h"
#include "widgets/color/main_color_picker.h"
#include "widgets/toolboxes/spline_edit_options.h"
#include "widgets/toolboxes/spline_make_options.h"

namespace {

// Adds what the option groups draw and open with: a pen for the oval previews, and a record of the
// window states a click asks for.
class SplineOptionsTest : public SplinesToolboxFixture {
 protected:
  void SetUp() override {
    SplinesToolboxFixture::SetUp();
    // The one-pixel pen the previews outline with, as the application
    // makes it.
    savedPixelBrush = PixelBrushTool;
    auto pen = std::make_shared<TBrushTool>();
    pen->Make("pixel brush", MakePixelBrushData());
    pen->antialiasing = 0;
    // PixelBrushTool is a global, so the earlier pen is kept aside and TearDown puts it back.
    PixelBrushTool = pen;
  }
  void TearDown() override {
    // The picker was made with this test's window, so the global must let go of it before the next
    // test gets a new one.
    MainColorPicker = nullptr;
    PixelBrushTool = savedPixelBrush;
    SplinesToolboxFixture::TearDown();
  }
  // A radio clicked on its mark: a click beside a short label misses it.
  void ClickRadio(const TGadgetRef& radio) {
    SimulateMousePress(radio.get(), 1, 6, radio->Height() / 2);
    SimulateMouseRelease(radio.get(), 1, 6, radio->Height() / 2);
    Pump();
  }
  std::shared_ptr<TSuperBrushTool> savedPixelBrush;
  // The opened states the window-state hook was asked for.
  std::vector<int32_t> WatchWindowStates() {
    states = std::make_shared<std::vector<int32_t>>();
    auto seen = states;
    SetWindowStateHook = [seen](int32_t state) { seen->push_back(state); };
    return {};
  }
  std::shared_ptr<std::vector<int32_t>> states;
};

// Both groups write to the same SuperElipseConstructor, so the checks run once for the splines
// layer and once for the frame, each with its own toolbox shown first.
TEST_F(SplineOptionsTest, RoundnessSliderWritesTheExponentAndShowsItAgain) {
  struct TCase {
    const char* group;
    TGadgetRef slider, preview;
    std::shared_ptr<TGadgetsGroup> options;
    std::function<void()> show;
  };
  const auto& make = GGsplinesLayer->GGmakeSpline;
  const auto& border = GGborderSpline->GGmodifyBorderSpline;
  const TCase cases[] = {
      {"make", make->RoundnessSlider, make->OvalPreviewPanel, make, [&] { ShowLayer(); }},
      {"frame", border->RoundnessSlider, border->OvalPreviewPanel, border, [&] { ShowFrame(); }}};
  for (const TCase& c : cases) {
    c.show();
    std::vector<TPixmapRef> shown;
    // The slider counts in tenths of the exponent: 20 is 2.0, 35 is 3.5 and 100 is 10.0.
    for (const int32_t value : {20, 35, 100}) {
      SimulateSliderMove(c.slider.get(), value);
      Pump();
      EXPECT_DOUBLE_EQ(SuperElipseConstructor->n, value / 10.0) << c.group << " " << value;
      ASSERT_TRUE(c.preview->Pixmap()) << c.group;
      // A copy is kept, because the next move may draw into the same pixmap and the comparison at
      // the end needs the earlier picture.
      shown.push_back(c.preview->Pixmap()->Copy());
      EXPECT_EQ(shown.back()->width, 84);
      EXPECT_EQ(shown.back()->height, 52);
      // The slider is pushed to 60 from code, which leaves the exponent alone. The refresh must
      // then bring it back from the exponent: 3.5 gives 35 again.
      c.slider->SetValue(60);
      c.options->UpdateGadgets();
      EXPECT_EQ(c.slider->Value(), value) << c.group;
    }
    // A flatter oval reaches into the corners the ellipse leaves empty.
    const auto opaque = [](const TPixmapRef& p) {
      int64_t n = 0;
      for (int32_t y = 0; y < p->height; y++)
        for (int32_t x = 0; x < p->width; x++) n += (Pixel(p, x, y) >> 24) != 0;
      return n;
    };
    EXPECT_GT(opaque(shown[0]), 0) << c.group;
    // The first picture has exponent 2.0 and the third 10.0. Only a difference in area is asked
    // for, so small changes in how the edge is drawn do not break the test.
    EXPECT_NE(opaque(shown[0]), opaque(shown[2])) << c.group;
  }
}

TEST_F(SplineOptionsTest, FillSwatchShowsTheColourAndOpensThePickerOnColourLayersOnly) {
  SplinesFillColor->Set(10, 120, 200, 1);
  // The picker has to exist, since a click on the swatch is judged by the colour and the owner it
  // leaves there.
  MainColorPicker = TMainColorPicker::Make(window.get(), nullptr, nullptr, nullptr);
  // The group made with 1 as its second argument, where the fixture passes 0, yields an alpha-only
  // layer. The format checks below make sure the two layers really differ, as the cases depend on
  // it.
  auto alphaOnly =
      std::dynamic_pointer_cast<TSplinesLayer>(panel->AddLayersGroup(0, 1)->AddNewSplinesLayer(0));
  ASSERT_TRUE(alphaOnly);
  ASSERT_EQ(alphaOnly->format, PF_A8);
  ASSERT_EQ(layer->format, PF_RGBA8888);
  struct TCase {
    const char* what;
    TLayerElement* selected;
    bool opens;
    uint32_t swatch;  // the middle pixel
  };
  // The pixel holds alpha in the top byte, then blue, green and red: the fill set above, 10, 120,
  // 200 and opaque, reads as 0A, 78 and C8 from the low end.
  const uint32_t fill = 0xFFC8780Au, white = 0xFFFFFFFFu;
  // The look of the swatch does not tell whether it opens: with nothing selected it still shows
  // the fill, but a click does nothing.
  const TCase cases[] = {{"colour layer", layer.get(), true, fill},
                         {"alpha-only layer", alphaOnly.get(), false, white},
                         {"nothing selected", nullptr, false, fill}};
  for (const TCase& c : cases) {
    Show(c.selected, GGsplinesLayer);
    // The making group comes first without a press, because its tool is the one a new toolbox
    // starts with and the one each case goes back to at its end. The modify group needs the
    // pointer tool pressed.
    for (const bool modify : {false, true}) {
      if (modify) Press(GGsplinesLayer->IBpointer);
      // The two groups have different types, and the conditional needs both branches converted to
      // their common base.
      const std::shared_ptr<TGadgetsGroup> group =
          modify ? std::shared_ptr<TGadgetsGroup>(GGsplinesLayer->GGmodifySpline)
                 : std::shared_ptr<TGadgetsGroup>(GGsplinesLayer->GGmakeSpline);
      const std::shared_ptr<TSimpleImageButton> swatch =
          modify ? GGsplinesLayer->GGmodifySpline->Bcolor : GGsplinesLayer->GGmakeSpline->Bcolor;
      const std::string what = std::string(c.what) + (modify ? " modify" : " make");
      ASSERT_TRUE(swatch->Panel->Pixmap()) << what;
      EXPECT_EQ(Pixel(swatch->Panel->Pixmap(), 10, 10), c.swatch) << what;
      // The record, the picker's colour and its owner are all cleared before the click; otherwise
      // what the previous round left could pass for the result of this one.
      WatchWindowStates();
      MainColorPicker->Color = nullptr;
      WindowsManagerState.ColorPickerOwner = nullptr;
      SimulateMousePress(swatch.get(), 1, 5, 5);
      SimulateMouseRelease(swatch.get(), 1, 5, 5);
      Pump();
      if (c.opens) {
        EXPECT_EQ(*states, std::vector<int32_t>{TWindowsManagerState::COLOR_PICKER}) << what;
        // Pointers are compared: the picker gets the shared fill colour itself and not a copy, so
        // what it edits is what the spline tools use.
        EXPECT_EQ(MainColorPicker->Color, SplinesFillColor) << what;
        EXPECT_EQ(WindowsManagerState.ColorPickerOwner, group) << what;
      } else {
        EXPECT_TRUE(states->empty()) << what;
        EXPECT_EQ(MainColorPicker->Color, nullptr) << what;
        EXPECT_EQ(WindowsManagerState.ColorPickerOwner, nullptr) << what;
      }
    }
    // Puts the making tool back, since the next case begins with that group and presses nothing
    // for it.
    Press(GGsplinesLayer->IBmakeSpline);
  }
}

TEST_F(SplineOptionsTest, MakingMethodSurvivesHidingAndIsAppliedAgain) {
  ShowLayer();
  TGGmakeSpline& make = *GGsplinesLayer->GGmakeSpline;
  struct TCase {
    TGadgetRef radio;
    int32_t kind;
    std::shared_ptr<TSplineShapeConstructor> constructor;
  };
  // Both shapes give the same kind, so only the constructor tells the oval from the rectangle.
  // Drawing needs no constructor, and its null means that check is skipped.
  const TCase cases[] = {
      {make.BsplineShapeOval, TModifySplinesEngine::SPLINE_SHAPE, SuperElipseConstructor},
      {make.BsplineShapeRectangle, TModifySplinesEngine::SPLINE_SHAPE, RectangleConstructor},
      {make.BdrawSpline, TModifySplinesEngine::DRAW_SPLINE, nullptr},
  };
  for (const TCase& c : cases) {
    ClickRadio(c.radio);
    EXPECT_EQ(ModifySplinesEngine->constructionKind, c.kind) << c.radio->Text();
    if (c.constructor) {
      EXPECT_EQ(ModifySplinesEngine->SplineShapeConstructor, c.constructor);
    }
    // The pointer tool hides the making group. While it is hidden the engine is given values that
    // none of the radios sets, so finding the right ones after the return proves they were applied
    // again and not merely left over.
    Press(GGsplinesLayer->IBpointer);
    ModifySplinesEngine->constructionKind = -1;
    ModifySplinesEngine->SplineShapeConstructor = nullptr;
    Press(GGsplinesLayer->IBmakeSpline);
    // The choice lives in the radio, which stays checked while hidden; the engine is filled from
    // it.
    EXPECT_EQ(c.radio->State(), 1);
    EXPECT_EQ(ModifySplinesEngine->editMode, 0);
    EXPECT_EQ(ModifySplinesEngine->constructionKind, c.kind) << c.radio->Text();
    if (c.constructor) {
      EXPECT_EQ(ModifySplinesEngine->SplineShapeConstructor, c.constructor);
    }
  }
  // Pen width and "Auto Fill" go to the pen and the engine.
  SplinesLayerBrushTool->sizeDefault = 6;
  // The width was set on the pen directly, so the selector must be refreshed before its arrow is
  // pressed. One step then takes 6 to 7.
  make.UpdateGadgets();
  Press(make.BrushSizeSelector->IBrightA);
  EXPECT_EQ(SplinesLayerBrushTool->sizeDefault, 7);
  Click(make.BautoColorFill);
  EXPECT_EQ(ModifySplinesEngine->autoColorFill, 1);
}

TEST_F(SplineOptionsTest, FifteenTasksEachSetTheirTaskAndHelpAndARefreshEditsPoints) {
  ShowLayer();
  Press(GGsplinesLayer->IBpointer);
  TGGmodifySpline& g = *GGsplinesLayer->GGmodifySpline;
  using E = TModifySplinesEngine;
  struct TCase {
    // A pointer to member lets a row name its button without a toolbox object, and lets the loop
    // below read the same button of every other row.
    TGadgetRef TGGmodifySpline::*button;
    int32_t task;
    const char* help;
  };
  using M = TGGmodifySpline;
  // The point-editing row has to stay last: it is the default task, and the refresh check below
  // takes its help text as cases[14].
  const TCase cases[] = {
      {&M::BpointSize, E::POINT_SIZE, "Change the size of points."},
      {&M::BpointOpacity, E::POINT_OPACITY, "Change the opacity of points."},
      {&M::BpointTension, E::POINT_TENSION, "Change the tension factor of points."},
      {&M::BsplineContinue, E::SPLINE_CONTINUE,
       "Continue spline (click the end point of a spline)."},
      {&M::BsplineBrush, E::SPLINE_WIDTH, "Apply the current brush to a spline."},
      {&M::BsplineColor, E::SPLINE_COLOR, "Apply the current color to a spline."},
      {&M::BsplineMove, E::SPLINE_MOVE, "Move splines."},
      {&M::BsplineScale, E::SPLINE_SCALE, "Scale splines (key Control to keep aspect ratio)."},
      {&M::BsplineRotate, E::SPLINE_ROTATE, "Rotate splines."},
      {&M::BsplineJoin, E::SPLINE_JOIN, "Join splines (click the end points of two splines)."},
      {&M::BsplineCopy, E::SPLINE_COPY, "Copy splines."},
      {&M::BsplineDelete, E::SPLINE_DELETE, "Delete splines."},
      {&M::BsplineColorFill, E::SPLINE_COLOR_FILL, "Fill/clear splines area."},
      {&M::BsegmentDelete, E::SEGMENT_DELETE, "Delete line segments between points."},
      {&M::BpointCommonEdit, E::POINT_COMMON_EDIT,
       "Move points, add points, delete(key D) points, set the corner status(key Control)."},
  };
  for (const TCase& c : cases) {
    const TGadgetRef button = g.*c.button;
    // A second click on a toggle would normally release it. Here it must stay down and set the
    // same task and help again, so there is always a task chosen.
    for (int32_t again = 0; again < 2; again++) {  // the pressed toggle stays pressed
      Click(button);
      EXPECT_EQ(ModifySplinesEngine->task, c.task) << button->Text();
      EXPECT_EQ(StatusTextCenter, c.help) << button->Text();
      EXPECT_EQ(g.BactiveTask, button);
      // Goes through all fifteen buttons, so a former task left pressed beside the new one is
      // caught.
      for (const TCase& other : cases)
        EXPECT_EQ((g.*other.button)->State(), other.button == c.button ? 1 : 0)
            << button->Text() << " / " << (g.*other.button)->Text();
    }
    // Unlike the tool buttons, a task does not survive a refresh: whichever was chosen, selecting
    // the layer again goes back to editing points.
    ShowLayer();  // the refresh of a re-selection
    EXPECT_EQ(ModifySplinesEngine->task, E::POINT_COMMON_EDIT);
    EXPECT_EQ(g.BactiveTask, g.BpointCommonEdit);
    // Every other button must be up again, with state 0; for the default one both sides are 1.
    EXPECT_EQ(button == g.BpointCommonEdit ? 1 : button->State(), button == g.BpointCommonEdit);
    EXPECT_EQ(StatusTextCenter, cases[14].help);
  }
  // "Scale width" of the modify tool is the engine's.
  Click(g.BscaleWidth);
  EXPECT_EQ(ModifySplinesEngine->scaleWidth, 1);
}

TEST_F(SplineOptionsTest, FrameEditModeRadiosAndTasks) {
  ShowFrame();
  TGGmodifyBorderSpline& g = *GGborderSpline->GGmodifyBorderSpline;
  using E = TModifySplinesEngine;
  EXPECT_EQ(g.BmodifySpline->State(), 1);  // checked when made
  struct TCase {
    TGadgetRef radio;
    int32_t editMode;
    std::shared_ptr<TSplineShapeConstructor> constructor;
    const char* help;
  };
  // The modify radio comes last, so the loop ends in edit mode 1 and the tasks below are tried
  // while the frame is being edited. The two shapes share mode 0 and their help and differ in the
  // constructor.
  const TCase cases[] = {
      {g.BsplineShapeOval, 0, SuperElipseConstructor, "Make the new frame."},
      {g.BsplineShapeRectangle, 0, RectangleConstructor, "Make the new frame."},
      {g.BmodifySpline, 1, nullptr,
       "Move points, add points, delete(key D) points, set the corner status(key Control)."},
  };
  for (const TCase& c : cases) {
    ClickRadio(c.radio);
    EXPECT_EQ(ModifySplinesEngine->editMode, c.editMode) << c.radio->Text();
    if (c.constructor) {
      EXPECT_EQ(ModifySplinesEngine->constructionKind, E::SPLINE_SHAPE);
      EXPECT_EQ(ModifySplinesEngine->SplineShapeConstructor, c.constructor);
    }
    EXPECT_EQ(StatusTextCenter, c.help) << c.radio->Text();
    // A refresh applies the checked radio again.
    ModifySplinesEngine->editMode = 7;
    // The mode was just set to 7, which no radio gives, so the expected value can only come from
    // the refresh.
    ShowFrame();
    EXPECT_EQ(ModifySplinesEngine->editMode, c.editMode) << c.radio->Text();
  }
  Click(g.BpointTension);
  EXPECT_EQ(ModifySplinesEngine->task, E::POINT_TENSION);
  EXPECT_EQ(StatusTextCenter, "Change the tension factor of points.");
  EXPECT_EQ(g.BpointCommonEdit->State(), 0);
  // The refresh treats the two kinds of choice differently: the checked radio is kept and applied,
  // while the task falls back to editing points.
  ShowFrame();
  EXPECT_EQ(ModifySplinesEngine->task, E::POINT_COMMON_EDIT);
  EXPECT_EQ(g.BpointTension->State(), 0);
}

TEST_F(SplineOptionsTest, ScaleWidthIsGreyedOnAFrameAndUsableOnALayer) {
  // The layer comes first, because its box is the one that can turn the flag on. Both toolboxes
  // show the same flag of the transform engine, so the frame's greyed box then appears checked.
  ShowLayer();
  Press(GGsplinesLayer->IBscale);
  const TGadgetRef layerBox = GGsplinesLayer->GGtransformSpline->BscaleWidth;
  EXPECT_FALSE(layerBox->Disabled());
  Click(layerBox);
  EXPECT_EQ(TransformSplinesEngine->scaleWidth, 1);
  ShowFrame();
  Press(GGborderSpline->IBscale);
  const TGadgetRef frameBox = GGborderSpline->GGtransformSpline->BscaleWidth;
  EXPECT_TRUE(frameBox->Disabled());
  EXPECT_EQ(frameBox->State(), 1);  // shows the engine's flag all the same
  // The box is checked, so a click that got through would turn the flag to 0. It staying 1 shows
  // the disabled box ignores the click.
  Click(frameBox);
  EXPECT_EQ(TransformSplinesEngine->scaleWidth, 1);
}

}  // namespace
