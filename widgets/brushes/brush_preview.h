// TPreviewBrushPanel shows what a brush paints by really painting a fixed
// stroke with it, through the canvas's own stroke path, into a small document
// of its own (board, panel, layers group, colour layer) that no open board
// knows of. The brush editor shows it; TPreviewOvalPanel strokes a
// super-ellipse outline with the one-pixel pen for the roundness of the
// spline shape options.
#pragma once

#include <cstdint>
#include <memory>

#include "brushes/tool_settings.h"
#include "document/rasterizer.h"
#include "foundation/color.h"
#include "platform/pixmap.h"

class TBoard;
class TPicturePanel;
class TLayersGroup;
class TBitmapLayer;
class TCoverageFirstWrite;

// The widest stroke a preview paints, whatever the brush's size.
inline constexpr int32_t PreviewMaxBrushSize = 50;

class TPreviewBrushPanel {
 public:
  std::shared_ptr<TBoard> Board;
  std::shared_ptr<TPicturePanel> Panel;
  std::shared_ptr<TLayersGroup> LayersGroup;
  std::shared_ptr<TBitmapLayer> Layer;
  TBrushPointArrayRef BrushPoints = std::make_shared<TBrushPointArray>();
  TPixmapRef Pixmap;  // RGBA, the layer's grid: 384 x 128 (oval: 128 x 64)

  virtual ~TPreviewBrushPanel();
  // The document (6 x 2 tiles), the rising quarter-sine stroke with its
  // pressure swell and the pixmap.
  virtual TPreviewBrushPanel* Make();
  // Paints the stroke with the brush into the cleared layer, no wider than
  // PreviewMaxBrushSize. The brush is left as it was. Always 0.
  virtual int32_t Update(const std::shared_ptr<TSuperBrushTool>& brush);
  // The layer's pixels, composed into Pixmap.
  virtual TPixmapRef GetPixmap();

 protected:
  void MakeDocument(int32_t columns, int32_t rows);

 private:
  // Its own rasterizer and colour: the canvas's shared ones may be in use
  // by an unfinished operation.
  TRPolygon Polygon;
  TColorRef Black;
  // Stands in for the shared compositor while the preview strokes: the same
  // bytes, the colour painted once per pixel instead of once per dab.
  std::shared_ptr<TCoverageFirstWrite> Writer;
};

class TPreviewOvalPanel : public TPreviewBrushPanel {
 public:
  // The document (2 x 1 tiles) and the 128 x 64 pixmap; no stroke yet.
  virtual TPreviewOvalPanel* MakePreviewOvalPanel();
  // The super-ellipse of the shared constructor's exponent, stroked with
  // PixelBrushTool. An exponent that is not a positive number draws
  // nothing. Always 0.
  virtual int32_t UpdateOval();
};
