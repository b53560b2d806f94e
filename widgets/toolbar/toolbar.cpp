/*
 * Lays out the toolbar's sections and decides, from the selected element and the active tool,
 * which of them and which side windows show. TGGToolbar::UpdateGadgets is the one place for that
 * decision: it compares the selection with the active layer, mask and panel, then refreshes the
 * sections it shows. The Sync functions carry a single view flag to its menu tick, its button and,
 * where needed, the snap lines. They can run before the toolbar or the snap system exists, as they
 * test both for null.
 */
#include "widgets/toolbar/toolbar.h"

#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layer_mask.h"
#include "document/snap_system.h"
#include "document/view_state.h"
#include "platform/pixmap.h"
#include "tools/tool_engine.h"
#include "widgets/base/interface_windows.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolbar/toolbar_controls.h"

std::shared_ptr<TGGToolbar> GGToolbar;
int32_t AlphaOnlyLayerSelected = 0;
std::function<void(int32_t, int32_t)> TickViewMenuHook =
    TDefaultHook<void>{"TickViewMenuHook", false};

namespace {

// The one list of this folder's hooks, walked by both ToolbarHooks and ResetToolbarHooks. A new
// hook must be visited here, or it is neither reported nor reset.
const auto ForEachToolbarHook = [](auto visit) { visit(TickViewMenuHook, "TickViewMenuHook"); };

void ShowSection(const std::shared_ptr<TGadgetsGroup>& section, bool shown) {
  if (section) SetShown(section->Group.get(), shown);
}

// The Colors or Presets window shown; showing it took the keyboard focus,
// which the canvas gets back so that the shortcuts keep working.
void ShowSideWindow(const TGadgetRef& window, bool shown) {
  // Returns when the window is already in the wanted state, so the frequent refreshes do not take
  // the focus to the canvas each time; only a real change from hidden to shown does.
  if (!window || !window->Hidden() == shown) return;
  SetShown(window.get(), shown);
  if (shown && Canvas) Canvas->Activate();
}

// The null test matters: with no active mask, a plain comparison would match an empty selection.
bool Selected(const TLayerElement* element) {
  return element && SelectedElement.get() == element;
}

// A flag's menu tick and toolbar button; the snap lines follow what is shown.
int32_t SyncToggle(int32_t flag, int32_t menuTag, TGadgetRef TGGUview::*button,
                   bool rebuildSnapLines) {
  // Only the value 1 counts as on; any other value unticks the item and gives the button its
  // normal look.
  const int32_t on = flag == 1 ? 1 : 0;
  // A tag of 0 means the flag has no menu item.
  if (menuTag != 0) TickViewMenuHook(menuTag, on);
  if (GGToolbar && GGToolbar->GGview && button)
    SetLook(GGToolbar->GGview.get()->*button, on ? TImageButton::ACTIVE : TImageButton::NORMAL);
  if (rebuildSnapLines && SnapSystem) SnapSystem->UpdateSnapLines();
  return 0;
}

}  // namespace

std::vector<THookState> ToolbarHooks() {
  return HookTable(ForEachToolbarHook);
}

void ResetToolbarHooks() {
  ResetHooks(ForEachToolbarHook, false);
}

std::shared_ptr<TGGToolbar> TGGToolbar::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                             TGadget* parent) {
  auto toolbar = std::make_shared<TGGToolbar>();
  toolbar->Group = CreatePanel(x, y, width, height, parent, PANEL_ACTIVE);
  TGadget* panel = toolbar->Group.get();
  AnchorLeftRightTop(panel);
  // The strip stays hidden while its sections are built and placed.
  panel->Hide();
  toolbar->h = height;
  AnchorLeftRightTop(CreateLabel("", 0, 0, width, 5, panel, LABEL_SEPARATOR).get());

  // Each section is made wide and shrinks to its controls; the colour
  // section takes the panel section's place, the spline section the brush
  // section's, as only one of each pair is ever shown.
  constexpr int32_t wide = 1000;
  // The order of creation counts, since each start is taken from widths already shrunk. With a
  // view section 400 wide and a colour section 100 wide, the panel and colour sections start at
  // 400, the brush and spline sections at 500.
  toolbar->GGview = TGGUview::Make(0, 0, wide, height, panel);
  const int32_t afterView = toolbar->GGview->Group->Width();
  toolbar->GGpanel = TGGUpanel::Make(afterView, 0, wide, height, panel);
  toolbar->GGcolor = TGGUcolor::Make(afterView, 0, wide, height, panel);
  toolbar->GGcolor->Group->Hide();
  const int32_t afterColor = afterView + toolbar->GGcolor->Group->Width();
  toolbar->GGbrush = TGGUbrush::Make(afterColor, 0, wide, height, panel);
  toolbar->GGbrush->Group->Hide();
  toolbar->GGspline = TGGUspline::Make(afterColor, 0, wide, height, panel);
  toolbar->GGspline->Group->Hide();
  constexpr int32_t switchesWidth = 250;
  // Placed from the right edge: a client width of 1200 puts the switches at x = 950.
  toolbar->GGswitches =
      TGGUswitches::Make(panel->ClientWidth() - switchesWidth, 0, switchesWidth, height, panel);
  return toolbar;
}

