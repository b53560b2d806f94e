// Shared set-up of the application tests: a fresh user folder per test
// program (CTest runs every test in a program of its own), message boxes
// answered by a scripted responder, the end of the process turned into an
// exception the test catches, a clock the test moves, and the application
// built once, offscreen, as the start-up builds it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/application/application.h"
#include "app/files/board_activation.h"
#include "app/files/pending_file_operations.h"
#include "app/loop/crash_guard.h"
#include "app/loop/main_event_loop.h"
#include "app/startup/start_program.h"
#include "app/windows/windows_manager.h"
#include "brushes/painting_colors.h"
#include "brushes/spline_brush_tool.h"
#include "document/base_bitmap_layer.h"
#include "document/board.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "foundation/user_folders.h"
#include "panels/dialogs/board_setup.h"
#include "panels/dialogs/export_dialog.h"
#include "platform/dialog_responder.h"
#include "platform/events.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "platform/system.h"
#include "tools/tool_engine.h"
#include "widgets/base/commands.h"
#include "widgets/base/interface_globals.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"

// What EndProcess throws in the tests.
struct TProcessEnded {
  int32_t code;
};

// A folder of its own below /tmp, removed when the test program ends: a
// suite run makes one per test process, thousands of them.
inline std::string MakeTestFolder(const char* prefix) {
  static std::vector<std::string> folders;
  std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
  const char* made = mkdtemp(pattern.data());
  if (!made) return std::string();
  if (folders.empty()) {
    std::atexit([] {
      for (const std::string& folder : folders) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
      }
    });
  }
  folders.push_back(made);
  return std::string(made);
}

inline std::shared_ptr<TScriptedDialogResponder> Responder;
inline int64_t FakeNow = 1000000;

// The start-up up to the application object, in a fresh user folder.
inline void PrepareTestProgram() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  const std::string root = MakeTestFolder("quillora-app");
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  Responder = std::make_shared<TScriptedDialogResponder>();
  SetDialogResponder(Responder);
  InstallStartUpDialogResponder = [] {};
  EndProcess = [](int32_t code) { throw TProcessEnded{code}; };
  SetMillisecondClock([] { return FakeNow; });
  ASSERT_TRUE(PrepareProgram());
}

// Settings that outlive boards and that tests change: the toolbar's
// switches of the side windows (a window's close box clears its own) and
// the spline pens' sizes (a selected frame lends the frame pen its width);
// and their values in the application as it was built.
inline std::vector<int32_t*> SettingsOutlivingBoards() {
  return {&GGToolbar->GGswitches->showLayersWindow, &GGToolbar->GGswitches->showToolsWindow,
          &GGToolbar->GGcolor->showColorsWindow,    &GGToolbar->GGbrush->showBrushPresetsWindow,
          &SplinesLayerBrushTool->sizeDefault,      &BorderSplineBrushTool->sizeDefault};
}
inline std::vector<int32_t> BuiltSettings;
// The painting colours (a command swaps or resets them), and as built.
inline std::vector<TColor*> PaintingColors() {
  return {PrimaryColor.get(), SecondaryColor.get(), SplinesFillColor.get(), TextColor.get()};
}
inline std::vector<TColor> BuiltColors;

// The whole application, built once per test program.
inline void BuildTestApplication() {
  PrepareTestProgram();
  if (App) return;
  App = std::make_shared<TApplication>();
  App->Make();
  ProcessToolkitEvents();
  FlushEvents();
  for (const int32_t* value : SettingsOutlivingBoards()) BuiltSettings.push_back(*value);
  for (const TColor* color : PaintingColors()) BuiltColors.push_back(*color);
}

// The windows go before the program's globals do: the toolkit cannot free
// them once it shuts down.
class TFreeWindowsAtEnd : public ::testing::Environment {
 public:
  void TearDown() override {
    for (const TGadgetRef& window : AllWindows()) window->Free();
    ProcessToolkitEvents();
    FlushEvents();
  }
};
inline ::testing::Environment* const FreeWindowsAtEnd =
    ::testing::AddGlobalTestEnvironment(new TFreeWindowsAtEnd);

// No key or mouse button held, in the program or in the toolkit, and the
// window system's own answer about held modifiers asked again: a test that
// ended with a key down, or with a keyboard of its own, hands nothing on.
inline void ReleaseAllInput() {
  SetKeyboardModifiersQuery({});
  ReleaseSimulatedInput();
  FlushKeysBuffered();
  FlushMouse();
}

// Whatever a command asked for, dropped: no dialog stays open, no file
// operation waits, the next answers are Cancel and no path.
inline void DropRequests() {
  SavePath.clear();
  LoadPath.clear();
  ImportPath.clear();
  DroppedImagePath.clear();
  ExportPNGPath.clear();
  ExportJPEGPath.clear();
  // Nor the board or size an Export Image dialog noted.
  GGexportBoard->Board.reset();
  GGexportBoard->widthNew = GGexportBoard->heightNew = 0;
  NewBoardAfterSave = OpenAfterSave = CloseAfterSave = ImportAfterSave = QuitAfterSave = 0;
  QuitRequested = 0;
  Responder->records.clear();
  Responder->answers.clear();
  Responder->paths.clear();
  // Board Setup goes as its close box takes it: what it made is undone.
  if (WindowsManager->state == TWindowsManager::BOARD_SETUP) GGBoardSetup->Cancel();
  if (WindowsManager->state != TWindowsManager::NORMAL)
    WindowsManager->SetState(TWindowsManager::NORMAL);
}

