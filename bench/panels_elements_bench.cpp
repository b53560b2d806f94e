// The Elements window's hot paths, in an offscreen window through the
// toolkit's queue and the routing as the main loop runs them:
// - BM_ElementsTreeInit/n: the whole tree rebuilt (Init) and painted for a
//   board of n panels of 1000 x 1400, each a colour group of 20 bitmap
//   layers with one painted 64-pixel tile (/1: one panel of 3 layers);
//   checksum of the row labels in order. Target: /30 at most 4x /10.
// - BM_ElementOperation/n: Add layer, Move up, Delete and three Undo through
//   the buttons; checksum of the panels' bytes, unchanged. Target: /30 at
//   most 4x /1.
// - BM_OpacityDrag: 16 trackbar steps of the opacity spinner of the first
//   panel's multiply layer of the "A4-600" page, 20 ms apart, then the
//   shell's deferred composite once 350 ms have passed; counters: undo
//   records added (1) and composites (1). Target: at most 2.5x
//   BM_LayerComposite, one composite of that layer's used tiles.
// Run: build/panels_elements_bench.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "brushes/spline_brush_tool.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document_board_page.h"
#include "foundation/run_log.h"
#include "panels/elements/elements_window.h"
#include "panels/elements/parameters_panels.h"
#include "panels/panels_module.h"
#include "platform/gui_application.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "platform/system.h"
#include "raster/blend_modes.h"
#include "tools/tool_engine.h"
#include "tools/tools_module.h"
#include "vector/vector_module.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/controls/pixmap_text_panel.h"
#include "widgets/toolboxes/element_toolboxes.h"

