/*
 * Creates the toolboxes of the element kinds in the tools window and swaps in the one that fits
 * the selected element. MakeElementToolboxes has to fill the globals first; ShowElementToolbox
 * then picks a toolbox, hides the previous one and refreshes the new one. Controls write directly
 * to the active guide or pose, or to the shared panel transform settings, and each refresh reads
 * the same state back. The perspective toolbox also shares TransformMode and the transform row's
 * active button with its own frame buttons, so those have to change together.
 */
#include "widgets/toolboxes/element_toolboxes.h"

#include <algorithm>
#include <utility>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/view_state.h"
#include "vector/perspective/perspective.h"
#include "vector/poses/pose.h"
#include "widgets/base/icon_pixmaps.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/status_text.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/spinner.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/splines_toolboxes.h"

// The toolbox ShowElementToolbox last put up, or null. It decides what gets hidden at the next
// change, so a toolbox shown without being recorded here would stay visible under the next one.
std::shared_ptr<TGadgetsGroup> ActiveToolbox;
std::shared_ptr<TGGpanel> GGpicturePanel;
std::shared_ptr<TGGpose> GGpose;
std::shared_ptr<TGGperspective> GGperspective;
std::shared_ptr<TGGtext> GGtext;
std::shared_ptr<TGGlayersGroup> GGlayersGroup;
std::shared_ptr<TGGtextsGroup> GGtextsGroup;
std::shared_ptr<TGGperspectivesGroup> GGperspectivesGroup;
std::shared_ptr<TGGposesGroup> GGposesGroup;

namespace {

// A row that keeps to both sides of the options area as it widens.
TGadgetRef Anchored(const TGadgetRef& g) {
  AnchorLeftRightTop(g.get());
  return g;
}

// Used by both the panel and the pose toolbox, so a change here alters both transform rows.
const std::vector<std::string> PanelTransformIds = {
    "move", "scale", "rotate", "pointer", "resetRotation", "flipHorizontal", "flipVertical"};
const std::vector<std::string> PerspectiveTransformIds = {"move", "rotate", "resetRotation",
                                                          "flipHorizontal", "flipVertical"};

// Toolbox needs a TransformTools member, and its Group must exist before the transform row is
// built inside it. A null window gives a size of 0 by 0.
template <class Toolbox>
std::shared_ptr<Toolbox> MakeToolbox(TGadget* window, const std::vector<std::string>& ids) {
  auto toolbox = MakeFillingGroup<Toolbox>(0, 0, window ? window->ClientWidth() : 0,
                                           window ? window->ClientHeight() : 0, window);
  toolbox->TransformTools = TGGtransformTools::Make(6, toolbox->Group.get(), ids);
  return toolbox;
}

// Null both when no pose is active and when the active object is of another type; callers treat
// the two alike and do nothing.
TPose* ActivePoseElement() {
  return dynamic_cast<TPose*>(ActivePose.get());
}

TPerspective* ActiveGuide() {
  return dynamic_cast<TPerspective*>(ActivePerspective.get());
}

// These strings must match the ones ManageEvent passes to frameButton. If they differ,
// UpdateGadgets no longer recognises a frame mode and leaves it running.
bool FrameMode(const std::string& mode) {
  return mode == "translate perspective frame" || mode == "scale perspective frame";
}

// For kinds that offer no tools: the panel holds one label and stays hidden until
// ShowElementToolbox picks it.
template <class Toolbox>
std::shared_ptr<Toolbox> MakeGroupToolbox(TGadget* window, int32_t x) {
  auto toolbox = MakeFillingGroup<Toolbox>(0, 0, window ? window->ClientWidth() : 0,
                                           window ? window->ClientHeight() : 0, window);
  TGadget* panel = toolbox->Group.get();
  AnchorLeftRightTop(
      CreateLabel("No tool available.", x, 6, panel->ClientWidth(), 20, panel).get());
  toolbox->Group->Hide();
  return toolbox;
}

}  // namespace

