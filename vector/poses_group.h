// TPosesGroup: the posable figures of a panel. So far the group alone: made,
// copied, released and saved as "pogr" with its variables and an empty
// "pose" list; a file whose group holds poses is not read yet.
#pragma once

#include <cstdint>
#include <memory>

#include "document/panel_element_group.h"

class TPosesGroup : public TPanelElementsGroup {
 public:
  double opacity = 1.0;
  TElementListRef Poses = std::make_shared<TElementList>();

  TPanelGroupKind GroupKind() const override { return POSES_GROUP; }
  TElementListRef Items() override { return Poses; }
  TPanelElementsGroup* Make(TSuperPanel* panel) override;
  TPanelElementsGroupRef Copy(TSuperPanel* panel) override;
  int32_t Save(TChunkWriter& writer) override;
  int32_t Load(TChunkReader& reader) override;
  int32_t DeleteNodes() override;
  int32_t DeleteData() override;
};
