// What the spline tests share: a board with one panel (a colour and a
// hi-res layers group), splines layers in it, splines made from point lists,
// and readers of surface and tile pixels.
#pragma once

#include <cmath>
#include <initializer_list>
#include <utility>

#include "brushes/spline_brush_tool.h"
#include "document/board_test_setup.h"
#include "vector/splines/border_spline_layer.h"
#include "vector/splines/splines_layer.h"
#include "vector/vector_module.h"

class SplinesTest : public BoardTest {
 protected:
  void SetUp() override {
    InitVectorModule();
    BoardTest::SetUp();
    PanelFrameColor = -16777216;
    PanelFrameLineWidth = 5;
    SplineBrushTool = SplinesLayerBrushTool;
    panel = board->AddPanel(0, 0, 512, 512, 0);
    colour = panel->AddLayersGroup(0, 0);
    hires = panel->AddLayersGroup(0, 1);
  }
  std::shared_ptr<TSplinesLayer> NewLayer(const std::shared_ptr<TLayersGroup>& group) {
    return std::dynamic_pointer_cast<TSplinesLayer>(group->AddNewSplinesLayer(0));
  }
  static TControlPointRef Point(double x, double y, double size, double opacity = 1) {
    auto p = std::make_shared<TControlPoint>();
    p->MakeControlPoint(x, y, size, opacity);
    return p;
  }
  // A spline of the layer through the points (closed: the first again
  // last), rendered and appended.
  static TSplineRef AddSpline(TSplinesLayer& layer,
                              std::initializer_list<std::pair<double, double>> points, double size,
                              bool closed = false, int32_t filled = 0) {
    TControlPointArray array;
    for (auto [x, y] : points) array.push_back(Point(x, y, size));
    if (closed) array.push_back(array.front());
    return AddSpline(layer, array, filled);
  }
  static TSplineRef AddSpline(TSplinesLayer& layer, const TControlPointArray& points,
                              int32_t filled) {
    TSplineRef s = TSpline::MakeFromPoints(points, &layer);
    s->filled = filled;
    layer.Splines.push_back(s);
    s->UpdateBitmaps();
    s->StoredTiles.clear();
    return s;
  }
  // A circle of n points (closed).
  static TControlPointArray Circle(double cx, double cy, double r, int32_t n, double size) {
    TControlPointArray points;
    for (int32_t k = 0; k < n; k++) {
      const double a = 2 * M_PI * k / n;
      points.push_back(Point(cx + r * std::cos(a), cy + r * std::sin(a), size));
    }
    points.push_back(points.front());
    return points;
  }
  // One pixel of a tiled surface (layer pixels): the byte of an A8 surface,
  // the RGBA word of a colour one; 0 where there is no tile.
  static uint32_t Pixel(const TBaseBitmapLayer& surface, int32_t x, int32_t y) {
    TPixmapTile* tile = surface.TileAt(x / surface.tileSize, y / surface.tileSize);
    if (!tile || !tile->Pixmap) return 0;
    const int32_t px = x % surface.tileSize, py = y % surface.tileSize;
    if (tile->Pixmap->format == PF_A8) return *tile->Pixmap->PixelPtr(px, py);
    return tile->Pixmap->ReadPixel(px, py);
  }

  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TLayersGroup> colour, hires;
};
