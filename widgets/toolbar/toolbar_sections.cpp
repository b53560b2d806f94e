// The toolbar's smaller sections (declared in toolbar.h): switches, panel,
// colour, spline and brush.
#include <utility>

#include "brushes/painting_colors.h"
#include "document/view_state.h"
#include "tools/brush_engine.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/ui_colors.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/color/main_color_picker.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolbar/colors_window.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolbar/toolbar_controls.h"

namespace {

// Common start of the sections' Make functions: the object, its panel and the height kept in h.
// Section must be default constructible and have Group and h.
template <class Section>
std::shared_ptr<Section> MakeSection(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent) {
  auto g = std::make_shared<Section>();
  g->Group = CreatePanel(x, y, w, h, parent);
  g->h = h;
  return g;
}

// Sets the final width once the controls are placed, keeping position and height. The width given
// to Make is thus only provisional for the sections that call this.
void Shrink(TGadgetsGroup& section, int32_t width) {
  TGadget* panel = section.Group.get();
  panel->SetShape(panel->X(), panel->Y(), width, panel->Height());
}

// A switch flag and its window: 1 shows the window, 0 hides it.
void Switch(int32_t& flag, const TGadgetRef& window, bool focusToCanvas) {
  // Any value but 1 counts as off and turns to 1. The flag flips before the window is tested, so
  // the choice is recorded even while the window does not exist.
  flag = flag == 1 ? 0 : 1;
  if (!window) return;
  if (flag == 1) {
    window->Show();
    // Comes after Show(), so that the canvas, not the window just shown, is the last one
    // activated.
    if (focusToCanvas && Canvas) Canvas->Activate();
  } else {
    window->Hide();
  }
}

// A new object with the same colour, so that editing one does not alter the other; null stays
// null.
TColorRef CopyOf(const TColorRef& color) {
  return color ? std::make_shared<TColor>(color->Copy()) : nullptr;
}

// Turns a 0 or 1 flag into the button state that SetLook takes; values other than 1 look normal.
int32_t Look(int32_t flag) {
  return flag == 1 ? TImageButton::ACTIVE : TImageButton::NORMAL;
}

}  // namespace

// ---- switches ----

std::shared_ptr<TGGUswitches> TGGUswitches::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                 TGadget* parent) {
  auto g = MakeSection<TGGUswitches>(x, y, w, h, parent);
  TGadget* panel = g->Group.get();
  // Left edge free, right and top aligned: the panel keeps its distance from the right side when
  // the parent is resized.
  panel->SetLayout(EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);
  // Counted back from the right: the layers button starts at w - 60, the tools button at w - 36,
  // which leaves 12 pixels after it.
  const int32_t layersX = w - 60;
  g->IBshowLayersWindow = MakeToolbarButton(LoadInterfacePixmap("i_show_layers_window.png"), 0,
                                            layersX, panel, g, "Show or Hide layers window");
  g->IBshowToolsWindow =
      MakeToolbarButton(LoadInterfacePixmap("i_show_tools_window.png"), 0,
                        layersX + ToolbarButtonSize, panel, g, "Show or Hide tools window");
  return g;
}

int32_t TGGUswitches::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  // Buttons are told apart by object identity. Neither switch hands the focus to the canvas,
  // unlike those of the colour and brush sections.
  if (source == IBshowLayersWindow)
    Switch(showLayersWindow, TreeViewWindow, false);
  else if (source == IBshowToolsWindow)
    Switch(showToolsWindow, ToolsWindow, false);
  return 0;
}

int32_t TGGUswitches::UpdateGadgets() {
  return 0;
}

// ---- panel ----

std::shared_ptr<TGGUpanel> TGGUpanel::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                           TGadget* parent) {
  auto g = MakeSection<TGGUpanel>(x, y, w, h, parent);
  TGadget* panel = g->Group.get();
  g->IBsnap = MakeToolbarButton(PixmapView, 11, 0, panel, g, "Snap");
  MakeToolbarSpacer(34, panel);
  // The spacer covers 34 to 36, so 46 leaves a gap of 10 pixels before whatever stands next to the
  // panel.
  Shrink(*g, 46);
  return g;
}