// Builds a frame with a vertical scroll panel from y down to the panel's bottom and returns the
// scroll client, in whose coordinates the callers place their controls. The callers set the scroll
// height themselves once they know how far their rows reach.
TGadgetRef TGGtransformToolbox::MakeOptionsArea(int32_t y) {
  TGadget* panel = Group.get();
  // Starting at x 3, this leaves one pixel free on the right: a client width of 200 gives 196,
  // ending at 199.
  const int32_t width = panel->ClientWidth() - 4;
  // A panel shorter than y would give a negative height; it becomes 0 instead.
  const int32_t height = std::max(0, panel->ClientHeight() - y);
  Frame = CreatePanel(3, y, width, height, panel, PANEL_GROUP);
  Frame->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  Scroll = CreateScrollPanel(0, 0, Frame->ClientWidth(), Frame->ClientHeight(), Frame.get(),
                             SCROLLPANEL_VERTICAL);
  Scroll->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  return Scroll->ScrollClient();
}

// The panel and pose refreshes end with this call, after setting their own controls.
int32_t TGGtransformToolbox::UpdateGadgets() {
  if (TransformTools) TransformTools->UpdateGadgets();
  SetStatusTextCenter("");
  return 0;
}

std::shared_ptr<TGGpanel> TGGpanel::Make(TGadget* window) {
  auto box = MakeToolbox<TGGpanel>(window, PanelTransformIds);
  TGadgetRef client = box->MakeOptionsArea(35);
  TGadget* c = client.get();
  const int32_t cw = c->ClientWidth();
  Anchored(CreateLabel("", 0, -2, cw, 5, c, LABEL_SEPARATOR));
  Anchored(CreateLabel("Transform", 5, 8, 100, 20, c));
  box->BtransformPanel = Anchored(CreateButton("panel", 20, 33, 80, 20, c, BUTTON_RADIO));
  Anchored(CreateLabel("Reference and snap point", 20, 58, 180, 20, c));
  // The 40 by 36 picture holds five 9-pixel buttons: the right column ends at 39 and the lower row
  // at 35, so all of them lie inside it. Their coordinates are relative to this small panel, not
  // to the scroll client.
  TGadgetRef pivots = CreatePanel((cw - 40) / 2, 83, 40, 36, c);
  pivots->SetPixmap(LoadInterfacePixmap("p_select_pivot.png"));
  const TIconPixmapsRef icons =
      TIconPixmaps::MakeSelectPivotButtonPixmaps(LoadInterfacePixmap("i_select_pivot.png"), 9);
  const auto pivot = [&](int32_t x, int32_t y) {
    return TImageButton::Make(icons, x, y, 9, 9, pivots.get(), 2, box, "");
  };
  box->IBpivotUpLeft = pivot(0, 0);
  box->IBpivotUpRight = pivot(30, 0);
  box->IBpivotDownLeft = pivot(0, 26);
  box->IBpivotDownRight = pivot(30, 26);
  box->IBpivotCenter = pivot(15, 13);
  // A button has to be marked from the start, because later changes first reset the look of
  // IBpivotActive. The centre is only the initial mark; UpdateGadgets moves it to the point in
  // PanelHandlePoint.
  box->IBpivotActive = box->IBpivotCenter;
  SetLook(box->IBpivotCenter, TImageButton::ACTIVE);
  box->BtransformContent = Anchored(CreateButton("content", 20, 129, 80, 20, c, BUTTON_RADIO));
  for (const TGadgetRef& radio : {box->BtransformPanel, box->BtransformContent}) radio->extra = box;
  // The last radio ends at 129 + 20 = 149, which leaves 5 pixels below it.
  box->Scroll->SetScrollClientSize(cw, 154);
  box->Group->Hide();
  return box;
}

