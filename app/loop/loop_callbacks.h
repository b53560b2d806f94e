// Small callbacks the rest of the program reaches through hooks: the
// pointer shape around long operations, dropping the tile images after a
// zoom, and the progress of a PSD import.
#pragma once

#include <cstdint>

// 3 the busy pointer, 0 the normal one (installed as PointerShapeCallback).
void SetPointerShape(int32_t shape);
// The drawing images made from tiles are made again at the new zoom
// (installed as the board's zoom callback).
void DeleteAllTileImages();
// "Importing PSD image... " + the whole percent + " %" as the left status
// text, for a fraction 0..1 of the file read.
void ShowPSDImportProgress(double fraction);
