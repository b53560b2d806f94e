// TUndoState: the base of every undo record. A record is a snapshot of one
// object (STATE) or one half of an action pair (UNDO_ACTION / REDO_ACTION);
// the two halves of a pair name each other as twins. Records live in the
// undo manager's history and leave it through DeleteData, called once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TUndoState;
using TUndoStateRef = std::shared_ptr<TUndoState>;

class TUndoState : public std::enable_shared_from_this<TUndoState> {
 public:
  static constexpr int32_t STATE = 0;
  static constexpr int32_t UNDO_ACTION = 1;
  static constexpr int32_t REDO_ACTION = 2;

  std::string nameID;
  int32_t id = 0;
  // The other half of an action pair. Weak: the history owns both halves.
  std::weak_ptr<TUndoState> TwinState;
  std::string nameDebug;
  int64_t memoryUsage = 0;
  int32_t kind = STATE;

  TUndoState() = default;
  TUndoState(const TUndoState&) = delete;
  TUndoState& operator=(const TUndoState&) = delete;
  virtual ~TUndoState() = default;

  // kind: 0 one-state undo, 1 run by Undo, 2 run by Redo. -1 when it failed.
  virtual int32_t Action(int32_t kind);
  virtual int32_t UndoAction();
  virtual int32_t RedoAction();
  // 0 when other is a snapshot of the same object as this record.
  virtual int32_t Different(const TUndoState* other);
  // A newer record was stored after this one: bulky data may leave memory.
  virtual int32_t SaveDataAfterLastState();
  virtual int64_t GetMemoryUsage();
  virtual int32_t DeleteData();
};
