/*
 * Turns button presses into tasks and modes of the spline engines, for splines layers, for the
 * panel frame and for transforms of a whole layer or frame. A press reaches ManageEvent, which
 * sets the engine, moves the single pressed toggle and then picks the status text from the button
 * states. The two modify groups drive the same ModifySplinesEngine, so their UpdateGadgets puts
 * its task back to point editing together with the toggle. An engine may be null; the buttons then
 * still follow the user. Make has to come before the other calls, since they use the controls it
 * creates.
 */
#include "widgets/toolboxes/spline_edit_options.h"

#include <algorithm>

#include "brushes/spline_brush_tool.h"
#include "document/active_elements.h"
#include "document/element_base.h"
#include "raster/start_up_limits.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/spline_shape_constructor.h"
#include "vector/engines/transform_splines_engine.h"
#include "vector/splines/border_spline_layer.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/status_text.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/toolboxes/spline_make_options.h"

namespace {

using E = TModifySplinesEngine;

constexpr int32_t RowHeight = 20;
constexpr int32_t ToggleWidth = 73, ToggleHeight = 22;
constexpr int32_t WideToggleWidth = 130;
constexpr int32_t Margin = 5;

// These two texts are shared by the splines layer's toggles and the panel frame's.
const char* const EditPointsHelp =
    "Move points, add points, delete(key D) points, set the corner status(key Control).";
const char* const TensionHelp = "Change the tension factor of points.";

// A framed group of toggles across the group panel, shaped to its content
// once the content is placed.
class TTaskFrame {
 public:
  // The height of 200 is provisional until Fit is called. The owner is kept so that each toggle
  // made later can report to it.
  TTaskFrame(TGadget* panel, int32_t y, const char* title, const TObjectRef& owner)
      : owner_(owner) {
    frame = CreatePanel(0, y, panel->ClientWidth(), 200, panel, PANEL_GROUP, title);
    AnchorLeftRightTop(frame.get());
  }
  TGadgetRef Toggle(const char* text, int32_t x, int32_t y, int32_t w = ToggleWidth) {
    // The toggles are checkboxes drawn as push buttons, and it is PressOnly that keeps a single
    // one down.
    TGadgetRef made =
        CreateButton(text, x, y, w, ToggleHeight, frame.get(), BUTTON_CHECKBOX | BUTTON_PUSHLIKE);
    made->extra = owner_;
    // A row of toggles spans the frame as laid out; the frame narrows by a
    // scroll bar's width when the toolbox scrolls, and the row with it.
    made->SetLayout(EDGE_RELATIVE, EDGE_RELATIVE, EDGE_FREE, EDGE_FREE);
    return made;
  }
  // Column `c` of three, each a third of the frame's width.
  TGadgetRef ThirdToggle(const char* text, int32_t c, int32_t y) {
    // The width is the distance to the next column's start, so rounding leaves no gap: a frame 200
    // wide gets columns at 0, 66 and 133, with widths 66, 67 and 67.
    const int32_t cw = frame->ClientWidth();
    return Toggle(text, c * cw / 3, y, (c + 1) * cw / 3 - c * cw / 3);
  }
  // A control wider than the frame starts at 0 rather than at a negative x.
  int32_t Centre(int32_t w) const { return std::max(0, (frame->ClientWidth() - w) / 2); }
  // The frame ends under its content; returns its bottom in the panel.
  int32_t Fit(int32_t contentBottom) {
    // Height() covers the border and ClientHeight() does not, so their difference is added back.
    // Content ending at 50 gets a client height of 55.
    const int32_t border = frame->Height() - frame->ClientHeight();
    frame->SetShape(frame->X(), frame->Y(), frame->Width(), contentBottom + Margin + border);
    return frame->Y() + frame->Height();
  }

  TGadgetRef frame;

