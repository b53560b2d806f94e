// Spline rendering against independent computations: line and fill
// coverage by distance, colour tiles against a plain over-compositing of
// all fills then all lines, monochrome ink and paper, the frame's outside
// area and line, and live edits that end where a full render ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <string>

#include "document/chunk_io.h"
#include "document/layer_mask.h"
#include "document/rasterizer.h"
#include "document/records/undo_manager.h"
#include "raster/application_buffers.h"
#include "support/chunk_bytes.h"
#include "vector/splines/change_spline_record.h"
#include "vector/splines_test_setup.h"

namespace {

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The whole surface as one byte string, empty cells as zeros.
std::string Image(const TBaseBitmapLayer& surface) {
  std::string bytes;
  const int32_t bpp = BytesPerPixel(surface.format);
  const size_t cell = static_cast<size_t>(surface.tileSize) * surface.tileSize * bpp;
  for (int32_t i = 0; i < surface.Columns(); i++)
    for (int32_t j = 0; j < surface.Rows(); j++) {
      TPixmapTile* tile = surface.TileAt(i, j);
      if (!tile || !tile->Pixmap) {
        bytes.append(cell, '\0');
        continue;
      }
      for (int32_t y = 0; y < tile->Pixmap->height; y++)
        bytes.append(reinterpret_cast<const char*>(tile->Pixmap->PixelPtr(0, y)),
                     static_cast<size_t>(tile->Pixmap->width * bpp));
    }
  return bytes;
}

// Straight-alpha over of a colour with an 8-bit coverage, rounded as
// written out: p/255 of a product p is (p + p div 256 + 1) div 256, the
// colour division by the new alpha truncates.
void Over(uint8_t* p, uint32_t s, uint32_t color) {
  auto div255 = [](uint32_t v) { return (v + v / 256 + 1) / 256; };
  const uint32_t b = p[3];
  const uint32_t a = 255 - div255((255 - s) * (255 - b));
  if (a > 0)
    for (int c = 0; c < 3; c++) {
      const uint32_t rgb = (color >> (8 * c)) & 255;
      p[c] = uint8_t((s * rgb + div255(b * p[c]) * (255 - s)) / a);
    }
  p[3] = uint8_t(a);
}

}  // namespace

TEST_F(SplinesTest, AStraightOpaqueLineCoversItsWidth) {
  auto layer = NewLayer(colour);
  TSplineRef s = AddSpline(*layer, {{40, 60}, {200, 140}}, 9);
  int32_t inside = 0, outside = 0;
  for (int32_t y = 30; y < 170; y++)
    for (int32_t x = 10; x < 230; x++) {
      const double d = DistanceToSegment(x + 0.5, y + 0.5, 40, 60, 200, 140);
      const uint32_t v = Pixel(*s->LineLayer, x, y);
      if (d <= 3.5) {
        // Opaque up to the dab's scaling and subpixel shift (16-bit
        // weights, truncated): 253 to 255.
        EXPECT_GE(v, 253u) << x << "," << y;
        inside++;
      } else if (d > 6.5) {  // the dab's edge ramp, widened by scaling and the shift
        EXPECT_EQ(v, 0u) << x << "," << y;
        outside++;
      }
    }
  EXPECT_GT(inside, 1000);
  EXPECT_GT(outside, 10000);
}

TEST_F(SplinesTest, AFilledCircleFillsItsInside) {
  auto layer = NewLayer(colour);
  TSplineRef s = AddSpline(*layer, Circle(256, 256, 200, 64, 4), 1);
  for (int32_t y = 0; y < 512; y += 3)
    for (int32_t x = 0; x < 512; x += 3) {
      const double d = std::hypot(x + 0.5 - 256, y + 0.5 - 256);
      const uint32_t v = Pixel(*s->FillLayer, x, y);
      if (d <= 197) EXPECT_EQ(v, 255u) << x << "," << y;
      if (d > 203) EXPECT_EQ(v, 0u) << x << "," << y;
    }
}

