#include "app/files/temporary_files.h"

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
  const bool signed_ = stream->ReadBytes(signature, 4) &&
                       std::memcmp(signature, TempFileSignature, 4) == 0 &&
                       stream->ReadInt() == TempFileVersion && !stream->Failed();
  stream->Close();
  return signed_;
}

}  // namespace

void DeleteTemporaryFiles() {
  if (!GameCustom) return;
  const std::string& folder = GameCustom->pathTemporaryFiles;
  for (const std::string& name : ListFolder(folder)) {
    if (ExtractExtension(name) != TempFileExtension) continue;
    const std::string path = folder + name;
    if (FileType(path) == FILETYPE_FILE && IsOurTemporaryFile(path)) DeleteFile(path);
  }
}