namespace {

void PumpQueue() {
  ProcessToolkitEvents();
  while (QueuedEventCount() > 0) RouteGadgetEvent(PollEvent());
}

// The Tools and Elements windows with the program's modules, made once.
void MakeWindows() {
  static bool done = false;
  if (done) return;
  done = true;
  InitToolsModule();
  InitVectorModule();
  InitPanelsModule();
  DebugLinesOff = 1;
  TileBuffer = TTilePixmapBuffer::Make(3, 20, 500, pixmapTileSize * pixmapTileSize * 4);
  MakeApplicationBuffers();
  MakeBenchUserFolders();
  UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
  CanvasWidth = 800;
  CanvasHeight = 600;
  auto shape = MakeHardRoundBrushData();
  auto brush = std::make_shared<TBrushTool>();
  brush->Make("Pen", shape);
  BrushPresets.push_back(brush);
  auto eraser = std::make_shared<TEraserTool>();
  eraser->Make("Eraser", shape);
  EraserPresets.push_back(eraser);
  CurrentBrushTool = brush;
  CurrentEraserTool = eraser;
  ActiveTool = CurrentBrushTool;
  for (const TBlendMode& mode : BlendModeTable)
    BlendModes.push_back(TBlendModeHelper::Make(mode.name, mode.id));
  ToolsWindow = CreateWindow("Tools", 300, 40, 250, 600, nullptr,
                             WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS);
  MakeElementToolboxes();
  TGadgetRef window = CreateWindow("Elements", 40, 40, 250, 700, nullptr,
                                   WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS);
  static TGadgetRef keep = window;
  GGtreeView = TGGtreeView::Make(0, 0, window->ClientWidth(), window->ClientHeight(), window.get());
  InstallElementsWindowHooks();
  UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
  UpdateGUIHook = [](TLayerElement* element, int32_t flags) {
    if (element) {
      if (element->Node) GGtreeView->RemoveNode(element->Node.get(), 0);
      element->DeleteNodes();
      if (flags & 1) return;
    }
    GGtreeView->UpdateTree((flags & 4) ? 1 : 0);
    if (flags & 2) GGtreeView->UpdateGadgets();
  };
  ProcessToolkitEvents(50);
}

// n panels of 1000 x 1400 in rows of six, each a colour group of 20 layers
// (3 for a board of one panel) with one painted 64-pixel tile.
TBoardRef MakeLayersBoard(int32_t panels) {
  MakeWindows();
  auto board = std::make_shared<TBoard>();
  auto parameters = std::make_shared<TBoardParameters>();
  const int32_t columns = std::min(panels, 6), rows = (panels + 5) / 6;
  parameters->MakeForSize(100 + columns * 1100, 100 + rows * 1500);
  board->PP = parameters;
  board->w = parameters->width;
  board->h = parameters->height;
  ScaledPixmapTileSize = pixmapTileSize;
  ActiveBoard = board;
  auto tile = TPixmap::Create(64, 64, PF_RGBA8888);
  tile->ClearPixels(0xFF3060C0u);
  const int32_t layers = panels == 1 ? 3 : 20;
  for (int32_t p = 0; p < panels; p++) {
    auto panel = board->AddPanel(100 + (p % 6) * 1100, 100 + (p / 6) * 1500, 1000, 1400, 0);
    panel->name = "Panel " + std::to_string(p + 1);
    auto group = panel->AddLayersGroup(0, 0);
    for (int32_t l = 0; l < layers; l++) {
      auto layer = group->AddNewBitmapLayer(0);
      layer->CoverPastePixmapOnEmptyTiles(tile, 64 * (l % 8), 64 * (l / 8));
    }
  }
  ChangeSelectedElementHook(board->Panels->front().get());
  UndoManager->Reset();
  return board;
}

void DropBoard(TBoardRef& board) {
  UndoManager->Reset();
  ClearActiveElements();
  ActiveBoard = nullptr;
  GGtreeView->Init();
  board->DeleteData();
  board = nullptr;
}

uint64_t RowLabels(uint64_t sum) {
  const auto walk = [&](auto& self, const TgtNode* node) -> void {
    for (const TgtNodeRef& kid : node->Kids) {
      if (auto* label = dynamic_cast<TPixmapTextPanel*>(kid->Gadget3.get()))
        sum = Fnv(reinterpret_cast<const uint8_t*>(label->text.data()),
                  static_cast<int64_t>(label->text.size()), sum);
      self(self, kid.get());
    }
  };
  walk(walk, GGtreeView->Tree->Root.get());
  return sum;
}

int32_t CountRows(const TgtNode* node) {
  int32_t count = 0;
  for (const TgtNodeRef& kid : node->Kids) count += 1 + CountRows(kid.get());
  return count;
}

// The panels' chunks: the board's own chunk also counts the names it gave
// out, which an undone Add does not take back.
std::string PanelBytes() {
  TMemoryStream stream;
  TChunkWriter writer(stream);
  for (const auto& element : *ActiveBoard->Panels)
    if (auto* panel = dynamic_cast<TPicturePanel*>(element.get())) panel->Save(writer);
  return std::string(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                     static_cast<size_t>(stream.Size()));
}

}  // namespace

static void BM_ElementsTreeInit(benchmark::State& state) {
  TBoardRef board = MakeLayersBoard(static_cast<int32_t>(state.range(0)));
  uint64_t sum = FnvStart;
  for (auto _ : state) {
    GGtreeView->Init();
    ProcessToolkitEvents();
  }
  sum = RowLabels(sum);
  state.counters["rows"] = CountRows(GGtreeView->Tree->Root.get());
  const std::string first = GGtreeView->Tree->Root->Kids.empty()
                                ? ""
                                : RowElement(GGtreeView->Tree->Root->Kids.back().get())->name;
  if (first != "Panel 1") state.SkipWithError("the rows do not show the board");
  state.counters["labels"] = static_cast<double>(sum % 1000000);
  DropBoard(board);
}
BENCHMARK(BM_ElementsTreeInit)
    ->Arg(10)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Measured(3));

