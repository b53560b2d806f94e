// The brush of the stroke benchmarks: size 100, a 102-px disc softened by
// the round-dab constructor, opacity from pressure, spacing 1. Tool is the
// brush class made (a benchmark may count what is asked of it).
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "brushes/brush_data.h"
#include "brushes/tool_settings.h"
#include "platform/pixmap.h"

template <class Tool = TBrushTool>
std::shared_ptr<Tool> SoftRoundBrush(int32_t kind = 0) {
  constexpr int32_t size = 100;
  auto disc = TPixmap::Create(size + 2, size + 2, PF_A8);
  const double c = (size + 1) / 2.0, r = (size + 2) / 2.0;
  for (int32_t y = 0; y < size + 2; y++)
    for (int32_t x = 0; x < size + 2; x++)
      *disc->PixelPtr(x, y) = std::hypot(x - c, y - c) <= r ? 255 : 0;
  auto data = std::make_shared<TBrushData>();
  data->AddTemplateDab(disc, size);
  auto soft = data->Copy(1);
  soft->opacityRange = 0.5;
  TRoundDabConstructor constructor;
  constructor.Make(data, size);
  constructor.SetBrushData(soft);
  constructor.ModifyBrushData();
  auto tool = std::make_shared<Tool>();
  tool->BrushData = soft;
  tool->sizeDefault = size;
  tool->kind = kind;
  tool->spacing = 1;
  tool->opacityFromPressure = 1;
  return tool;
}
