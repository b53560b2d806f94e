// The game object's construction, folder set-up, start and ini files.
#include "foundation/framework/game_common.h"

#include "foundation/fatal_error.h"
#include "foundation/framework/system_queries.h"
#include "foundation/input_state.h"
#include "foundation/paths.h"
#include "foundation/run_log.h"
#include "foundation/text_format.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/gui_windows.h"
#include "platform/system.h"

int32_t graphicDriver = 0;
std::array<int32_t, 3> driverAvailable = {0, 0, 0};
int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
TGraphicsRef GameGraphics;

namespace {

// A number from an ini list; a key the list does not hold leaves the field
// as it is.
void ReadNumber(const TIniFile& ini, const std::string& key, int32_t& field) {
  if (const auto value = ini.Get(key)) field = TextToInt(*value);
}

// The range check also runs when the key is missing. With low and outside both -1, a stored 7
// becomes -1 while 0 to 2 stay.
void ReadDriver(const TIniFile& ini, const std::string& key, int32_t& field, int32_t low,
                int32_t outside) {
  ReadNumber(ini, key, field);
  if (field < low || field > 2) field = outside;
}

std::string Number(int32_t value) {
  return IntText(value);
}

// A comment is an entry whose key is the whole text, with an empty value and flag 1; settings are
// added with flag 0.
void AddComment(TIniFile& ini, const std::string& text) {
  ini.Add(text, "", 1);
}

// The forced graphics driver with its explanation, and the two blank lines
// after it.
void AddForcedGraphicsDriver(TIniFile& ini, const char* dx9Line, int32_t forceDriver) {
  AddComment(ini,
             "* FORCE GRAPHIC DRIVER - use only if you encounter problems with auto selected "
             "driver! ");
  AddComment(ini, "*   -1 - auto selected ");
  AddComment(ini, "*    0 - DX7 ");
  AddComment(ini, dx9Line);
  AddComment(ini, "*    2 - OpenGl ");
  AddComment(ini, "");
  ini.Add("Force Graphic Driver", Number(forceDriver), 0);
  AddComment(ini, "");
  AddComment(ini, "");
}

void AddSelectedGraphicsDriver(TIniFile& ini, int32_t driver, int32_t frameRate) {
  AddComment(ini, "*SELECTED GRAPHIC DRIVER. DO NOT CHANGE THE FOLLOWING LINES!");
  ini.Add("Graphic Driver", Number(driver), 0);
  ini.Add("FR", Number(frameRate), 0);
}

}  // namespace

TGameCommon::~TGameCommon() {
  // GameGraphics is a global and would otherwise outlive the game object and its window.
  CloseGraphics();
}

// The search starts behind current and tests current itself last. With {0, 0, 1} and current 2 it
// looks at 0, then 1, and returns 2. A negative current, or one past the end, starts at slot 0.
int32_t NextAvailableDriver(int32_t current) {
  int32_t i = current;
  for (size_t step = 0; step < driverAvailable.size(); ++step) {
    i = i + 1 >= static_cast<int32_t>(driverAvailable.size()) || i + 1 < 0 ? 0 : i + 1;
    if (driverAvailable[static_cast<size_t>(i)] == 1) return i;
  }
  return -1;
}

void InitGameFramework() {
  graphicDriver = 0;
  driverAvailable = {0, 0, 0};
  ScreenWidth = ScreenHeight = 0;
  GameGraphics = nullptr;
}

