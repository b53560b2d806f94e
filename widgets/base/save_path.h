// The save requester every save and export goes through, and the file name
// a board's own name proposes in it.
#pragma once

#include <string>
#include <vector>

// What a save requester asks for: its title, the filter's name and the
// extensions the file may end in (the first is the one given to a name that
// ends in none of them).
struct TSaveRequest {
  std::string title = "Save";
  std::string filterName;
  std::vector<std::string> extensions;
  // Keep a foreign extension and append ours ("a.v2" -> "a.v2.png"; ours
  // match in any case), rather than replace it ("a.v2" -> "a.qlw").
  bool appendExtension = false;
};

// The requester with the filter "filterName:extension"; the chosen path with
// one of the extensions. When that makes another path that exists already,
// the user is asked before it is replaced. "" when cancelled.
std::string RequestSavePath(const TSaveRequest& request, const std::string& startPath);
// A "Save" requester whose chosen path gets `extension` instead of its own.
std::string RequestSavePath(const std::string& filterName, const std::string& extension,
                            const std::string& startPath);

// The longest file name a board's name may propose, in bytes, so that an
// extension still fits the file system's 255.
inline constexpr size_t ProposedNameMaxBytes = 200;
// A board's name as one plain entry of a folder: separators, "..", control
// characters and leading dots or blanks dropped ("noName" when nothing is
// left), cut to ProposedNameMaxBytes at a UTF-8 character boundary.
std::string ProposedFileName(const std::string& boardName);
// ProposedFileName of the name in lastAccessedDirectory.
std::string ProposedSavePath(const std::string& boardName);
