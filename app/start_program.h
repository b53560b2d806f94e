// The program body: prepares the process, the user folders and the run log.
// The GUI and the application object continue it in later steps.
#pragma once

// Runs once. Ends the process (code 0) when another instance runs; a fatal
// report on the way throws TRuntimeError, which main turns into exit code 1.
void StartProgram();
