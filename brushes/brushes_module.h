// The brushes folder's one-time initialiser, run by start-up after the raster
// module: the tablet calls, and the settings, preset lists and swatch sets of
// InitToolsAndPresets. It runs the raster module's initialiser first. A second
// call does nothing.
#pragma once

void InitBrushesModule();
