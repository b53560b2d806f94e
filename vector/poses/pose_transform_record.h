// TUPoseTransform: a snapshot of a pose (a full private copy). The pose mode,
// ResetRotation and Mirror store one before and one after a change; undo
// copies the snapshot back and fits it to the present zoom and panel place.
#pragma once

#include <cstdint>
#include <memory>

#include "document/records/undo_state.h"

class TPose;

class TUPoseTransform : public TUndoState {
 public:
  std::weak_ptr<TPose> Pose;
  std::shared_ptr<TPose> PoseStoredData;

  static std::shared_ptr<TUPoseTransform> Make(TPose& pose);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
