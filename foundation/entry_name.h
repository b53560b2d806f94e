// Names that become file or folder names inside one folder (tool presets,
// brush shapes). A name read from the folder itself is used as it is, so its
// own file is found again; anything else is first made safe.
#pragma once

#include <string>

// True when the name is one plain entry of a folder: not empty, not "." or
// "..", no separator and no control character.
bool PlainEntryName(const std::string& name);
// The name itself when it is a plain entry, else SafeFileName of it.
std::string EntryFileName(const std::string& name);
