// The parameters panels on the fixture board: the name field, the opacity
// drag as one undo step composited later, the clipping and source-layer
// buttons, a colour button handing its colour to the picker.
#include <vector>

#include "document/records/undo_manager.h"
#include "elements_test_setup.h"
#include "panels/elements/parameters_panels.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/color/main_color_picker.h"
#include "widgets/controls/pixmap_text_panel.h"

namespace {

class ElementParameters : public ElementsTest {
 protected:
  void SetUp() override {
    ElementsTest::SetUp();
    MakeFixtureBoard();
  }
  void TearDown() override {
    MainColorPicker = nullptr;
    WindowsManagerState.ColorPickerOwner = nullptr;
    ResetHook(SetWindowStateHook, "SetWindowStateHook", false);
    ElementsTest::TearDown();
  }
  static std::shared_ptr<TParametersLayer> LayerPanel() {
    return std::dynamic_pointer_cast<TParametersLayer>(GGtreeView->ParametersBitmapLayer);
  }
  static std::string RowLabel(const TLayerElementRef& element) {
    auto* label = dynamic_cast<TPixmapTextPanel*>(ElementRow(element.get())->Gadget3.get());
    return label ? label->text : "";
  }
};

TEST_F(ElementParameters, ANameFieldRenamesTheElementItShowed) {
  ClickRow(painted);
  auto panel = LayerPanel();
  TGadget* field = panel->TFpanelName->textfield.get();
  EXPECT_EQ(panel->TFpanelName->GetText(), "Painted");
  SimulateFocusIn(field);
  field->SelectAll();
  SimulateTyping(field, "Skin\xC3\xA9");  // the accented letter is refused
  SimulateFocusOut(field);
  Pump();
  EXPECT_EQ(painted->name, "Skin");
  EXPECT_EQ(RowLabel(painted), "Skin");
  EXPECT_EQ(BoardModified, 1);

  // A pasted control character never reaches the name, and a commit after
  // another row was selected renames the layer the field showed.
  SimulateFocusIn(field);
  panel->TFpanelName->SetText("Sk\tin2");
  ClickRow(plain);
  SimulateFocusOut(field);
  Pump();
  EXPECT_EQ(painted->name, "Skin2");
  EXPECT_EQ(plain->name, "Plain");
  EXPECT_EQ(panel->TFpanelName->GetText(), "Plain");
}

TEST_F(ElementParameters, AnOpacityDragIsOneUndoStepCompositedLater) {
  ClickRow(painted);
  auto panel = LayerPanel();
  painted->opacity = 0.29;
  panel->UpdateGadgets();
  EXPECT_EQ(panel->SpinnerOpacity->value, 29);
  UndoManager->Reset();
  DeferredRefreshElement = nullptr;
  for (int32_t step = 0; step < 16; step++) {
    // The trackbar counts from 1.
    SimulateSliderMove(panel->SpinnerOpacity->trackbar.get(), 91 - step * 4);
    Pump();
  }
  EXPECT_DOUBLE_EQ(painted->opacity, 0.30);
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
  EXPECT_EQ(DeferredRefreshElement, TLayerElementRef(painted));
  UndoManager->Undo();
  EXPECT_DOUBLE_EQ(painted->opacity, 0.29);
  // A layer that leaves the board waits for no composite.
  SimulateSliderMove(panel->SpinnerOpacity->trackbar.get(), 51);
  Pump();
  ASSERT_EQ(DeferredRefreshElement, TLayerElementRef(painted));
  Click(GGtreeView->BDeleteElement);
  EXPECT_EQ(DeferredRefreshElement, nullptr);
}

// 1 when the layer's row shows the clip mark.
int32_t RowClipMark(const TLayerElementRef& layer) {
  const TgtNodeRef row = ElementRow(layer.get());
  auto* label = row ? dynamic_cast<TPixmapTextPanelWithExtraPixmap*>(row->Gadget3.get()) : nullptr;
  return label ? label->useExtraPixmap : -1;
}

TEST_F(ElementParameters, ClippingTheBottomLayerChangesNothing) {
  auto panel = LayerPanel();
  ClickRow(painted);
  UndoManager->Reset();
  Click(panel->IBclipping);
  EXPECT_EQ(painted->clippedTransparency, 0);
  EXPECT_TRUE(UndoManager->StoredStates.empty());
  ClickRow(plain);
  Click(panel->IBclipping);
  EXPECT_EQ(plain->clippedTransparency, 1);
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
  // The row and the button show the clip of a layer that has a base.
  EXPECT_EQ(RowClipMark(plain), 1);
  EXPECT_EQ(RowClipMark(painted), 0);
  EXPECT_EQ(Look(panel->IBclipping), TImageButton::ACTIVE);
  UndoManager->Undo();
  EXPECT_EQ(plain->clippedTransparency, 0);
  EXPECT_EQ(RowClipMark(plain), 0);
}

TEST_F(ElementParameters, TheSourceLayerMarkMovesToTheNewSource) {
  auto panel = LayerPanel();
  ClickRow(painted);
  Click(panel->IBsourceLayer);
  EXPECT_EQ(first->SelectionSourceLayer.lock(), painted);
  EXPECT_EQ(RowLabel(painted), "S:Painted");
  EXPECT_EQ(Look(panel->IBsourceLayer), TImageButton::ACTIVE);
  ClickRow(plain);
  EXPECT_EQ(Look(panel->IBsourceLayer), TImageButton::NORMAL);
  Click(panel->IBsourceLayer);
  EXPECT_EQ(first->SelectionSourceLayer.lock(), plain);
  EXPECT_EQ(RowLabel(painted), "Painted");
  EXPECT_EQ(RowLabel(plain), "S:Plain");
  Click(panel->IBsourceLayer);
  EXPECT_EQ(first->SelectionSourceLayer.lock(), nullptr);
  EXPECT_EQ(RowLabel(plain), "Plain");
}

TEST_F(ElementParameters, AHiresLayerShowsItsTitleWithoutBlendOrClipping) {
  auto panel = LayerPanel();
  ClickRow(hiresLayer);
  EXPECT_EQ(panel->Group->Text(), "Hi-res Layer");
  EXPECT_TRUE(panel->CBblend->Disabled());
  EXPECT_EQ(Look(panel->IBclipping), TImageButton::DISABLED);
  ClickRow(painted);
  EXPECT_EQ(panel->Group->Text(), "Layer");
  EXPECT_FALSE(panel->CBblend->Disabled());
  EXPECT_EQ(panel->CBblend->CountItems(), static_cast<int32_t>(BlendModes.size()));
}

TEST_F(ElementParameters, AColourButtonHandsItsColourToThePicker) {
  MainColorPicker = TMainColorPicker::Make(window.get(), nullptr, nullptr, nullptr);
  std::vector<int32_t> states;
  SetWindowStateHook = [&](int32_t state) { states.push_back(state); };
  ClickRow(pose);
  auto panel = std::dynamic_pointer_cast<TParametersPose>(GGtreeView->ParametersPose);
  Click(panel->Bcolor);
  auto* figure = dynamic_cast<TPose*>(pose.get());
  EXPECT_EQ(states, std::vector<int32_t>{TWindowsManagerState::COLOR_PICKER});
  EXPECT_EQ(MainColorPicker->Color, figure->Color);
  EXPECT_EQ(WindowsManagerState.ColorPickerOwner, GGtreeView->ParametersPose);
  // The picker edits the colour in place; the owner shows it on its return.
  figure->Color->Set(200, 10, 10, 1);
  WindowsManagerState.ColorPickerOwner->UpdateGadgets();
  auto* swatch = dynamic_cast<TSimpleImageButton*>(panel->Bcolor.get());
  EXPECT_EQ(swatch->Panel->Pixmap()->ReadPixel(10, 10), 0xFF0A0AC8u);
}

}  // namespace
