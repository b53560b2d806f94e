// The game object's graphics: opening the game window with the driver and
// mode fallback, switching between full screen and a window, the window's
// position and the process priority.
#include <algorithm>

#include "foundation/fatal_error.h"
#include "foundation/framework/game_common.h"
#include "foundation/framework/screen_matrix.h"
#include "foundation/framework/system_queries.h"
#include "foundation/input_state.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"
#include "platform/gui_application.h"
#include "platform/gui_windows.h"
#include "platform/runtime_error.h"
#include "platform/system.h"

namespace {

// The display mode never changes: one mode while there is a screen, at the
// screen's own size and 32 bits.
int32_t CountGraphicsModes() {
  return ScreenAvailable() ? 1 : 0;
}

// On a 1920 by 1080 screen only 1920 by 1080 at depth 32 passes; depths 24 and 16 are refused
// whatever the size.
bool GraphicsModeExists(int32_t width, int32_t height, int32_t depth) {
  int32_t w = 0, h = 0;
  return depth == 32 && GetDesktopSize(w, h) == 1 && width == w && height == h;
}

// Moves the system pointer to Mouse's position in the game window.
void PlaceSystemPointer() {
  int32_t x = 0, y = 0;
  // The area is held weakly, so after the window has closed nothing is moved. Otherwise Mouse is
  // added to the client origin: origin 100,50 and Mouse 20,30 give 120,80 on the screen.
  const TGadgetRef area = PointerClientArea.lock();
  if (area && GetClientOrigin(area.get(), x, y)) MovePointer(x + Mouse.x, y + Mouse.y);
}

}  // namespace

// May be called repeatedly, as it returns at once without a window. The drawing target is detached
// before the window is freed, because it draws on that window's canvas; a target set by other code
// is left alone.
void TGameCommon::CloseGraphics() {
  if (!WindowHandle) return;
  if (GameGraphics && CurrentGraphics() == GameGraphics) SetGraphics(TGraphicsRef());
  GameGraphics = nullptr;
  PointerClientArea.reset();
  WindowHandle->Free();
  WindowHandle = nullptr;
}

// The members and the global graphics are set only after every step has succeeded. Each failure
// frees the local window and returns false, so the caller can try another way.
bool TGameCommon::OpenGameWindow(bool full) {
  if (ScreenWidth <= 0 || ScreenHeight <= 0) return false;
  // Created hidden, so the canvas is in place before the window appears. The size is that of the
  // client area, which the canvas of the same size fills.
  TGadgetRef window = CreateWindow(DialogTitle, 0, 0, ScreenWidth, ScreenHeight, nullptr,
                                   WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN);
  if (!window) return false;
  TGadgetRef canvas = CreateCanvas(0, 0, ScreenWidth, ScreenHeight, window.get());
  if (!canvas) {
    window->Free();
    return false;
  }
  // Tied to all four edges, the canvas follows the window when it changes size, as when it is
  // shown over the whole screen.
  canvas->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  if (full) {
    if (!ShowWindowFullScreen(window.get())) {
      window->Free();
      return false;
    }
    canvas->SetPointerHidden(true);
  } else {
    window->Show();
  }
  TGraphicsRef graphics = CanvasGraphics(canvas.get());
  if (!graphics) {
    window->Free();
    return false;
  }
  WindowHandle = window;
  PointerClientArea = canvas;
  GameGraphics = graphics;
  SetGraphics(GameGraphics);
  return true;
}

