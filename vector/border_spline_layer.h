// TBorderSplineLayer: a panel's frame, one closed spline whose filled inside
// is the panel's drawing area, in a splines layer of its own in the panel's
// monochrome border group, with the mask "Expanded Area" where content may
// reach beyond the frame. Saved as "bsla".
// So far the frame's data: its spline is not rendered, so the panel gets no
// frame line and no outside area from it (the three tile operations give
// null) and keeps content outside the frame.
#pragma once

#include <cstdint>
#include <memory>

#include "document/border_frame.h"
#include "foundation/color.h"
#include "vector/splines_layer.h"

class TBorderSplineLayer : public TSplinesLayer, public TBorderFrame {
 public:
  // The frame spline, also the only element of Splines: id -999, filled.
  TSplineRef Spline;
  TColor ColorLine;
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
  int32_t ChangeLineWidth() override;
  // The frame spline takes the panel's colour and the line colour again;
  // new panels take both as their defaults.
  int32_t UpdateSpline();

  TPixmapRef GetLineTilePixmapForComposite(int32_t, int32_t, int32_t) override { return nullptr; }
  TPixmapRef GetLineTilePixmap(int32_t, int32_t, const TPixmapRef&) override { return nullptr; }
  TPixmapRef GetOutsideAreaTilePixmapAforComposite(int32_t, int32_t, int32_t) override {
    return nullptr;
  }
  // Point sizes stay the line width; during a board resize the width
  // follows the scale. The frame scales per axis.
  int32_t TransformSplines(const TSplinesTransform& transform) override;
  int32_t Save(TChunkWriter& writer) override;
  // A whole "bsla" chunk, into a layer made by MakeBorderSplineLayerForLoadedData.
  int32_t Load(TChunkReader& reader) override;

 private:
  void SetUp(TSuperLayersGroup* group);
  TSuperPanel* Panel() const;
  void SetPointSizes();
};

// Line colour (packed RGBA) and width of the frames of new panels
// ("panel frame color", "panel frame line width").
extern int32_t PanelFrameColor;
extern int32_t PanelFrameLineWidth;
