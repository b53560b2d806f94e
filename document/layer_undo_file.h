// Layers kept whole in a temporary file by the merge and mask undo records:
// the records' tag, then one layer chunk ("laye", or "spla") per layer.
// Reading gives a temporary layer of the group whose grids the record then
// hands to the real layer.
#pragma once

#include <initializer_list>
#include <string>

#include "document/bitmap_layer.h"
#include "platform/stream.h"

// Takes a running name and writes the layers' chunks; the name comes back
// even when the write failed (after the message box), so the record then acts
// as one whose file is missing.
std::string SaveLayersUndoFile(const std::string& tag, const std::string& who,
                               std::initializer_list<TBitmapLayer*> layers);

// The next layer chunk of the file as a new layer of the group, its name
// (and its mask's) with " data copy" appended; null when it cannot be read.
TBitmapLayerRef LoadUndoFileLayer(TStream& stream, TSuperLayersGroup* group);

// Releases a temporary layer whose grids went to another layer.
void ReleaseUndoFileLayer(const TBitmapLayerRef& temp);
