// What the layer tests share: a board with one panel (a stand-in that records
// its composite refreshes), a colour and a hi-res layers group, the model's
// hooks answered by the test, a brush that hands out a fixed dab, scripted
// message boxes, and helpers to read and fill tiles.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "brushes/brush_point.h"
#include "brushes/tool_settings.h"
#include "document/bitmap_layer.h"
#include "document/document_hooks.h"
#include "document/document_test_setup.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "foundation/foundation_hooks.h"
#include "platform/dialog_responder.h"
#include "raster/alpha_curves.h"
#include "raster/pixmap_pools.h"

// A panel whose composite refreshes are only counted and remembered.
struct TRecordingPanel : TSuperPanel {
  int32_t refreshes = 0;
  int32_t lastFlags = -1;
  std::vector<std::pair<int32_t, int32_t>> lastCells;  // empty for "all"
  TLayerElement* GetParent() override { return Board.lock().get(); }
  int32_t UpdateCompositeTiles(TTileList* tiles, int32_t flags) override {
    refreshes++;
    lastFlags = flags;
    lastCells.clear();
    if (tiles)
      for (const auto& t : *tiles) lastCells.push_back({t->xt, t->yt});
    return 0;
  }
};

// Hands out one fixed dab image, unscaled, at a set opacity and spacing.
struct TFixedDabBrush : TSuperBrushTool {
  TPixmapRef dab;
  double dabOpacity = 1.0;
  double spacingPixels = 1.0;
  TBrushDabRef GetBrushDab(const TBrushPoint&, double) override {
    auto d = std::make_shared<TBrushDab>();
    d->Pixmap = dab;
    d->size = dab->width;
    d->opacity = dabOpacity;
    distToNextDab = spacingPixels;
    return d;
  }
};

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDocumentTestModules();
    UndoManager->Reset();
    UndoManager->nUndoStates = 12;
    Selection->Reset();
    responder = std::make_shared<TScriptedDialogResponder>();
    SetDialogResponder(responder);
    ChangeSelectedElementHook = [this](TLayerElement* e) { selected = e; };
    UpdateGUIHook = [](TLayerElement*, int32_t) {};
    UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
    board = std::make_shared<TSuperBoard>();
    panel = std::make_shared<TRecordingPanel>();
    panel->Board = board;
    panel->nTilesX = 3;
    panel->nTilesY = 2;
    board->Panels->push_back(panel);
    colour = MakeGroup(0);
    hires = MakeGroup(1);
    StrokeAlphaCurve = LinearAlphaCurve;
  }
  void TearDown() override {
    UndoManager->Reset();
    Selection->Reset();
    if (CPelement) CPelement->DeleteData();
    CPelement = nullptr;
    SetDialogResponder(nullptr);
    ResetDocumentHooks();
    board->DeleteData();
  }

  std::shared_ptr<TLayersGroup> MakeGroup(int32_t kind) {
    auto group = std::make_shared<TLayersGroup>();
    group->Make(panel.get(), kind);
    panel->LayersGroups->push_back(group);
    return group;
  }
  // A new layer on top of the group.
  std::shared_ptr<TBitmapLayer> AddLayer(const std::shared_ptr<TLayersGroup>& group,
                                         const std::string& name = "L") {
    auto layer = std::make_shared<TBitmapLayer>();
    layer->Make(group.get());
    layer->name = name;
    group->Layers->push_back(layer);
    return layer;
  }
  std::shared_ptr<TFixedDabBrush> Brush(int32_t side, uint8_t value, int32_t operation = 1) {
    auto brush = std::make_shared<TFixedDabBrush>();
    brush->operation = operation;
    brush->dab = TPixmap::Create(side, side, PF_A8);
    brush->dab->ClearPixels(value);
    return brush;
  }
  // One dab centred on (x, y) of the layer, as a whole stroke.
  void Dab(TBaseBitmapLayer& layer, const std::shared_ptr<TSuperBrushTool>& brush, double x,
           double y, uint32_t rgba = 0xFF0000FFu, int32_t storeUndo = 1) {
    auto color = std::make_shared<TColor>(TColor::CreateFromRGBA(static_cast<int32_t>(rgba)));
    layer.InitStroke(brush, color, 0);
    TBrushPoint p;
    p.Make(x, y);
    layer.StrokeBrushPoint(&p);
    layer.FinishStroke(storeUndo);
  }
  // The pixel at layer pixel (x, y) as its tile holds it; 0 for no tile.
  static uint32_t Pixel(const TBaseBitmapLayer& layer, int32_t x, int32_t y) {
    TPixmapTile* tile = layer.TileAt(x / layer.tileSize, y / layer.tileSize);
    if (!tile || !tile->Pixmap) return 0;
    return tile->Pixmap->ReadPixel(x % layer.tileSize, y % layer.tileSize);
  }
  // Every cell's bytes, for byte-for-byte comparisons (empty cells as "").
  static std::vector<std::string> Snapshot(const TBaseBitmapLayer& layer) {
    std::vector<std::string> cells;
    for (int32_t i = 0; i < layer.Columns(); i++)
      for (int32_t j = 0; j < layer.Rows(); j++) {
        TPixmapTile* tile = layer.TileAt(i, j);
        if (!tile || !tile->Pixmap) {
          cells.emplace_back();
          continue;
        }
        const TPixmap& p = *tile->Pixmap;
        std::string bytes;
        for (int32_t y = 0; y < p.height; y++)
          bytes.append(reinterpret_cast<const char*>(p.PixelPtr(0, y)),
                       static_cast<size_t>(p.width * BytesPerPixel(p.format)));
        cells.push_back(bytes);
      }
    return cells;
  }
  // The snapshot with all-zero cells shown as empty: a cell an operation made
  // and its undo cleared again counts as no tile.
  static std::vector<std::string> Visible(std::vector<std::string> cells) {
    for (auto& cell : cells)
      if (cell.find_first_not_of('\0') == std::string::npos) cell.clear();
    return cells;
  }
  // A tile of the layer filled with one value (a private pool tile).
  static void FillTile(TBaseBitmapLayer& layer, int32_t column, int32_t row, uint32_t value) {
    TPixmapTileRef& cell = layer.Cell(column, row);
    if (!cell) {
      cell = std::make_shared<TPixmapTile>();
      cell->Make(layer.tileSize, layer.format, column, row, 0);
    }
    cell->Pixmap->ClearPixels(value);
  }
  // The texts of the message boxes shown so far.
  std::vector<std::string> Messages() const { return responder->Texts(); }

  std::shared_ptr<TScriptedDialogResponder> responder;
  std::shared_ptr<TSuperBoard> board;
  std::shared_ptr<TRecordingPanel> panel;
  std::shared_ptr<TLayersGroup> colour, hires;
  TLayerElement* selected = nullptr;
};
