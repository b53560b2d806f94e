/*
 * Turns what the user picks in the file requester into a path with an accepted extension, and a
 * board's name into a file name to propose there. A path that was altered here is not the one the
 * user picked, so it gets its own question before it may replace a file.
 */
#include "widgets/base/save_path.h"

#include <cctype>

#include "foundation/preset_text.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "widgets/base/interface_globals.h"

namespace {

bool EndsWithExtension(const std::string& path, const std::string& extension, bool anyCase) {
  const std::string tail = "." + extension;
  // Demanding a longer path also keeps the index of the character before the tail from wrapping
  // below zero.
  if (path.size() <= tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    auto c = static_cast<unsigned char>(path[path.size() - tail.size() + i]);
    auto t = static_cast<unsigned char>(tail[i]);
    if (anyCase) c = std::tolower(c), t = std::tolower(t);
    if (c != t) return false;
  }
  // "/x/.png" is a hidden file named ".png", not a name with an extension.
  return path[path.size() - tail.size() - 1] != '/';
}

}  // namespace

std::string RequestSavePath(const TSaveRequest& request, const std::string& startPath) {
  if (request.extensions.empty()) return {};
  const std::string& extension = request.extensions.front();
  const std::string chosen =
      RequestFile(request.title, request.filterName + ":" + extension, true, startPath);
  if (chosen.empty()) return {};
  std::string path;
  for (const std::string& accepted : request.extensions)
    if (EndsWithExtension(chosen, accepted, request.appendExtension)) path = chosen;
  // No accepted extension was found, so the first one is added.
  if (path.empty())
    path = (request.appendExtension ? chosen : StripExtension(chosen)) + "." + extension;
  if (path != chosen && FileType(path) != FILETYPE_NONE &&
      !Confirm("The file " + path + " already exists! Do you want to replace it?"))
    return {};
  return path;
}

std::string RequestSavePath(const std::string& filterName, const std::string& extension,
                            const std::string& startPath) {
  TSaveRequest request;
  request.filterName = filterName;
  request.extensions = {extension};
  return RequestSavePath(request, startPath);
}

std::string ProposedFileName(const std::string& boardName) {
  std::string safe;
  for (char c : SafeFileName(boardName))
    if (c != 127) safe += c;
  while (!safe.empty() && (safe.front() == ' ' || safe.front() == '.')) safe.erase(0, 1);
  if (safe.size() > ProposedNameMaxBytes) {
    size_t cut = ProposedNameMaxBytes;
    // Never end inside a UTF-8 sequence: back up to the byte that starts one.
    while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
    // The byte at cut is the first one dropped. With a two-byte character at 199 and 200, byte 200
    // continues it, so cut moves back to 199 and the whole character goes.
    safe.resize(cut);
  }
  if (safe.empty()) safe = "noName";
  return safe;
}

std::string ProposedSavePath(const std::string& boardName) {
  return lastAccessedDirectory + ProposedFileName(boardName);
}
