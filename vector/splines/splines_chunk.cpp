/*
 * Writes and reads a layer's splines as plain consecutive values: a count, then per spline its id,
 * colours, flags and points. Nothing in the data names the fields, so Save and Load have to keep
 * the same order and widths. Load checks the counts against the data left, rejects or limits bad
 * point values and calls MakeSurfaces for the new splines, but leaves calculating the curves to
 * its caller.
 */
#include "vector/splines/splines_chunk.h"

#include <algorithm>
#include <cmath>

#include "document/chunk_io.h"
#include "raster/start_up_limits.h"
#include "vector/splines/spline.h"
#include "vector/splines/splines_layer.h"

namespace {
// The smallest spline record and point record, for checking counts.
constexpr int64_t kSplineBytes = 4 + 4 + 4 + 1 + 4 + 1;
// Comes to 44 bytes and has to follow the fields Save writes per point. The 64-bit type keeps
// Load's product from overflowing: 100 million points would already need 4.4e9 bytes.
constexpr int64_t kPointBytes = 8 + 8 + 8 + 4 + 8 + 8;
// Positions beyond any panel are held here, so that curves stay computable.
constexpr double kFarthest = 1000000;
}  // namespace

int32_t TSDSplinesLoader_spl1::Save(TChunkWriter& writer) {
  writer.Int(static_cast<int32_t>(SplinesLayer->Splines.size()));
  for (const auto& spline : SplinesLayer->Splines) {
    writer.Int(spline->id);
    writer.Int(spline->LineColor->RGBA);
    writer.Int(spline->FillColor->RGBA);
    writer.Byte(spline->filled);
    // The count includes the closing point, so a closed triangle is written as 4 points, the last
    // repeating the first.
    writer.Int(static_cast<int32_t>(spline->CPoints.size()));
    writer.Byte(spline->Closed() ? 1 : 0);
    for (const auto& p : spline->CPoints) {
      writer.Double(p->x);
      writer.Double(p->y);
      writer.Double(p->tensionManual);
      writer.Int(p->cornerPoint);
      writer.Double(p->size);
      writer.Double(p->opacity);
    }
  }
  return 0;
}

int32_t TSDSplinesLoader_spl1::Load(TChunkReader& reader) {
  // The old splines go before the first read, so a failed load leaves the layer with just the
  // splines completed up to the failure.
  for (const auto& spline : SplinesLayer->Splines) spline->DeleteData();
  SplinesLayer->Splines.clear();
  int32_t count;
  if (!reader.Count(count, kSplineBytes)) return -1;
  const std::string wrongData = reader.prefix + " error! Wrong spline data";
  for (int32_t i = 0; i < count; i++) {
    auto spline = std::make_shared<TSpline>();
    spline->SplinesLayer = std::dynamic_pointer_cast<TSplinesLayer>(SplinesLayer->SharedThis());
    int32_t lineColor, fillColor, filled, points, closed;
    if (!reader.Int(spline->id) || !reader.Int(lineColor) || !reader.Int(fillColor) ||
        !reader.Byte(filled) || !reader.Int(points) || !reader.Byte(closed))
      return -1;
    // A point count the chunk cannot hold fails before anything is made.
    if (points < 0 || static_cast<int64_t>(points) * kPointBytes > reader.Remaining())
      return reader.Fail(reader.prefix + " error! Wrong chunkSize for signature:spl1");
    *spline->LineColor = TColor::CreateFromRGBA(lineColor);
    *spline->FillColor = TColor::CreateFromRGBA(fillColor);
    spline->filled = filled;
    for (int32_t k = 0; k < points; k++) {
      auto p = std::make_shared<TControlPoint>();
      double x, y, tension, size, opacity;
      int32_t corner;
      if (!reader.Double(x) || !reader.Double(y) || !reader.Double(tension) ||
          !reader.Int(corner) || !reader.Double(size) || !reader.Double(opacity))
        return -1;
      // Has to precede the clamping below, because std::clamp gives no usable result for NaN.
      // Infinities are refused too, not pulled to a limit.
      if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(tension) ||
          !std::isfinite(size) || !std::isfinite(opacity))
        return reader.Fail(wrongData);
      p->MakeControlPoint(
          std::clamp(x, -kFarthest, kFarthest), std::clamp(y, -kFarthest, kFarthest),
          std::clamp(size, 0.0, static_cast<double>(BrushMaxSize)), std::clamp(opacity, 0.0, 1.0));
      p->tensionManual = std::clamp(tension, -2.0, 1.0);
      p->cornerPoint = corner != 0 ? 1 : 0;
      spline->CPoints.push_back(p);
    }
    // A closed curve needs three distinct points; a shorter one loads open.
    if (closed == 1 && spline->CPoints.size() >= 4)
      spline->CPoints.back() = spline->CPoints.front();
    // Reached once the points are complete and, for a closed curve, the last entry is the same
    // object as the first again, so moving one end moves both.
    spline->MakeSurfaces(SplinesLayer);
    SplinesLayer->Splines.push_back(spline);
  }
  return 1;
}