 private:
  TObjectRef owner_;
};

// `active` is the group's own BactiveTask, updated in place. A null button changes nothing, so the
// old toggle stays down.
void PressOnly(const TGadgetRef& button, TGadgetRef& active) {
  if (!button) return;
  if (button != active) {
    if (active) active->SetState(0);
    active = button;
  }
  // This also runs when the button is already the active one: a click on a pressed checkbox can
  // release it, and the status text is found by looking for the pressed toggle.
  button->SetState(1);
}

bool FrameSelected() {
  // Both pointers are tested first, since two empty ones would compare equal and count as a
  // selected frame.
  return ActiveBorderSplineLayer && SelectedElement &&
         SelectedElement.get() == ActiveBorderSplineLayer.get();
}

}  // namespace

// ---- the splines layer's modify tool ----

std::shared_ptr<TGGmodifySpline> TGGmodifySpline::Make(int32_t x, int32_t y, TGadget* parent) {
  // The group is shared before anything is built, because the selector, the frames and the buttons
  // are each given it as their owner.
  auto g = std::make_shared<TGGmodifySpline>();
  g->MakeGroupPanel(x, y, parent);
  TGadget* panel = g->Group.get();
  const int32_t cw = panel->ClientWidth();
  int32_t row = 5;
  g->BrushSizeSelector =
      TBrushSizeSelector::Make((cw - 136) / 2, row, panel, IconsArrows[1], IconsArrows[0],
                               IconsArrows[2], IconsArrows[3], MaxSplineBrushSize, g);
  // The next row follows from the selector's actual height, so it moves along if the selector is
  // laid out differently.
  row += g->BrushSizeSelector->Panel->Height() + Margin;
  g->BbrushEditor = CreateButton("Brush editor", (cw - 100) / 2, row, 100, RowHeight, panel);
  g->BbrushEditor->extra = g;
  row += RowHeight + Margin;

  TTaskFrame point(panel, row, "Point", g);
  g->BpointCommonEdit =
      point.Toggle("Edit Points", point.Centre(WideToggleWidth), 2, WideToggleWidth);
  g->BpointSize = point.ThirdToggle("Size", 0, 28);
  g->BpointOpacity = point.ThirdToggle("Opacity", 1, 28);
  g->BpointTension = point.ThirdToggle("Tension", 2, 28);
  row = point.Fit(28 + ToggleHeight) + Margin;

  TTaskFrame spline(panel, row, "Spline", g);
  // Names and fields are matched by position: row r, column c of one belongs to the same place in
  // the other, so a change has to be made in both.
  const char* const names[3][3] = {
      {"Continue", "Brush", "Color"}, {"Move", "Scale", "Rotate"}, {"Join", "Duplicate", "Delete"}};
  TGadgetRef* const fields[3][3] = {{&g->BsplineContinue, &g->BsplineBrush, &g->BsplineColor},
                                    {&g->BsplineMove, &g->BsplineScale, &g->BsplineRotate},
                                    {&g->BsplineJoin, &g->BsplineCopy, &g->BsplineDelete}};
  // The rows lie at 2, 28 and 54, which puts the fill color row below at 80.
  for (int32_t r = 0; r < 3; r++)
    for (int32_t c = 0; c < 3; c++) *fields[r][c] = spline.ThirdToggle(names[r][c], c, 2 + 26 * r);
  int32_t inner = 2 + 26 * 3;
  CreateLabel("Fill Color: ", 10, inner + 1, 60, RowHeight, spline.frame.get());
  g->Bcolor = TSimpleImageButton::Make(PixmapColorBlack, 70, inner + 1, 20, 20, spline.frame.get(),
                                       0, g, "");
  // This toggle stands outside the grid but is one of the exclusive tasks, listed in Tasks() like
  // the others.
  g->BsplineColorFill = spline.Toggle("Set/On/Off", 100, inner, 90);
  inner += 26;
  // Scale width is an option and not a task: it is absent from Tasks() and keeps its state while
  // the toggles change.
  g->BscaleWidth =
      CreateButton("Scale width", 10, inner, 100, RowHeight, spline.frame.get(), BUTTON_CHECKBOX);
  g->BscaleWidth->extra = g;
  row = spline.Fit(inner + RowHeight) + Margin;

  TTaskFrame segment(panel, row, "Segment", g);
  g->BsegmentDelete = segment.ThirdToggle("Delete", 0, 2);
  // No margin is added after the last frame, as FitGroupPanel is given one.
  row = segment.Fit(2 + ToggleHeight);

  g->FitGroupPanel(row, Margin);
  // The toggle is only recorded as active here; UpdateGadgets presses it when it calls SetButton.
  g->BactiveTask = g->BpointCommonEdit;
  return g;
}

