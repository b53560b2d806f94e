// Opening each dialog of the running program, offscreen, on the default
// board: BM_OpenDialog/<window> times the way its menu item takes (the
// dialog's Init, the window-state switch that fills, shows and focuses it),
// the toolkit's delivery of what that leaves pending (layout, paint) and a
// grab of the window's pixels; going back to NORMAL, and what it leaves
// queued, is not timed. Board
// Setup is timed making a new board (File > New) and editing the open one
// (Board > Setup); the Text window opens as the text mode opens it, on a new
// text; the splash's window, made once as its peer's is, is shown.
// Counters: the window's client size (w, h) and its count of controls, the
// figures its peer is run with; crc, the CRC32 of every control's kind,
// texts and states, checked against the one pinned here.
// Run: scripts/bench_dialogs.sh, which runs this and the peer
// `qt_window --show-cycles N W H C` of ../shared/bench-peers/ alternately
// and prints the ratios. Targets: each opening at most 5x its peer; the
// Keyboard Shortcuts window at most 10x.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/startup/start_program.h"
#include "app/windows/dialog_windows.h"
#include "app/windows/windows_manager.h"
#include "app_bench_program.h"
#include "document/active_elements.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "panels/dialogs/board_setup.h"
#include "panels/dialogs/splash_window.h"
#include "panels/dialogs/text_dialog.h"
#include "vector/text/texts_group.h"