static void BM_ElementOperation(benchmark::State& state) {
  TBoardRef board = MakeLayersBoard(static_cast<int32_t>(state.range(0)));
  GGtreeView->Init();
  ProcessToolkitEvents();
  auto* group = dynamic_cast<TSuperLayersGroup*>(
      dynamic_cast<TPicturePanel*>(board->Panels->front().get())->LayersGroups->front().get());
  TLayerElementRef layer = group->Layers->front();
  SimulateClick(ElementRow(layer.get())->Gadget3.get());
  PumpQueue();
  const std::string before = PanelBytes();
  const auto press = [](const TGadgetRef& button) {
    SimulateMousePress(button.get(), 1, 4, 4);
    SimulateMouseRelease(button.get(), 1, 4, 4);
    PumpQueue();
  };
  for (auto _ : state) {
    press(GGtreeView->BAddElement);
    press(GGtreeView->BMoveUpElement);
    press(GGtreeView->BDeleteElement);
    for (int k = 0; k < 3; k++) UndoManager->Undo();
    PumpQueue();
  }
  const std::string after = PanelBytes();
  state.counters["bytes"] = static_cast<double>(
      Fnv(reinterpret_cast<const uint8_t*>(after.data()), static_cast<int64_t>(after.size())) %
      1000000);
  if (after != before) state.SkipWithError("the board did not come back");
  DropBoard(board);
}
BENCHMARK(BM_ElementOperation)
    ->Arg(1)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Measured(3));

namespace {

// The multiply layer of the page's first panel, selected in the window.
std::shared_ptr<TBitmapLayer> PageMultiplyLayer() {
  MakeWindows();
  static TBoardRef page = MakeBoardPage();
  ActiveBoard = page;
  auto* panel = dynamic_cast<TPicturePanel*>(page->Panels->front().get());
  auto* colour = dynamic_cast<TSuperLayersGroup*>(panel->LayersGroups->front().get());
  auto layer = std::dynamic_pointer_cast<TBitmapLayer>(*std::next(colour->Layers->begin(), 4));
  if (SelectedElement != layer) {
    ChangeSelectedElementHook(layer.get());
    GGtreeView->Init();
    PumpQueue();
  }
  return layer;
}

}  // namespace

static void BM_LayerComposite(benchmark::State& state) {
  auto layer = PageMultiplyLayer();
  TSuperPanel* panel = layer->GetPanel();
  for (auto _ : state) panel->UpdateCompositeTiles(&layer->GetUsedTilesList(), 0);
}
BENCHMARK(BM_LayerComposite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(Measured(3));

static void BM_OpacityDrag(benchmark::State& state) {
  auto layer = PageMultiplyLayer();
  auto parameters = std::dynamic_pointer_cast<TParametersLayer>(GGtreeView->ParametersBitmapLayer);
  TGadget* trackbar = parameters->SpinnerOpacity->trackbar.get();
  int64_t now = 1000000;
  SetMillisecondClock([&now] { return now; });
  int64_t records = 0, composites = 0;
  int32_t base = 30;
  for (auto _ : state) {
    UndoManager->Reset();
    base = base == 30 ? 40 : 30;
    for (int32_t step = 0; step < 16; step++) {
      now += 20;
      SimulateSliderMove(trackbar, base + step * 2 + 1);
      PumpQueue();
    }
    records += static_cast<int64_t>(UndoManager->StoredStates.size()) / 2;
    now += 351;
    // The shell's logic step: the layer waiting for its composite gets it
    // once 350 ms have passed since the last change.
    if (DeferredRefreshElement && now - LastParameterChangeTime > 350) {
      auto* waiting = dynamic_cast<TBaseBitmapLayer*>(DeferredRefreshElement.get());
      if (TSuperPanel* panel = waiting ? waiting->GetPanel() : nullptr) {
        panel->UpdateCompositeTiles(&waiting->GetUsedTilesList(), 0);
        composites++;
      }
      DeferredRefreshElement = nullptr;
    }
  }
  SetMillisecondClock(nullptr);
  const double n = static_cast<double>(state.iterations());
  state.counters["undo_records"] = static_cast<double>(records) / n;
  state.counters["composites"] = static_cast<double>(composites) / n;
  if (records != state.iterations() || composites != state.iterations())
    state.SkipWithError("the drag was not one record and one composite");
  UndoManager->Reset();
}
BENCHMARK(BM_OpacityDrag)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(Measured(3));

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  EnsureGuiApplication();
  const int code = RunBenchmarks(argc, argv);
  FreeBenchWindows();
  return code;
}