// The one table that links a toggle, its engine task and its help text, read by both ManageEvent
// and _SetStatusTextCenter. A toggle left out of it would do nothing when pressed. It is built on
// each call from the current buttons.
std::vector<TSplineTask> TGGmodifySpline::Tasks() const {
  return {
      {BpointCommonEdit, E::POINT_COMMON_EDIT, EditPointsHelp},
      {BpointSize, E::POINT_SIZE, "Change the size of points."},
      {BpointOpacity, E::POINT_OPACITY, "Change the opacity of points."},
      {BpointTension, E::POINT_TENSION, TensionHelp},
      {BsplineContinue, E::SPLINE_CONTINUE, "Continue spline (click the end point of a spline)."},
      {BsplineBrush, E::SPLINE_WIDTH, "Apply the current brush to a spline."},
      {BsplineColor, E::SPLINE_COLOR, "Apply the current color to a spline."},
      {BsplineMove, E::SPLINE_MOVE, "Move splines."},
      {BsplineScale, E::SPLINE_SCALE, "Scale splines (key Control to keep aspect ratio)."},
      {BsplineRotate, E::SPLINE_ROTATE, "Rotate splines."},
      {BsplineJoin, E::SPLINE_JOIN, "Join splines (click the end points of two splines)."},
      {BsplineCopy, E::SPLINE_COPY, "Copy splines."},
      {BsplineDelete, E::SPLINE_DELETE, "Delete splines."},
      {BsplineColorFill, E::SPLINE_COLOR_FILL, "Fill/clear splines area."},
      {BsegmentDelete, E::SEGMENT_DELETE, "Delete line segments between points."},
  };
}

int32_t TGGmodifySpline::UpdateGadgets() {
  if (!Group) return 0;
  if (SplineBrushTool) {
    BrushSizeSelector->SetSize(SplineBrushTool->sizeDefault);
    BrushSizeSelector->SetDabPixmap(*SplineBrushTool);
  }
  ShowSplinesFillColor(*Bcolor);
  if (ModifySplinesEngine) {
    BscaleWidth->SetState(ModifySplinesEngine->scaleWidth ? 1 : 0);
    // Whatever task was active before, a refresh returns to point editing; the engine and the
    // toggle are set together so that they do not disagree.
    ModifySplinesEngine->SetTask(E::POINT_COMMON_EDIT);
  }
  SetButton(BpointCommonEdit);
  return _SetStatusTextCenter();
}

int32_t TGGmodifySpline::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source || !Group) return 0;
  if (source == BrushSizeSelector) {
    if (SplineBrushTool) {
      // The size is stored first because the dab picture is made from the tool, not from the
      // selector.
      SplineBrushTool->sizeDefault = BrushSizeSelector->size;
      BrushSizeSelector->SetDabPixmap(*SplineBrushTool);
    }
  } else if (source == Bcolor) {
    PickSplinesFillColor(shared_from_this());
  } else if (source == BscaleWidth) {
    if (ModifySplinesEngine) ModifySplinesEngine->scaleWidth = BscaleWidth->State() ? 1 : 0;
  } else if (source == BbrushEditor) {
    SetWindowStateHook(TWindowsManagerState::BRUSH_EDITOR);
  } else {
    // Whatever is left must be a task toggle, and a source that is not in the table falls through
    // without effect. The toggle is pressed even without an engine.
    for (const TSplineTask& task : Tasks())
      if (source == task.button) {
        if (ModifySplinesEngine) ModifySplinesEngine->SetTask(task.task);
        SetButton(task.button);
        break;
      }
  }
  return _SetStatusTextCenter();
}

int32_t TGGmodifySpline::_SetStatusTextCenter() {
  // The first pressed toggle decides the text, so SetButton has to run before this. With none
  // pressed the old text stays.
  for (const TSplineTask& task : Tasks())
    if (task.button && task.button->State()) {
      SetStatusTextCenter(task.help);
      break;
    }
  return 0;
}

