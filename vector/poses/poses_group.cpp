/*
 * Manages the poses of one panel: adds them from a preset or the clipboard, picks joints under the
 * pointer, and passes drawing, transforms and saving on to each pose. AddPose and CPpaste both
 * scale a fresh copy to the board's zoom and hand it to InsertPose. The list holds general layer
 * elements, so code that needs a pose casts through PoseOf and skips the rest. SelectedJoint and
 * JointsMouseOver are plain pointers into joints the poses own, so they must not outlive them.
 */
#include "vector/poses/poses_group.h"

#include <cmath>

#include "document/active_elements.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/records/undo_manager.h"
#include "foundation/input_state.h"
#include "foundation/list_item.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_presets.h"

namespace {

TPose* PoseOf(const TLayerElementRef& element) {
  return dynamic_cast<TPose*>(element.get());
}

// Pasting a copy of a copy must not pile up suffixes: "Hero copy copy" is cut to "Hero" and
// returned as "Hero copy". The search matches anywhere in the name, so "Big copycat" becomes
// "Bigcat copy".
std::string WithoutCopySuffixes(std::string name) {
  const std::string suffix = " copy";
  for (size_t at; (at = name.find(suffix)) != std::string::npos;) name.erase(at, suffix.size());
  return name + suffix;
}

}  // namespace

TPanelElementsGroup* TPosesGroup::Make(TSuperPanel* panel) {
  // The panel must already be owned by a shared_ptr, or shared_from_this throws; a null panel
  // leaves the group without one.
  if (panel) Panel = std::dynamic_pointer_cast<TSuperPanel>(panel->shared_from_this());
  return this;
}

TPanelElementsGroupRef TPosesGroup::Copy(TSuperPanel* panel) {
  auto copy = std::make_shared<TPosesGroup>();
  copy->Make(panel);
  copy->name = name;
  copy->opacity = opacity;
  for (const auto& element : *Poses)
    if (TPose* pose = PoseOf(element)) copy->Poses->push_back(pose->Copy(copy.get(), nullptr));
  return copy;
}

void TPosesGroup::InsertPose(const std::shared_ptr<TPose>& pose, int32_t addUndo) {
  // An active pose that belongs to another group has no place in this list, so the new pose then
  // goes after the last one, or in with a null neighbour when the list is empty.
  TLayerElement* after = ActivePose && PoseOf(ActivePose)->GetPosesGroup() == this
                             ? ActivePose.get()
                             : (Poses->empty() ? nullptr : Poses->back().get());
  ListInsertObjectAfter(*Poses, TLayerElementRef(pose), after);
  if (addUndo == 1) SetUndoAddElement(pose, Poses);
  ChangeSelectedElementHook(pose.get());
}

int32_t TPosesGroup::AddPose(int32_t addUndo) {
  if (!CurrentPosePreset) return 0;
  TSuperPanel* panel = GetPanel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  if (!board) return 0;
  auto q = CurrentPosePreset->Copy(this, nullptr);
  // The counter belongs to the board, so its panels share it: with the counter at 3, a preset
  // "Standing" gives "Standing 3" and the next pose gets 4.
  q->name = CurrentPosePreset->name + " " + std::to_string(board->idNamePose++);
  // Start and target are both the focus, so the pose is only scaled there. The scale argument is a
  // change, not a factor: at zoom 2.5 a pose of scale 1 is given 1.5.
  q->Transform(panel->xFocus, panel->yFocus, panel->xFocus, panel->yFocus, 0, board->scale - 1, 1);
  InsertPose(q, addUndo);
  return 0;
}

TLayerElementRef TPosesGroup::CPpaste(int32_t addUndo) {
  auto* source = dynamic_cast<TPose*>(CPelement.get());
  TSuperPanel* panel = GetPanel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  // The clipboard may hold another kind of element; the cast then gives null and nothing is
  // pasted.
  if (!source || !board) return nullptr;
  auto q = source->Copy(this, nullptr);
  q->Transform(panel->xFocus, panel->yFocus, panel->xFocus, panel->yFocus, 0, board->scale - 1, 1);
  q->name = WithoutCopySuffixes(q->name);
  InsertPose(q, addUndo);
  return q;
}

