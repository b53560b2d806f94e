// TPosesGroup: the posable figures of a panel, drawn over it with the active
// pose on top. It adds poses as copies of the current preset, pastes a copied
// pose, picks the joint under the pointer, follows the panel's vector-content
// transforms, and is saved as "pogr" holding one "pose" chunk per pose.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/panel_element_group.h"

class TJoint;
class TPose;

class TPosesGroup : public TPanelElementsGroup {
 public:
  double opacity = 1.0;
  TElementListRef Poses = std::make_shared<TElementList>();
  std::vector<TJoint*> JointsMouseOver;
  TJoint* SelectedJoint = nullptr;  // the joint being dragged

  TPanelGroupKind GroupKind() const override { return POSES_GROUP; }
  TElementListRef Items() override { return Poses; }
  TPanelElementsGroup* Make(TSuperPanel* panel) override;
  TPanelElementsGroupRef Copy(TSuperPanel* panel) override;
  int32_t Save(TChunkWriter& writer) override;
  int32_t Load(TChunkReader& reader) override;
  // A copy of CurrentPosePreset at the panel's focus, at the board's zoom,
  // after the active pose; selected. Returns 0.
  int32_t AddPose(int32_t addUndo);
  TLayerElementRef CPpaste(int32_t addUndo) override;
  // The smallest joint under the pointer (of the active pose, or of every
  // pose with allPoses 1) is marked; a click makes it SelectedJoint.
  int32_t GetSelectedJoint(int32_t allPoses);
  int32_t Draw() override;
  int32_t TransformContent(double cx, double cy, double dx, double dy, double angle, double dScale,
                           int32_t mode) override;
  int32_t MirrorContent(double cx, double cy, int32_t kind) override;
  int32_t TransformToStoredPanelPosition() override;
  int32_t DeleteNodes() override;
  int32_t DeleteData() override;

 private:
  // Inserts the new pose after the active one, records and selects it.
  void InsertPose(const std::shared_ptr<TPose>& pose, int32_t addUndo);
};
