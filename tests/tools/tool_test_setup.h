// What the tool engine tests share: the real board of the board tests with
// one panel whose tile grid does not start at the canvas origin, a colour
// layer, a hi-res layer and a mask, at board scale 1 or 0.5; scripted pen
// and mouse input stepped the way the application's logic step runs the
// active engine (pen position, Esc and Enter sampled, forced direction
// constraint cleared, one engine step, hits cleared, the clock 16 ms on); a
// scripted tablet; a seeded generator; and the check that a change is one
// undo step whose undo and redo restore the bytes exactly.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "brushes/brush_data.h"
#include "brushes/digitizer.h"
#include "brushes/painting_colors.h"
#include "brushes/tablet_calls.h"
#include "brushes/tool_settings.h"
#include "document/board_test_setup.h"
#include "foundation/input_state.h"
#include "foundation/shortcuts.h"
#include "platform/canvas_painter.h"
#include "platform/events.h"
#include "platform/gui_application.h"
#include "platform/system.h"
#include "raster/alpha_curves.h"
#include "tools/direction_constraints.h"
#include "tools/tool_engine.h"
#include "tools/tools_module.h"

// Windows key codes the engines read.
inline constexpr int32_t KeyEscape = 27, KeyEnter = 13, KeyLeftShift = 160, KeyLeftControl = 162,
                         KeyLeftAlt = 164;

class ToolTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    InitToolsModule();
    StrokeAlphaCurve = LinearAlphaCurve;
    // The clock runs on from test to test, as the engines (singletons) keep
    // the times of their last clicks.
    clock = TestClock() + 100000;
    SetMillisecondClock([this] { return clock + msPerRead * ++clockReads; });
    SetKeyboardModifiersQuery([] {
      int32_t held = 0;
      if (KeyDownFlags[KeyLeftShift] || KeyDownFlags[KeyLeftShift + 1]) held |= MODIFIER_SHIFT;
      if (KeyDownFlags[KeyLeftControl] || KeyDownFlags[KeyLeftControl + 1])
        held |= MODIFIER_CONTROL;
      if (KeyDownFlags[KeyLeftAlt] || KeyDownFlags[KeyLeftAlt + 1]) held |= MODIFIER_ALT;
      return held;
    });
    TabletCalls.Open = [this](int32_t) { return tablet.connected; };
    TabletCalls.GetButtons = [this] { return tablet.tip; };
    TabletCalls.GetCursor = [this] { return tablet.cursor; };
    TabletCalls.GetNormalPressure = [this] { return tablet.pressure; };
    Digitazer = std::make_shared<TDigitazer>();
    FlushInput();
    Mouse.ClearButtons();
    Mouse.b1 = 0;
    EscapeKeyHit = EnterKeyHit = 0;
    DirectionConstraintMode = 0;
    DirectionConstraintForced = 0;
    SeedRnd(1234);
    PrimaryColor = std::make_shared<TColor>(TColor::Create(200, 30, 10, 1));
    SecondaryColor = std::make_shared<TColor>(TColor::Create(20, 140, 60, 1));
    MakePanel(1.0);
  }
  void TearDown() override {
    ActiveToolEngine = nullptr;
    for (TBaseBitmapLayer* layer : {static_cast<TBaseBitmapLayer*>(colour.get()),
                                    static_cast<TBaseBitmapLayer*>(hires.get())})
      if (layer) layer->BrushTool = nullptr;
    FlushInput();
    Mouse.ClearButtons();
    SetKeyboardModifiersQuery(nullptr);
    UsePlatformTablet();
    Digitazer = nullptr;
    SetMillisecondClock(nullptr);
    TestClock() = clock + clockReads * msPerRead;
    SetGraphics(TGraphicsRef());
    BoardTest::TearDown();
  }

  // The script's calls are public so tables of cases can hold them.
 public:
  static int64_t& TestClock() {
    static int64_t time = 0;
    return time;
  }

  // ---- the board ----

  // A fresh 1000 x 800 board at the scale with one panel off the canvas
  // origin, a colour layer (with a mask) and a hi-res layer; the colour
  // layer selected.
  void MakePanel(double scale) {
    UndoManager->Reset();
    Selection->Reset();
    ClearActiveElements();
    if (panel) board->DeleteData();
    board = MakeBoard(1000, 800);
    ActiveBoard = board;
    panel = AddPanel(37, 53, 300, 200);
    colour = Group(*panel, 0)->AddNewBitmapLayer(0);
    panel->AddLayersGroup(0, 1);
    hires = Group(*panel, 1)->AddNewBitmapLayer(0);
    colour->AddMaskLayer(0);
    if (scale != 1) board->TransformCamera(0, 0, 0, 0, 0, scale - 1);
    ASSERT_NE(panel->xBitmapGrid, 0);
    ASSERT_NE(panel->yBitmapGrid, 0);
    Select(colour.get());
    UndoManager->Reset();
  }
  void Select(TLayerElement* element) { ChangeSelectedElementB(element); }
  TBaseBitmapLayer& Mask() const { return *colour->Mask; }

  // ---- input ----

  struct TScriptedTablet {
    int32_t connected = 0;
    int32_t tip = 0;
    int32_t cursor = 1;
    float pressure = 1;
  };
  // A connected tablet; pressure and tip are then scripted per step.
  void ConnectTablet() {
    tablet.connected = 1;
    Digitazer = std::make_shared<TDigitazer>();
  }
  // The pointer over pixel (x, y) of a layer with tileSizeFactor f of the
  // active panel (canvas = grid origin + position x scale / f).
  void MoveTo(double x, double y, int32_t f = 1) {
    Mouse.xP = float(panel->xBitmapGrid + x * board->scale / f);
    Mouse.yP = float(panel->yBitmapGrid + y * board->scale / f);
  }
  void Press() {
    InputMouseDown(1);
    tablet.tip = 1;
  }
  void Release() {
    InputMouseUp(1);
    tablet.tip = 0;
  }
  void Hold(int32_t key) { InputKeyDown(key); }
  void Lift(int32_t key) { InputKeyUp(key); }
  void Hit(int32_t key) {
    InputKeyDown(key);
    InputKeyUp(key);
  }
  // One logic step of the bitmap-layer mode.
  void Step() {
    EscapeKeyHit = KeyHitBuffered(KeyEscape);
    EnterKeyHit = KeyHitBuffered(KeyEnter);
    DirectionConstraintForced = 0;
    if (Digitazer)
      Digitazer->SetPositionAndSpeed(int32_t(std::trunc(Mouse.xP)), int32_t(std::trunc(Mouse.yP)));
    if (ActiveToolEngine) ActiveToolEngine->Logic();
    Mouse.ClearMouseHit();
    ClearKeyHitsBuffered();
    clock += 16;
  }
  void Steps(int32_t n) {
    for (int32_t i = 0; i < n; i++) Step();
  }
  // Steps until the engine is ready again (at most a few seconds of steps).
  void StepUntilReady() {
    for (int32_t i = 0; i < 400 && ActiveToolEngine && ActiveToolEngine->ready == 0; i++) Step();
    ASSERT_EQ(ActiveToolEngine->ready, 1);
  }
  // Press, one step per point while held, release and step until ready.
  void Drag(const std::vector<std::pair<double, double>>& path, int32_t f = 1) {
    MoveTo(path[0].first, path[0].second, f);
    Press();
    for (const auto& [x, y] : path) {
      MoveTo(x, y, f);
      Step();
    }
    Release();
    Step();
    StepUntilReady();
  }
  void Click(double x, double y, int32_t f = 1) {
    MoveTo(x, y, f);
    Press();
    Step();
    Release();
    Step();
  }

  // ---- brushes ----

  // A round brush of the size: a disc two pixels wider than the size,
  // softened by the round-dab constructor when opacityRange is above 0.
  static std::shared_ptr<TSuperBrushTool> RoundBrush(int32_t size, double opacityRange = 0,
                                                     bool eraser = false) {
    auto disc = TPixmap::Create(size + 2, size + 2, PF_A8);
    const double c = (size + 1) / 2.0, r = (size + 2) / 2.0;
    for (int32_t y = 0; y < size + 2; y++)
      for (int32_t x = 0; x < size + 2; x++)
        *disc->PixelPtr(x, y) = std::hypot(x - c, y - c) <= r ? 255 : 0;
    auto data = std::make_shared<TBrushData>();
    data->name = "round";
    data->AddTemplateDab(disc, size);
    if (opacityRange > 0) {
      auto soft = data->Copy(1);
      soft->opacityRange = opacityRange;
      TRoundDabConstructor constructor;
      constructor.Make(data, size);
      constructor.SetBrushData(soft);
      constructor.ModifyBrushData();
      data = soft;
    }
    std::shared_ptr<TSuperBrushTool> tool;
    if (eraser)
      tool = std::make_shared<TEraserTool>();
    else
      tool = std::make_shared<TBrushTool>();
    tool->name = "test";
    tool->BrushData = data;
    tool->sizeDefault = size;
    tool->spacing = 1;
    return tool;
  }

  // ---- checks ----

  // The selection's mask bytes and place ("" without one).
  static std::string SelectionBytes() {
    if (!Selection->MPixmap) return "";
    const TPixmap& m = *Selection->MPixmap;
    std::string bytes = std::to_string(Selection->x) + "," + std::to_string(Selection->y) + ":";
    for (int32_t y = 0; y < m.height; y++)
      bytes.append(reinterpret_cast<const char*>(m.PixelPtr(0, y)), size_t(m.width));
    return bytes;
  }
  // Every cell of the layer as bytes, all-zero cells as none (an undo may
  // leave a cleared cell where there was none).
  static std::vector<std::string> Bytes(const TBaseBitmapLayer& layer) {
    std::vector<std::string> cells = Snapshot(layer);
    for (std::string& cell : cells)
      if (cell.find_first_not_of('\0') == std::string::npos) cell.clear();
    return cells;
  }
  // Runs the change and checks that it changed what `state` reads, that
  // one undo brings the state back byte for byte and one redo the change.
  template <typename TState>
  TState ExpectOneUndoStep(const std::function<TState()>& state,
                           const std::function<void()>& change) {
    const TState before = state();
    change();
    const TState after = state();
    EXPECT_TRUE(after != before) << "the change changed nothing";
    EXPECT_EQ(UndoBlocked, 0);
    UndoManager->Undo();
    EXPECT_TRUE(state() == before) << "one undo does not restore the bytes";
    UndoManager->Redo();
    EXPECT_TRUE(state() == after) << "redo does not restore the change";
    return after;
  }
  std::vector<std::string> ExpectOneLayerUndoStep(const TBaseBitmapLayer& layer,
                                                  const std::function<void()>& change) {
    return ExpectOneUndoStep<std::vector<std::string>>([&] { return Bytes(layer); }, change);
  }
  // The pixel at layer pixel (x, y) as its tile holds it; 0 without a tile.
  static uint32_t Pixel(const TBaseBitmapLayer& layer, int32_t x, int32_t y) {
    TPixmapTile* tile = layer.TileAt(x / layer.tileSize, y / layer.tileSize);
    if (!tile || !tile->Pixmap) return 0;
    return tile->Pixmap->ReadPixel(x % layer.tileSize, y % layer.tileSize);
  }
  // Painted: more than half opaque (brush edges and rounding leave less
  // than full alpha).
  // Hi-res layers and masks hold one byte a pixel.
  static bool Painted(const TBaseBitmapLayer& layer, int32_t x, int32_t y) {
    const uint32_t p = Pixel(layer, x, y);
    return (layer.format == PF_A8 ? p & 0xFF : p >> 24) > 128;
  }
  // Draws the active engine once on an offscreen canvas; true when any
  // pixel differs from the cleared canvas.
  bool DrawsSomething() {
    EnsureGuiApplication();
    TGraphicsRef graphics = CreateOffscreenGraphics(CanvasWidth, CanvasHeight);
    SetGraphics(graphics);
    ClearGraphics();
    TPixmapRef empty = GrabGraphicsPixmap();
    if (ActiveToolEngine) ActiveToolEngine->Draw();
    TPixmapRef drawn = GrabGraphicsPixmap();
    SetGraphics(TGraphicsRef());
    if (!empty || !drawn) return false;
    for (int32_t y = 0; y < drawn->height; y++)
      for (int32_t x = 0; x < drawn->width; x++)
        if (drawn->ReadPixel(x, y) != empty->ReadPixel(x, y)) return true;
    return false;
  }

  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TBitmapLayer> colour, hires;
  TScriptedTablet tablet;
  int64_t clock = 0;
  // Each clock reading adds this many milliseconds (work that takes time).
  int64_t msPerRead = 0, clockReads = 0;
  std::mt19937 random{20261214};
};
