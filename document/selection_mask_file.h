// The selection's mask in a temporary data file, as the selection and
// bitmap-transform undo records keep it: a bitmaps pack of one 8-bit record
// after the record's tag.
#pragma once

#include <string>

#include "platform/pixmap.h"

// Takes a running name for the file and writes it; the name comes back even
// when the write failed (the message box has said so), so that the record
// then acts as one whose file is missing.
std::string SaveSelectionMaskFile(const std::string& tag, const std::string& who,
                                  const TPixmapRef& mask);
// The mask, read into TransformBuffer (valid until that arena's next user),
// or null after the message box of what failed.
TPixmapRef LoadSelectionMaskFile(const std::string& saveName, const std::string& tag,
                                 const std::string& who);