// The two radios set a pair of flags: "panel" transforms content and frame together, "content"
// leaves the frame out. The pivot buttons choose the reference point instead. Without an active
// panel nothing is changed.
int32_t TGGpanel::ManageEvent(const TEventRef& event) {
  auto source = std::dynamic_pointer_cast<TGadget>(event ? event->source : nullptr);
  if (!source || !ActivePanel) return 0;
  if (source == BtransformPanel) {
    PanelTransformContent = 1;
    PanelTransformFrame = 1;
  } else if (source == BtransformContent) {
    PanelTransformContent = 1;
    PanelTransformFrame = 0;
  } else if (event->data == 2 && source != IBpivotActive) {
    // Points run clockwise from the upper left, with the centre last. UpdateGadgets indexes its
    // own array by this number minus one, so both orders must agree: the lower right button stores
    // 3 and is found again at index 2.
    const std::pair<TGadgetRef, int32_t> points[] = {{IBpivotUpLeft, 1},
                                                     {IBpivotUpRight, 2},
                                                     {IBpivotDownRight, 3},
                                                     {IBpivotDownLeft, 4},
                                                     {IBpivotCenter, 5}};
    for (const auto& [button, point] : points)
      if (button == source) {
        // The old button is reset while IBpivotActive still names it; after the assignment it
        // could no longer be reached this way.
        SetLook(IBpivotActive, TImageButton::NORMAL);
        IBpivotActive = source;
        SetLook(source, TImageButton::ACTIVE);
        PanelHandlePoint = point;
      }
  }
  return 0;
}

int32_t TGGpanel::UpdateGadgets() {
  if (!ActivePanel) return 0;
  // Any pair of flags other than 1 and 1 shows as "content", so exactly one radio is set.
  const bool whole = PanelTransformContent == 1 && PanelTransformFrame == 1;
  BtransformPanel->SetState(whole ? 1 : 0);
  BtransformContent->SetState(whole ? 0 : 1);
  const TGadgetRef points[] = {IBpivotUpLeft, IBpivotUpRight, IBpivotDownRight, IBpivotDownLeft,
                               IBpivotCenter};
  // The range test guards the array index; a point outside 1 to 5 keeps the present mark. When the
  // point has not changed, the same button is reset and then marked again, which ends in the right
  // look.
  if (PanelHandlePoint >= 1 && PanelHandlePoint <= 5) {
    SetLook(IBpivotActive, TImageButton::NORMAL);
    IBpivotActive = points[PanelHandlePoint - 1];
    SetLook(IBpivotActive, TImageButton::ACTIVE);
  }
  return TGGtransformToolbox::UpdateGadgets();
}

std::shared_ptr<TGGpose> TGGpose::Make(TGadget* window) {
  auto box = MakeToolbox<TGGpose>(window, PanelTransformIds);
  TGadgetRef client = box->MakeOptionsArea(30);
  // The rest of the row from x 10: a full client width would reach past
  // the client's right edge.
  box->BshowIntermediateCircles =
      CreateButton("show intermediate circles", 10, -2, client->ClientWidth() - 10, 20,
                   client.get(), BUTTON_CHECKBOX);
  AnchorLeftRightTop(box->BshowIntermediateCircles.get());
  // Only a starting look: UpdateGadgets replaces it with the active pose's own setting.
  box->BshowIntermediateCircles->SetState(1);
  box->BshowIntermediateCircles->extra = box;
  // The check box ends at -2 + 20 = 18, so 28 leaves 10 pixels below it.
  box->Scroll->SetScrollClientSize(client->ClientWidth(), 28);
  box->Group->Hide();
  return box;
}

int32_t TGGpose::ManageEvent(const TEventRef& event) {
  TPose* pose = ActivePoseElement();
  if (!pose || !event || event->source != BshowIntermediateCircles) return 0;
  // The model is the truth: flip it and show it, whatever the box shows.
  pose->showHelpers = pose->showHelpers ? 0 : 1;
  BshowIntermediateCircles->SetState(pose->showHelpers);
  return 0;
}

// With no pose active it returns before the base refresh, so the transform row and the status text
// are left untouched too.
int32_t TGGpose::UpdateGadgets() {
  TPose* pose = ActivePoseElement();
  if (!pose) return 0;
  BshowIntermediateCircles->SetState(pose->showHelpers ? 1 : 0);
  return TGGtransformToolbox::UpdateGadgets();
}

// This toolbox has the pointer as its one transform tool and calls no MakeOptionsArea, so nothing
// here may rely on Frame or Scroll.
std::shared_ptr<TGGtext> TGGtext::Make(TGadget* window) {
  auto box = MakeToolbox<TGGtext>(window, {"pointer"});
  box->Group->Hide();
  return box;
}

