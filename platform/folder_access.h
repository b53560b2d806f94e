// Opening a data folder to the other accounts of the machine, by the
// Windows security identifiers the framework names them with: the local
// users ("S-1-5-32-545") share the folder's group, everyone else
// ("S-1-1-0") may read it but never write it, so no other account can
// replace the files the program loads. Used by the game object's shared
// data folder set-up.
#pragma once

#include <string>

// Grants the folder to the account class the identifier names: users get
// group read, write and search (and new entries keep the folder's group),
// everyone gets read and search. False for a missing folder, another
// identifier, or a change that did not take effect.
bool grantFolderAccess(const std::string& path, const std::string& sid);
// The users, then (only when that worked) everyone.
bool grantUsersFolderAccess(const std::string& path);
