// Concrete stand-ins for the abstract element bases, for tests that need a
// panel, a layers group or a bitmap layer without compositing or strokes.
#pragma once

#include "document/element_base.h"

struct TTestPanel : TSuperPanel {
  TLayerElement* GetParent() override { return Board.lock().get(); }
  int32_t UpdateCompositeTiles(TTileList*, int32_t) override { return 0; }
};

struct TTestGroup : TSuperLayersGroup {
  TLayerElement* GetParent() override { return Panel.lock().get(); }
};

struct TTestBitmapLayer : TSuperBitmapLayer {
  TLayerElement* GetParent() override { return LayersGroup.lock().get(); }
  int32_t StrokeBrushPoint(TBrushPoint*) override { return 0; }
  int32_t FinishStroke(int32_t) override { return 0; }
  int32_t Draw(int32_t*, int32_t) override { return 0; }
};
