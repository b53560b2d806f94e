/*
 * Gives a group its neutral defaults and its panel. A derived group calls MakeGroupPanel before
 * placing its rows and FitGroupPanel after, or MakeFillingPanel alone.
 */
#include "widgets/base/gadgets_group.h"

int32_t TGadgetsGroup::ManageEvent(const TEventRef&) {
  return 0;
}

int32_t TGadgetsGroup::UpdateGadgets() {
  return 0;
}

std::string TGadgetsGroup::SendMessage(const std::string&, TObject*) {
  return {};
}

void TGadgetsGroup::MakeGroupPanel(int32_t x, int32_t y, TGadget* parent, int32_t style) {
  // Without a parent the width is 0.
  Group = CreatePanel(x, y, parent ? parent->ClientWidth() : 0, 500, parent, style);
  AnchorLeftRightTop(Group.get());
}

void TGadgetsGroup::FitGroupPanel(int32_t lastRowBottom, int32_t margin) {
  if (!Group) return;
  // A last row ending at 120 with a margin of 4 gives a height of 128.
  Group->SetShape(Group->X(), Group->Y(), Group->Width(), lastRowBottom + 2 * margin);
  h = Group->Height();
}

void TGadgetsGroup::MakeFillingPanel(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent) {
  Group = CreatePanel(x, y, w, h, parent, PANEL_ACTIVE);
  Group->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  // The parameter hides the field, hence this->.
  this->h = h;
}

void AnchorLeftRightTop(TGadget* gadget) {
  if (gadget) gadget->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);
}