int32_t TGGUpanel::ManageEvent(const TEventRef& event) {
  // The source is tested for null before the comparison; otherwise an event without a source would
  // match a button that is null.
  if (event && event->source && event->source == IBsnap) {
    SnapEnabled = SnapEnabled == 1 ? 0 : 1;
    SyncSnapToggle();
  }
  return 0;
}

int32_t TGGUpanel::UpdateGadgets() {
  // Shows SnapEnabled without changing it, so this may be called whenever the flag was changed
  // elsewhere.
  SetLook(IBsnap, Look(SnapEnabled));
  return 0;
}

// ---- colour ----

std::shared_ptr<TGGUcolor> TGGUcolor::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                           TGadget* parent) {
  auto g = MakeSection<TGGUcolor>(x, y, w, h, parent);
  TGadget* panel = g->Group.get();
  g->IBshowColorPalleteWindow =
      MakeToolbarButton(LoadInterfacePixmap("i_show_color_pallete.png"), 0, 5, panel, g,
                        "Show or Hide color pallete window");
  // Squares of 14 x 16: with the swap picture beside them the marker fills
  // the 34 pixels up to the spacer, centred on the buttons' row.
  g->SelectedColorMarker = TSelectedColorMarker::Make(
      34, ToolbarRowY + 3, 14, 16, panel, LoadInterfacePixmap("i_color_marker_swap.png"), g);
  // A report with no colour activated is the swap button's: until a square
  // is clicked, none is.
  g->SelectedColorMarker->ActivatedColor = nullptr;
  MakeToolbarSpacer(68, panel);
  // The spacer ends at 70, and the 10 pixels after it match the gap of the panel section.
  Shrink(*g, 80);
  return g;
}

int32_t TGGUcolor::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  // Taken at once: a square clicked while the event is ignored must not
  // pass for the one clicked with a later swap.
  const TColorRef activated = source == SelectedColorMarker
                                  ? std::exchange(SelectedColorMarker->ActivatedColor, nullptr)
                                  : nullptr;
  // While only the alpha of a layer is selected, black and transparent stand in for the user's
  // colours, so neither the Colors window switch nor a click on the marker is acted on.
  if (AlphaOnlyLayerSelected == 1) return 0;
  if (source == IBshowColorPalleteWindow) {
    Switch(showColorsWindow, ColorsWindow, true);
  } else if (source == SelectedColorMarker) {
    // The marker reports both clicks through one event: a colour here means a square was clicked
    // and opens the picker on it, null means the swap button, after which the Colors window is
    // refreshed.
    if (activated) {
      if (MainColorPicker) MainColorPicker->InitByColorObject(activated);
      SetWindowStateHook(TWindowsManagerState::COLOR_PICKER);
    } else if (GGcolors) {
      GGcolors->UpdateGadgets();
    }
  }
  return 0;
}

// StoredPrimaryColor doubles as the sign that the user's colours are set aside. With
// AlphaOnlyLayerSelected at 1 the first call stores them and puts in black and transparent; the
// next finds them stored and leaves the pair alone. Once the flag is 0 the stored pair returns,
// and further calls change nothing.
int32_t TGGUcolor::UpdateGadgets() {
  bool changed = false;
  if (AlphaOnlyLayerSelected == 1 && !StoredPrimaryColor) {
    // Both colours must be stored before either is replaced below, or the user's choice would be
    // lost.
    StoredPrimaryColor = CopyOf(PrimaryColor);
    StoredSecondaryColor = CopyOf(SecondaryColor);
    // Copies: the eye dropper edits the primary colour in place, and the
    // interface's own black and transparent must stay what they are.
    PrimaryColor = CopyOf(ColorBlack);
    SecondaryColor = CopyOf(ColorTransparent);
    changed = true;
  } else if (AlphaOnlyLayerSelected == 0 && StoredPrimaryColor) {
    RestoreStoredColors();
    changed = true;
  }
  // The section's own marker is updated on each call, since its colours may have changed
  // elsewhere; the Colors window's marker only after an exchange made here.
  if (SelectedColorMarker) SelectedColorMarker->Update();
  // The Colors window shows the same two colours.
  if (changed && GGcolors && GGcolors->SelectedColorMarker) GGcolors->SelectedColorMarker->Update();
  return 0;
}