// Chooses the size, then the driver, then opens the window, since each step needs the one before.
// fullScreen and graphicDriver are requests on entry and may hold different values on return.
void TGameCommon::GraphicsCreate() {
  ProgressStep = 100;
  if (CountGraphicsModes() == 0)
    RuntimeError("No 3D Hardware Found (could not count graphics modes.)");
  RunDebugLog->Out("GraphicsCreate...");
  // With customGraphic set, the caller must have put a positive size into ScreenWidth and
  // ScreenHeight, or OpenGameWindow refuses to open.
  if (customGraphic == 0) {
    if (!ScreenGraphic) RuntimeError("GraphicsCreate - ScreenGraphic=null!");
    ScreenGraphic->SetCurrentModeDimensions(fullScreen);
    ScreenWidth = ScreenGraphic->width;
    ScreenHeight = ScreenGraphic->height;
  }

  // Driver choice with fallback: DirectX slots never exist here, the
  // painter's slot 2 whenever there is a screen.
  bool selected = false;
  if (graphicDriver == 0 || graphicDriver == 1) {
    ProgressStep = 101;
    if (driverAvailable[static_cast<size_t>(graphicDriver)] == 1) {
      ProgressStep = 10101;
      if (DirectX7OrHigher() == 0) FatalErrorReport("Sorry, you need DirectX V7.0 or higher!", 1);
      DirectXVersion = GetDirectXVersion();
      ProgressStep = 102;
      selected = true;
    } else {
      ProgressStep = 103;
      // With slots {0, 0, 1}, a stored 0 or 1 becomes 2 here and is saved, so the next start finds
      // the available driver at once.
      if (driverAvailable[2] == 1) {
        ProgressStep = 104;
        selected = true;
        graphicDriver = 2;
        ProgressStep = 105;
        IniUpdate(1);
      }
    }
  } else if (graphicDriver == 2) {
    ProgressStep = 106;
    if (driverAvailable[2] == 1) {
      ProgressStep = 107;
      selected = true;
    } else {
      ProgressStep = 108;
      // Only slot 0 is tried as a replacement for slot 2, not slot 1. A graphicDriver outside 0 to
      // 2 enters neither branch and ends in the error below.
      if (driverAvailable[0] == 1) {
        ProgressStep = 109;
        selected = true;
        graphicDriver = 0;
        ProgressStep = 110;
        IniUpdate(1);
      }
    }
  }
  if (!selected) {
    ProgressStep = 111;
    RuntimeError("No DirectX or OpenGL 3D Drivers Found!");
  }

  // The desktop size is read only on the first opening; later calls keep the recorded values.
  if (firstTime != 0) {
    ProgressStep = 112;
    firstTime = 0;
    DesktopRefreshRate = 60;
    int32_t w = 0, h = 0;
    if (GetDesktopSize(w, h) == 1) DesktopWidth = w, DesktopHeight = h;
  }

  // Opening graphics again replaces the window.
  CloseGraphics();
  if (fullScreen == 1) {
    bool opened = false;
    for (const auto& [depth, step] : {std::pair{32, 114}, std::pair{24, 115}, std::pair{16, 116}}) {
      ProgressStep = step;
      if (GraphicsModeExists(ScreenWidth, ScreenHeight, depth) && OpenGameWindow(true)) {
        opened = true;
        break;
      }
    }
    if (!opened) {
      // No full-screen mode of this size: a window, without a message.
      ProgressStep = 117;
      // Makes ToggleFullScreen refuse another attempt unless forced. Clearing fullScreen sends
      // control into the window branch below.
      ForceWindowedMode = 1;
      fullScreen = 0;
    }
  }
  // Tested again instead of using else, so that a failed full-screen attempt also opens a window.
  if (fullScreen != 1) {
    ProgressStep = 118;
    if (!OpenGameWindow(false)) {
      ProgressStep = 28;
      RuntimeError(ComposeText("Cannot create Windowed Mode at ", ScreenWidth, "x", ScreenHeight,
                               " ", DesktopRefreshRate, "Hz"));
    }
    ProgressStep = 130;
    // Centred before the coordinates are read; otherwise UpdateWindowCoords would take the
    // centring for a move and restart the clock.
    CentreWindow(WindowHandle.get());
    ProgressStep = 131;
    SetWindowCoords();
    SetClientCoords();
    ProgressStep = 132;
    AddMinimizeBox(WindowHandle.get());
  } else {
    ProgressStep = 133;
  }

  ProgressStep = 134;
  EndPolledInputMode();
  ProgressStep = 135;
  // Depends on the final fullScreen value, so it has to follow the fallback above.
  SetPriority();
  GameRefreshRate = -1;
  ProgressStep = 138;
  SetWindowIcon(ExecutablePath(), WindowHandle.get());
  ProgressStep = 139;
  // The projection and origin come from ScreenGraphic only when it also set the size. A custom
  // size keeps the existing projection and starts drawing at 0,0.
  if (customGraphic == 0) {
    ProjectionMatrix = TProjectionMatrix::Create(static_cast<float>(ScreenGraphic->matrixWidth),
                                                 static_cast<float>(ScreenGraphic->matrixHeight));
    SetDrawOrigin(static_cast<float>(ScreenGraphic->areaOriginX),
                  static_cast<float>(ScreenGraphic->areaOriginY));
  } else {
    SetDrawOrigin(0, 0);
  }
  SetDrawBlend(BLEND_ALPHA);
  RunDebugLog->Out("GraphicsCreate...done! graphicDriver=", graphicDriver);
}

