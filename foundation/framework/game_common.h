// The framework's game object: settings and their two ini files, drivers,
// folder paths, the game window, the screens with their fade, and the game
// loop's logic and drawing. The program uses only the construction and the
// user-folder set-up of its one subclass, TGameCustom (user_folders.h); the
// rest is the framework a small game runs on.
//
// Drivers: slots 0 and 1 (DX7, DX9) never exist here; slot 2 ("OpenGl") is
// the program's own painter and exists when there is a screen. The game
// window is a window with one canvas over its client area; the display mode
// never changes, so full screen is that window shown over the whole screen
// and only a mode of the screen's own size exists.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "foundation/framework/frame_timing.h"
#include "foundation/framework/ini_file.h"
#include "foundation/framework/screens.h"
#include "platform/canvas_painter.h"
#include "platform/gadgets.h"

using TGameSegments = std::map<std::string, TScreenRef>;

class TGameCommon {
 public:
  TIniFileRef Ini = std::make_shared<TIniFile>();         // game settings
  TIniFileRef IniDrivers = std::make_shared<TIniFile>();  // driver settings
  int32_t sound = 1;
  int32_t music = 1;
  int32_t soundVolume = 100;
  int32_t musicVolume = 100;
  int32_t fullScreen = 1;
  int32_t forceDriver = -1;       // -1 automatic, 0 DX7, 1 DX9, 2 OpenGL
  int32_t forceSoundDriver = -1;  // -1 automatic, 0 FreeAudio, 1 DirectSound, 2 OpenAL
  int32_t frameRate = -1;         // -1: none recorded
  int32_t ForceWindowedMode = 0;  // set once full screen could not be opened
  int32_t Hertz = 60;
  int32_t DesktopRefreshRate = 0;
  int32_t GameRefreshRate = 0;  // -1: not reported
  int32_t Fast = 0;
  int32_t LastFlipSync = 0;
  int32_t SlowMotion = 0;
  float SlowMotionSpeed = 0.25f;
  float CurrentSpeed = 1.0f;
  TGadgetRef WindowHandle;  // the game window
  int32_t WindowX = 0, WindowY = 0;
  int32_t ClientX = 0, ClientY = 0;
  std::string OSVersion = "Mac OSX";
  std::string DirectXVersion;
  int32_t DesktopWidth = 0, DesktopHeight = 0;
  int32_t FullScreenProcess = 0, FullScreenThread = 0;
  int32_t WindowedProcess = 0, WindowedThread = 0;
  int32_t DataInAppBundle = 1;
  // 1: the folders lie below the system's data folder.
  int32_t UseCorrectPath = 1;
  // The data folder; always set through SetPaths.
  std::string subPath = "Quillora/";
  std::string dataPrefix;
  std::string profilePath;
  std::string soundDriver = "FreeAudio";
  int32_t customGraphic = 0;  // 1: the caller chooses the screen size
  int32_t firstTime = 1;
  int32_t exitGame = 0;
  int32_t blockKeys = 0;
  int32_t paused = 0;
  int32_t pauseKey = 0;
  int32_t pauseOnLossOfFocus = 0;
  int32_t ignorePauseKey = 0;
  int32_t doShowpaused = 1;
  void (*DrawPaused)() = nullptr;
  int32_t terminatedEvent = 0;
  int32_t suspendedEvent = 0;  // 1 while the application is in the background
  int32_t suspended = 0;
  std::shared_ptr<TGameSegments> GameSegments;  // screens by name, made by Init
  TScreenRef CurrentTScreen;
  std::string currentScreenName;
  TScreenRef DestinationTScreen;
  std::string destinationScreenName;
  TScreenRef LastTScreen;
  std::string lastScreenName;
  TScreenRef ExitScreen = std::make_shared<TExitScreen>();
  TGameFadeRef GameFade = std::make_shared<TGameFade>();
  std::shared_ptr<TDebugVar> LogicTime = std::make_shared<TDebugVar>();
  std::shared_ptr<TDebugVar> DrawTime = std::make_shared<TDebugVar>();

  virtual ~TGameCommon();

  // The shared data folder of all accounts + appFolder, with "profiles/"
  // below it, created when missing and opened to the other accounts. Fatal:
  // "Cannot create shared data folder " + path, "Cannot give shared data
  // folder full access!", "Cannot create shared profiles folder " + path.
  virtual int32_t SetPaths(const std::string& appFolder);
  // Start of the framework: ini files read (and rewritten), sound and
  // graphics drivers chosen, the screen segments made with ExitScreen.
  virtual void Init();
  virtual void IniFill();
  // Out-of-range driver numbers read as automatic (-1), a graphics driver
  // outside 0..2 as 0.
  virtual void IniExtract();
  virtual void IniUpdate(int32_t flag);

  // Opens the game window at the current mode's size (full screen when asked
  // and possible) with the driver fallback. Raises "GraphicsCreate -
  // ScreenGraphic=null!" without a screen graphic (unless customGraphic),
  // "No 3D Hardware Found (could not count graphics modes.)" and "No
  // DirectX or OpenGL 3D Drivers Found!" without a screen.
  virtual void GraphicsCreate();
  virtual void SetPriority();
  // 0 without change when windowed after a failed full screen and not forced.
  virtual int32_t ToggleFullScreen(int32_t force);
  virtual int32_t SetDriver(int32_t driver);
  virtual int32_t CheckWindow();
  virtual void SetWindowCoords();
  virtual void SetClientCoords();
  virtual void UpdateWindowCoords();
  virtual int32_t GameTerminated() { return 0; }
  virtual void ManagePause();
  virtual void FastOn();
  virtual void FastOff();
  virtual void SlowMotionOn();
  virtual void SlowMotionOff();
  // Takes every pending event into the input state and the window flags.
  virtual void DoPeekEvent();
  // One logic step; -1 once the game has reached its exit screen.
  virtual int32_t Logic();
  virtual void ScreenChange();
  virtual void Draw();

  // Closes the game window.
  void CloseGraphics();

 protected:
  // The game ini's path without ".ini": named after the program.
  std::string GameIniName() const;
  void NameIniFiles();
  // Init up to the ini files read back, and from the graphics drivers on.
  void InitSettings();
  void StartDriversAndScreens();
  // The four driver keys of IniDrivers.
  void ExtractDrivers();

 private:
  bool OpenGameWindow(bool full);
};

// The selected graphics driver: 0 DX7, 1 DX9, 2 OpenGL.
extern int32_t graphicDriver;
// Per driver slot, 1 when the system offers it.
extern std::array<int32_t, 3> driverAvailable;
// The size of the current graphics mode.
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
// The game window's canvas graphics.
extern TGraphicsRef GameGraphics;

// The next available driver after current, wrapping round; -1 when a whole
// round finds none.
int32_t NextAvailableDriver(int32_t current);

// Resets the framework's globals: drivers, screen size, graphics and Mouse.
void InitGameFramework();
