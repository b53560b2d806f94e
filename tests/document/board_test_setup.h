// What the board and panel tests share: an active board on an 800 x 600
// canvas with the model's own selection and element-tree callbacks (the
// hooks' defaults), the view settings of a fresh start, scripted message boxes,
// and helpers to paint a layer and read composite pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/document_hooks.h"
#include "document/document_test_setup.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "platform/dialog_responder.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "support/test_frame.h"

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDocumentTestModules();
    RegisterTestFrame();
    UndoManager->Reset();
    UndoManager->nUndoStates = 12;
    Selection->Reset();
    responder = std::make_shared<TScriptedDialogResponder>();
    SetDialogResponder(responder);
    UpdateGUIHook = [](TLayerElement*, int32_t) {};
    UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
    CanvasWidth = 800;
    CanvasHeight = 600;
    ViewRotation = 0;
    ViewFlippedHorizontally = ViewFlippedVertically = 0;
    ViewMirrorFactorX = ViewMirrorFactorY = 1;
    PanelTransformFrame = PanelTransformContent = 1;
    PanelHandlePoint = 1;
    PanelBackgroundColor = -1;
    ColorizeMask = 0;
    board = MakeBoard(1000, 800);
    ActiveBoard = board;
  }
  void TearDown() override {
    UndoManager->Reset();
    Selection->Reset();
    ClearActiveElements();
    if (CPelement) CPelement->DeleteData();
    CPelement = nullptr;
    if (ActiveBoard) ActiveBoard->DeleteData();
    ActiveBoard = nullptr;
    board->DeleteData();
    SetDialogResponder(nullptr);
    ResetDocumentHooks();
    CanvasWidth = CanvasHeight = 0;
  }

  // A board of the page size at scale 1, page origin at (0, 0), zoom 100.
  static TBoardRef MakeBoard(int32_t width, int32_t height) {
    auto made = std::make_shared<TBoard>();
    auto parameters = std::make_shared<TBoardParameters>();
    parameters->MakeForSize(width, height);
    made->PP = parameters;
    made->w = width;
    made->h = height;
    ScaledPixmapTileSize = made->scale * pixmapTileSize;
    return made;
  }
  // A panel of the board at canvas (x, y), w x h, with a colour group.
  std::shared_ptr<TPicturePanel> AddPanel(double x, double y, double w, double h) {
    auto panel = board->AddPanel(x, y, w, h, 0);
    panel->AddLayersGroup(0, 0);
    return panel;
  }
  static std::shared_ptr<TLayersGroup> Group(const TPicturePanel& panel, size_t index = 0) {
    auto link = panel.LayersGroups->begin();
    std::advance(link, static_cast<long>(index));
    return std::dynamic_pointer_cast<TLayersGroup>(*link);
  }
  // Fills a rectangle of the layer (layer pixels) with one RGBA colour.
  static void Paint(TBaseBitmapLayer& layer, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint32_t rgba) {
    for (int32_t py = y; py < y + h; py++)
      for (int32_t px = x; px < x + w; px++) {
        TPixmapTile& tile = layer.WritableTile(px / layer.tileSize, py / layer.tileSize);
        tile.Pixmap->WritePixel(px % layer.tileSize, py % layer.tileSize, rgba);
      }
  }
  // The composite pixel (RGBA) at panel-grid pixel (x, y) of the level's
  // tile pixmaps, read without bringing anything up to date.
  static uint32_t LevelPixel(const TPanelTileGrid& grid, int32_t x, int32_t y) {
    const TPanelTile& tile = *grid[static_cast<size_t>(x / 64)][static_cast<size_t>(y / 64)];
    const uint32_t bgra = tile.Pixmap->ReadPixel(x % 64, y % 64);
    return (bgra & 0xFF00FF00u) | ((bgra >> 16) & 0xFFu) | ((bgra & 0xFFu) << 16);
  }
  // Every cell's bytes (empty cells as "").
  static std::vector<std::string> Snapshot(const TBaseBitmapLayer& layer) {
    std::vector<std::string> cells;
    for (int32_t i = 0; i < layer.Columns(); i++)
      for (int32_t j = 0; j < layer.Rows(); j++) {
        TPixmapTile* tile = layer.TileAt(i, j);
        std::string bytes;
        if (tile && tile->Pixmap)
          for (int32_t y = 0; y < tile->Pixmap->height; y++)
            bytes.append(reinterpret_cast<const char*>(tile->Pixmap->PixelPtr(0, y)),
                         static_cast<size_t>(tile->Pixmap->width * BytesPerPixel(tile->format)));
        cells.push_back(bytes);
      }
    return cells;
  }
  // The box of the layer's pixels that are not transparent (layer pixels):
  // x0, y0, x1, y1 inclusive; x1 < x0 when there is none.
  struct TBox {
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  };
  static TBox ContentBox(const TBaseBitmapLayer& layer) {
    TBox box;
    for (int32_t i = 0; i < layer.Columns(); i++)
      for (int32_t j = 0; j < layer.Rows(); j++) {
        TPixmapTile* tile = layer.TileAt(i, j);
        if (!tile || !tile->Pixmap) continue;
        for (int32_t y = 0; y < tile->Pixmap->height; y++)
          for (int32_t x = 0; x < tile->Pixmap->width; x++)
            if (tile->Pixmap->ReadPixel(x, y) >> 24) {
              const int32_t px = i * layer.tileSize + x, py = j * layer.tileSize + y;
              box.x0 = std::min(box.x0, px);
              box.y0 = std::min(box.y0, py);
              box.x1 = std::max(box.x1, px);
              box.y1 = std::max(box.y1, py);
            }
      }
    return box;
  }
  std::vector<std::string> Messages() const { return responder->Texts(); }

  std::shared_ptr<TScriptedDialogResponder> responder;
  TBoardRef board;
};
