#include "foundation/list_item.h"

int32_t TListItem::SaveParameters(TStream*) {
  return 0;
}

int32_t TListItem::Rename(const std::string& newName) {
  name = newName;
  return 0;
}

int32_t CompareListOrder(const TListItem* a, const TListItem* b) {
  if (!a || !b) return 1;
  return a->listOrder - b->listOrder;
}