int32_t TGGelementsGroup::UpdateGadgets() {
  SetStatusTextCenter("");
  return 0;
}

// Rows are stacked by the running y, so a row added in the middle shifts everything below it, the
// scroll height included.
std::shared_ptr<TGGperspective> TGGperspective::Make(TGadget* window) {
  auto box = MakeToolbox<TGGperspective>(window, PerspectiveTransformIds);
  TGadgetRef client = box->MakeOptionsArea(30);
  TGadget* c = client.get();
  const int32_t cw = c->ClientWidth();
  int32_t y = -2;
  Anchored(CreateLabel("Vanishing points", 5, y, cw - 10, 20, c));
  y += 25;
  // Side by side: stretching them with the window would lay them over
  // each other, so they keep their width.
  box->Bpersp1point = CreateButton("1", 20, y, 65, 20, c, BUTTON_RADIO);
  box->Bpersp2point = CreateButton("2", 85, y, 65, 20, c, BUTTON_RADIO);
  box->Bpersp3point = CreateButton("3", 150, y, 65, 20, c, BUTTON_RADIO);
  // Three points and a field of view of 35 are starting looks; UpdateGadgets overwrites both from
  // the active guide.
  box->Bpersp3point->SetState(1);
  y += 30;
  Anchored(CreateLabel("", 0, y, cw, 5, c, LABEL_SEPARATOR));
  y += 10;
  Anchored(CreateLabel("Field of view", 5, y, cw - 10, 20, c));
  y += 25;
  box->SpinnerFOV = CreateSpinner(20, y, cw - 40, 20, c, 2, box);
  AnchorLeftRightTop(box->SpinnerFOV.get());
  // ManageEvent passes the spinner's value on without a check, so this range is the one limit the
  // toolbox puts on the field of view.
  SetSpinnerRange(box->SpinnerFOV, 20, 70, 0);
  SetSpinnerValue(box->SpinnerFOV, 35);
  y += 30;
  Anchored(CreateLabel("", 0, y, cw, 5, c, LABEL_SEPARATOR));
  y += 10;
  Anchored(CreateLabel("Frame", 5, y, cw - 10, 20, c));
  y += 25;
  box->BlockedToPanelFrame =
      Anchored(CreateButton("Use panel frame", 10, y, cw - 20, 20, c, BUTTON_CHECKBOX));
  y += 25;
  CreateLabel("Transform:", 35, y, 80, 20, c);
  // The 24-pixel buttons start 2 pixels above the 20-pixel label so that their middles line up,
  // and 115 + 24 = 139 sets them edge to edge.
  box->IBMoveFrame = TImageButton::Make(IconsTransformTools[0], 115, y - 2, 24, 24, c, 0, box,
                                        "Move Perspective Frame");
  box->IBScaleFrame = TImageButton::Make(IconsTransformTools[1], 139, y - 2, 24, 24, c, 0, box,
                                         "Scale Perspective Frame");
  y += 25;
  // The spinner and the image buttons received the toolbox when they were created; these four
  // still need the link.
  for (const TGadgetRef& control :
       {box->Bpersp1point, box->Bpersp2point, box->Bpersp3point, box->BlockedToPanelFrame})
    control->extra = box;
  // y has reached 203 here, which makes the client 213 high. The frame buttons end at 200, so 13
  // pixels stay free below them.
  box->Scroll->SetScrollClientSize(cw, y + 10);
  box->Group->Hide();
  return box;
}

// Clears the chosen tool and the mode before the transform row refreshes, so the row sees neither.
// It leaves the looks of the two frame buttons alone; both callers set those beforehand.
void TGGperspective::LeaveFrameMode() {
  TransformTools->IBtoolActive = nullptr;
  TransformMode = "none";
  TransformTools->UpdateGadgets();
}

