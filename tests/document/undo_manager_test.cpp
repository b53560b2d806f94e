/*
 * Drives the global undo manager with records that log calls instead of changing a document, and
 * checks which record is called, in which order, and which are deleted. The tests store snapshots
 * or undo/redo pairs, call Undo and Redo, then compare Log, the stored labels and the delete
 * counters. The fixture resets the manager and the log before each test, because both are globals
 * that outlive a test.
 */
#include "document/records/undo_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/run_log.h"

namespace {

// Entries read "label:k", where k is what the manager passed to Action: 1 for an undo, 2 for a
// redo, 0 for the one-state undo.
std::vector<std::string> Log;

// A snapshot (or action half) of object `target` that logs what is done.
struct TTestRecord : TUndoState {
  std::string label;
  int target = 0;
  int deletes = 0;
  // Handed back by Action; a test sets -1 to play a record that fails.
  int32_t result = 0;
  int32_t Action(int32_t k) override {
    Log.push_back(label + ":" + std::to_string(k));
    return result;
  }
  // Returns 0 only for a test record with the same target, so snapshots of one object can be
  // matched; a record of another type counts as different.
  int32_t Different(const TUndoState* other) override {
    auto* o = dynamic_cast<const TTestRecord*>(other);
    return (o && o->target == target) ? 0 : 1;
  }
  // Counts instead of freeing, so a test can tell a record deleted once from one deleted twice or
  // not at all.
  int32_t DeleteData() override {
    deletes++;
    return 0;
  }
};

std::shared_ptr<TTestRecord> Record(const std::string& label, int target = 0,
                                    int32_t kind = TUndoState::STATE) {
  auto r = std::make_shared<TTestRecord>();
  r->label = label;
  r->target = target;
  r->kind = kind;
  return r;
}

class UndoManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitUndoGlobals();
    UndoManager->Reset();
    UndoManager->nUndoStates = 12;
    Log.clear();
    DebugLinesOff = 1;
  }
  TUndoManager& M() { return *UndoManager; }
  std::string Labels() {
    std::string s;
    // The cast relies on the tests storing nothing but TTestRecord. Each label is followed by a
    // space, so expected strings end in one.
    for (auto& r : M().StoredStates) s += static_cast<TTestRecord&>(*r).label + " ";
    return s;
  }
};

}  // namespace

TEST_F(UndoManagerTest, EmptyHistoryAndBlockedUndoChangeNothing) {
  M().Undo();
  M().Redo();
  EXPECT_TRUE(Log.empty());
  auto a0 = Record("A0", 1), a1 = Record("A1", 1);
  M().AddStoredState(a0);
  M().AddStoredState(a1);
  // The blocked Undo must leave the position alone: the first Undo after unblocking still goes
  // from A1 back to A0.
  UndoBlocked = 1;
  M().Undo();
  EXPECT_TRUE(Log.empty());
  UndoBlocked = 0;
  M().Undo();
  M().Undo();  // LastState is the first record: nothing more
  EXPECT_EQ(Log, (std::vector<std::string>{"A0:1"}));
}

TEST_F(UndoManagerTest, SnapshotsUndoToThePreviousStateOfTheSameObject) {
  M().AddStoredState(Record("B0", 2));
  M().AddStoredState(Record("B1", 2));
  M().AddStoredState(Record("A0", 1));
  M().AddStoredState(Record("A1", 1));
  // The history is B0 B1 A0 A1. The first Undo applies A0; A0 has no earlier state of its object,
  // so the second moves on to B1 and applies B0. Redo then applies B1 with 2.
  M().Undo();
  M().Undo();
  EXPECT_EQ(Log, (std::vector<std::string>{"A0:1", "B0:1"}));
  M().Redo();
  EXPECT_EQ(Log.back(), "B1:2");
}

TEST_F(UndoManagerTest, ActionPairsFollowTheWorkedExample) {
  auto u1 = Record("U1", 0, TUndoState::UNDO_ACTION), r1 = Record("R1", 0, TUndoState::REDO_ACTION);
  auto u2 = Record("U2", 0, TUndoState::UNDO_ACTION), r2 = Record("R2", 0, TUndoState::REDO_ACTION);
  M().AddActionStates(u1, r1);
  M().AddActionStates(u2, r2);
  M().Undo();
  M().Undo();
  M().Redo();
  EXPECT_EQ(Log, (std::vector<std::string>{"U2:1", "U1:1", "R1:2"}));
  // After two undos and one redo, U2 and R2 lie ahead of the current position, so storing a new
  // pair drops both and deletes each once.
  M().AddActionStates(Record("U3", 0, TUndoState::UNDO_ACTION),
                      Record("R3", 0, TUndoState::REDO_ACTION));
  EXPECT_EQ(Labels(), "U1 R1 U3 R3 ");
  EXPECT_EQ(u2->deletes, 1);
  EXPECT_EQ(r2->deletes, 1);
}

