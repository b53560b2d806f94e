/*
 * Holds one state of a pose for undo: Make takes a full copy, Action copies it back into the
 * living pose. The pose is held weakly, so a record does not keep a deleted pose alive.
 */
#include "vector/poses/pose_transform_record.h"

#include "foundation/run_log.h"
#include "vector/poses/pose.h"

std::shared_ptr<TUPoseTransform> TUPoseTransform::Make(TPose& pose) {
  auto record = std::make_shared<TUPoseTransform>();
  record->nameID = record->nameDebug = "PoseTransform " + pose.name;
  record->Pose = std::static_pointer_cast<TPose>(pose.shared_from_this());
  record->PoseStoredData = pose.Copy(pose.GetPosesGroup(), nullptr);
  return record;
}

int32_t TUPoseTransform::Action(int32_t) {
  auto pose = Pose.lock();
  if (!pose || !PoseStoredData) return 0;
  // The second argument makes Copy write into the existing pose instead of a new one, so other
  // holders of it stay valid.
  PoseStoredData->Copy(pose->GetPosesGroup(), pose.get());
  pose->TransformToStoredPanelPosition();
  return 0;
}

int32_t TUPoseTransform::Different(const TUndoState* other) {
  auto* record = dynamic_cast<const TUPoseTransform*>(other);
  return record && record->Pose.lock() == Pose.lock() ? 0 : 1;
}

int32_t TUPoseTransform::DeleteData() {
  if (PoseStoredData) PoseStoredData->DeleteData();
  PoseStoredData = nullptr;
  Pose.reset();
  DebugLine("DELETE DATA:", nameDebug);
  return 0;
}
