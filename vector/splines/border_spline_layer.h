// TBorderSplineLayer: a panel's frame, one closed spline whose filled inside
// is the panel's drawing area, in a splines layer of its own in the panel's
// monochrome border group. The panel asks it per tile for the frame line
// (RGBA in the line colour) and the outside area (A8), with which it hides
// what lies outside; the mask "Expanded Area" clears both where content may
// reach beyond the frame. Saved as "bsla".
#pragma once

#include <cstdint>
#include <memory>

#include "document/border_frame.h"
#include "foundation/color.h"
#include "vector/splines/splines_layer.h"

class TBorderSplineLayer : public TSplinesLayer, public TBorderFrame {
 public:
  // The frame spline, also the only element of Splines: id -999, filled.
  TSplineRef Spline;
  // The frame spline's LineColor is this same object.
  TColorRef ColorLine = std::make_shared<TColor>();
  int32_t lineWidth = 0;  // hi-res pixels; the size of every frame point

  void MakeBorderSplineLayer(TSuperLayersGroup* group) override;
  void MakeBorderSplineLayerForLoadedData(TSuperLayersGroup* group) override;
  // A new frame spline from the points (the panel rectangle when empty).
  int32_t MakeBorderFrameSpline(const TControlPointArray& points);
  int32_t SetDefaultControlPoints() override;
  int32_t SetNewControlPoints(const TControlPointArray& points);
  // A copy in the group (target reused after its DeleteData when given).
  std::shared_ptr<TBorderSplineLayer> CopyBorderSplineLayer(
      TSuperLayersGroup* group, std::shared_ptr<TBorderSplineLayer> target);
  // The frame is composited through the two tile operations below.
  int32_t UpdatePixmapTiles(TTileList*, int32_t) override { return 0; }
  int32_t ChangeLineWidth() override;
  // The frame back along the panel's rectangle, undoably.
  int32_t ResetShape();
  // The frame spline takes the panel's colour and the line colour again;
  // new panels take both as their defaults.
  int32_t UpdateSpline();

  TPixmapRef GetLineTilePixmapForComposite(int32_t column, int32_t row, int32_t mode) override;
  TPixmapRef GetLineTilePixmap(int32_t column, int32_t row, const TPixmapRef& destination) override;
  TPixmapRef GetOutsideAreaTilePixmapAforComposite(int32_t column, int32_t row,
                                                   int32_t mode) override;
  // Point sizes stay the line width; during a board resize the width
  // follows the scale. The frame scales per axis.
  int32_t TransformSplines(const TSplinesTransform& transform) override;
  int32_t Save(TChunkWriter& writer) override;
  // A whole "bsla" chunk, into a layer made by MakeBorderSplineLayerForLoadedData.
  int32_t Load(TChunkReader& reader) override;

 private:
  void SetUp(TSuperLayersGroup* group);
  void SetPointSizes();
  // The visible expanded-area mask's tile, halved for mode 0, or null.
  TPixmapRef ExpandedAreaTile(int32_t column, int32_t row, int32_t mode);
};

// Line colour (packed RGBA) and width of the frames of new panels
// ("panel frame color", "panel frame line width").
extern int32_t PanelFrameColor;
extern int32_t PanelFrameLineWidth;