int32_t TGGToolbar::UpdateGadgets() {
  // Refreshed before the early return below, so the switches stay current with no board open.
  GGswitches->UpdateGadgets();
  if (!ActiveBoard || !SelectedElement) {
    // The casts give the five pointers one common type, which the braced list needs.
    for (TGadgetsGroup* section :
         {static_cast<TGadgetsGroup*>(GGview.get()), static_cast<TGadgetsGroup*>(GGpanel.get()),
          static_cast<TGadgetsGroup*>(GGcolor.get()), static_cast<TGadgetsGroup*>(GGbrush.get()),
          static_cast<TGadgetsGroup*>(GGspline.get())})
      if (section) SetShown(section->Group.get(), false);
    // Only the windows are hidden; the switches that remember the user's choice keep their values,
    // and the windows can return with a fitting layer.
    ShowSideWindow(ColorsWindow, false);
    ShowSideWindow(PresetsWindow, false);
    return 0;
  }
  ShowSection(GGview, true);
  GGview->UpdateGadgets();

  // At most one of these holds, as each compares the selection with a different kind of object.
  const bool bitmap = Selected(ActiveBitmapLayer.get());
  const bool mask = Selected(ActiveMask.get());
  const bool splines = Selected(ActiveSplinesLayer.get());
  if (bitmap || mask || splines) {
    // A splines layer has no pixel format to read here and counts as RGBA, so it is never taken
    // for alpha-only.
    const int32_t format =
        bitmap ? ActiveBitmapLayer->format : (mask ? ActiveMask->format : PF_RGBA8888);
    // Must be set before the colour section is refreshed, which puts the user's colours aside or
    // gives them back by this value. A mask in PF_A8 gives 1, a bitmap layer in PF_RGBA8888 gives
    // 0.
    AlphaOnlyLayerSelected = (bitmap || mask) && format == PF_A8 ? 1 : 0;
    ShowSection(GGcolor, true);
    GGcolor->UpdateGadgets();
    // Masks, monochrome and splines layers take their colours elsewhere.
    ShowSideWindow(ColorsWindow, GGcolor->showColorsWindow == 1 && bitmap && format == PF_RGBA8888);

    // The cast also fails for a null active tool, so the brush section and the Presets window are
    // then hidden.
    if ((bitmap || mask) && std::dynamic_pointer_cast<TSuperBrushTool>(ActiveTool)) {
      ShowSection(GGbrush, true);
      GGbrush->UpdateGadgets();
      ShowSideWindow(PresetsWindow, GGbrush->showBrushPresetsWindow == 1);
    } else {
      ShowSection(GGbrush, false);
      ShowSideWindow(PresetsWindow, false);
    }
    // The spline section shares its place with the brush section, which the branch above has
    // already hidden for a splines layer.
    ShowSection(GGspline, splines);
    if (splines) GGspline->UpdateGadgets();
    ShowSection(GGpanel, false);
  } else if (Selected(ActivePanel.get())) {
    // The panel section takes the place of the colour section, so the two are switched together.
    ShowSection(GGpanel, true);
    ShowSection(GGcolor, false);
    ShowSection(GGbrush, false);
    ShowSection(GGspline, false);
    ShowSideWindow(ColorsWindow, false);
    ShowSideWindow(PresetsWindow, false);
    GGpanel->UpdateGadgets();
  } else {
    // Any other kind of element leaves just the view section and the switches.
    ShowSection(GGpanel, false);
    ShowSection(GGcolor, false);
    ShowSection(GGbrush, false);
    ShowSection(GGspline, false);
    ShowSideWindow(ColorsWindow, false);
    ShowSideWindow(PresetsWindow, false);
  }
  return 0;
}

// The last argument is false for both flips, so the snap lines are left as they are.
int32_t SyncFlipHorizontallyToggle() {
  return SyncToggle(ViewFlippedHorizontally, 707, &TGGUview::IBflipHorizontally, false);
}

int32_t SyncFlipVerticallyToggle() {
  return SyncToggle(ViewFlippedVertically, 708, &TGGUview::IBflipVertically, false);
}

int32_t SyncBoardAreasFramesToggle() {
  return SyncToggle(ShowBoardAreasFrames, 709, &TGGUview::IBshowBoardAreasFrames, true);
}

int32_t SyncBoardGuidesForPanelsToggle() {
  return SyncToggle(ShowBoardGuidesForPanels, 710, &TGGUview::IBshowBoardGuidesForPanels, true);
}

int32_t SyncPanelsGuidesToggle() {
  return SyncToggle(ShowPanelsGuides, 711, &TGGUview::IBshowPanelsGuides, true);
}

int32_t SyncPanelsOuterFrameToggle() {
  return SyncToggle(ShowPanelsOuterFrame, 712, &TGGUview::IBshowPanelsOuterFrame, true);
}

// With ShowGrid at 1, item 713 is ticked, the grid button turns active and the snap lines are
// rebuilt.
int32_t SyncGridToggle() {
  return SyncToggle(ShowGrid, 713, &TGGUview::IBshowGrid, true);
}

// Does not go through SyncToggle, which takes buttons of the view section; this one belongs to the
// panel section and has no menu item.
int32_t SyncSnapToggle() {
  if (GGToolbar && GGToolbar->GGpanel)
    SetLook(GGToolbar->GGpanel->IBsnap,
            SnapEnabled == 1 ? TImageButton::ACTIVE : TImageButton::NORMAL);
  if (SnapSystem) SnapSystem->UpdateSnapLines();
  return 0;
}
