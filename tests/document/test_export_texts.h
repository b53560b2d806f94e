// A texts group and texts for the export tests: each text an image of
// w x h (times the factor it is asked for) in one colour at a canvas
// position; it notes every factor it was rendered at.
#pragma once

#include <memory>
#include <vector>

#include "document/panel_element_group.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"

struct TExportText : TPanelGroupItem {
  double x = 0, y = 0;
  int32_t w = 10, h = 4;
  uint32_t rgba = 0xFF112233u;
  std::vector<double> factors;
  TPanelElementsGroup* group = nullptr;
  TPanelElementsGroup* GetGroup() override { return group; }
  TPixmapRef MakeExportImage(double factor, TPixmapBuffer* buffer, double& tx,
                             double& ty) override {
    factors.push_back(factor);
    TPixmapRef image = buffer->GetPixmap(static_cast<int32_t>(w * factor),
                                         static_cast<int32_t>(h * factor), PF_RGBA8888);
    ClearRGBAPixmap(image, rgba);
    tx = x;
    ty = y;
    return image;
  }
};

struct TExportTexts : TPanelElementsGroup {
  TElementListRef list = std::make_shared<TElementList>();
  TPanelGroupKind GroupKind() const override { return TEXTS_GROUP; }
  TElementListRef Items() override { return list; }
  TPanelElementsGroup* Make(TSuperPanel*) override { return this; }
  std::shared_ptr<TPanelElementsGroup> Copy(TSuperPanel*) override { return nullptr; }
  int32_t Save(TChunkWriter&) override { return 0; }
  int32_t Load(TChunkReader&) override { return 1; }
};
