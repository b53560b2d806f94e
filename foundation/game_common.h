// The framework's game object: settings, folder paths, window and timing
// state. The program uses only its construction and the user-folder set-up
// of its one subclass, TGameCustom (user_folders.h). The framework's objects
// it also holds (ini files, screens, the fade, timing variables) and its
// operations come with the rest of the framework.
#pragma once

#include <cstdint>
#include <string>

class TGameCommon {
 public:
  int32_t sound = 1;
  int32_t music = 1;
  int32_t soundVolume = 100;
  int32_t musicVolume = 100;
  int32_t fullScreen = 1;
  int32_t forceDriver = -1;       // -1 automatic, 0 DX7, 1 DX9, 2 OpenGL
  int32_t forceSoundDriver = -1;  // -1 automatic, 0 FreeAudio, 1 DirectSound, 2 OpenAL
  int32_t frameRate = -1;         // -1: none recorded
  int32_t ForceWindowedMode = 0;
  int32_t Hertz = 60;
  int32_t DesktopRefreshRate = 0;
  int32_t GameRefreshRate = 0;
  int32_t Fast = 0;
  int32_t LastFlipSync = 0;
  int32_t SlowMotion = 0;
  float SlowMotionSpeed = 0.25f;
  float CurrentSpeed = 1.0f;
  int32_t WindowHandle = 0;
  int32_t WindowX = 0, WindowY = 0;
  int32_t ClientX = 0, ClientY = 0;
  std::string OSVersion = "Mac OSX";
  std::string DirectXVersion;
  int32_t DesktopWidth = 0, DesktopHeight = 0;
  int32_t FullScreenProcess = 0, FullScreenThread = 0;
  int32_t WindowedProcess = 0, WindowedThread = 0;
  int32_t DataInAppBundle = 1;
  // 1: the folders lie below the per-user data folder.
  int32_t UseCorrectPath = 1;
  // The data folder; always set through SetPaths.
  std::string subPath = "Quillora/";
  std::string dataPrefix;
  std::string profilePath;
  std::string soundDriver = "FreeAudio";
  int32_t customGraphic = 0;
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
  int32_t suspendedEvent = 0;
  int32_t suspended = 0;
  std::string currentScreenName;
  std::string destinationScreenName;
  std::string lastScreenName;

  virtual ~TGameCommon() = default;
};
