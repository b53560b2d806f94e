// TGadgetsGroup: the base of every tool panel, toolbar section, toolbox,
// option panel, parameters panel and dialog content. A group owns one panel
// (`Group`) and the controls in it; every control that reports carries the
// group as its extra, so the main loop's routing (event_routing.h) hands the
// control's events to the group's ManageEvent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/events.h"
#include "platform/gadgets.h"

class TGadgetsGroup : public TObject, public std::enable_shared_from_this<TGadgetsGroup> {
 public:
  // The panel holding the group's controls; null until Make runs.
  TGadgetRef Group;
  // The height the group takes after Make (toolboxes stack option panels by it).
  int32_t h = 0;

  // Handles a GUI event whose source control belongs to the group.
  virtual int32_t ManageEvent(const TEventRef& event);
  // Pushes the model's values back into the controls without reporting.
  virtual int32_t UpdateGadgets();
  // A message from a widget of the group (a swatch grid's hover text); ""
  // stands for no answer.
  virtual std::string SendMessage(const std::string& message, TObject* context);

  // The layout convention every group's Make follows: Group becomes an
  // active panel at (x, y) as wide as the parent's client area and 500
  // high for now, anchored left, right and top...
  void MakeGroupPanel(int32_t x, int32_t y, TGadget* parent, int32_t style = PANEL_ACTIVE);
  // ...and, once the rows are placed, takes the height of the last row's
  // bottom plus twice the margin, which becomes `h`.
  void FitGroupPanel(int32_t lastRowBottom, int32_t margin);
  // A window's whole content: Group becomes an active panel at (x, y) of
  // w x h whose four edges follow the parent's client area.
  void MakeFillingPanel(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent);
};
using TGadgetsGroupRef = std::shared_ptr<TGadgetsGroup>;

// A new group of that class filling its window's client area.
template <class Group>
std::shared_ptr<Group> MakeFillingGroup(int32_t x, int32_t y, int32_t w, int32_t h,
                                        TGadget* parent) {
  auto group = std::make_shared<Group>();
  group->MakeFillingPanel(x, y, w, h, parent);
  return group;
}

// Anchors a control to the left, right and top of its parent, its bottom
// free: it stretches sideways with the window and keeps its top.
void AnchorLeftRightTop(TGadget* gadget);