TEST_F(UndoManagerTest, LimitKeepsSixActionPairsAndDeletesEachRecordOnce) {
  std::vector<std::shared_ptr<TTestRecord>> all;
  for (int i = 0; i < 7; i++) {
    auto u = Record("U" + std::to_string(i), 0, TUndoState::UNDO_ACTION);
    auto r = Record("R" + std::to_string(i), 0, TUndoState::REDO_ACTION);
    all.push_back(u);
    all.push_back(r);
    M().AddActionStates(u, r);
  }
  // Twelve records are six pairs; the seventh pair pushes out U0 and R0 together, while U1 stays.
  EXPECT_EQ(M().StoredStates.size(), 12u);
  EXPECT_EQ(all[0]->deletes, 1);
  EXPECT_EQ(all[1]->deletes, 1);
  EXPECT_EQ(all[2]->deletes, 0);
  for (int i = 0; i < 20; i++) M().AddStoredState(Record("S", 9));
  // Snapshots settle at 13 records under the same limit of 12, one more than pairs do. By now the
  // 14 pair records have left the history.
  EXPECT_EQ(M().StoredStates.size(), 13u);
  for (auto& r : all) EXPECT_EQ(r->deletes, 1);
}

TEST_F(UndoManagerTest, OneStateUndoFailureAndRemoveLast) {
  auto special = Record("P", 5);
  M().AddStoredState(Record("A0", 1));
  // A pending one-state undo is taken before the history: Undo calls it with 0, deletes it and
  // leaves no stored states, so A0 is not called.
  M().SpecialOneStateUndo = special;
  M().Undo();
  EXPECT_EQ(Log, (std::vector<std::string>{"P:0"}));
  EXPECT_TRUE(M().StoredStates.empty());
  EXPECT_EQ(special->deletes, 1);

  auto first = Record("A0", 1);
  M().AddStoredState(first);
  M().SpecialOneStateUndo = Record("Q", 5);
  M().AddStoredState(Record("A1", 1));  // the pending one-state undo and the history go first
  EXPECT_EQ(Labels(), "A1 ");
  EXPECT_EQ(first->deletes, 1);

  auto failing = Record("F", 1);
  // Undoing A1 calls F, whose -1 makes the manager drop the whole history and clear LastState.
  failing->result = -1;
  M().Reset();
  M().AddStoredState(failing);
  M().AddStoredState(Record("A1", 1));
  M().Undo();
  EXPECT_TRUE(M().StoredStates.empty());
  EXPECT_EQ(M().LastState, nullptr);

  M().AddStoredState(Record("A", 1));
  M().AddStoredState(Record("B", 1));
  M().RemoveLastState();
  EXPECT_EQ(Labels(), "A ");
  EXPECT_EQ(static_cast<TTestRecord&>(*M().LastState).label, "A");
}

TEST_F(UndoManagerTest, MemoryIs64Bit) {
  auto big = Record("A", 1);
  // 3 << 30 is 3221225472, above the 32-bit signed maximum of 2147483647. The second record adds
  // nothing to the sum.
  big->memoryUsage = int64_t{3} << 30;
  M().AddStoredState(big);
  M().AddStoredState(Record("B", 1));
  EXPECT_EQ(M().GetMemoryUsage(), int64_t{3} << 30);
}

TEST_F(UndoManagerTest, TinyLimitNeverDropsTheRecordBeingStored) {
  // With a limit of 0, storing R drops U but keeps R itself, and storing S then drops R.
  M().nUndoStates = 0;
  M().AddActionStates(Record("U", 0, TUndoState::UNDO_ACTION),
                      Record("R", 0, TUndoState::REDO_ACTION));
  EXPECT_EQ(Labels(), "R ");
  EXPECT_NO_THROW(M().AddStoredState(Record("S", 1)));
  EXPECT_EQ(Labels(), "S ");
}
