// TPerspectivesGroup: the perspective guides of a panel, whose operations
// are empty: making one gives none, so a panel never holds one, and it draws,
// saves and loads nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "document/panel_element_group.h"

class TPerspectivesGroup : public TPanelElementsGroup {
 public:
  double opacity = 0.5;
  TElementListRef Perspectives = std::make_shared<TElementList>();

  TPanelGroupKind GroupKind() const override { return PERSPECTIVES_GROUP; }
  TElementListRef Items() override { return Perspectives; }
  TPanelElementsGroup* Make(TSuperPanel*) override { return nullptr; }
  TPanelElementsGroupRef Copy(TSuperPanel*) override { return nullptr; }
  int32_t Save(TChunkWriter&) override { return 0; }
  int32_t Load(TChunkReader&) override { return 0; }
  TLayerElement* GetParent() override { return nullptr; }
};
