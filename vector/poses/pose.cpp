/*
 * Keeps a figure's joints, centre, scale and angle in step while it is placed, turned, mirrored,
 * copied and drawn. Joints owns the joints, and SetJointsLinks must run after it is filled,
 * because it finds the CenterJoint that most operations need. Placement goes through Transform,
 * which moves the joints, reads x and y back from the centre and can store the offsets to the
 * panel. TransformToStoredPanelPosition later rebuilds the placement from those offsets. Turning
 * upright and mirroring add snapshots to the undo manager.
 */
#include "vector/poses/pose.h"

#include <algorithm>
#include <cmath>

#include "document/active_elements.h"
#include "document/board_parameters.h"
#include "document/point_transforms.h"
#include "document/records/undo_manager.h"
#include "platform/canvas_painter.h"
#include "platform/runtime_error.h"
#include "vector/poses/pose_presets.h"
#include "vector/poses/pose_transform_record.h"
#include "vector/poses/poses_group.h"

TColorRef PoseColor;

namespace {

// The joints need their ids before this runs, since -1 is both the default id and the mark of a
// missing link.
TJoint* FindJoint(const std::vector<TJointRef>& joints, int32_t id) {
  for (const auto& joint : joints)
    if (joint->id == id) return joint.get();
  return nullptr;
}

// Stores a snapshot of the pose unless the newest record already is one.
void StorePoseBefore(TPose& pose) {
  // The record stored after the previous change to this pose already shows its state before the
  // next one. A newest record of another type fails the cast, and a snapshot is stored.
  auto* last = dynamic_cast<TUPoseTransform*>(UndoManager->LastState.get());
  if (last && last->Pose.lock().get() == &pose) return;
  UndoManager->AddStoredState(TUPoseTransform::Make(pose));
}

}  // namespace

TPose::~TPose() = default;

TPose* TPose::Make() {
  // The colour object is shared with PoseColor, not copied; Copy gives its result a colour of its
  // own.
  Color = PoseColor;
  return this;
}

TJoint* TPose::AddJoint(int32_t px, int32_t py, int32_t radius, int32_t change) {
  auto joint = std::make_shared<TJoint>();
  joint->Make(this, px, py, radius, change);
  Joints.push_back(joint);
  return joint.get();
}

// CenterJoint must be null on entry, or the first root would be taken for a second one. With
// keepPositions 0 the order of Joints matters, because a child adds its parent's finished
// position.
int32_t TPose::SetJointsLinks(int32_t keepPositions) {
  for (const auto& joint : Joints) {
    if (joint->parentID == -1) {
      if (!CenterJoint) {
        CenterJoint = joint.get();
        // The root's own opposingID and connectedID are not looked up; its links are set from the
        // partner's side below.
        continue;
      }
      RuntimeError("F:JointsSetParents -  A parentName error:" + std::to_string(joint->parentID) +
                   " for joint:" + std::to_string(joint->id));
    }
    TJoint* parent = FindJoint(Joints, joint->parentID);
    if (!parent)
      RuntimeError("F:JointsSetParents - B parentName error:" + std::to_string(joint->parentID) +
                   " for joint:" + std::to_string(joint->id));
    joint->SetParentJoint(parent, keepPositions);
    if (TJoint* opposing = FindJoint(Joints, joint->opposingID)) {
      joint->OpposingJoint = opposing;
      opposing->OpposingJoint = joint.get();
    }
    if (TJoint* connected = FindJoint(Joints, joint->connectedID)) {
      joint->ConnectedJoint = connected;
      connected->ConnectedJoint = joint.get();
    }
  }
  return 0;
}

int32_t TPose::SetJointIDsFromObjects() {
  int32_t k = 0;
  // The numbering is finished before any link is read, since a parent's id must be its new one.
  // With the second of three joints gone, 0 and 2 become 0 and 1.
  for (const auto& joint : Joints) joint->id = k++;
  for (const auto& joint : Joints) {
    if (joint->Parent) joint->parentID = joint->Parent->id;
    if (joint->OpposingJoint) joint->opposingID = joint->OpposingJoint->id;
    if (joint->ConnectedJoint) joint->connectedID = joint->ConnectedJoint->id;
  }
  return 0;
}

