// The settings start-up gives their defaults before "settings.txt" is read,
// so the file can override the ones it holds. The limits themselves live with
// the code that reads them (raster/start_up_limits.h, the Elements window).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/program_identity.h"

// 1: the Help menu offers the update check.
extern int32_t UpdateCheckEnabled;

void SetStartUpDefaults();