// The layer's pixels that are not transparent.
inline int64_t PaintedPixels(const TBaseBitmapLayer& layer) {
  int64_t painted = 0;
  for (int32_t column = 0; column < layer.Columns(); column++)
    for (int32_t row = 0; row < layer.Rows(); row++) {
      TPixmapTile* tile = layer.TileAt(column, row);
      if (!tile || !tile->Pixmap) continue;
      for (int32_t y = 0; y < tile->Pixmap->height; y++)
        for (int32_t x = 0; x < tile->Pixmap->width; x++)
          if (tile->Pixmap->ReadPixel(x, y) >> 24) painted++;
    }
  return painted;
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTestApplication();
    Responder->records.clear();
    RestartEventLoop();
    // Each test starts where the program stands after its start, whatever
    // the test before it left: no key held, no dialog open, no request
    // waiting, no board, the settings and colours above as built.
    ReleaseAllInput();
    // Well after the last test's clicks and keys: none pairs with this
    // test's first (a double click, a key's repeat).
    FakeNow += 60000;
    DropRequests();
    // The bitmap layers' tool is the brush again, as in the built
    // application (the choice outlives boards).
    const bool otherTool = GGbitmapLayer->IBactiveTool != GGbitmapLayer->IBbrush;
    if (otherTool) RunCommand("toolbox.bitmap.brush");
    if (ActiveBoard) CloseActiveBoard();
    RunLogicStep();  // the title and the windows without a board
    lastAccessedDirectory = HomeFolder() + "/";
    const std::vector<int32_t*> settings = SettingsOutlivingBoards();
    for (size_t i = 0; i < settings.size(); i++) *settings[i] = BuiltSettings[i];
    const std::vector<TColor*> colors = PaintingColors();
    for (size_t i = 0; i < colors.size(); i++) *colors[i] = BuiltColors[i];
    if (otherTool) {
      // Without a board the brush's Presets window goes again.
      GGToolbar->UpdateGadgets();
      SettleWindowActivations();
      FlushEvents();
    }
  }
  void TearDown() override {
    // The loop's timers, when a test started them, stop with it: their
    // ticks would run extra logic steps in the tests after it.
    for (TTimerRef* timer : {&Timer60, &Timer10}) {
      if (*timer) (*timer)->Stop();
      *timer = nullptr;
    }
    FlushEvents();
  }

  // Everything the toolkit holds, then every queued event through the
  // main loop's dispatch.
  static void Pump() {
    ProcessToolkitEvents();
    while (QueuedEventCount() > 0) DispatchEvent(PollEvent());
  }

  // The offscreen platform activates every window it shows, a few passes
  // of the toolkit later (most window managers leave a tool window without
  // the keyboard): those activations come, and the canvas has the keyboard
  // again, before a test holds a key that losing it would let go.
  static void SettleWindowActivations() {
    ProcessToolkitEvents(20);
    Pump();
    Canvas->Activate();
    ProcessToolkitEvents(20);
    Pump();
  }

  // A brush drag across the middle of the canvas, with logic steps between
  // the moves as the clock runs, until the queued stroke is rendered.
  static void DragAcrossCanvas() {
    const int32_t y = Canvas->Height() / 2, x0 = Canvas->Width() / 2 - 60;
    // The first move only places the pen.
    SimulateMouseMove(Canvas.get(), x0, y);
    Pump();
    SimulateMousePress(Canvas.get(), 1, x0, y);
    Pump();
    for (int32_t step = 1; step <= 12; step++) {
      SimulateMouseMove(Canvas.get(), x0 + step * 10, y);
      Pump();
      for (int32_t tick = 0; tick < 3; tick++) {
        FakeNow += 16;
        RunLogicStep();
      }
    }
    SimulateMouseRelease(Canvas.get(), 1, x0 + 120, y);
    Pump();
    for (int32_t step = 0; step < 100 && ActiveToolEngine->ready == 0; step++) RunLogicStep();
  }

  // File > New, then the dialog's Ok.
  static void NewBoard() {
    DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 101));
    ASSERT_EQ(WindowsManager->state, TWindowsManager::BOARD_SETUP);
    SimulateClick(GGBoardSetup->BOk.get());
    Pump();
    ASSERT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  }

  // Chooses the transform mode as a click on the mode's button in the
  // selection's toolbox does; the toolbox is shown first, as the next logic
  // step would show it, so its refresh keeps the mode.
  static void ChooseTransformMode(const std::string& mode) {
    ShowElementToolbox();
    if (mode == "translate perspective frame" || mode == "scale perspective frame") {
      auto guide = std::dynamic_pointer_cast<TGGperspective>(ActiveToolbox);
      ASSERT_TRUE(guide) << mode;
      const TGadgetRef& button =
          mode == "translate perspective frame" ? guide->IBMoveFrame : guide->IBScaleFrame;
      DispatchEvent(TEvent::Make(EVENT_GADGET_ACTION, button, 0, 0, 0, 0, guide));
      ASSERT_EQ(TransformMode, mode);
      return;
    }
    auto box = std::dynamic_pointer_cast<TGGtransformToolbox>(ActiveToolbox);
    ASSERT_TRUE(box && box->TransformTools) << mode;
    const auto& row = box->TransformTools;
    for (const TGadgetRef& button : {row->IBmove, row->IBscale, row->IBrotate, row->IBpointer})
      if (button && row->ModeOf(button.get()) == mode)
        DispatchEvent(TEvent::Make(EVENT_GADGET_ACTION, button, 0, 0, 0, 0, row));
    ASSERT_EQ(TransformMode, mode);
  }
};
