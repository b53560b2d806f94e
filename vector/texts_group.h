// TTextsGroup: the text elements of a panel. So far the group alone: made
// (named "Texts"), copied, released and saved as "txgr" with its variables;
// a file whose group holds texts is not read yet.
#pragma once

#include <cstdint>
#include <memory>

#include "document/panel_element_group.h"

class TTextsGroup : public TPanelElementsGroup {
 public:
  TElementListRef Texts = std::make_shared<TElementList>();

  TPanelGroupKind GroupKind() const override { return TEXTS_GROUP; }
  TElementListRef Items() override { return Texts; }
  TPanelElementsGroup* Make(TSuperPanel* panel) override;
  TPanelElementsGroupRef Copy(TSuperPanel* panel) override;
  int32_t Save(TChunkWriter& writer) override;
  int32_t Load(TChunkReader& reader) override;
  int64_t GetMemoryUsage() override;
  int32_t DeleteNodes() override;
  int32_t DeleteData() override;
};