int32_t TGGmodifySpline::SetButton(const TGadgetRef& button) {
  PressOnly(button, BactiveTask);
  return 0;
}

// ---- the panel frame's modify tool ----

std::shared_ptr<TGGmodifyBorderSpline> TGGmodifyBorderSpline::Make(int32_t x, int32_t y,
                                                                   TGadget* parent) {
  auto g = std::make_shared<TGGmodifyBorderSpline>();
  g->MakeGroupPanel(x, y, parent);
  TGadget* panel = g->Group.get();
  const int32_t cw = panel->ClientWidth();
  // Makes the group the receiver of a button's events and passes the button on, so that creation
  // and assignment fit on one line.
  const auto control = [&](TGadgetRef made) {
    made->extra = g;
    return made;
  };
  int32_t row = 15;
  g->BresetShape =
      control(CreateButton("Reset shape", std::max(0, (cw - 120) / 2), row, 120, 22, panel));
  row += 22 + Margin;
  TTaskFrame point(panel, row, "Point", g);
  g->BpointCommonEdit =
      point.Toggle("Edit Points", point.Centre(WideToggleWidth), 2, WideToggleWidth);
  g->BpointTension = point.Toggle("Tension", point.Centre(WideToggleWidth), 28, WideToggleWidth);
  row = point.Fit(28 + ToggleHeight) + Margin;
  CreateLabel("Edit mode", 10, row, 140, RowHeight, panel);
  row += RowHeight;
  g->BmodifySpline = control(CreateButton("Modify", 30, row, 140, RowHeight, panel, BUTTON_RADIO));
  // One of the modes has to be checked from the start: ApplyEditMode leaves the engine alone when
  // none is.
  g->BmodifySpline->SetState(1);
  row += RowHeight + 15;
  g->BsplineShapeOval = control(CreateButton("Oval", 30, row, 60, RowHeight, panel, BUTTON_RADIO));
  TRoundnessRow roundness = MakeRoundnessRow(panel, 30 + 60 + 5, row, g);
  g->OvalPreviewPanel = roundness.OvalPreviewPanel;
  g->RoundnessSlider = roundness.RoundnessSlider;
  // The Oval row is as high as its preview, so the Rectangle row starts below that and not a fixed
  // RowHeight further down.
  row += roundness.OvalPreviewPanel->Height() + Margin;
  g->BsplineShapeRectangle =
      control(CreateButton("Rectangle", 30, row, 140, RowHeight, panel, BUTTON_RADIO));
  g->FitGroupPanel(row + RowHeight, Margin);
  g->BactiveTask = g->BpointCommonEdit;
  g->BpointCommonEdit->SetState(1);
  return g;
}

// Copies the checked radio into the engine, for a refresh where no press has reported it. Modify
// is tested first and gives editMode 1; the shapes give 0 and also need a construction kind and a
// constructor.
void TGGmodifyBorderSpline::ApplyEditMode() {
  TModifySplinesEngine* engine = ModifySplinesEngine.get();
  if (!engine) return;
  if (BmodifySpline->State()) {
    engine->editMode = 1;
  } else if (BsplineShapeOval->State() || BsplineShapeRectangle->State()) {
    engine->editMode = 0;
    engine->constructionKind = E::SPLINE_SHAPE;
    // Both branches are cast to the base pointer because the conditional operator needs one common
    // type.
    engine->SplineShapeConstructor =
        BsplineShapeOval->State()
            ? std::static_pointer_cast<TSplineShapeConstructor>(SuperElipseConstructor)
            : std::static_pointer_cast<TSplineShapeConstructor>(RectangleConstructor);
  }
}

int32_t TGGmodifyBorderSpline::UpdateGadgets() {
  if (!Group) return 0;
  if (ModifySplinesEngine) ModifySplinesEngine->SetTask(E::POINT_COMMON_EDIT);
  SetButton(BpointCommonEdit);
  // The mode is taken from the radios, which keep the user's choice, whereas the point task above
  // is reset. The status text comes last because it reads both.
  ApplyEditMode();
  ShowRoundness(RoundnessSlider, OvalPreviewPanel, PreviewOvalPanel);
  return _SetStatusTextCenter();
}

