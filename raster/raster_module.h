// The raster engine's one-time initialiser: installs the kernels the program
// runs behind their function globals and writer objects. Start-up calls it
// once; test fixtures may call it again.
#pragma once

void InitRasterModule();
