/*
 * Holds the shared default colour set of the perspective guides and turns a panel's guides into
 * plain direction values. InitPerspectives fills the set through MakePerspectiveColors, and Copy
 * detaches a set from its source. PanelPerspectiveDirections reads the panel without changing it
 * and answers an empty list when nothing usable is there.
 */
#include "vector/perspective/perspective.h"

#include "vector/perspective/perspectives_group.h"

std::shared_ptr<TPerspectiveColors> DefaultPerspectiveColors;

TPerspectiveColors* TPerspectiveColors::MakePerspectiveColors(const TColor& vp1, const TColor& vp2,
                                                              const TColor& vp3, const TColor& sky,
                                                              const TColor& ground) {
  VP1 = std::make_shared<TColor>(vp1);
  VP2 = std::make_shared<TColor>(vp2);
  VP3 = std::make_shared<TColor>(vp3);
  Sky = std::make_shared<TColor>(sky);
  Ground = std::make_shared<TColor>(ground);
  // Both references share one object, so recolouring VP1 in place also changes Horizont; Copy ends
  // that sharing.
  Horizont = VP1;
  Gravity = VP3;
  return this;
}

std::shared_ptr<TPerspectiveColors> TPerspectiveColors::Copy() const {
  auto copy = std::make_shared<TPerspectiveColors>();
  // A missing colour stays null in the copy instead of being dereferenced.
  auto one = [](const TColorRef& c) { return c ? std::make_shared<TColor>(c->Copy()) : nullptr; };
  copy->VP1 = one(VP1);
  copy->VP2 = one(VP2);
  copy->VP3 = one(VP3);
  copy->Sky = one(Sky);
  copy->Ground = one(Ground);
  copy->Horizont = one(Horizont);
  copy->Gravity = one(Gravity);
  return copy;
}

void InitPerspectives() {
  // Later calls return before they could replace the set, so references already taken to it stay
  // current.
  static bool done = false;
  if (done) return;
  done = true;
  DefaultPerspectiveColors = std::make_shared<TPerspectiveColors>();
  DefaultPerspectiveColors->MakePerspectiveColors(
      TColor::Create(160, 0, 220, 1), TColor::Create(70, 160, 0, 1),
      TColor::Create(20, 106, 186, 1), TColor::Create(225, 243, 255, 1),
      TColor::Create(220, 255, 215, 1));
}

std::vector<TPerspectiveDirections> PanelPerspectiveDirections(TSuperPanel* panel) {
  std::vector<TPerspectiveDirections> directions;
  if (!panel || panel->PerspectivesGroups->empty()) return directions;
  auto* group = dynamic_cast<TPerspectivesGroup*>(panel->PerspectivesGroups->front().get());
  if (!group || group->hidden == 1) return directions;
  for (const auto& element : *group->Perspectives) {
    auto* guide = dynamic_cast<TPerspective*>(element.get());
    // The three points are dereferenced below, so a guide lacking one is passed over, whatever its
    // VP.
    if (!guide || guide->hidden == 1 || !guide->VPLeft || !guide->VPRight || !guide->VPVertical)
      continue;
    TPerspectiveDirections d;
    d.VP = guide->VP;
    d.angle = guide->angle;
    d.VPLeft = *guide->VPLeft;
    d.VPRight = *guide->VPRight;
    d.VPVertical = *guide->VPVertical;
    directions.push_back(d);
  }
  return directions;
}