int32_t TGGmodifyBorderSpline::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source || !Group) return 0;
  TModifySplinesEngine* engine = ModifySplinesEngine.get();
  // Sets the same three engine fields as ApplyEditMode; a new shape needs its constructor in both
  // places.
  const auto shape = [&](const std::shared_ptr<TSplineShapeConstructor>& constructor) {
    if (!engine) return;
    engine->editMode = 0;
    engine->constructionKind = E::SPLINE_SHAPE;
    engine->SplineShapeConstructor = constructor;
  };
  if (source == BresetShape) {
    // The cast gives null when there is no active frame or it is of another type, and the press
    // then has no effect.
    if (auto frame = std::dynamic_pointer_cast<TBorderSplineLayer>(ActiveBorderSplineLayer))
      frame->ResetShape();
  } else if (source == BpointCommonEdit || source == BpointTension) {
    if (engine)
      engine->SetTask(source == BpointCommonEdit ? E::POINT_COMMON_EDIT : E::POINT_TENSION);
    SetButton(source == BpointCommonEdit ? BpointCommonEdit : BpointTension);
  } else if (source == BmodifySpline) {
    if (engine) engine->editMode = 1;
  } else if (source == BsplineShapeOval) {
    shape(SuperElipseConstructor);
  } else if (source == BsplineShapeRectangle) {
    shape(RectangleConstructor);
  } else if (source == RoundnessSlider) {
    TakeRoundness(RoundnessSlider, OvalPreviewPanel, PreviewOvalPanel);
  }
  return _SetStatusTextCenter();
}

int32_t TGGmodifyBorderSpline::_SetStatusTextCenter() {
  // The point toggles stay pressed while a shape is chosen, so the mode is tested first and their
  // help is shown only under Modify.
  if (BmodifySpline->State()) {
    if (BpointCommonEdit->State())
      SetStatusTextCenter(EditPointsHelp);
    else if (BpointTension->State())
      SetStatusTextCenter(TensionHelp);
  } else if (BsplineShapeOval->State() || BsplineShapeRectangle->State()) {
    SetStatusTextCenter("Make the new frame.");
  }
  return 0;
}

int32_t TGGmodifyBorderSpline::SetButton(const TGadgetRef& button) {
  PressOnly(button, BactiveTask);
  return 0;
}

// ---- whole layer or frame transforms ----

std::shared_ptr<TGGtransformSpline> TGGtransformSpline::Make(int32_t x, int32_t y,
                                                             TGadget* parent) {
  auto g = std::make_shared<TGGtransformSpline>();
  g->MakeGroupPanel(x, y, parent);
  g->BscaleWidth =
      CreateButton("Scale width", 10, 15, 100, RowHeight, g->Group.get(), BUTTON_CHECKBOX);
  g->BscaleWidth->extra = g;
  // The height is fixed instead of fitted: the checkbox ends at 15 + 20 = 35 and 14 pixels stay
  // below it. `h` and the panel's shape get the same value.
  g->h = 49;
  g->Group->SetShape(x, y, g->Group->Width(), g->h);
  return g;
}

int32_t TGGtransformSpline::UpdateGadgets() {
  if (!Group) return 0;
  if (TransformSplinesEngine) BscaleWidth->SetState(TransformSplinesEngine->scaleWidth ? 1 : 0);
  // The checkbox keeps showing the engine's setting but cannot be changed while the panel frame is
  // selected. This is decided only here, so a change of selection needs another UpdateGadgets.
  if (FrameSelected())
    BscaleWidth->Disable();
  else
    BscaleWidth->Enable();
  return 0;
}

int32_t TGGtransformSpline::ManageEvent(const TEventRef& event) {
  // This is the transform engine's own scaleWidth; the checkbox of the same name in the modify
  // group sets the other engine's.
  if (event && event->source == BscaleWidth && TransformSplinesEngine)
    TransformSplinesEngine->scaleWidth = BscaleWidth->State() ? 1 : 0;
  return 0;
}
