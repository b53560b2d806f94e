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
// True for a name the user may give a new entry (typed, or taken from an
// imported file's stem): 1 to 64 printable ASCII characters (32..126), no
// "/" or "\\", neither starting with "." or a blank nor ending with a blank.
// Such a name is its own file name everywhere the program writes it.
bool ValidEntryName(const std::string& name);
