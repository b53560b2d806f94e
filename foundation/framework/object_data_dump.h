// The debug dump of what an object data reader read: written into
// DebugFilesFolder as "debug_" + the file's name when DataFileDebugDump is 1
// (it never is in the program).
#pragma once

#include <string>

#include "foundation/framework/object_data.h"

// Keyword format: the plain objects, then the composites with their
// components; bracket format: every block with its nested blocks indented.
// Raises "Debug file not created!" when the file cannot be made.
void WriteObjectDataDump(const std::string& path, const TDataList& list, bool bracketFormat);
