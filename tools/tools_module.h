// The tools folder's one-time initialisation, run by start-up before the
// application object is made: the settings, preset lists and tablet calls of
// InitToolsAndPresets and the modules they stand on. A second call does
// nothing.
#pragma once

void InitToolsModule();