TEST_F(SplinesTest, ColourTilesAreAllFillsThenAllLinesOver) {
  auto layer = NewLayer(colour);
  TSplineRef a = AddSpline(*layer, Circle(150, 150, 90, 24, 7), 1);
  *a->LineColor = TColor::Create(0, 0, 255, 1);
  *a->FillColor = TColor::Create(255, 255, 0, 1);
  TSplineRef b = AddSpline(*layer, {{60, 230}, {180, 40}, {300, 200}}, 12, false, 1);
  *b->LineColor = TColor::Create(255, 0, 0, 0.5f);  // the colour's own alpha is not applied
  *b->FillColor = TColor::Create(0, 200, 100, 1);
  layer->UpdatePixmapTiles(nullptr, 0);
  for (int32_t i = 0; i < layer->Columns(); i++)
    for (int32_t j = 0; j < layer->Rows(); j++) {
      std::vector<uint8_t> expected(64 * 64 * 4, 0);
      bool any = false;
      auto pass = [&](bool fills) {
        for (const auto& s : layer->Splines) {
          TBaseBitmapLayer& surface = fills ? *s->FillLayer : *s->LineLayer;
          TPixmapTile* t = surface.TileAt(i, j);
          if (!t) continue;
          any = true;
          const uint32_t color = (fills ? s->FillColor : s->LineColor)->RGBA;
          for (int32_t k = 0; k < 64 * 64; k++)
            Over(&expected[static_cast<size_t>(k) * 4], t->Pixmap->pixels[k], color);
        }
      };
      pass(true);
      pass(false);
      TPixmapTile* tile = layer->TileAt(i, j);
      ASSERT_EQ(tile != nullptr, any) << i << "," << j;
      if (!tile) continue;
      for (int32_t y = 0; y < 64; y++)
        ASSERT_EQ(0, std::memcmp(tile->Pixmap->PixelPtr(0, y),
                                 &expected[static_cast<size_t>(y) * 256], 256))
            << i << "," << j << " row " << y;
    }
  // A blue line over the other spline's fill: fills lie under all lines.
  EXPECT_NE(Pixel(*a->LineLayer, 150, 60), 0u);
}

TEST_F(SplinesTest, MonochromeLayersAreInkOverPaper) {
  auto layer = NewLayer(hires);
  ASSERT_TRUE(layer->FillLayer);
  TSplineRef s = AddSpline(*layer, Circle(300, 300, 150, 24, 10), 1);
  *s->LineColor = TColor::Create(255, 0, 0, 1);
  *s->FillColor = TColor::Create(255, 255, 0, 1);
  layer->UpdatePixmapTiles(nullptr, 0);
  // Ink is the line, paper the fill, whatever their colours.
  EXPECT_EQ(Pixel(*layer, 300, 150), Pixel(*s->LineLayer, 300, 150));
  EXPECT_EQ(Pixel(*layer->FillLayer, 300, 300), 255u);
  TPixmapRef composite = layer->GetTilePixmapForComposite(2, 2, LayerTileBuffer);
  ASSERT_TRUE(composite);
  EXPECT_EQ(composite->ReadPixel(20, 20), 0xFFFFFFFFu);  // white paper inside

  // One pixel read back: ink 128 over paper 255.
  auto planes = NewLayer(hires);
  planes->WritableTile(0, 0).Pixmap->ClearPixels(128);
  planes->FillLayer->WritableTile(0, 0).Pixmap->ClearPixels(255);
  int32_t rgba = 0;
  ASSERT_EQ(planes->GetTilePixelRGBA(rgba, 0, 0, 3, 3, 1), 1);
  EXPECT_EQ(uint32_t(rgba), 0xFF7F7F7Fu);
  planes->AddMaskLayer(0);
  planes->Mask->WritableTile(0, 0).Pixmap->ClearPixels(55);
  ASSERT_EQ(planes->GetTilePixelRGBA(rgba, 0, 0, 3, 3, 1), 1);
  // Ink 128 - 55 over paper 255 - 55: 255 - (182 x 55)/255.
  EXPECT_EQ(uint32_t(rgba) >> 24, 216u);
  // Paper alone is white, nothing is -1, a hidden layer -1.
  auto paperOnly = NewLayer(hires);
  paperOnly->FillLayer->WritableTile(1, 0).Pixmap->ClearPixels(90);
  ASSERT_EQ(paperOnly->GetTilePixelRGBA(rgba, 1, 0, 0, 0, 1), 1);
  EXPECT_EQ(uint32_t(rgba), 0x5AFFFFFFu);
  EXPECT_EQ(paperOnly->GetTilePixelRGBA(rgba, 0, 0, 0, 0, 1), -1);
  paperOnly->hidden = 1;
  EXPECT_EQ(paperOnly->GetTilePixelRGBA(rgba, 1, 0, 0, 0, 1), -1);
}

