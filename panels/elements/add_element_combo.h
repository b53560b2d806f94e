// The Elements window's Add row: the combo of element kinds that "Add" can
// make, indented by their depth in the tree, with the selection's kind
// chosen (TGGtreeView::UpdateComboBox), and the making itself.
#pragma once

#include <cstdint>

#include "document/element_base.h"
#include "platform/events.h"

// A combo item's extra: the template of a kind, or a pose preset.
class TTemplateItem : public TObject {
 public:
  explicit TTemplateItem(TLayerElementRef element) : Element(std::move(element)) {}
  TLayerElementRef Element;
};

// Makes one element of the kind (a template or a pose preset) in the
// active panel, in the group it belongs to (made when missing), with undo.
int32_t AddElementOfKind(const TLayerElementRef& kind);
