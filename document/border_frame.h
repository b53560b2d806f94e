// TBorderFrame: what a panel asks of its border, the frame spline layer kept
// in the panel's monochrome border group. The frame itself is a splines
// layer (vector/), made through the element kinds by its chunk tag "bsla";
// the panel reaches it only through this interface and TBitmapLayer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/pixmap.h"

class TSuperLayersGroup;
class TLayerElement;
class TBitmapLayer;

inline constexpr const char* BorderSplineLayerSignature = "bsla";

class TBorderFrame {
 public:
  virtual ~TBorderFrame() = default;

  // A frame for a new panel: the group's format and tile sizes, the mask
  // "Expanded Area", the default line width and colour, the frame spline
  // along the panel.
  virtual void MakeBorderSplineLayer(TSuperLayersGroup* group) = 0;
  // The same without the spline, colour and width, which the chunk brings.
  virtual void MakeBorderSplineLayerForLoadedData(TSuperLayersGroup* group) = 0;
  // The frame back along the panel's rectangle.
  virtual int32_t SetDefaultControlPoints() = 0;
  // Applies the line width to the frame and refreshes the panel's border
  // line tiles.
  virtual int32_t ChangeLineWidth() = 0;
  // The frame line of one grid tile as RGBA in the line colour (mode 0: 64
  // pixels, 1: 128), or null where there is no line.
  virtual TPixmapRef GetLineTilePixmapForComposite(int32_t column, int32_t row, int32_t mode) = 0;
  // The line's A8 tile copied into destination, or null.
  virtual TPixmapRef GetLineTilePixmap(int32_t column, int32_t row,
                                       const TPixmapRef& destination) = 0;
  // A8: set where the tile lies outside the frame (mode 0: 64 pixels, 1:
  // 128), or null where nothing is outside.
  virtual TPixmapRef GetOutsideAreaTilePixmapAforComposite(int32_t column, int32_t row,
                                                           int32_t mode) = 0;
};

// A new, unmade frame layer of the kind registered for "bsla"; null while
// no folder registered one.
std::shared_ptr<TBitmapLayer> MakeBorderSplineLayerElement();
// The element as a frame, or null.
TBorderFrame* AsBorderFrame(TLayerElement* element);
