/*
 * Checks the helpers that sort, number and rearrange a std::list of shared TListItem objects. An
 * item has two orders, its place in the list and its listOrder: SortByListOrder moves the items to
 * follow the numbers, and the numbering helpers rewrite the numbers to follow the places. The
 * tests build short lists of one-letter names, change them and compare the joined names as one
 * string.
 */
#include "foundation/list_item.h"

#include <gtest/gtest.h>

namespace {

// Counts saves and ignores the stream, so a test can tell which items a helper chose to store.
struct TCountingItem : TListItem {
  int saves = 0;
  int32_t SaveParameters(TStream*) override {
    saves++;
    return 1;
  }
};

using TItems = std::list<std::shared_ptr<TListItem>>;

std::shared_ptr<TCountingItem> Item(const std::string& name, int32_t order = 0) {
  auto item = std::make_shared<TCountingItem>();
  item->name = name;
  item->listOrder = order;
  return item;
}

std::string Names(const TItems& list) {
  std::string text;
  for (auto& item : list) text += item->name;
  return text;
}

TItems Abcd() {
  return {Item("A"), Item("B"), Item("C"), Item("D")};
}

// The index must be below the list's size, since the iterator is dereferenced without a check.
std::shared_ptr<TListItem> At(TItems& list, int index) {
  return *std::next(list.begin(), index);
}

}  // namespace

TEST(ListItem, CompareAndNextOrder) {
  auto a = Item("a", 3), b = Item("b", 5);
  // The result is the difference, 3 - 5 = -2. A missing second item counts as the smaller one.
  EXPECT_EQ(CompareListOrder(a.get(), b.get()), -2);
  EXPECT_EQ(CompareListOrder(a.get(), nullptr), 1);
  TItems empty;
  EXPECT_EQ(NextListOrder(empty), 1);
  TItems three{Item("x", 0), Item("y", 4), Item("z", 2)};
  EXPECT_EQ(NextListOrder(three), 5);
  TItems negative{Item("x", -4)};
  // The next order is the highest one plus 1 but not below 1: -4 would give -3.
  EXPECT_EQ(NextListOrder(negative), 1);
  SortByListOrder(three);
  EXPECT_EQ(Names(three), "xzy");
}

TEST(ListItem, ExtremeOrdersFromPresetFilesSortAndCountWithoutWrapping) {
  TItems list{Item("max", INT32_MAX), Item("min", INT32_MIN), Item("zero", 0), Item("m2", -2)};
  // INT32_MIN - INT32_MAX does not fit into 32 bits, so only the sign is promised here, not the
  // difference.
  EXPECT_LT(CompareListOrder(At(list, 1).get(), At(list, 0).get()), 0);
  EXPECT_GT(CompareListOrder(At(list, 0).get(), At(list, 1).get()), 0);
  SortByListOrder(list);
  EXPECT_EQ(Names(list), "minm2zeromax");
  // One more than the highest order would wrap to a negative number, so it stays at the limit.
  EXPECT_EQ(NextListOrder(list), INT32_MAX);
  TItems top{Item("a", INT32_MAX), Item("b", INT32_MAX)};
  MakeListOrderConsecutive(top);
  // The second item would need INT32_MAX + 1. It keeps the limit, and the two orders stay equal.
  EXPECT_EQ(At(top, 1)->listOrder, INT32_MAX);
}

TEST(ListItem, ConsecutiveAndRenumberSaveOnlyWhatChanged) {
  auto a = Item("a", 0), b = Item("b", 0), c = Item("c", 7);
  TItems list{a, b, c};
  MakeListOrderConsecutive(list);
  EXPECT_EQ(b->listOrder, 1);
  EXPECT_EQ(c->listOrder, 2);
  // 0, 0, 7 becomes 0, 1, 2: b and c change and are saved, a is not. The second pass finds nothing
  // to change, so the sum stays at 2.
  EXPECT_EQ(a->saves + b->saves + c->saves, 2);
  MakeListOrderConsecutive(list);
  EXPECT_EQ(a->saves + b->saves + c->saves, 2);
  RenumberListOrder(list);
  // RenumberListOrder also saves a, which the passes above had left alone.
  EXPECT_EQ(a->saves, 1);
  EXPECT_EQ(c->listOrder, 2);
}