namespace {

using M = TWindowsManager;

// The default board, made as File > New and Ok make it, with one text for
// the Text window.
void MakeProgram() {
  if (App) return;
  MakeBenchProgram("dialogs");
  ChooseMenuItem(101);
  GGBoardSetup->ManageEvent(TEvent::Make(EVENT_GADGET_ACTION, GGBoardSetup->BOk));
  PumpBenchProgram();
  auto* panel = dynamic_cast<TPicturePanel*>(ActivePanel.get());
  if (!panel) std::abort();
  auto group = std::dynamic_pointer_cast<TTextsGroup>(panel->AddTextsGroup(0));
  if (!group || !group->AddNewText(0)) std::abort();
  UndoManager->Reset();
  BoardModified = 0;
}

struct TDialogCase {
  const char* name;
  TGadgetRef* window;
  int32_t state;  // the state the opening reaches (the splash: NORMAL)
  std::function<void()> open;
  std::function<void()> close;
  uint32_t crc;
  // Run once around the timed openings (the splash's window is made once).
  std::function<void()> prepare = nullptr, finish = nullptr;
};

void BackToNormal() {
  if (WindowsManager->state != M::NORMAL) WindowsManager->SetState(M::NORMAL);
}

std::function<void()> Menu(int32_t id) {
  return [id] { ChooseMenuItem(id); };
}

void CancelBoardSetup() {
  GGBoardSetup->Cancel();
  BackToNormal();
}

void OkText() {
  GGenterText->ManageEvent(TEvent::Make(EVENT_GADGET_ACTION, GGenterText->Bok));
  BackToNormal();
}

// The start-up shows the splash once, as soon as it is made; its peer's
// window is also made once, and then shown, painted, grabbed and hidden.
void MakeSplash() {
  SplashWindow =
      CreateWindow(ApplicationName, 0, 0, 450, 145, nullptr, WINDOW_CENTER | WINDOW_CLIENTCOORDS);
  GGsplash = TGGsplash::Make(0, 0, 450, 145, SplashWindow.get());
  SplashWindow->Hide();
}

void ShowSplash() {
  SplashWindow->Show();
  SplashWindow->Redraw();
}

void HideSplash() {
  SplashWindow->Hide();
}

void FreeSplash() {
  SplashWindow->Free();
  SplashWindow = nullptr;
  GGsplash = nullptr;
}

const std::vector<TDialogCase>& DialogCases() {
  static const std::vector<TDialogCase> cases = {
      {"BoardSetupNew", &BoardSetupWindow, M::BOARD_SETUP, Menu(101), CancelBoardSetup, 0x73a478ec},
      {"BoardSetupEdit", &BoardSetupWindow, M::BOARD_SETUP, Menu(301), CancelBoardSetup,
       0x73a478ec},
      {"ResizeBoard", &ResizeBoardWindow, M::RESIZE_BOARD, Menu(303), BackToNormal, 0x407b946b},
      {"Grid", &GridWindow, M::GRID_SETUP, Menu(203), BackToNormal, 0xcf5b3b0f},
      {"BoardTexture", &BoardTextureWindow, M::BOARD_TEXTURE, Menu(302), BackToNormal, 0x948b3f3a},
      {"Text", &TextWindow, M::ENTER_TEXT, [] { WindowsManager->SetState(M::ENTER_TEXT); }, OkText,
       0xfd2942fa},
      {"Settings", &SettingsWindow, M::SETTINGS, Menu(207), BackToNormal, 0x58f379c6},
      {"ExportImage", &ExportImageWindow, M::EXPORT, Menu(109), BackToNormal, 0x1db52e4f},
      {"Splash", &SplashWindow, M::NORMAL, ShowSplash, HideSplash, 0x527f7bed, MakeSplash,
       FreeSplash},
      {"About", &AboutWindow, M::ABOUT, Menu(803), BackToNormal, 0x042c69ca},
      {"KeyboardShortcuts", &KeyboardShortcutsWindow, M::DEFINE_SHORTCUTS, Menu(802), BackToNormal,
       0xedc17958},
  };
  return cases;
}

// Containers holding other gadgets are not controls themselves.
bool IsControl(TGadget& gadget) {
  const bool container = gadget.kind == GADGET_PANEL || gadget.kind == GADGET_SCROLLPANEL ||
                         gadget.kind == GADGET_PROXY;
  return !(container && !gadget.kids.empty());
}

// The user folder's path, which a text may show, counts as one name, so the
// checksum does not depend on $TMPDIR.
void AddText(uLong& crc, std::string text) {
  for (size_t at; !BenchFolder.empty() && (at = text.find(BenchFolder)) != std::string::npos;)
    text.replace(at, BenchFolder.size(), "<folder>");
  const uint32_t size = static_cast<uint32_t>(text.size());
  crc = crc32(crc, reinterpret_cast<const Bytef*>(&size), sizeof size);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
}

void AddNumber(uLong& crc, int32_t value) {
  crc = crc32(crc, reinterpret_cast<const Bytef*>(&value), sizeof value);
}

// Every control under the gadget, in the order they were made.
void WalkControls(TGadget& gadget, uLong& crc, int32_t& controls) {
  for (const TGadgetRef& kid : gadget.kids) {
    if (!kid || kid->freed) continue;
    if (IsControl(*kid)) {
      controls++;
      AddNumber(crc, kid->kind);
      AddText(crc, kid->Text());
      AddNumber(crc, kid->State());
      AddNumber(crc, kid->Value());
      AddNumber(crc, kid->Hidden() ? 1 : 0);
      AddNumber(crc, kid->Disabled() ? 1 : 0);
      const int32_t items = kid->CountItems();
      AddNumber(crc, items);
      AddNumber(crc, kid->SelectedItem());
      for (int32_t i = 0; i < items; i++) AddText(crc, kid->ItemText(i));
    }
    WalkControls(*kid, crc, controls);
  }
}

// What the closing leaves queued (the canvas shown again, the windows'
// activation) is delivered here, not charged to the next opening.
void Close(const TDialogCase& dialog) {
  dialog.close();
  for (int i = 0; i < 3; i++) PumpBenchProgram();
}

void OpenDialog(benchmark::State& state, const TDialogCase& dialog) {
  MakeProgram();
  BackToNormal();
  if (dialog.prepare) dialog.prepare();
  PumpBenchProgram();
  uLong crc = 0;
  int32_t controls = 0, width = 0, height = 0;
  bool opened = true;
  double phases[3] = {0, 0, 0};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    dialog.open();
    const auto t1 = std::chrono::steady_clock::now();
    ProcessToolkitEvents();
    const auto t2 = std::chrono::steady_clock::now();
    TGadget* window = dialog.window->get();
    const TPixmapRef shown = window ? GrabGadgetPixmap(window) : nullptr;
    const auto t3 = std::chrono::steady_clock::now();
    state.PauseTiming();
    phases[0] += std::chrono::duration<double, std::milli>(t1 - t0).count();
    phases[1] += std::chrono::duration<double, std::milli>(t2 - t1).count();
    phases[2] += std::chrono::duration<double, std::milli>(t3 - t2).count();
    opened = opened && shown && WindowsManager->state == dialog.state && !window->Hidden();
    if (opened) {
      crc = crc32(0, nullptr, 0);
      controls = 0;
      WalkControls(*window, crc, controls);
      width = window->ClientWidth();
      height = window->ClientHeight();
    }
    Close(dialog);
    state.ResumeTiming();
  }
  if (dialog.finish) dialog.finish();
  if (!opened) {
    state.SkipWithError("the window did not open");
    return;
  }
  if (dialog.crc != 0 && crc != dialog.crc) {
    char text[80];
    std::snprintf(text, sizeof text, "crc %08lx, expected %08x", crc, dialog.crc);
    state.SkipWithError(text);
  }
  // Where the wall time goes: the menu's path, the toolkit's delivery, the
  // grab.
  const double n = static_cast<double>(state.iterations());
  state.counters["open_ms"] = phases[0] / n;
  state.counters["events_ms"] = phases[1] / n;
  state.counters["grab_ms"] = phases[2] / n;
  state.counters["w"] = width;
  state.counters["h"] = height;
  state.counters["controls"] = controls;
  state.counters["crc"] = static_cast<double>(crc);
}

}  // namespace

int main(int argc, char** argv) {
  for (const TDialogCase& dialog : DialogCases())
    benchmark::RegisterBenchmark((std::string("BM_OpenDialog/") + dialog.name).c_str(),
                                 [&dialog](benchmark::State& state) { OpenDialog(state, dialog); })
        ->Unit(benchmark::kMillisecond);
  const int code = RunBenchmarks(argc, argv);
  EndBenchProgram();
  return code;
}