TEST_F(SplinesTest, TheFrameHidesWhatLiesOutside) {
  TBorderSplineLayer& frame = dynamic_cast<TBorderSplineLayer&>(*panel->BorderSplineLayer);
  TControlPointArray rect;
  for (auto [x, y] : {std::pair{100.0, 100.0}, {700.0, 100.0}, {700.0, 700.0}, {100.0, 700.0}}) {
    rect.push_back(Point(x, y, 5));
    rect.back()->cornerPoint = 1;
  }
  rect.push_back(rect.front());
  frame.SetNewControlPoints(rect);
  frame.SetOneColorPixmapsAndDeleteEmptyTiles();
  // Inside: nothing; outside: all; an edge tile: 255 - fill.
  EXPECT_EQ(frame.GetOutsideAreaTilePixmapAforComposite(3, 3, 1), nullptr);
  // A shared fill tile of any other value is not inside: its outside is 255 - value.
  TPixmapTile& inside = *frame.Spline->FillLayer->TileAt(3, 3);
  ASSERT_EQ(inside.sharedOneColorPixmap, 1);
  const std::list<TPixmapRef> sharedBefore = SharedOneColorPixmaps;
  for (uint32_t value : {254u, 1u, 0u}) {
    inside.SetSharedOneColorPixmap(value);
    TPixmapRef part = frame.GetOutsideAreaTilePixmapAforComposite(3, 3, 1);
    ASSERT_TRUE(part) << value;
    EXPECT_EQ(*part->PixelPtr(0, 0), 255 - value);
    EXPECT_EQ(*part->PixelPtr(127, 127), 255 - value);
  }
  inside.SetSharedOneColorPixmap(255);
  SharedOneColorPixmaps = sharedBefore;
  EXPECT_EQ(frame.GetOutsideAreaTilePixmapAforComposite(3, 3, 1), nullptr);
  TPixmapRef out = frame.GetOutsideAreaTilePixmapAforComposite(6, 6, 1);
  ASSERT_TRUE(out);
  EXPECT_EQ(*out->PixelPtr(127, 127), 255);
  out = frame.GetOutsideAreaTilePixmapAforComposite(0, 0, 1);
  for (int32_t y = 0; y < 128; y += 7)
    for (int32_t x = 0; x < 128; x += 7)
      EXPECT_EQ(*out->PixelPtr(x, y), 255 - Pixel(*frame.Spline->FillLayer, x, y)) << x << "," << y;
  EXPECT_EQ(*out->PixelPtr(10, 10), 255);
  EXPECT_EQ(*out->PixelPtr(120, 120), 0);
  TPixmapRef half = frame.GetOutsideAreaTilePixmapAforComposite(0, 0, 0);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->width, 64);
  EXPECT_EQ(*half->PixelPtr(5, 5), 255);
  EXPECT_EQ(frame.GetOutsideAreaTilePixmapAforComposite(0, 0, 2), nullptr);
  // The line in the line colour, full and half size.
  *frame.ColorLine = TColor::Create(10, 20, 30, 1);
  TPixmapRef line = frame.GetLineTilePixmapForComposite(0, 1, 1);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->ReadPixel(100, 40) & 0xFFFFFFu, 0x1E140Au);
  EXPECT_GE(line->ReadPixel(100, 40) >> 24, 250u);
  EXPECT_EQ(line->ReadPixel(100, 40) >> 24, Pixel(*frame.Spline->LineLayer, 100, 168));
  line = frame.GetLineTilePixmapForComposite(0, 1, 0);
  EXPECT_EQ(line->ReadPixel(50, 20) & 0xFFFFFFu, 0x1E140Au);
  EXPECT_GE(line->ReadPixel(50, 20) >> 24, 120u);
  EXPECT_EQ(frame.GetLineTilePixmapForComposite(3, 3, 0), nullptr);
  // The expanded area clears both; hidden, it clears nothing.
  frame.Mask->WritableTile(0, 1).Pixmap->ClearPixels(255);
  EXPECT_EQ(frame.GetLineTilePixmapForComposite(0, 1, 1)->ReadPixel(100, 40) >> 24, 0u);
  EXPECT_EQ(*frame.GetOutsideAreaTilePixmapAforComposite(0, 1, 1)->PixelPtr(10, 10), 0);
  frame.Mask->hidden = 1;
  EXPECT_GE(frame.GetLineTilePixmapForComposite(0, 1, 1)->ReadPixel(100, 40) >> 24, 250u);
  EXPECT_EQ(*frame.GetOutsideAreaTilePixmapAforComposite(0, 1, 1)->PixelPtr(10, 10), 255);
}

