#include "app/startup/start_program.h"

#include <algorithm>

#include "app/application/application.h"
#include "app/files/temporary_files.h"
#include "app/loop/crash_guard.h"
#include "app/loop/main_event_loop.h"
#include "app/settings/user_configuration.h"
#include "app/startup/application_module.h"
#include "app/startup/graphics_driver.h"
#include "app/startup/start_up_defaults.h"
#include "app/startup/start_up_loaders.h"
#include "app/windows/gui_menus.h"
#include "brushes/brushes_module.h"
#include "document/document_module.h"
#include "foundation/fatal_error.h"
#include "foundation/foundation_module.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "panels/dialogs/settings_dialog.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "platform/gui_application.h"
#include "platform/gui_requesters.h"
#include "platform/pixmap.h"
#include "platform/system.h"
#include "raster/raster_module.h"
#include "tools/tools_module.h"
#include "vector/vector_module.h"

std::string ApplicationName;
std::string VersionSuffix;
std::string ApplicationTitle;

std::function<void()> InstallStartUpDialogResponder = InstallGuiDialogResponder;

void InitProgramModules() {
  InitFoundationModule();
  InitRasterModule();
  InitBrushesModule();
  InitDocumentModule();
  InitToolsModule();
  InitVectorModule();
}

std::string CheckedTemporaryFolder(std::string folder) {
  // The clean-up deletes files in this folder, so a folder the user named is
  // only used through the program's own "quillora-tmp" folder inside it; the
  // root is never written to.
  folder = BackslashesToSlashes(folder);
  while (folder.size() > 1 && folder.back() == '/' && folder[folder.size() - 2] == '/')
    folder.pop_back();
  folder = folder == "/" ? std::string() : DedicatedTemporaryFolder(folder);
  if (folder.empty()) folder = GameCustom->subPath + "tmp/";
  // A user folder that cannot be written: undo data and the clipboard still
  // need a place, or every undo step that goes to disk would fail.
  if (!FolderIsWritable(folder)) {
    const std::string own = AccountTemporaryFolder("quillora");
    if (!own.empty()) folder = own;
  }
  return folder;
}

bool PrepareProgram() {
  // Files beside the program ("data/...", "stored/...") are found from its
  // folder; the embedded files are registered by the build.
  EnterExecutableFolder();
  SetHeapLimits();
  InitProgramModules();
  // Taken before the user folder exists and before any window: a second
  // start must neither touch the folder nor show anything.
  EnsureSingleInstance("PVRTemplate");
  // From here on, start-up messages are real message boxes.
  EnsureGuiApplication();
  InstallStartUpDialogResponder();
  InitApplicationModule();

  // Fatal reports become message boxes and errors; debug lines go quiet.
  DrawnErrorBox = 0;
  ReleaseMode = 1;
  DebugLinesOff = 1;
  UpdateCheckEnabled = UpdateCheckUrl.empty() ? 0 : 1;

  ApplicationName = "Quillora";
  ApplicationVersion = "1.081";
  VersionSuffix = "";
  ApplicationTitle = ApplicationName + " " + ApplicationVersion + " " + VersionSuffix;
  DialogTitle = ApplicationTitle;

  GameCustom = std::make_shared<TGameCustom>();
  GameCustom->SetPaths("Brantek/Quillora/");

  // A read-only medium or a folder without write permission: the program
  // can still run, but what it keeps there will not be saved. Said once
  // here rather than lost without a word at the end.
  if (!GameCustom->subPath.empty() && !FolderIsWritable(GameCustom->subPath))
    Notify("The user folder can not be written: " + GameCustom->subPath +
               "\nSettings and presets will not be saved.",
           true);

  RunDebugLog = TBasicDebug::Create(TBasicDebug::NO_OUTPUT, UserDataPath + "RunDebug.txt");

  SetStartUpDefaults();
  LoadSettings();
  if (ChooseGraphicsDriver() == 0) {
    Notify("Graphics driver error!", true);
    return false;
  }
  GameCustom->pathTemporaryFiles = CheckedTemporaryFolder(GameCustom->pathTemporaryFiles);
  GameCustom->pathTemporaryFilesNew = GameCustom->pathTemporaryFiles;
  InstallDefaultContent();
  DeleteTemporaryFiles();
  return true;
}

int32_t StartProgram() {
  static bool started = false;
  if (started) return 0;
  started = true;
  if (!PrepareProgram()) return 1;
  InstallCallbackCrashGuard();
  RunWithCrashGuard([] {
    App = std::make_shared<TApplication>();
    App->Make();
    MainEventLoop();
  });
  return 0;
}
