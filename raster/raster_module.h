// The raster engine's one-time initialiser: chooses the processor level of
// the kernels (raster/cpu_level.h), installs the kernels the program
// runs behind their function globals and writer objects, builds the stroke
// alpha curves and readies the pixmap operations. It runs the foundation's
// initialiser first; a second call does nothing. The arenas and scratch
// pixmaps are not made here: the shell sizes them (application_buffers.h).
#pragma once

void InitRasterModule();