TEST_F(SplinesTest, LiveEditsEndAsAFullRenderAndUndoRestoresIt) {
  auto layer = NewLayer(colour);
  TSplineRef s = AddSpline(
      *layer, {{40, 40}, {120, 60}, {200, 40}, {280, 90}, {360, 60}, {420, 120}}, 8, false, 1);
  layer->UpdatePixmapTiles(nullptr, 0);
  const std::string before = SavedChunk(*layer);
  // The editing engine's cycle: a drag of point 2.
  s->StoreUsedTiles();
  StoreSplineChangeState(s, &s->StoredTiles);
  s->ClearSelectedPoints();
  s->AddSelectedPoint(2);
  s->MoveControlPoint(2);
  std::string committed;
  for (int32_t step = 1; step <= 5; step++) {
    s->CPselected->MakeControlPoint(200 + 9 * step, 40 + 13 * step, 8, 1);
    s->CalculateSpline();
    if (s->UpdateStaticBitmaps2() == 1) committed = Image(*s->LineLayer);
    s->LineLayer->RemoveStroke();
    EXPECT_EQ(Image(*s->LineLayer), committed) << "step " << step;
    s->StoredTiles.clear();
    s->UpdateFloatingBitmaps();
    layer->RefreshTiles(s->StoredTiles, 32);
  }
  s->state = TSpline::IDLE;
  s->StoreUsedTiles();
  s->UpdateBitmaps();
  UndoManager->AddStoredState(TUchangeSpline::Make(s, &s->StoredTiles));
  layer->RefreshTiles(s->StoredTiles, 0);
  const std::string after = SavedChunk(*layer);
  auto fresh = [&](const std::string& bytes) {
    auto loaded = std::make_shared<TSplinesLayer>();
    loaded->MakeSplinesLayer(colour.get());
    TStreamRef stream = StreamOfBytes(bytes);
    TChunkReader reader(*stream, "Load board");
    EXPECT_EQ(loaded->Load(reader), 1) << LoadErrorMessage;
    return Image(*loaded);
  };
  EXPECT_EQ(Image(*layer), fresh(after));
  UndoManager->Undo();
  EXPECT_EQ(SavedChunk(*layer), before);
  EXPECT_EQ(Image(*layer), fresh(before));
  UndoManager->Redo();
  EXPECT_EQ(SavedChunk(*layer), after);
  EXPECT_EQ(Image(*layer), fresh(after));
}

// A curve reaching far beyond the panel renders the pixels over the panel
// as the unclipped walk does, whether its dabs change size or not.
TEST_F(SplinesTest, FarOutCurvesRenderTheSamePixelsOverThePanel) {
  auto layer = NewLayer(hires);
  struct Case {
    std::initializer_list<std::pair<double, double>> points;
    double startSize, endSize;
  } cases[] = {
      {{{-150000, 100}, {250, 260}, {200000.5, -40000}}, 9, 9},
      {{{130, -300000}, {131, 300}, {128.25, 100000}}, 6, 6},
      {{{-200000, -200000}, {300, 310}, {250000, 180000}}, 3, 14},
  };
  for (const Case& c : cases) {
    TControlPointArray points;
    double size = c.startSize;
    for (auto [x, y] : c.points) {
      points.push_back(Point(x, y, size));
      size = c.endSize;
    }
    TSplineRef s = AddSpline(*layer, points, 0);
    const int32_t clippedSteps = RasterPolygon->dbgCount;
    // The same brush points walked without clipping, on a surface of its own.
    auto reference = std::make_shared<TSplineSurfaceLayer>();
    reference->MakeSplineSurfaceLayer(hires.get());
    RasterPolygon->Reset();
    for (const auto& point : s->CPoints) RasterPolygon->AddPoints(point->BrushPoints);
    reference->InitStroke(SplineBrushTool, s->LineColor, 0);
    RasterPolygon->FullStroke(reference, 0);
    reference->FinishStroke(0);
    RasterPolygon->Reset();
    EXPECT_LT(clippedSteps * 20, RasterPolygon->dbgCount);  // the walk did jump
    const std::string expected = Image(*reference);
    EXPECT_NE(expected.find_first_not_of('\0'), std::string::npos);
    EXPECT_TRUE(Image(*s->LineLayer) == expected) << c.startSize;
  }
}
