/*
 * Writes and reads a layer's spline list as the body of a chunk. Save and Load must keep the same
 * field order and widths, since nothing in the data marks the fields, and the byte constants
 * follow that layout. Curves are not stored, only control points, so the layer has to recalculate
 * after Load.
 */
#include "vector/splines_chunk.h"

#include "document/chunk_io.h"
#include "vector/spline.h"
#include "vector/splines_layer.h"

namespace {
// The smallest spline record and point record, for checking counts.
constexpr int64_t kSplineBytes = 4 + 4 + 4 + 1 + 4 + 1;
// Six fields make 44 bytes, so 10 points need 440 bytes left in the chunk. The 64-bit type keeps
// the product with a large count from overflowing.
constexpr int64_t kPointBytes = 8 + 8 + 8 + 4 + 8 + 8;
}  // namespace

int32_t TSDSplinesLoader_spl1::Save(TChunkWriter& writer) {
  writer.Int(static_cast<int32_t>(SplinesLayer->Splines.size()));
  for (const auto& spline : SplinesLayer->Splines) {
    writer.Int(spline->id);
    writer.Int(spline->LineColor.RGBA);
    writer.Int(spline->FillColor.RGBA);
    writer.Byte(spline->filled);
    writer.Int(static_cast<int32_t>(spline->CPoints.size()));
    // Compares pointers, not coordinates: a spline is closed when its last entry is the first
    // point itself. Two separate points at the same place leave it open.
    const bool closed =
        !spline->CPoints.empty() && spline->CPoints.back() == spline->CPoints.front();
    writer.Byte(closed ? 1 : 0);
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
  SplinesLayer->Splines.clear();
  int32_t count;
  if (!reader.Count(count, kSplineBytes)) return -1;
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
    spline->LineColor = TColor::CreateFromRGBA(lineColor);
    spline->FillColor = TColor::CreateFromRGBA(fillColor);
    spline->filled = filled;
    for (int32_t k = 0; k < points; k++) {
      auto p = std::make_shared<TControlPoint>();
      double x, y, size, opacity;
      if (!reader.Double(x) || !reader.Double(y) || !reader.Double(p->tensionManual) ||
          !reader.Int(p->cornerPoint) || !reader.Double(size) || !reader.Double(opacity))
        return -1;
      p->MakeControlPoint(x, y, size, opacity);
      spline->CPoints.push_back(p);
    }
    // The last point read is a separate object; replacing it with the first makes the ends one
    // point again, so moving one moves both.
    if (closed == 1 && !spline->CPoints.empty()) spline->CPoints.back() = spline->CPoints.front();
    SplinesLayer->Splines.push_back(spline);
  }
  return 1;
}
