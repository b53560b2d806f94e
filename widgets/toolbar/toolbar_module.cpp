/*
 * Registers the toolbar's hook table and the commands that press its buttons, plus two that swap
 * the marker colours. A command holds pointers to members rather than gadgets, so each lookup
 * walks from GGToolbar to a section and then to its button. A toolbar, section or Colors window
 * that does not exist yet gives a null gadget instead of a stale one. The base module is
 * initialised before anything is registered here.
 */
#include "widgets/toolbar/toolbar_module.h"

#include <string>
#include <utility>

#include "widgets/base/commands.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/gui_base_module.h"
#include "widgets/toolbar/colors_window.h"
#include "widgets/toolbar/toolbar.h"

namespace {

// A button of a toolbar section; a press carries the section.
template <class Section>
TCommand ButtonCommand(std::string name, std::shared_ptr<Section> TGGToolbar::*section,
                       TGadgetRef Section::*button) {
  // The section is read from GGToolbar at call time, so a command may be registered before the
  // toolbar is built and still finds the section later.
  auto owner = [section]() -> std::shared_ptr<Section> {
    return GGToolbar ? GGToolbar.get()->*section : nullptr;
  };
  return PressCommand(
      0, std::move(name),
      [owner, button]() -> TGadgetRef {
        // Held in a local shared_ptr so that the section outlives the read of its button; without
        // a section the gadget is null.
        auto s = owner();
        return s ? s.get()->*button : nullptr;
      },
      [owner]() -> TObjectRef { return owner(); });
}

// The swap button of a colour marker, pressed with the mouse as the marker
// listens for (it swaps at once and then reports to its owner).
TCommand SwapCommand(std::string name, std::function<TSelectedColorMarkerRef()> marker) {
  TCommand command;
  command.name = std::move(name);
  // One lookup serves running, enabling and finding the gadget, so the three agree on which button
  // is meant.
  auto swap = [marker]() -> TGadgetRef {
    TSelectedColorMarkerRef m = marker();
    return m ? m->Bswap : nullptr;
  };
  command.run = [swap] {
    // The lookup is repeated at the press and tested again, since the marker may have gone since
    // the command was last reported enabled.
    if (TGadgetRef button = swap()) MousePressControl(button);
  };
  command.enabled = [swap] { return swap() != nullptr; };
  command.gadget = swap;
  return command;
}

}  // namespace

void InitToolbarModule() {
  // Set before the calls below, so a second call returns at once and nothing is registered twice,
  // even if one of them leads back here.
  static bool done = false;
  if (done) return;
  done = true;
  InitGuiBaseModule();
  RegisterHookTable(&ToolbarHooks);

  using V = TGGUview;
  const auto view = &TGGToolbar::GGview;
  // Pairs a command name with the field of its button; the loop below turns each row into a
  // command on the same view section.
  const std::pair<const char*, TGadgetRef V::*> viewButtons[] = {
      {"toolbar.view.pan", &V::IBpan},
      {"toolbar.view.zoom-in", &V::IBzoomIn},
      {"toolbar.view.zoom-out", &V::IBzoomOut},
      {"toolbar.view.reset-rotation", &V::IBresetRotate},
      {"toolbar.view.flip-horizontally", &V::IBflipHorizontally},
      {"toolbar.view.flip-vertically", &V::IBflipVertically},
      {"toolbar.view.board-areas-frames", &V::IBshowBoardAreasFrames},
      {"toolbar.view.board-guides-for-panels", &V::IBshowBoardGuidesForPanels},
      {"toolbar.view.panels-guides", &V::IBshowPanelsGuides},
      {"toolbar.view.panels-outer-frame", &V::IBshowPanelsOuterFrame},
      {"toolbar.view.grid", &V::IBshowGrid},
  };
  for (const auto& [name, button] : viewButtons) RegisterCommand(ButtonCommand(name, view, button));
  RegisterCommand(ButtonCommand("toolbar.panel.snap", &TGGToolbar::GGpanel, &TGGUpanel::IBsnap));
  RegisterCommand(ButtonCommand("toolbar.color.colors-window", &TGGToolbar::GGcolor,
                                &TGGUcolor::IBshowColorPalleteWindow));
  RegisterCommand(ButtonCommand("toolbar.brush.line-blocking", &TGGToolbar::GGbrush,
                                &TGGUbrush::IBstrokeBlocker));
  RegisterCommand(ButtonCommand("toolbar.brush.presets-window", &TGGToolbar::GGbrush,
                                &TGGUbrush::IBshowBrushPresetsWindow));
  RegisterCommand(ButtonCommand("toolbar.switches.elements-window", &TGGToolbar::GGswitches,
                                &TGGUswitches::IBshowLayersWindow));
  RegisterCommand(ButtonCommand("toolbar.switches.tools-window", &TGGToolbar::GGswitches,
                                &TGGUswitches::IBshowToolsWindow));
  RegisterCommand(SwapCommand("toolbar.color.swap", []() -> TSelectedColorMarkerRef {
    return GGToolbar && GGToolbar->GGcolor ? GGToolbar->GGcolor->SelectedColorMarker : nullptr;
  }));
  RegisterCommand(SwapCommand("colors.swap", []() -> TSelectedColorMarkerRef {
    return GGcolors ? GGcolors->SelectedColorMarker : nullptr;
  }));
}
