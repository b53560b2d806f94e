// The one FreeType library of the program, made on first use (null when
// FreeType cannot start): the lettering faces and the interface fonts share it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

FT_Library FreeTypeLibrary();
