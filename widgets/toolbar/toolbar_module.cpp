#include "widgets/toolbar/toolbar_module.h"

#include <string>
#include <utility>

#include "widgets/base/commands.h"
#include "widgets/base/gui_base_module.h"
#include "widgets/toolbar/toolbar.h"

namespace {

// A toggle of a toolbar section; a press carries the section.
template <class Section>
TCommand ToggleCommand(std::string name, std::shared_ptr<Section> TGGToolbar::*section,
                       TGadgetRef Section::*toggle) {
  auto owner = [section]() -> std::shared_ptr<Section> {
    return GGToolbar ? GGToolbar.get()->*section : nullptr;
  };
  return PressCommand(
      0, std::move(name),
      [owner, toggle]() -> TGadgetRef {
        auto s = owner();
        return s ? s.get()->*toggle : nullptr;
      },
      [owner]() -> TObjectRef { return owner(); });
}

}  // namespace

void InitToolbarModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitGuiBaseModule();
  using B = TGGUbrush;
  using S = TGGUspline;
  const auto brush = &TGGToolbar::GGbrush;
  const auto spline = &TGGToolbar::GGspline;
  RegisterCommand(ToggleCommand("toolbar.brush.line-ruler", brush, &B::IBlinearRuler));
  RegisterCommand(ToggleCommand("toolbar.brush.bezier-ruler", brush, &B::IBbezierRuler));
  RegisterCommand(ToggleCommand("toolbar.brush.ellipse-ruler", brush, &B::IBellipseRuler));
  RegisterCommand(ToggleCommand("toolbar.brush.straight-lines", brush, &B::IBstraightLines));
  RegisterCommand(ToggleCommand("toolbar.brush.angle-constraint", brush, &B::IBangleConstraint));
  RegisterCommand(
      ToggleCommand("toolbar.brush.perspective-constraint", brush, &B::IBperspectiveConstraint));
  RegisterCommand(ToggleCommand("toolbar.spline.straight-lines", spline, &S::IBstraightLines));
  RegisterCommand(ToggleCommand("toolbar.spline.angle-constraint", spline, &S::IBangleConstraint));
  RegisterCommand(
      ToggleCommand("toolbar.spline.perspective-constraint", spline, &S::IBperspectiveConstraint));
}