void TGameCommon::SetPriority() {
  if (fullScreen == 1) {
    SetProcessPriority(FullScreenProcess, FullScreenThread);
  } else {
    SetProcessPriority(WindowedProcess, WindowedThread);
  }
}

// Leaving full screen is not refused; entering is refused after an earlier failure unless force is
// set. A result of 1 means graphics were opened again, not that full screen was reached.
int32_t TGameCommon::ToggleFullScreen(int32_t force) {
  if (fullScreen == 1) {
    fullScreen = 0;
  } else {
    if (force == 0 && ForceWindowedMode == 1) return 0;
    fullScreen = 1;
  }
  // A button held during the switch could be released while the window is being replaced and would
  // then stay marked as down.
  Mouse.ClearButtons();
  GraphicsCreate();
  // Checked again because GraphicsCreate may have fallen back to a window. The inner max keeps the
  // upper bound from falling below 0, which std::clamp requires.
  if (fullScreen == 1) {
    Mouse.x = std::clamp(Mouse.x, 0, std::max(ScreenWidth - 1, 0));
    Mouse.y = std::clamp(Mouse.y, 0, std::max(ScreenHeight - 1, 0));
  }
  PlaceSystemPointer();
  IniUpdate(1);
  // Opening the window takes time that must not count as a frame. Init restarts the measurement
  // from now, and HistoryClear drops the frame times from before the switch.
  FixedRateLogic.Init();
  FixedRateLogic.HistoryClear();
  return 1;
}

int32_t TGameCommon::SetDriver(int32_t driver) {
  if (graphicDriver == driver) return 0;
  // Set before GraphicsCreate, which reads it and may replace it; the IniUpdate below therefore
  // saves the driver actually chosen.
  graphicDriver = driver;
  CloseGraphics();
  GraphicsCreate();
  PlaceSystemPointer();
  IniUpdate(1);
  FixedRateLogic.Init();
  FixedRateLogic.HistoryClear();
  return 1;
}

void TGameCommon::SetWindowCoords() {
  const TRect rect = GetWindowRectangle(WindowHandle.get());
  WindowX = rect.L;
  WindowY = rect.T;
}

void TGameCommon::SetClientCoords() {
  const TWindowInfo info = GetWindowInformation(WindowHandle.get());
  ClientX = info.cl;
  ClientY = info.ct;
}

void TGameCommon::UpdateWindowCoords() {
  const TRect rect = GetWindowRectangle(WindowHandle.get());
  // Only the top left corner is compared, so a resize that leaves it in place goes unnoticed.
  if (rect.L == WindowX && rect.T == WindowY) return;
  // Restarting the clock keeps the time spent moving the window out of the next frame's ticks. The
  // history is kept here, unlike after a driver change.
  FixedRateLogic.Init();
  SetWindowCoords();
  SetClientCoords();
}
