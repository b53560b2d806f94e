// The program body: prepares the process, the user folders and the run log.
// The GUI and the application object continue it in later steps.
#pragma once

#include <string>

// The program's identity, set once by the start-up. The title ("Quillora
// 1.081 ", with a trailing blank) heads message boxes and file requesters.
extern std::string ApplicationName;
extern std::string ApplicationVersion;
extern std::string VersionSuffix;
extern std::string ApplicationTitle;

// Every folder's initialiser, bottom-up (each is run-once).
void InitProgramModules();

// Runs once. Ends the process (code 0) when another instance runs; a fatal
// report on the way throws TRuntimeError, which main turns into exit code 1.
void StartProgram();