int32_t TGGperspective::ManageEvent(const TEventRef& event) {
  TPerspective* guide = ActiveGuide();
  auto source = std::dynamic_pointer_cast<TGadget>(event ? event->source : nullptr);
  if (!guide || !source) return 0;
  // Works as a toggle. Pressing an ACTIVE button turns it off, and ends the mode if the transform
  // row still names that button as its tool. Any other press sets the mode and records the button
  // in the row's IBtoolActive, so a single field names the current tool for the row and the frame
  // buttons alike.
  const auto frameButton = [&](const TGadgetRef& pressed, const TGadgetRef& other,
                               const char* mode) {
    auto button = std::dynamic_pointer_cast<TImageButton>(pressed);
    if (button->state == TImageButton::ACTIVE) {
      button->SetState(TImageButton::NORMAL);
      if (TransformTools->IBtoolActive == pressed) LeaveFrameMode();
      return;
    }
    button->SetState(TImageButton::ACTIVE);
    SetLook(other, TImageButton::NORMAL);
    TransformMode = mode;
    // The other frame button was reset just above, so only a tool from elsewhere in the row is
    // left to clear.
    if (TransformTools->IBtoolActive != other)
      SetLook(TransformTools->IBtoolActive, TImageButton::NORMAL);
    TransformTools->IBtoolActive = pressed;
  };
  if (source == BlockedToPanelFrame) {
    guide->lockedToPanelFrame = BlockedToPanelFrame->State() ? 1 : 0;
    guide->CalculateFrame();
    guide->CalculateVanishPointsPositions(0, 0, 0);
    const int32_t look = guide->lockedToPanelFrame ? TImageButton::DISABLED : TImageButton::NORMAL;
    // Taken from the row's active tool, not from the buttons' looks, which the next two calls
    // overwrite.
    const bool wasFrame =
        TransformTools->IBtoolActive == IBMoveFrame || TransformTools->IBtoolActive == IBScaleFrame;
    SetLook(IBMoveFrame, look);
    SetLook(IBScaleFrame, look);
    // Locking disables both frame buttons, so a mode started from one of them has to end as well.
    // Unlocking only returns the buttons to NORMAL.
    if (guide->lockedToPanelFrame && wasFrame) LeaveFrameMode();
  } else if (source == IBMoveFrame) {
    frameButton(IBMoveFrame, IBScaleFrame, "translate perspective frame");
  } else if (source == IBScaleFrame) {
    frameButton(IBScaleFrame, IBMoveFrame, "scale perspective frame");
  } else if (source == Bpersp1point || source == Bpersp2point || source == Bpersp3point) {
    const int32_t n = source == Bpersp1point ? 1 : source == Bpersp2point ? 2 : 3;
    // The guide's own operations choose the points (empty for now).
    SetPerspectiveFOV(guide, guide->FOV, n);
    guide->SetPerpsectivePoints();
  } else if (source == SpinnerFOV) {
    // The cast drops any fraction: 35.9 becomes 35.
    const int32_t value = static_cast<int32_t>(SpinnerValue(SpinnerFOV));
    // When this call starts, guide->FOV still holds the old value and the new one arrives as an
    // argument. The vanishing points are worked out last, once the field has been stored.
    SetPerspectiveFOV(guide, value, guide->VP);
    guide->FOV = value;
    guide->CalculateVanishPointsPositions(0, 0, 0);
  }
  return 0;
}

// Besides copying the guide into the controls, a refresh ends a running frame mode, so neither
// frame tool survives a new selection that brings this toolbox up. Other transform modes are kept.
int32_t TGGperspective::UpdateGadgets() {
  TPerspective* guide = ActiveGuide();
  if (!guide) return 0;
  if (FrameMode(TransformMode)) {
    TransformMode = "none";
    SetLook(IBMoveFrame, TImageButton::NORMAL);
    SetLook(IBScaleFrame, TImageButton::NORMAL);
  }
  TransformTools->UpdateGadgets();
  BlockedToPanelFrame->SetState(guide->lockedToPanelFrame ? 1 : 0);
  // Applied after the frame mode reset above, which sets both buttons to NORMAL; in the opposite
  // order a locked guide would end up with enabled buttons.
  const int32_t look = guide->lockedToPanelFrame ? TImageButton::DISABLED : TImageButton::NORMAL;
  SetLook(IBMoveFrame, look);
  SetLook(IBScaleFrame, look);
  // Each radio is compared on its own, so a VP outside 1 to 3 leaves all three unset.
  Bpersp1point->SetState(guide->VP == 1);
  Bpersp2point->SetState(guide->VP == 2);
  Bpersp3point->SetState(guide->VP == 3);
  SetSpinnerValue(SpinnerFOV, guide->FOV);
  // Cleared here because this refresh calls the transform row directly and not the base class's
  // UpdateGadgets.
  SetStatusTextCenter("");
  return 0;
}

