// The orderly end of the program: every configuration file saved in a fixed
// order, the temporary files deleted, exit code 0. The open board is not
// saved here; the Exit command schedules that first.
#pragma once

void QuitApplication();
