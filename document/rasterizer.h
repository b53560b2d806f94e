// The rasterizer: turns an ordered list of stroke samples into dabs on a
// raster surface (walking the path in tenths of a pixel and asking the
// surface for a dab each time the brush's dab distance is reached) or into an
// 8-bit area mask of the polygon they enclose. TRPolygon serves strokes,
// straight lines, the brush preview, the lasso and the spline surfaces;
// TRCircle strokes a circle outline and fills a disc.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brushes/brush_point.h"
#include "platform/pixmap.h"

class TSuperBitmapLayer;
class TPixmapBuffer;

using TBrushPointArray = std::vector<TBrushPointRef>;
using TBrushPointArrayRef = std::shared_ptr<TBrushPointArray>;

class TRasterization {
 public:
  std::shared_ptr<TSuperBitmapLayer> BitmapLayer;
  int32_t xArea = 0, yArea = 0;  // the last area mask's top-left, panel pixels
  int32_t width = 0, height = 0;
  TPixmapRef FillPixmap;
  int32_t maskBorderAddedPixels = 1;

  virtual ~TRasterization() = default;
  virtual int32_t Reset();
  virtual int32_t StrokeBrushPoints() = 0;
  // The area mask made by MakeAreaMask (no buffer); the colour is not used.
  virtual TPixmapRef MakePixmapFromMask(int32_t color, int32_t factor);
  virtual int32_t MakeAreaMask(TPixmapBuffer* buffer, int32_t factor) = 0;
  virtual int32_t SuperSampleMask(int32_t) { return 0; }

 protected:
  // Asks the surface for one dab; a sample that is not a finite position
  // places none.
  void Dab(TBrushPoint* sample);
};

class TRPolygon : public TRasterization {
 public:
  TBrushPointArrayRef Points = std::make_shared<TBrushPointArray>();
  TBrushPointRef pFirst, pLast, p1, p2;
  int32_t currentPointID = 0;
  double xPrevious = 0, yPrevious = 0;
  double dist = 0;
  double x = 0, y = 0;
  int32_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int32_t skipFirstPoint = 0;
  int32_t dbgCount = 0;
  // Area masks are cut to this grid (pixels, 0 .. width - 1) plus their
  // border before anything is allocated; the largest hi-res grid by default.
  int32_t areaLimitWidth = 0, areaLimitHeight = 0;
  // Walk clipping: samples outside this box (layer pixels) are known to
  // place no dab (the caller's box holds the surface plus the widest dab's
  // reach), so the walk jumps over them; only the dab spacing carried over
  // the jump is kept, as the walk would have left it.
  bool walkClip = false;
  double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;

  TRPolygon();
  int32_t Reset() override;
  // The array is shared, not copied; appending never changes it.
  void SetPoints(const TBrushPointArrayRef& points);
  void AddPoints(const TBrushPointArray& points);
  void AddPointsFromPos(const TBrushPointArray& points, int32_t start);
  void AddPoint(const TBrushPointRef& point);
  int32_t InitStroke(const std::shared_ptr<TSuperBitmapLayer>& layer);
  int32_t StrokeBrushPoints() override;
  // Walks the whole path; the caller starts and finishes the layer's stroke.
  int32_t FullStroke(const std::shared_ptr<TSuperBitmapLayer>& layer, int32_t skipFirst);
  void SetWalkClip(double left, double top, double right, double bottom);
  void ClearWalkClip() { walkClip = false; }
  int32_t MakeAreaMask(TPixmapBuffer* buffer, int32_t factor) override;
  void SetMinMax(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);
  void CalculateMinMax();
  TPixmapRef ScanlinePolygon(TPixmapBuffer* buffer, int32_t factor);
  void SetAreaLimit(int32_t limitWidth, int32_t limitHeight);

 private:
  // Appending leaves an array a caller still holds as it was.
  TBrushPointArray& OwnPoints();
  // The brush's dab distance, read afresh at every comparison.
  double Spacing() const;
  // The walk from step `from` to step `to` of the pair p1 -> p2 (sample n at
  // origin + n * rate, each step `stepLength` long) without visiting the
  // steps: the last dab the walk would place there is placed, the distance
  // walked since then carried on.
  void JumpSteps(int64_t from, int64_t to, double xOrigin, double yOrigin, double xRate,
                 double yRate, double stepLength);
};

class TRCircle : public TRasterization {
 public:
  int32_t diameter = 0, xCenter = 0, yCenter = 0;

  int32_t Reset() override;
  void SetData(int32_t centerX, int32_t centerY, int32_t circleDiameter);
  int32_t InitStroke(const std::shared_ptr<TSuperBitmapLayer>& layer);
  // The outline, one dab per pixel, then the layer's FinishStroke(0).
  int32_t StrokeBrushPoints() override;
  int32_t MakeAreaMask(TPixmapBuffer*, int32_t) override { return 0; }
  // The filled disc as rows of bytes (empty below diameter 1).
  std::vector<std::vector<uint8_t>> ScanlineCircle(int32_t factor);
};

extern std::shared_ptr<TRCircle> RasterCircle;
extern std::shared_ptr<TRPolygon> RasterPolygon, MirrorRasterPolygon;

// Run-once: the element templates first, then the three instances.
void InitRasterizerGlobals();
