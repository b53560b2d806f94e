// TListItem: the named, user-ordered entry that elements, presets, brush sets,
// swatch sets, board presets and texture names derive from, with the helpers
// that keep list orders and move objects inside the element tree's lists.
// Lists are std::list of shared references; the helpers are templates so that
// each list keeps its own element type.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/runtime_error.h"

class TStream;

class TListItem {
 public:
  std::string name = "noName";
  int32_t listOrder = 0;

  TListItem() = default;
  virtual ~TListItem() = default;

  // Writes the item as preset text. A null stream makes the item open its own
  // file. The base has nothing to write.
  virtual int32_t SaveParameters(TStream* stream);
  virtual int32_t Rename(const std::string& newName);
};

// Sort callback: a.listOrder - b.listOrder (clamped to the int32 range), 1 when
// either is not a list item.
int32_t CompareListOrder(const TListItem* a, const TListItem* b);

// Sorts ascending by list order; equal orders keep their relative order.
template <class List>
void SortByListOrder(List& list) {
  list.sort([](const auto& a, const auto& b) {
    return CompareListOrder(dynamic_cast<const TListItem*>(a.get()),
                            dynamic_cast<const TListItem*>(b.get())) < 0;
  });
}

// Gives the k-th list item the order k and lets it rewrite its preset file.
template <class List>
void RenumberListOrder(List& list) {
  int32_t k = 0;
  for (auto& entry : list) {
    auto* item = dynamic_cast<TListItem*>(entry.get());
    if (!item) continue;
    item->listOrder = k++;
    item->SaveParameters(nullptr);
  }
}

// Closes gaps between neighbours; items already in sequence are not rewritten.
template <class List>
void MakeListOrderConsecutive(List& list) {
  TListItem* previous = nullptr;
  for (auto& entry : list) {
    auto* item = dynamic_cast<TListItem*>(entry.get());
    // An order at the top of the int32 range has no successor: it stays.
    if (previous && item && previous->listOrder < INT32_MAX &&
        item->listOrder != previous->listOrder + 1) {
      item->listOrder = previous->listOrder + 1;
      item->SaveParameters(nullptr);
    }
    previous = item;
  }
}

// 1 + the largest list order, the largest starting at 0 (the largest int32
// has no successor and is returned as it is).
template <class List>
int32_t NextListOrder(const List& list) {
  int32_t largest = 0;
  for (const auto& entry : list) {
    const auto* item = dynamic_cast<const TListItem*>(entry.get());
    if (item) largest = std::max(largest, item->listOrder);
  }
  return largest < INT32_MAX ? largest + 1 : largest;
}

// ---- helpers of the element tree's lists ----

// Identity of a list entry and an object of a related class.
template <class T, class U>
bool SameObject(const T* entry, const U* object) {
  if constexpr (std::is_convertible_v<const U*, const T*>) {
    return entry == static_cast<const T*>(object);
  } else if constexpr (std::is_convertible_v<const T*, const U*>) {
    return static_cast<const U*>(entry) == object;
  } else {
    return static_cast<const void*>(entry) == static_cast<const void*>(object);
  }
}

template <class T, class U>
typename std::list<std::shared_ptr<T>>::iterator ListFindLink(std::list<std::shared_ptr<T>>& list,
                                                              const U* object) {
  return std::find_if(list.begin(), list.end(), [object](const std::shared_ptr<T>& entry) {
    return object && entry && SameObject(entry.get(), object);
  });
}

template <class T, class U>
bool ListContains(std::list<std::shared_ptr<T>>& list, const U* object) {
  return ListFindLink(list, object) != list.end();
}

// The object before the given one; null when it is first or absent.
template <class T, class U>
std::shared_ptr<T> ListGetPreviousObject(std::list<std::shared_ptr<T>>& list, const U* object) {
  auto link = ListFindLink(list, object);
  if (link == list.end() || link == list.begin()) return nullptr;
  return *std::prev(link);
}

// Zero-based position counting every non-null entry.
template <class T, class U>
int32_t ListGetObjectIndex(std::list<std::shared_ptr<T>>& list, const U* object) {
  int32_t index = 0;
  for (auto& entry : list) {
    if (!entry) continue;
    if (SameObject(entry.get(), object)) return index;
    index++;
  }
  RuntimeError("F:ListGetObjectIndex object not Found");
}

// Moves the object to the index (clamped to the list); an absent object is
// inserted there.
template <class T>
void ListMoveObjectToIndex(std::list<std::shared_ptr<T>>& list, const std::shared_ptr<T>& object,
                           int32_t index) {
  auto link = ListFindLink(list, object.get());
  int32_t count = static_cast<int32_t>(list.size());
  int32_t n = link == list.end() ? count : static_cast<int32_t>(std::distance(list.begin(), link));
  index = std::clamp(index, 0, std::max(count - 1, 0));
  if (index == n) return;
  auto target = std::next(list.begin(), index);
  if (link != list.end()) list.erase(link);
  if (index < n) {
    list.insert(target, object);
  } else {
    list.insert(std::next(target), object);
  }
}

// After null: first; after an absent object: last; otherwise right after it.
template <class T, class U>
void ListInsertObjectAfter(std::list<std::shared_ptr<T>>& list, const std::shared_ptr<T>& object,
                           const U* after) {
  if (!after) {
    list.push_front(object);
    return;
  }
  auto link = ListFindLink(list, after);
  if (link == list.end()) {
    list.push_back(object);
  } else {
    list.insert(std::next(link), object);
  }
}

// Removes the object and returns the one before it, else the one after it.
template <class T, class U>
std::shared_ptr<T> ListRemoveObjectGetNeighbour(std::list<std::shared_ptr<T>>& list,
                                                const U* object) {
  auto link = ListFindLink(list, object);
  if (link == list.end()) return nullptr;
  std::shared_ptr<T> neighbour;
  if (link != list.begin()) {
    neighbour = *std::prev(link);
  } else if (std::next(link) != list.end()) {
    neighbour = *std::next(link);
  }
  list.erase(link);
  return neighbour;
}

// Swaps the object with its predecessor; 1 when it moved.
template <class T, class U>
int32_t ListPushUpObject(std::list<std::shared_ptr<T>>& list, const U* object) {
  if (list.size() <= 1) return 0;
  auto link = ListFindLink(list, object);
  if (link == list.end()) RuntimeError("F:ListPushUpObject Link=null!");
  if (link == list.begin()) return 0;
  auto before = std::prev(link);
  auto moved = *before;
  list.erase(before);
  list.insert(std::next(link), moved);
  return 1;
}

// Swaps the object with its successor; 1 when it moved.
template <class T, class U>
int32_t ListPushDownObject(std::list<std::shared_ptr<T>>& list, const U* object) {
  if (list.size() <= 1) return 0;
  auto link = ListFindLink(list, object);
  if (link == list.end()) RuntimeError("F:ListPushDownObject Link=null!");
  auto after = std::next(link);
  if (after == list.end()) return 0;
  auto moved = *after;
  list.erase(after);
  list.insert(link, moved);
  return 1;
}