TPoseRef TPose::Copy(TPosesGroup* group, TPose* target) {
  TPoseRef copy;
  if (target) {
    // The live pose of an undo restore keeps its place in the removal
    // bookkeeping.
    const auto deleting = target->DeletingUndoState;
    // target must not be this pose: its joints are dropped here, before the source's are read.
    target->DeleteData();
    target->DeletingUndoState = deleting;
    // This needs a target already owned by a shared pointer.
    copy = std::static_pointer_cast<TPose>(target->shared_from_this());
  } else {
    copy = std::make_shared<TPose>();
    copy->Make();
  }
  copy->PosesGroup = group ? std::static_pointer_cast<TPosesGroup>(group->shared_from_this())
                           : std::shared_ptr<TPosesGroup>();
  copy->name = name;
  copy->hidden = 0;
  copy->locked = 0;
  for (const auto& joint : Joints) {
    auto j = std::make_shared<TJoint>();
    j->Pose = copy.get();
    j->x = joint->x;
    j->y = joint->y;
    j->xR = joint->xR;
    j->yR = joint->yR;
    j->r = joint->r;
    j->colorChange = joint->colorChange;
    j->distParentMax = joint->distParentMax;
    j->distParentX = joint->distParentX;
    j->distParentY = joint->distParentY;
    j->id = joint->id;
    j->parentID = joint->parentID;
    j->opposingID = joint->opposingID;
    j->connectedID = joint->connectedID;
    copy->Joints.push_back(j);
  }
  // The links are rebuilt from the copied ids, so the source's ids must agree with its links. The
  // positions are already on the canvas, and 1 stops the parents' from being added again.
  copy->SetJointsLinks(1);
  copy->x = x;
  copy->y = y;
  copy->scale = scale;
  copy->angle = angle;
  copy->showHelpers = showHelpers;
  copy->Color = Color ? std::make_shared<TColor>(Color->Copy()) : nullptr;
  copy->colorID = colorID;
  copy->xEditor = xEditor;
  copy->yEditor = yEditor;
  copy->Image = Image;
  copy->pathImage = pathImage;
  copy->dxPanel = dxPanel;
  copy->dyPanel = dyPanel;
  copy->scaleBoard = scaleBoard;
  return copy;
}

// The steps are the pose's present values minus the arguments: x 300 with x0 100 moves the joints
// 200 to the right.
int32_t TPose::InitPose(double x0, double y0, double scale0, double angle0) {
  if (!CenterJoint) return 0;
  return Transform(CenterJoint->x, CenterJoint->y, x - x0, y - y0, angle - angle0, scale - scale0,
                   1);
}

int32_t TPose::ResetPose() {
  // Relies on parents standing before their children in Joints. The pose's own x, y, scale and
  // angle are not touched.
  for (const auto& joint : Joints) joint->Reset();
  return 0;
}

int32_t TPose::Transform(double cx, double cy, double dx, double dy, double dAngle, double dScale,
                         int32_t update) {
  // A scale step that would end below 0.005 is dropped, while the move and the turn still happen.
  if (scale + dScale < 0.005) dScale = 0;
  // The list takes a relative change, so the old scale must still be in place: scale 2 and dScale
  // 1 pass 0.5, a growth to 1.5 times the size.
  TransformPositionList(Joints, cx, cy, dx, dy, dAngle, dScale / scale);
  if (CenterJoint) {
    x = CenterJoint->x;
    y = CenterJoint->y;
  }
  scale += dScale;
  angle += dAngle;
  // Bone lengths are computed afresh from the unscaled offsets, so rounding doesn't build up over
  // many zooms. Offsets (3, 4) at scale 2 give 10.
  if (dScale != 0)
    for (const auto& joint : Joints)
      joint->distParentMax = std::sqrt(joint->distParentX * scale * joint->distParentX * scale +
                                       joint->distParentY * scale * joint->distParentY * scale);
  if (update == 1) UpdatePositionInsidePanel();
  return 0;
}

// The offsets mean something only together with the board scale they were measured at, so both are
// stored here.
int32_t TPose::UpdatePositionInsidePanel() {
  TSuperPanel* panel = GetPanel();
  if (!panel) return 0;
  dxPanel = x - panel->x;
  dyPanel = y - panel->y;
  if (TSuperBoard* board = panel->GetBoard()) scaleBoard = board->scale;
  return 0;
}

int32_t TPose::TransformToStoredPanelPosition() {
  TSuperPanel* panel = GetPanel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  if (!board || !(scaleBoard > 0)) return 0;
  // An offset of 40 stored at board scale 1 becomes 80 at board scale 2, and the figure doubles in
  // size about its new place. A scaleBoard of 0 means that nothing was stored, and the pose stays
  // put.
  const double k = board->scale / scaleBoard;
  const double qx = panel->x + dxPanel * k, qy = panel->y + dyPanel * k;
  Transform(0, 0, qx - x, qy - y, 0, 0, 0);
  // With update 0 the stored offsets and scaleBoard keep their old values. They have to be
  // refreshed before the next call, as this step multiplies the present scale by k each time.
  Transform(qx, qy, 0, 0, 0, (board->scale - scaleBoard) / scaleBoard * scale, 0);
  return 0;
}