void TGGUcolor::RestoreStoredColors() {
  if (!StoredPrimaryColor) return;
  PrimaryColor = CopyOf(StoredPrimaryColor);
  SecondaryColor = CopyOf(StoredSecondaryColor);
  // Clearing the pair is what lets UpdateGadgets store afresh the next time an alpha-only layer is
  // selected.
  StoredPrimaryColor = nullptr;
  StoredSecondaryColor = nullptr;
}

// ---- spline ----

std::shared_ptr<TGGUspline> TGGUspline::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                             TGadget* parent) {
  auto g = MakeSection<TGGUspline>(x, y, w, h, parent);
  // No control: the section keeps no width.
  Shrink(*g, 0);
  return g;
}

// Does nothing itself, but TGGUbrush calls it first for each event, so handling added here also
// runs for the brush section.
int32_t TGGUspline::ManageEvent(const TEventRef&) {
  return 0;
}

int32_t TGGUspline::UpdateGadgets() {
  return 0;
}

// ---- brush ----

std::shared_ptr<TGGUbrush> TGGUbrush::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                           TGadget* parent) {
  auto g = MakeSection<TGGUbrush>(x, y, w, h, parent);
  TGadget* panel = g->Group.get();
  g->IBstrokeBlocker = MakeToolbarButton(PixmapView, 19, 0, panel, g, "Line blocking");
  MakeToolbarSpacer(29, panel);
  CreateLabel("Smoothing: 0", 36, ToolbarRowY, 90, 20, panel, LABEL_RIGHT);
  g->Ssmoothing =
      CreateSlider(126, ToolbarRowY, 80, 22, panel, SLIDER_HORIZONTAL | SLIDER_TRACKBAR);
  // The slider's four positions, 0 to 3, are passed to the engine as they are, with no scaling
  // either way.
  g->Ssmoothing->SetRange(0, 3);
  // CreateSlider takes no owner, so the section is attached through extra, where an image button
  // gets it as an argument.
  g->Ssmoothing->extra = g;
  CreateLabel("max", 206, ToolbarRowY, 30, 22, panel);
  MakeToolbarSpacer(246, panel);
  g->IBshowBrushPresetsWindow =
      MakeToolbarButton(LoadInterfacePixmap("i_show_brush_presets_window.png"), 0, 265, panel, g,
                        "Show or Hide brush tools presets window.");
  // The last button spans 265 to 289, which leaves 5 pixels at the right.
  Shrink(*g, 294);
  return g;
}

int32_t TGGUbrush::ManageEvent(const TEventRef& event) {
  TGGUspline::ManageEvent(event);
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  if (source == Ssmoothing) {
    if (BrushEngine) BrushEngine->SetSmoothing(Ssmoothing->Value());
  } else if (source == IBstrokeBlocker) {
    if (BrushEngine) {
      // The flag lives in the engine, not in the section; the look is set from the new value at
      // once, without waiting for UpdateGadgets.
      BrushEngine->strokeBlocking = BrushEngine->strokeBlocking == 1 ? 0 : 1;
      SetLook(IBstrokeBlocker, Look(BrushEngine->strokeBlocking));
    }
  } else if (source == IBshowBrushPresetsWindow) {
    // Passes true, so the canvas is activated again after the presets window appears.
    Switch(showBrushPresetsWindow, PresetsWindow, true);
  }
  return 0;
}

int32_t TGGUbrush::UpdateGadgets() {
  TGGUspline::UpdateGadgets();
  // Without an engine there is nothing to read, and the controls keep what they last showed.
  if (!BrushEngine) return 0;
  if (Ssmoothing) Ssmoothing->SetValue(BrushEngine->smoothing);
  SetLook(IBstrokeBlocker, Look(BrushEngine->strokeBlocking));
  return 0;
}
