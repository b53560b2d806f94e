#include "app/start_program.h"

#include "brushes/brushes_module.h"
#include "document/document_module.h"
#include "foundation/fatal_error.h"
#include "foundation/foundation_module.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "platform/dialog_responder.h"
#include "platform/system.h"
#include "raster/raster_module.h"
#include "tools/tools_module.h"
#include "vector/vector_module.h"

std::string ApplicationName;
std::string ApplicationVersion;
std::string VersionSuffix;
std::string ApplicationTitle;

void InitProgramModules() {
  InitFoundationModule();
  InitRasterModule();
  InitBrushesModule();
  InitDocumentModule();
  InitToolsModule();
  InitVectorModule();
}

void StartProgram() {
  static bool started = false;
  if (started) return;
  started = true;

  // Embedded files are registered by the build; nothing to do for them here.
  // Files beside the program ("data/...", "stored/...") are found from its folder.
  EnterExecutableFolder();
  InitProgramModules();
  // Taken before the user folder exists: a second start must not touch it.
  EnsureSingleInstance("PVRTemplate");
  // Fatal reports become message boxes and errors; debug lines go quiet.
  DrawnErrorBox = 0;
  ReleaseMode = 1;
  DebugLinesOff = 1;

  ApplicationName = "Quillora";
  ApplicationVersion = "1.081";
  VersionSuffix = "";
  ApplicationTitle = ApplicationName + " " + ApplicationVersion + " " + VersionSuffix;
  DialogTitle = ApplicationTitle;

  GameCustom = std::make_shared<TGameCustom>();
  GameCustom->SetPaths("Brantek/Quillora/");

  RunDebugLog = TBasicDebug::Create(TBasicDebug::NO_OUTPUT, UserDataPath + "RunDebug.txt");
  if (ReleaseMode == 1) {
    DebugLinesOff = 1;
    RunDebugLog->kind = TBasicDebug::NO_OUTPUT;
  }
}