int32_t TPosesGroup::GetSelectedJoint(int32_t allPoses) {
  // While a joint is being dragged the choice is frozen, or the drag could jump to another joint
  // the pointer crosses.
  if (SelectedJoint) return 0;
  JointsMouseOver.clear();
  for (const auto& element : *Poses) {
    TPose* pose = PoseOf(element);
    if (!pose || (allPoses != 1 && element != ActivePose)) continue;
    for (const auto& joint : pose->Joints) {
      joint->mouseOver = 0;
      if (pose->locked == 0 && joint->GetMouseOverJoint() == 1)
        JointsMouseOver.push_back(joint.get());
    }
  }
  TJoint* winner = nullptr;
  // The smallest radius wins, so a joint of radius 5 can still be reached inside one of radius 12.
  // On a tie the strict comparison keeps the one found first.
  for (TJoint* joint : JointsMouseOver)
    if (!winner || joint->r < winner->r) winner = joint;
  if (!winner) return 0;
  winner->mouseOver = 1;
  if (Mouse.h1 == 1) {
    SelectedJoint = winner;
    ActivePose = winner->Pose->shared_from_this();
    winner->xMouseStart = Mouse.xP;
    winner->yMouseStart = Mouse.yP;
    // Keeps the pointer's offset from the joint's position: a click at 105 on a joint at 100
    // stores 5, so a drag need not snap the joint to the pointer.
    winner->mouseXshift = Mouse.xP - winner->x;
    winner->mouseYshift = Mouse.yP - winner->y;
    winner->mouseDx = winner->mouseDy = 0;
  }
  return 0;
}

int32_t TPosesGroup::Draw() {
  if (hidden == 1) return 0;
  TPose* active = nullptr;
  for (const auto& element : *Poses) {
    TPose* pose = PoseOf(element);
    if (!pose) continue;
    // If the active pose belongs to another group, nothing matches here and the poses are simply
    // drawn in list order.
    if (element == ActivePose)
      active = pose;
    else
      pose->Draw();
  }
  if (active) active->Draw();
  return 0;
}

int32_t TPosesGroup::TransformContent(double cx, double cy, double dx, double dy, double angle,
                                      double dScale, int32_t) {
  // Transform takes an added amount of scale, so the common dScale is multiplied by each pose's
  // own: 0.1 on a pose of scale 2 passes 0.2, the same ten percent for all.
  for (const auto& element : *Poses)
    if (TPose* pose = PoseOf(element))
      pose->Transform(cx, cy, dx, dy, angle, dScale * pose->scale, 1);
  return 0;
}

int32_t TPosesGroup::MirrorContent(double cx, double cy, int32_t kind) {
  for (const auto& element : *Poses)
    if (TPose* pose = PoseOf(element)) {
      pose->MirrorAbout(cx, cy, kind);
      pose->UpdatePositionInsidePanel();
    }
  return 0;
}

int32_t TPosesGroup::TransformToStoredPanelPosition() {
  for (const auto& element : *Poses)
    if (TPose* pose = PoseOf(element)) pose->TransformToStoredPanelPosition();
  return 0;
}

int32_t TPosesGroup::Save(TChunkWriter& writer) {
  writer.Begin(PosesGroupSignature);
  writer.Begin(VariablesChunkSignature);
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  writer.Double(opacity);
  writer.End();
  writer.Begin(PoseChunkSignature);
  int32_t count = 0;
  // Counted with the same test the loop below uses, because Load reads exactly as many poses as
  // this number says.
  for (const auto& element : *Poses) count += PoseOf(element) != nullptr;
  writer.Int(count);
  for (const auto& element : *Poses)
    if (TPose* pose = PoseOf(element)) pose->Save(writer);
  writer.End();
  writer.End();
  return 0;
}

int32_t TPosesGroup::Load(TChunkReader& reader) {
  TChunkReader::THandlers handlers;
  handlers[VariablesChunkSignature] = [this](TChunkReader& r, int32_t) {
    int32_t lockedByte, hiddenByte;
    double value;
    if (!r.String(name) || !r.Byte(lockedByte) || !r.Byte(hiddenByte) || !r.Double(value))
      return -1;
    // The opacity waits in a local until it is known to be finite, so NaN never reaches the
    // member.
    if (!std::isfinite(value)) return r.Fail("Load Poses group error! Wrong variables");
    locked = lockedByte;
    hidden = hiddenByte;
    opacity = value;
    return 1;
  };
  handlers[PoseChunkSignature] = [this](TChunkReader& r, int32_t) {
    int32_t count;
    // A pose is at least its chunk head.
    if (!r.Count(count, 8)) return -1;
    for (int32_t i = 0; i < count; ++i) {
      auto pose = std::make_shared<TPose>();
      pose->PosesGroup = std::static_pointer_cast<TPosesGroup>(shared_from_this());
      if (pose->Load(r) != 1) {
        // This pose is not in the list yet, so the group's own DeleteData would not reach it.
        pose->DeleteData();
        return -1;
      }
      Poses->push_back(pose);
    }
    return 1;
  };
  return reader.ReadElementChunk("Load Poses group", PosesGroupSignature, handlers);
}

int32_t TPosesGroup::DeleteNodes() {
  for (const auto& pose : *Poses) pose->DeleteNodes();
  Node = nullptr;
  return 0;
}

int32_t TPosesGroup::DeleteData() {
  TLayerElement::DeleteData();
  for (const auto& pose : *Poses) pose->DeleteData();
  Poses->clear();
  // These point into joints of the poses just released and would be left dangling.
  JointsMouseOver.clear();
  SelectedJoint = nullptr;
  Panel.reset();
  return 0;
}
