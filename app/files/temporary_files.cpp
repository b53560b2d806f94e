/*
 * Clears leftover data files by testing each name in the folder first and opening only the files
 * whose name fits, to check their first eight bytes.
 */
#include "app/files/temporary_files.h"

#include <algorithm>
#include <cstring>

#include "document/chunk_io.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/stream.h"

namespace {

bool IsOurTemporaryFile(const std::string& path) {
  TStreamRef stream = OpenReadStream(path);
  if (!stream) return false;
  char signature[4] = {};
  // The reads must run in this order; a file too short for the version is caught by Failed.
  const bool signed_ = stream->ReadBytes(signature, 4) &&
                       std::memcmp(signature, TempFileSignature, 4) == 0 &&
                       stream->ReadInt() == TempFileVersion && !stream->Failed();
  stream->Close();
  return signed_;
}

// The names the program gives its temporary files: a number, or "cp" for
// the element clipboard. Anything else in the folder is someone else's.
bool IsOurTemporaryName(const std::string& name) {
  const std::string stem = StripExtension(name);
  if (stem == "cp") return true;
  // all_of is true for an empty stem, hence the separate test. "12" passes, "12a" does not.
  return !stem.empty() &&
         std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void DeleteTemporaryFiles() {
  if (!GameCustom) return;
  const std::string& folder = GameCustom->pathTemporaryFiles;
  for (const std::string& name : ListFolder(folder)) {
    if (ExtractExtension(name) != TempFileExtension || !IsOurTemporaryName(name)) continue;
    // Joined without a separator, so the folder path must end in one.
    const std::string path = folder + name;
    if (FileType(path) == FILETYPE_FILE && IsOurTemporaryFile(path)) DeleteFile(path);
  }
}
