/*
 * Moves the settings for making splines between gadgets and shared globals. A refresh copies pen
 * size, auto fill, fill colour and exponent from the globals into the gadgets, and an event writes
 * the changed one back. The making method runs the other way: the checked radio is its record, and
 * a refresh pushes it into the engine. The roundness and swatch helpers get their gadgets passed
 * in and keep nothing, so another option group can share them. Make must have built the panel
 * first, because the refresh and the event handler return at once without a Group.
 */
#include "widgets/toolboxes/spline_make_options.h"

#include "brushes/painting_colors.h"
#include "brushes/spline_brush_tool.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "raster/pixmap_utilities.h"
#include "raster/start_up_limits.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/spline_shape_constructor.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/color/main_color_picker.h"

namespace {

constexpr int32_t RowHeight = 20;
constexpr int32_t PreviewWidth = 84, PreviewHeight = 52;
constexpr int32_t SliderWidth = 20;
constexpr int32_t SwatchSize = 20;
constexpr int32_t Margin = 5;

// False also when no layer is selected, so the swatch then shows the real fill colour instead of
// white.
bool AlphaOnlySplinesLayer() {
  return ActiveSplinesLayer && ActiveSplinesLayer->format == PF_A8;
}

// The making method of one radio; editMode is the toolbox's business.
void ApplyMethod(const TGGmakeSpline& g, const TObjectRef& radio) {
  // ManageEvent hands over whatever source it did not recognise, and CheckedMethod may give null.
  // Neither case may disturb the method already set in the engine.
  TModifySplinesEngine* engine = ModifySplinesEngine.get();
  if (!engine || !radio) return;
  if (radio == g.BdrawSpline) {
    engine->constructionKind = TModifySplinesEngine::DRAW_SPLINE;
  } else if (radio == g.BsplineShapeOval) {
    // Both shapes share one construction kind and differ only in the constructor, so the two
    // fields have to be set together.
    engine->constructionKind = TModifySplinesEngine::SPLINE_SHAPE;
    engine->SplineShapeConstructor = SuperElipseConstructor;
  } else if (radio == g.BsplineShapeRectangle) {
    engine->constructionKind = TModifySplinesEngine::SPLINE_SHAPE;
    engine->SplineShapeConstructor = RectangleConstructor;
  }
}

// The radio that is checked, or null.
TGadgetRef CheckedMethod(const TGGmakeSpline& g) {
  for (const TGadgetRef& radio : {g.BdrawSpline, g.BsplineShapeOval, g.BsplineShapeRectangle})
    if (radio->State()) return radio;
  return nullptr;
}

}  // namespace

// For a radio row at x = 95 the preview covers 95 to 179 and the slider 184 to 204. The row is
// PreviewHeight tall, which the caller has to add to its own position.
TRoundnessRow MakeRoundnessRow(TGadget* panel, int32_t x, int32_t y, const TObjectRef& owner) {
  TRoundnessRow row;
  row.OvalPreviewPanel = CreatePanel(x, y, PreviewWidth, PreviewHeight, panel, PANEL_BORDER);
  row.OvalPreviewPanel->SetColor(255, 255, 255);
  // The toolkit's vertical slider has its low end at the bottom.
  row.RoundnessSlider = CreateSlider(x + PreviewWidth + 5, y, SliderWidth, PreviewHeight, panel,
                                     SLIDER_VERTICAL | SLIDER_TRACKBAR);
  // Tenths of the exponent: 20 is 2.0, a plain ellipse, and 100 is 10.0, close to a rectangle.
  row.RoundnessSlider->SetRange(20, 100);
  row.RoundnessSlider->extra = owner;
  return row;
}

void ShowRoundness(const TGadgetRef& slider, const TGadgetRef& previewPanel,
                   std::shared_ptr<TPreviewOvalPanel>& preview) {
  if (SuperElipseConstructor)
    slider->SetValue(static_cast<int32_t>(SuperElipseConstructor->n * 10));
  // The pointer belongs to the calling group and comes in by reference, so the object made here
  // stays with that group and is reused on later calls.
  if (!preview) {
    preview = std::make_shared<TPreviewOvalPanel>();
    preview->MakePreviewOvalPanel();
  }
  preview->UpdateOval();
  // The outline is drawn about the middle of the panel's own size.
  TPixmapRef image = preview->GetPixmap();
  if (image) image = image->Window(0, 0, PreviewWidth, PreviewHeight);
  previewPanel->SetPixmap(image);
}

void TakeRoundness(const TGadgetRef& slider, const TGadgetRef& previewPanel,
                   std::shared_ptr<TPreviewOvalPanel>& preview) {
  // The exponent is stored before ShowRoundness runs, since that reads it back: 35 becomes 3.5 and
  // the slider is set to 35 again. In the other order the slider would jump back to the old value.
  if (SuperElipseConstructor) SuperElipseConstructor->n = slider->Value() / 10.0;
  ShowRoundness(slider, previewPanel, preview);
}

void ShowSplinesFillColor(TSimpleImageButton& swatch) {
  // White also stands when there is no SplinesFillColor object at all.
  int32_t r = 255, g = 255, b = 255;
  if (SplinesFillColor && !AlphaOnlySplinesLayer()) SplinesFillColor->Get(r, g, b);
  TPixmapRef pixmap = MakeColorPixmap(SwatchSize, SwatchSize, r, g, b, 1.0, nullptr);
  DrawPixmapFrame(pixmap, 2);
  swatch.SetButtonPixmap(pixmap);
}

