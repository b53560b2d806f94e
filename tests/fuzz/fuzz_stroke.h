// Shared by the fuzz targets that read brush settings and the switches that
// space a brush's dabs: one short stroke with the brush through the polygon
// rasterizer onto a colour layer, as the brush engine paints, and the check
// that its dabs lie no closer than the least distance a brush may have.
#pragma once

#include <cmath>
#include <memory>

#include "brushes/tool_settings.h"
#include "document/element_base.h"
#include "document/rasterizer.h"
#include "foundation/color.h"
#include "fuzz_layers.h"

inline void FuzzStroke(const std::shared_ptr<TSuperBrushTool>& tool) {
  if (!tool || !tool->BrushData) return;
  TFuzzLayers layers(0x09);  // 2 x 2 tiles
  auto layer = std::make_shared<TBitmapLayer>();
  layer->Make(layers.colour.get());
  auto color = std::make_shared<TColor>(TColor::CreateFromRGBA(int32_t(0xFF2040C0u)));
  constexpr double x0 = 10, y0 = 20, x1 = 70, y1 = 50;
  auto points = std::make_shared<TBrushPointArray>();
  for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
    auto p = std::make_shared<TBrushPoint>();
    p->Make(x, y);
    points->push_back(p);
  }
  tool->FixedSizeDabPixmap = nullptr;  // a new stroke
  layer->InitStroke(tool, color, 0);
  RasterPolygon->SetPoints(points);
  RasterPolygon->FullStroke(layer, 0);
  layer->FinishStroke(0);
  RasterPolygon->Reset();
  // A dab at the start, at the end, and one per least distance between.
  const double length = std::hypot(x1 - x0, y1 - y0);
  if (StrokeDabCounter > length / LeastDabDistance + 3) __builtin_trap();
  TouchTiles(*layer);
  layer->DeleteData();
}