// UseCorrectPath 1 builds both paths below the common data folder, and 0 makes them relative to
// dataPrefix with an empty subPath. Any other value leaves the paths as they were, but the folders
// are still checked. Call this before InitSettings, which builds the ini names from subPath.
int32_t TGameCommon::SetPaths(const std::string& appFolderIn) {
  SetProgressMarker("TGame/Init 10");
  std::string appFolder = appFolderIn;
  // The trailing slash matters because "profiles/" and the ini names are appended directly. An
  // empty name stays empty.
  if (!appFolder.empty()) appFolder = EnsureTrailingSlash(appFolder);
  if (UseCorrectPath == 1) {
    subPath = GetSpecialFolder(CSIDL_COMMON_APPDATA) + appFolder;
    profilePath = subPath + "profiles/";
  } else if (UseCorrectPath == 0) {
    subPath.clear();
    profilePath = dataPrefix + "data/profiles/";
  }
  UserDataPath = subPath;
  SetProgressMarker("TGame/Init 20");
  // Access is granted only in the run that finds the folder missing; an existing folder keeps the
  // rights it has.
  if (UseCorrectPath != 0 && FileType(subPath) != FILETYPE_FOLDER) {
    if (!CreateFolderWithParents(subPath)) {
      FatalErrorReport("Cannot create shared data folder " + subPath, 1);
    }
    const std::string system = GetOSVersionName();
    // These three systems have no file permissions to grant, so the && stops before the call.
    if (system != "Windows 95" && system != "Windows 98" && system != "Windows ME" &&
        GrantSharedFolderAccess(subPath) != 1) {
      FatalErrorReport("Cannot give shared data folder full access!", 1);
    }
  }
  // Comes after the data folder step, since with UseCorrectPath 1 the profiles folder lies inside
  // that folder.
  if (FileType(profilePath) != FILETYPE_FOLDER) {
    if (!CreateFolder(profilePath)) {
      FatalErrorReport("Cannot create shared profiles folder " + profilePath, 1);
    }
    FileAccessHook(profilePath);
  }
  SetProgressMarker("TGame/Init 30");
  return 0;
}

std::string TGameCommon::GameIniName() const {
  std::string name = StripExtension(StripFolder(ExecutablePath()));
  const std::string debugSuffix = ".debug";
  // A debug build shares the normal build's settings: "quill.debug" becomes "quill". The strict
  // size comparison leaves a name that is only ".debug" unchanged.
  if (name.size() > debugSuffix.size() &&
      name.compare(name.size() - debugSuffix.size(), debugSuffix.size(), debugSuffix) == 0) {
    name.resize(name.size() - debugSuffix.size());
  }
  return name.empty() ? "game" : name;
}

void TGameCommon::NameIniFiles() {
  if (UseCorrectPath != 0) {
    Ini->FileName = subPath + GameIniName();
    IniDrivers->FileName = subPath + "drivers";
  } else {
    // Here the game ini takes the program's own path with any ".debug" ending kept, while the
    // drivers ini is a bare relative name.
    Ini->FileName = StripExtension(ExecutablePath());
    IniDrivers->FileName = "drivers";
  }
}

// The order matters: the names must be set before loading, IniFill must put the current fields
// into the lists before Load, and IniExtract then copies the loaded values back into the fields.
// IniFill and IniExtract are virtual, so a subclass's own keys are used.
void TGameCommon::InitSettings() {
  SetProgressMarker("TGame/Init 10");
  ProgressStep = 1;
  SeedRnd(static_cast<int32_t>(Millisecs()));
  FixedRateLogic.Create();
  pauseKey = 80;
  NameIniFiles();
  IniFill();
  // Loading rewrites both files, so after the first start they hold the
  // defaults.
  Ini->Load();
  IniDrivers->Load();
  IniExtract();
  SetProgressMarker("TGame/Init 20");
}

void TGameCommon::Init() {
  RunDebugLog->Out("GAME.INIT");
  // Must come first: forceSoundDriver is read from the drivers ini here.
  InitSettings();

  static const char* const kSoundDrivers[3] = {"FreeAudio", "DirectSound",
                                               "OpenAL Generic Software"};
  std::string wanted;
  if (forceSoundDriver == -1) {
    if (AudioDriverExists("FreeAudio")) {
      wanted = "FreeAudio";
    } else if (AudioDriverExists("DirectSound")) {
      wanted = "DirectSound";
    }
    OSVersion = GetOSVersionName();
    // OpenAL replaces either earlier choice on every system but Windows XP, so FreeAudio and
    // DirectSound matter only there or where OpenAL is missing.
    if (OSVersion != "Windows XP" && AudioDriverExists("OpenAL Generic Software")) {
      wanted = "OpenAL Generic Software";
    }
  } else if (forceSoundDriver >= 0 && forceSoundDriver <= 2) {
    wanted = kSoundDrivers[forceSoundDriver];
  }
  // A forced driver that does not exist, like an automatic choice that found nothing, ends as
  // "None".
  soundDriver = !wanted.empty() && AudioDriverExists(wanted) ? wanted : "None";
  SetProgressMarker("TGame/Init 30");
  RunDebugLog->Out("sound driver: ", soundDriver);
  StartDriversAndScreens();
}

