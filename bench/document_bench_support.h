// The page "A4-600" the board benchmarks share: an A4 sheet at 600 dpi with
// six panels, each with a colour group (a white fill, a flat colour over the
// left half through a selection, two ink layers and a multiply layer with a
// half-painted mask) and a hi-res group with one ink layer, drawn with the
// layer operations from a fixed seed. Panels get the frame registered under
// "bsla" when the page is made: the vector folder's real one when its module
// ran first, else the stand-in that draws nothing.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "brushes/brush_point.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/document_hooks.h"
#include "document/document_module.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/rasterizer.h"
#include "document/selection.h"
#include "document/undo_manager.h"
#include "document/view_state.h"
#include "foundation/run_log.h"
#include "foundation_bench_support.h"
#include "platform_bench_support.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "test_frame.h"

// A round brush of one size: a dab every quarter of its width.
struct TBenchBrush : TSuperBrushTool {
  TPixmapRef dab;
  explicit TBenchBrush(int radius) : dab(MakeRoundDab(radius, 0.8)) { operation = 1; }
  TBrushDabRef GetBrushDab(const TBrushPoint&, double scale) override {
    auto d = std::make_shared<TBrushDab>();
    d->Pixmap = dab;
    d->size = dab->width;
    d->opacity = 1;
    distToNextDab = std::max(1.0, dab->width * scale / 4);
    return d;
  }
};

// The modules, a pool as large as the program's, the arenas, hooks and a
// temporary folder.
inline void InitBench() {
  static bool done = false;
  if (done) return;
  done = true;
  DebugLinesOff = 1;
  InitDocumentModule();
  TileBuffer = TTilePixmapBuffer::Make(3, 20, 500, pixmapTileSize * pixmapTileSize * 4);
  MakeApplicationBuffers();
  MakeBenchUserFolders();
  RegisterTestFrame();
  ChangeSelectedElementHook = [](TLayerElement* e) { ChangeSelectedElementB(e); };
  GetElementStorageHook = GetElementStorageB;
  UpdateGUIHook = [](TLayerElement*, int32_t) {};
  UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
  CanvasWidth = CanvasHeight = 0;
}

// A fixed-seed generator, so the page is the same on every machine.
struct TSeed {
  uint32_t state = 12345;
  uint32_t Next() { return state = state * 1664525u + 1013904223u; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() >> 8) / double(1 << 24); }
};

// count strokes: 8-point polylines of a round brush 4..14 pixels wide.
inline void Strokes(TBitmapLayer& layer, TSeed& seed, int count, const TColorRef& color) {
  const double w = layer.Columns() * layer.tileSize, h = layer.Rows() * layer.tileSize;
  const double f = layer.tileSizeFactor;
  auto shared = std::dynamic_pointer_cast<TBitmapLayer>(layer.shared_from_this());
  for (int s = 0; s < count; s++) {
    auto brush = std::make_shared<TBenchBrush>(static_cast<int>(seed.Uniform(2, 7) * f));
    auto path = std::make_shared<TBrushPointArray>();
    double x = seed.Uniform(0.1, 0.9) * w, y = seed.Uniform(0.1, 0.9) * h;
    for (int k = 0; k < 8; k++) {
      auto p = std::make_shared<TBrushPoint>();
      p->Make(x, y);
      path->push_back(p);
      x += seed.Uniform(-120, 120) * f;
      y += seed.Uniform(-120, 120) * f;
    }
    layer.InitStroke(brush, color, 0);
    RasterPolygon->SetPoints(path);
    RasterPolygon->FullStroke(shared, 0);
    layer.FinishStroke(0);
    RasterPolygon->Reset();
  }
}

// A fill of the layer, through a selection of the grid's left or top half
// when one is given.
inline void Fill(TBaseBitmapLayer& layer, const TColorRef& color, int half) {
  TSuperPanel* panel = layer.GetPanel();
  if (half) {
    const int32_t w = panel->nTilesX * pixmapTileSize, h = panel->nTilesY * pixmapTileSize;
    TPixmapRef mask = TPixmap::Create(half == 1 ? w / 2 : w, half == 1 ? h : h / 2, PF_A8);
    mask->ClearPixels(255);
    Selection->Set(mask, 0, 0, panel, 0, 0);
  }
  layer.InitFillArea(3, color);
  layer.ColorFill(1);
  layer.FinishFillArea(0);
  layer.SetOneColorPixmapsAndDeleteEmptyTiles();
  Selection->Reset();
}

inline auto Color(int r, int g, int b) {
  return std::make_shared<TColor>(TColor::Create(r, g, b, 1.0f));
}

// The page: made once, let go before the program ends (ReleasePage).
inline TBoardRef PageBoard;

inline TBoardRef Page() {
  if (!PageBoard)
    PageBoard = [] {
      InitBench();
      auto made = std::make_shared<TBoard>();
      auto parameters = std::make_shared<TBoardParameters>();
      parameters->MakeForSize(4961, 7016);
      made->PP = parameters;
      made->w = 4961;
      made->h = 7016;
      ScaledPixmapTileSize = pixmapTileSize;
      ActiveBoard = made;
      TSeed seed;
      for (double y : {150.0, 2433.0, 4716.0})
        for (double x : {150.0, 2511.0}) {
          auto panel = made->AddPanel(x, y, 2300, 2150, 0);
          auto colour = panel->AddLayersGroup(0, 0);
          Fill(*colour->AddNewBitmapLayer(0), Color(255, 255, 255), 0);
          Fill(*colour->AddNewBitmapLayer(0), Color(230, 200, 160), 1);
          for (int k = 0; k < 2; k++)
            Strokes(*colour->AddNewBitmapLayer(0), seed, 60, Color(0, 0, 0));
          auto multiply = colour->AddNewBitmapLayer(0);
          multiply->blend = 1;
          multiply->opacity = 0.6;
          Strokes(*multiply, seed, 60, Color(120, 60, 200));
          multiply->AddMaskLayer(0);
          Fill(*multiply->Mask, Color(255, 255, 255), 2);
          auto hires = panel->AddLayersGroup(0, 1);
          Strokes(*hires->AddNewBitmapLayer(0), seed, 60, Color(0, 0, 0));
        }
      ChangeSelectedElementB(nullptr);
      UndoManager->Reset();
      return made;
    }();
  return PageBoard;
}

inline double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4096.0 / (1024 * 1024);
}

inline void ReleasePage() {
  ClearActiveElements();
  ActiveBoard = nullptr;
  if (PageBoard) PageBoard->DeleteData();
  PageBoard = nullptr;
}
