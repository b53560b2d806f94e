/*
 * Steps the pose mode through the states kept in ModeOperation. In IDLE the select-from-scene key
 * comes first and shuts out everything else; without it a press starts a move, rotate or scale
 * drag, the pointer tool looks for a joint, and arrow keys nudge. Each drag keeps a snapshot from
 * its start in PoseTransformStart, and SetUndoPoseTransform decides at the end whether it reaches
 * the history. Pose drags work on the active pose, joint drags on the group's SelectedJoint.
 */
#include "vector/modes/pose_mode.h"

#include <cmath>

#include "document/active_elements.h"
#include "document/board.h"
#include "document/document_hooks.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "vector/modes/mode_helpers.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_transform_record.h"
#include "vector/poses/poses_group.h"

namespace {

constexpr int32_t IDLE = 0, MOVE = 1, ROTATE = 2, SCALE = 3, JOINT = 4;

TPose* ActivePoseOf() {
  return dynamic_cast<TPose*>(ActivePose.get());
}

TPosesGroup* ActiveGroupOf() {
  return dynamic_cast<TPosesGroup*>(ActivePosesGroup.get());
}

}  // namespace

// The group and its SelectedJoint must exist. The active pose is looked up again here because
// picking may just have changed it, and the joint's position is kept to tell a real drag from a
// click at the release.
void TPoseMode::StartJointDrag() {
  TPosesGroup* group = ActiveGroupOf();
  TPose* pose = ActivePoseOf();
  xSelectedJoint = group->SelectedJoint->x;
  ySelectedJoint = group->SelectedJoint->y;
  if (pose) PoseTransformStart = TUPoseTransform::Make(*pose);
  ModeOperation = JOINT;
}

int32_t TPoseMode::Logic(const std::string& transformMode) {
  TPosesGroup* group = ActiveGroupOf();
  if (!group) return 0;
  TPose* pose = ActivePoseOf();
  const int32_t px = static_cast<int32_t>(Mouse.xP), py = static_cast<int32_t>(Mouse.yP);
  switch (ModeOperation) {
    case IDLE: {
      if (SelectFromSceneHeld()) {
        selectFromSceneActive = 1;
        // The pick may replace ActivePose, so the old pointer is kept for comparison and the hooks
        // run only when another pose became active.
        const TLayerElement* before = ActivePose.get();
        group->GetSelectedJoint(1);
        if (ActivePose.get() != before && ActivePose) {
          ChangeSelectedElementHook(ActivePose.get());
          PoseSelected(ActivePose.get());
        }
        if (group->SelectedJoint) {
          // Outside the pointer tool a pick only chooses the pose; the joint is let go so that no
          // drag starts from it.
          if (transformMode == "pointer")
            StartJointDrag();
          else
            group->SelectedJoint = nullptr;
        }
        return 0;
      }
      selectFromSceneActive = 0;
      if (!pose || !pose->CenterJoint) return 0;
      if (Mouse.b1 == 1 &&
          (transformMode == "translate" || transformMode == "rotate" || transformMode == "scale")) {
        xMouse = px;
        // Rotate and scale read horizontal travel only, so yMouse is set for a move alone.
        if (transformMode == "translate") yMouse = py;
        PoseTransformStart = TUPoseTransform::Make(*pose);
        ModeOperation = transformMode == "translate" ? MOVE
                        : transformMode == "rotate"  ? ROTATE
                                                     : SCALE;
      } else if (transformMode == "pointer") {
        group->GetSelectedJoint(0);
        if (group->SelectedJoint) StartJointDrag();
      }
      double dx = 0, dy = 0;
      if (KeyHitBuffered(37)) dx = -1;
      if (KeyHitBuffered(39)) dx = 1;
      if (KeyHitBuffered(38)) dy = -1;
      if (KeyHitBuffered(40)) dy = 1;
      if (dx != 0 || dy != 0) {
        if (ControlKeyHeld()) {
          dx *= 10;
          dy *= 10;
        }
        const double scale = ActiveBoard ? ActiveBoard->scale : 1.0;
        // The step is multiplied by the board's scale and turned with a mirrored view: right with
        // Ctrl at scale 2 gives 20, or -20 when ViewMirrorFactorX is -1.
        dx *= ViewMirrorFactorX * scale;
        dy *= ViewMirrorFactorY * scale;
        auto* last = dynamic_cast<TUPoseTransform*>(UndoManager->LastState.get());
        // A state before the nudge is needed only when the newest record is not already one of
        // this pose; a run of nudges then adds one record each.
        if (!last || last->Pose.lock().get() != pose)
          UndoManager->AddStoredState(TUPoseTransform::Make(*pose));
        pose->Transform(pose->CenterJoint->x, pose->CenterJoint->y, dx, dy, 0, 0, 1);
        UndoManager->AddStoredState(TUPoseTransform::Make(*pose));
      }
      return 0;
    }
    case MOVE:
    case ROTATE:
    case SCALE: {
      // Losing the pose or its centre joint ends the drag just as a release does, since the pivot
      // is read from that joint.
      if (Mouse.b1 != 1 || !pose || !pose->CenterJoint) {
        SetUndoPoseTransform();
        ModeOperation = IDLE;
        return 0;
      }
      const int32_t dx = px - xMouse;
      const double cx = pose->CenterJoint->x, cy = pose->CenterJoint->y;
      if (ModeOperation == MOVE) {
        const int32_t dy = py - yMouse;
        xMouse = px;
        yMouse = py;
        pose->Transform(cx, cy, dx, dy, 0, 0, 1);
        if (dx != 0 || dy != 0) transformed = 1;
      } else {
        // Horizontal travel drives both: 36 pixels rotate by 20, and 25 pixels pass a scale change
        // of 0.25.
        if (dx != 0) transformed = 1;
        xMouse = px;
        if (ModeOperation == ROTATE)
          pose->Transform(cx, cy, 0, 0, dx * 200.0 / 360.0, 0, 1);
        else
          pose->Transform(cx, cy, 0, 0, 0, dx / 100.0, 1);
      }
      return 0;
    }
    case JOINT: {
      TJoint* joint = group->SelectedJoint;
      if (!joint) {
        ModeOperation = IDLE;
        return 0;
      }
      joint->Move();
      TPose* owner = joint->Pose;
      // A pose's own position follows its centre joint, so dragging that joint has to update the
      // pose and its place in the panel too.
      if (owner && owner->CenterJoint == joint) {
        owner->x = joint->x;
        owner->y = joint->y;
        owner->UpdatePositionInsidePanel();
      }
      if (Mouse.b1 != 1) {
        // The joint must end more than 0.9 from its start on at least one axis to count as moved;
        // ending 0.5 away on both stores nothing.
        if (std::fabs(joint->x - xSelectedJoint) > 0.9 ||
            std::fabs(joint->y - ySelectedJoint) > 0.9)
          transformed = 1;
        SetUndoPoseTransform();
        group->SelectedJoint = nullptr;
        ModeOperation = IDLE;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// Does nothing without a start snapshot. If the pose changed, the start and a snapshot of now go
// to StoreDragRecords; if not, the start's data is deleted and the history stays as it was.
int32_t TPoseMode::SetUndoPoseTransform() {
  if (!PoseTransformStart) return 0;
  TPose* pose = ActivePoseOf();
  if (transformed == 1 && pose) {
    StoreDragRecords(PoseTransformStart, TUPoseTransform::Make(*pose));
    transformed = 0;
  } else {
    PoseTransformStart->DeleteData();
  }
  PoseTransformStart = nullptr;
  return 0;
}