void TGameCommon::StartDriversAndScreens() {
  driverAvailable = {0, 0, ScreenAvailable() ? 1 : 0};
  for (size_t i = 0; i < driverAvailable.size(); ++i) {
    RunDebugLog->Out("driverAvailable[", i, "]=", driverAvailable[i]);
  }
  // The forced driver is taken without asking whether its slot is available; GraphicsCreate falls
  // back later. Forcing 0 over a stored 2 saves 0 here, and with only slot 2 present
  // GraphicsCreate then changes it back to 2 and saves again.
  if (forceDriver != -1 && forceDriver != graphicDriver) {
    graphicDriver = forceDriver;
    frameRate = -1;
    IniUpdate(1);
  }
  GameSegments = std::make_shared<TGameSegments>();
  ExitScreen->name = "ExitScreen";
  (*GameSegments)[ExitScreen->name] = ExitScreen;
  SetProgressMarker("TGame/Init 40");
}

// Rebuilds both lists from the fields. Clearing first matters because IniUpdate calls this
// repeatedly and entries would otherwise pile up. Keep the keys in step with IniExtract, which
// asks for the same words in capitals.
void TGameCommon::IniFill() {
  Ini->Clear();
  Ini->Add("Full Screen", Number(fullScreen), 0);
  Ini->Add("Sound", Number(sound), 0);
  Ini->Add("Music", Number(music), 0);
  Ini->Add("Sound Volume", Number(soundVolume), 0);
  Ini->Add("Music Volume", Number(musicVolume), 0);
  TIniFile& drivers = *IniDrivers;
  drivers.Clear();
  AddForcedGraphicsDriver(drivers, "*    1 - DX9 (not available)", forceDriver);
  AddComment(drivers,
             "* FORCE SOUND DRIVER - use only if you encounter problems with auto selected "
             "driver! ");
  AddComment(drivers, "*   -1 - auto selected ");
  AddComment(drivers, "*    0 - FreeAudio");
  AddComment(drivers, "*    1 - DirectSound");
  AddComment(drivers, "*    2 - OpenAL Generic Software");
  AddComment(drivers, "");
  drivers.Add("Force Sound Driver", Number(forceSoundDriver), 0);
  AddComment(drivers, "");
  AddSelectedGraphicsDriver(drivers, graphicDriver, frameRate);
}

void TGameCommon::IniExtract() {
  ReadNumber(*Ini, "FULL SCREEN", fullScreen);
  ReadNumber(*Ini, "SOUND", sound);
  ReadNumber(*Ini, "MUSIC", music);
  ReadNumber(*Ini, "SOUND VOLUME", soundVolume);
  ReadNumber(*Ini, "MUSIC VOLUME", musicVolume);
  ExtractDrivers();
}

void TGameCommon::ExtractDrivers() {
  ReadDriver(*IniDrivers, "GRAPHIC DRIVER", graphicDriver, 0, 0);
  ReadNumber(*IniDrivers, "FR", frameRate);
  ReadDriver(*IniDrivers, "FORCE GRAPHIC DRIVER", forceDriver, -1, -1);
  ReadDriver(*IniDrivers, "FORCE SOUND DRIVER", forceSoundDriver, -1, -1);
}

// The argument is ignored. Since IniFill starts from empty lists, entries it does not write are
// dropped from the lists before saving.
void TGameCommon::IniUpdate(int32_t) {
  IniFill();
  Ini->Save();
  IniDrivers->Save();
}

// ------------------------------------------------------ the program's game

// The framework's start without the sound driver: the program plays none.
void TGameCustom::Init() {
  InitSettings();
  StartDriversAndScreens();
}

// Sound, volume and full-screen settings are not written, and this class's IniExtract does not
// read them, so those fields keep the values set in the program. The two driver sections are
// shared with the base class.
void TGameCustom::IniFill() {
  Ini->Clear();
  Ini->Add("FIRST START", Number(firstStart), 0);
  TIniFile& drivers = *IniDrivers;
  drivers.Clear();
  AddForcedGraphicsDriver(drivers, "*    1 - DX9 (not fully supported)", forceDriver);
  AddSelectedGraphicsDriver(drivers, graphicDriver, frameRate);
}

void TGameCustom::IniExtract() {
  ReadNumber(*Ini, "FIRST START", firstStart);
  // Also asks for the forced sound driver, which this class does not write; without that key
  // forceSoundDriver keeps its value.
  ExtractDrivers();
}
