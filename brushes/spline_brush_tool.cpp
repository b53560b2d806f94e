/*
 * Makes the pens that draw splines and answers which tools are such pens and which shapes are
 * still drawn with. MakeSplinePens takes the round shape from the loaded brush sets or builds one,
 * and both pens share it. The tool pointers defined here are what IsSplinePen and BrushShapeInUse
 * compare against, by address.
 */
#include "brushes/spline_brush_tool.h"

#include <algorithm>
#include <cmath>

#include "brushes/brush_data.h"

std::shared_ptr<TSuperBrushTool> SplineBrushTool;
std::shared_ptr<TSuperBrushTool> SplinesLayerBrushTool;
std::shared_ptr<TSuperBrushTool> BorderSplineBrushTool;
std::shared_ptr<TSuperBrushTool> PixelBrushTool;

namespace {
constexpr const char* kRoundShapeName = "_bran_round hardness 100";
constexpr int32_t kTemplateSize = 126;  // the image is 2 pixels wider
}  // namespace

bool IsSplinePen(const TSuperBrushTool* tool) {
  // The null test comes first because pens not made yet are null too and would match a null tool.
  return tool && (tool == SplineBrushTool.get() || tool == SplinesLayerBrushTool.get() ||
                  tool == BorderSplineBrushTool.get());
}

std::shared_ptr<TBrushData> MakeHardRoundBrushData() {
  const int32_t side = kTemplateSize + 2;
  TPixmapRef disc = TPixmap::Create(side, side, PF_A8);
  const double centre = side / 2.0, radius = kTemplateSize / 2.0;
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      // Coverage of the pixel by the disc, a one-pixel ramp across the edge.
      const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
      // With radius 63, a pixel centre at distance 62.5 gives 255, at 63 gives 128 and at 63.5
      // gives 0.
      const double c = std::clamp(radius - d + 0.5, 0.0, 1.0);
      *disc->PixelPtr(x, y) = static_cast<uint8_t>(std::lround(c * 255));
    }
  auto data = std::make_shared<TBrushData>();
  data->Make(kRoundShapeName);
  data->AddTemplateDab(disc, kTemplateSize);
  return data;
}

void MakeSplinePens() {
  static bool done = false;
  if (done) return;
  done = true;
  std::shared_ptr<TBrushData> round;
  // The first set that has the shape wins. The sets must be loaded before the first call, as later
  // calls do not search again.
  for (const auto& set : BrushDataSets)
    if (!round) round = set->GetBrushDataByName(kRoundShapeName);
  if (round) {
    round->LoadDataDabs();
  } else {
    round = MakeHardRoundBrushData();
  }
  // Separate pen objects, so a setting changed on one leaves the other alone, though they draw
  // with one shape.
  auto make = [&round] {
    auto pen = std::make_shared<TBrushTool>();
    pen->Make("spline pen", round);
    pen->sizeDefault = 5;
    return pen;
  };
  SplinesLayerBrushTool = make();
  BorderSplineBrushTool = make();
  SplineBrushTool = SplinesLayerBrushTool;
}

bool BrushShapeInUse(const TBrushData* shape, const TSuperBrushTool* except) {
  if (!shape) return false;
  // Leaving out one spline pen still finds the shape through the other, since they share it.
  if (shape->UsedInTools(except)) return true;
  for (const TSuperBrushToolRef* other :
       {&CurrentBrushTool, &CurrentEraserTool, &SplineBrushTool, &SplinesLayerBrushTool,
        &BorderSplineBrushTool, &PixelBrushTool})
    if (*other && other->get() != except && (*other)->BrushData.get() == shape) return true;
  return false;
}