int32_t TPose::ResetRotation() {
  if (hidden == 1 || locked == 1 || !CenterJoint) return 0;
  // A pose that already stands at a right angle leaves without any undo record.
  const double c = AngleToNearestRightAngle(angle);
  if (c == 0) return 0;
  StorePoseBefore(*this);
  Transform(CenterJoint->x, CenterJoint->y, 0, 0, c, 0, 1);
  UndoManager->AddStoredState(TUPoseTransform::Make(*this));
  return 0;
}

int32_t TPose::MirrorAbout(double cx, double cy, int32_t kind) {
  std::vector<TJointRef> none;
  MirrorPositionList(&Joints, none, cx, cy, kind);
  // An angle of 30 becomes 150 for kind 1 and -30 for kind 2. The stored panel offsets are not
  // renewed here.
  if (kind == 1) {
    angle = 180 - angle;
  } else if (kind == 2) {
    angle = -angle;
  }
  if (CenterJoint) {
    x = CenterJoint->x;
    y = CenterJoint->y;
  }
  return 0;
}

int32_t TPose::Mirror(int32_t kind, int32_t addUndo) {
  if (hidden == 1 || locked == 1 || !CenterJoint) return 0;
  // addUndo governs the record after the mirroring; the one before it is stored either way.
  StorePoseBefore(*this);
  MirrorAbout(CenterJoint->x, CenterJoint->y, kind);
  if (addUndo == 1) UndoManager->AddStoredState(TUPoseTransform::Make(*this));
  return 0;
}

int32_t TPose::Draw() {
  if (hidden == 1 || !Color) return 0;
  TPosesGroup* group = GetPosesGroup();
  const double opacity = group ? group->opacity : 1.0;
  SetDrawColor(Color->R, Color->G, Color->B);
  // A pose other than the active one is drawn at 0.6 of its strength: alpha 1 and group opacity
  // 0.5 give 0.3.
  const float a = ActivePose.get() == this ? static_cast<float>(Color->alpha * opacity)
                                           : static_cast<float>(Color->alpha * 0.6 * opacity);
  SetDrawAlpha(a);
  for (const auto& joint : Joints) joint->Draw(a);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  return 0;
}

TJointRef TPose::RemoveJoint(TJoint* joint) {
  auto link = std::find_if(Joints.begin(), Joints.end(),
                           [joint](const TJointRef& j) { return j.get() == joint; });
  if (link == Joints.end()) return nullptr;
  // Taken before the erase, which could otherwise destroy the joint while its own Remove is still
  // running.
  TJointRef kept = *link;
  Joints.erase(link);
  if (CenterJoint == joint) CenterJoint = nullptr;
  return kept;
}

TPanelElementsGroup* TPose::GetGroup() {
  return GetPosesGroup();
}

TPosesGroup* TPose::GetPosesGroup() const {
  // The lock ends with this statement, so the pointer is good only while something else owns the
  // group.
  return PosesGroup.lock().get();
}

TSuperPanel* TPose::GetPanel() const {
  TPosesGroup* group = GetPosesGroup();
  return group ? group->GetPanel() : nullptr;
}

int32_t TPose::MakeCPelement() {
  if (!CenterJoint) return 0;
  TPoseRef q = Copy(GetPosesGroup(), nullptr);
  TSuperPanel* panel = GetPanel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  const double boardScale = board ? board->scale : 1.0;
  // The copy is shifted by its negated centre position and its scale changes by 1 - boardScale: 2
  // on a board at scale 2 becomes 1. Update 1 finds the panel through the group, so PosesGroup is
  // cleared only afterwards.
  q->Transform(0, 0, -CenterJoint->x, -CenterJoint->y, 0, 1 - boardScale, 1);
  if (CPelement) CPelement->DeleteData();
  q->PosesGroup.reset();
  CPelement = q;
  return 0;
}

int32_t TPose::DeleteData() {
  TLayerElement::DeleteData();
  PosesGroup.reset();
  // The raw links are cleared while the joints still exist, and only then does Joints let go of
  // them. Copy refills a target after this call, so the pose must stay usable.
  for (const auto& joint : Joints) joint->DeleteData();
  Joints.clear();
  CenterJoint = nullptr;
  return 0;
}

int32_t TPose::SaveParameters(TStream*) {
  return SavePosePreset(*this);
}

int32_t TPose::Rename(const std::string& newName) {
  return RenamePosePreset(*this, newName);
}
