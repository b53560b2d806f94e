#include "foundation/list_item.h"

#include <algorithm>
#include <climits>

int32_t TListItem::SaveParameters(TStream*) {
  return 0;
}

int32_t TListItem::Rename(const std::string& newName) {
  name = newName;
  return 0;
}

int32_t CompareListOrder(const TListItem* a, const TListItem* b) {
  if (!a || !b) return 1;
  // Orders come from preset files and may be anything: the difference of
  // two int32 values needs 33 bits, so it is taken in 64 and clamped.
  const int64_t difference = int64_t{a->listOrder} - b->listOrder;
  return static_cast<int32_t>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
}