// ToolsWindow should exist by now: without it the toolboxes are built with no parent and a size of
// 0 by 0. A second call replaces every toolbox held in these globals.
int32_t MakeElementToolboxes() {
  TGadget* tools = ToolsWindow.get();
  const int32_t w = tools ? tools->ClientWidth() : 0, h = tools ? tools->ClientHeight() : 0;
  GGpicturePanel = TGGpanel::Make(tools);
  GGborderSpline = TGGborderSpline::Make(0, 0, w, h, tools);
  GGlayersGroup = MakeGroupToolbox<TGGlayersGroup>(tools, 5);
  GGbitmapLayer = TGGbitmapLayer::Make(tools);
  GGsplinesLayer = TGGsplinesLayer::Make(0, 0, w, h, tools);
  GGtextsGroup = MakeGroupToolbox<TGGtextsGroup>(tools, 5);
  GGtext = TGGtext::Make(tools);
  GGperspectivesGroup = MakeGroupToolbox<TGGperspectivesGroup>(tools, 5);
  GGperspective = TGGperspective::Make(tools);
  GGposesGroup = MakeGroupToolbox<TGGposesGroup>(tools, 3);
  GGpose = TGGpose::Make(tools);
  // Nothing counts as shown, so the next ShowElementToolbox with a matching element sees a
  // difference and calls Show.
  ActiveToolbox = nullptr;
  return 0;
}

namespace {

// The toolbox of the selected element's kind, tested in the order of the
// Elements window's rows; null for nothing selected.
std::shared_ptr<TGadgetsGroup> SelectedElementToolbox() {
  TLayerElement* selected = SelectedElement.get();
  if (!selected) return nullptr;
  // Compares identity, not type: the element must be the very one recorded as active for its kind.
  // The panel and perspective tests below go by type instead, so they also match one that is not
  // the active one.
  const auto is = [selected](const auto& active) { return active && selected == active.get(); };
  if (dynamic_cast<TPicturePanel*>(selected)) return GGpicturePanel;
  if (is(ActiveLayersGroup)) return GGlayersGroup;
  if (is(ActiveBorderSplineLayer)) return GGborderSpline;
  if (is(ActiveBitmapLayer)) return GGbitmapLayer;
  if (is(ActiveSplinesLayer)) return GGsplinesLayer;
  // Masks and bitmap layers share a toolbox, so moving between them hides and shows nothing and
  // only refreshes it.
  if (is(ActiveMask)) return GGbitmapLayer;
  if (is(ActiveTextsGroup)) return GGtextsGroup;
  if (is(ActiveText)) return GGtext;
  if (is(ActivePerspectivesGroup)) return GGperspectivesGroup;
  if (dynamic_cast<TPerspective*>(selected)) return GGperspective;
  if (is(ActivePosesGroup)) return GGposesGroup;
  if (is(ActivePose)) return GGpose;
  // A kind that matches no test is treated like an empty selection as far as the toolbox goes: the
  // one on screen is hidden and none replaces it.
  return nullptr;
}

}  // namespace

// Call it after the selection and the matching active element are set, since the choice compares
// the two. Hiding and showing happen only when the toolbox changes; the refresh at the end always
// runs for the wanted one. Going from one picture panel to another therefore keeps the same
// toolbox up and just reloads its values.
int32_t ShowElementToolbox() {
  const std::shared_ptr<TGadgetsGroup> wanted = SelectedElementToolbox();
  if (ActiveToolbox != wanted) {
    if (ActiveToolbox && ActiveToolbox->Group) ActiveToolbox->Group->Hide();
    ActiveToolbox = wanted;
    if (wanted && wanted->Group) wanted->Group->Show();
  }
  // Only an empty selection ends the transform mode: a kind without a
  // toolbox built leaves it to the mode that runs.
  if (!SelectedElement) TransformMode = "none";
  return wanted ? wanted->UpdateGadgets() : 0;
}
