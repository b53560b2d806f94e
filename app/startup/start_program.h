// The program body: prepares the process (single instance, GUI, user
// folders, run log, settings, graphics driver, temporary folder, default
// content), builds the application object and runs the main loop, both
// under the crash guard.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/program_identity.h"

// The program's identity, set once by the start-up. The title ("Quillora
// 1.081 ", with a trailing blank) heads message boxes and file requesters.
extern std::string ApplicationName;
extern std::string VersionSuffix;
extern std::string ApplicationTitle;

// Every non-GUI folder's initialiser, bottom-up (each is run-once).
void InitProgramModules();

// Installs the GUI's message boxes and requesters once the GUI application
// exists (tests keep their scripted responder instead).
extern std::function<void()> InstallStartUpDialogResponder;

// The start-up up to the application object. Ends the process (code 0) when
// another instance runs; a user folder that cannot be made throws
// TRuntimeError after its message. A user folder that exists but cannot be
// written is said once, and the start-up goes on. False after "Graphics
// driver error!":
// the program ends with code 1.
bool PrepareProgram();

// The temporary folder from the settings, with "/" separators and a trailing
// "/", when it is an existing folder the program may write to; else the user
// data folder's own "tmp/", or, when that cannot be written either, a folder
// of the account's own in the system's temporary folder.
std::string CheckedTemporaryFolder(std::string folder);

// Runs once: prepares, builds the application and runs the main loop.
// Returns the exit code when the loop ends without a quit (the window
// system went away) or the start-up failed.
int32_t StartProgram();