TEST(ListItem, MoveObjectToIndex) {
  struct TCase {
    int from, to;
    const char* result;
  } cases[] = {{1, 3, "ACDB"}, {3, 1, "ADBC"}, {2, 2, "ABCD"}, {0, 99, "BCDA"}, {3, -5, "DABC"}};
  for (const auto& c : cases) {
    TItems list = Abcd();
    auto object = At(list, c.from);
    ListMoveObjectToIndex(list, object, c.to);
    EXPECT_EQ(Names(list), c.result) << c.from << "->" << c.to;
  }
  TItems list = Abcd();
  // An object that is not in the list yet is simply inserted at the index.
  ListMoveObjectToIndex(list, std::shared_ptr<TListItem>(Item("E")), 1);
  EXPECT_EQ(Names(list), "AEBCD");
}

TEST(ListItem, InsertRemoveAndNeighbours) {
  TItems list = Abcd();
  auto stranger = Item("X");
  // An anchor that is not in the list appends the item, while a null anchor below puts it first.
  ListInsertObjectAfter(list, std::shared_ptr<TListItem>(Item("E")), stranger.get());
  EXPECT_EQ(Names(list), "ABCDE");
  ListInsertObjectAfter(list, std::shared_ptr<TListItem>(Item("F")),
                        static_cast<TListItem*>(nullptr));
  EXPECT_EQ(Names(list), "FABCDE");
  ListInsertObjectAfter(list, std::shared_ptr<TListItem>(Item("G")), At(list, 1).get());
  EXPECT_EQ(Names(list), "FAGBCDE");
  EXPECT_EQ(ListGetPreviousObject(list, At(list, 2).get())->name, "A");
  EXPECT_EQ(ListGetPreviousObject(list, At(list, 0).get()), nullptr);
  EXPECT_EQ(ListGetObjectIndex(list, At(list, 3).get()), 3);
  // An unknown object throws, so callers get no -1 to test for.
  EXPECT_THROW(ListGetObjectIndex(list, stranger.get()), TRuntimeError);

  TItems one{Item("A")};
  auto only = At(one, 0);
  EXPECT_EQ(ListRemoveObjectGetNeighbour(one, only.get()), nullptr);
  EXPECT_TRUE(one.empty());
  TItems abcd = Abcd();
  // Removing the first item gives its successor B. From the remaining BCD, removing C gives its
  // predecessor, again B, not D.
  EXPECT_EQ(ListRemoveObjectGetNeighbour(abcd, At(abcd, 0).get())->name, "B");
  EXPECT_EQ(ListRemoveObjectGetNeighbour(abcd, At(abcd, 1).get())->name, "B");
  EXPECT_EQ(Names(abcd), "BD");
}

TEST(ListItem, PushUpAndDown) {
  TItems list = Abcd();
  // 0 means there was nothing to do, as the item is already at the end it would move towards.
  EXPECT_EQ(ListPushUpObject(list, At(list, 0).get()), 0);
  EXPECT_EQ(ListPushUpObject(list, At(list, 2).get()), 1);
  EXPECT_EQ(Names(list), "ACBD");
  EXPECT_EQ(ListPushDownObject(list, At(list, 3).get()), 0);
  EXPECT_EQ(ListPushDownObject(list, At(list, 0).get()), 1);
  EXPECT_EQ(Names(list), "CABD");
  auto stranger = Item("X");
  EXPECT_THROW(ListPushUpObject(list, stranger.get()), TRuntimeError);
  EXPECT_THROW(ListPushDownObject(list, stranger.get()), TRuntimeError);
  TItems one{Item("A")};
  // A list of one item answers 0 before the object is looked up, so a stranger does not throw
  // here.
  EXPECT_EQ(ListPushUpObject(one, stranger.get()), 0);
}