void PickSplinesFillColor(const std::shared_ptr<TGadgetsGroup>& owner) {
  if (!ActiveSplinesLayer || ActiveSplinesLayer->format != PF_RGBA8888 || !MainColorPicker ||
      !SplinesFillColor)
    return;
  // The picker gets its colour object and its owner before the window is asked for, so both are in
  // place when it opens.
  MainColorPicker->InitByColorObject(SplinesFillColor);
  WindowsManagerState.ColorPickerOwner = owner;
  SetWindowStateHook(TWindowsManagerState::COLOR_PICKER);
}

std::shared_ptr<TGGmakeSpline> TGGmakeSpline::Make(int32_t x, int32_t y, TGadget* parent) {
  auto g = std::make_shared<TGGmakeSpline>();
  g->MakeGroupPanel(x, y, parent);
  TGadget* panel = g->Group.get();
  const int32_t cw = panel->ClientWidth();
  const auto control = [&](TGadgetRef made) {
    made->extra = g;
    return made;
  };
  // Running top edge of the next row. With a size selector of height h, the brush button lands at
  // 10 + h, the fill row at 35 + h, the oval row at 115 + h and the rectangle radio at 172 + h.
  int32_t row = 5;
  g->BrushSizeSelector =
      TBrushSizeSelector::Make((cw - 136) / 2, row, panel, IconsArrows[1], IconsArrows[0],
                               IconsArrows[2], IconsArrows[3], MaxSplineBrushSize, g);
  row += g->BrushSizeSelector->Panel->Height() + Margin;
  g->BbrushEditor =
      control(CreateButton("Brush editor", (cw - 100) / 2, row, 100, RowHeight, panel));
  row += RowHeight + Margin;
  CreateLabel("Fill Color: ", 10, row, 60, RowHeight, panel);
  g->Bcolor =
      TSimpleImageButton::Make(PixmapColorBlack, 70, row, SwatchSize, SwatchSize, panel, 0, g, "");
  g->BautoColorFill =
      control(CreateButton("Auto Fill", 110, row, 100, RowHeight, panel, BUTTON_CHECKBOX));
  row += RowHeight + Margin;
  AnchorLeftRightTop(CreateLabel("", 0, row, cw, 5, panel, LABEL_SEPARATOR).get());
  row += 5 + Margin;
  CreateLabel("Method ", 10, row, 140, RowHeight, panel);
  row += RowHeight;
  g->BdrawSpline =
      control(CreateButton("Point to point", 30, row, 140, RowHeight, panel, BUTTON_RADIO));
  // One radio has to start checked, because the first refresh takes the making method from the
  // radios.
  g->BdrawSpline->SetState(1);
  row += RowHeight + Margin;
  g->BsplineShapeOval = control(CreateButton("Oval", 30, row, 60, RowHeight, panel, BUTTON_RADIO));
  TRoundnessRow roundness = MakeRoundnessRow(panel, 30 + 60 + 5, row, g);
  g->OvalPreviewPanel = roundness.OvalPreviewPanel;
  g->RoundnessSlider = roundness.RoundnessSlider;
  row += PreviewHeight + Margin;
  g->BsplineShapeRectangle =
      control(CreateButton("Rectangle", 30, row, 140, RowHeight, panel, BUTTON_RADIO));
  g->FitGroupPanel(row + RowHeight, Margin);
  return g;
}

int32_t TGGmakeSpline::UpdateGadgets() {
  if (!Group) return 0;
  if (SplineBrushTool) {
    BrushSizeSelector->SetSize(SplineBrushTool->sizeDefault);
    BrushSizeSelector->SetDabPixmap(*SplineBrushTool);
  }
  if (ModifySplinesEngine) {
    BautoColorFill->SetState(ModifySplinesEngine->autoColorFill ? 1 : 0);
    ModifySplinesEngine->editMode = 0;
  }
  ShowSplinesFillColor(*Bcolor);
  // Another option group can set the shape constructor too, so the checked radio is applied again
  // whenever this group is refreshed.
  ApplyMethod(*this, CheckedMethod(*this));
  ShowRoundness(RoundnessSlider, OvalPreviewPanel, PreviewOvalPanel);
  return 0;
}

int32_t TGGmakeSpline::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source || !Group) return 0;
  if (source == BbrushEditor) {
    SetWindowStateHook(TWindowsManagerState::BRUSH_EDITOR);
  } else if (source == Bcolor) {
    PickSplinesFillColor(shared_from_this());
  } else if (source == BrushSizeSelector) {
    if (!SplineBrushTool) return 0;
    SplineBrushTool->sizeDefault = BrushSizeSelector->size;
    BrushSizeSelector->SetDabPixmap(*SplineBrushTool);
  } else if (source == BautoColorFill) {
    if (ModifySplinesEngine) ModifySplinesEngine->autoColorFill = BautoColorFill->State() ? 1 : 0;
  } else if (source == RoundnessSlider) {
    TakeRoundness(RoundnessSlider, OvalPreviewPanel, PreviewOvalPanel);
  } else {
    // The sources left over are the radios; ApplyMethod ignores anything else.
    ApplyMethod(*this, source);
  }
  return 0;
}
