#include "document/temp_data_file.h"

#include <algorithm>

#include "document/chunk_io.h"
#include "foundation/user_folders.h"
#include "platform/bank.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "platform/pixmap.h"

namespace {
// The most a kept write buffer may hold mapped between writes.
constexpr int64_t kKeptWriteBuffer = int64_t(8) << 20;
}  // namespace

std::string TempDataFilePath(const std::string& saveName) {
  std::string folder = GameCustom ? GameCustom->pathTemporaryFiles : std::string();
  return folder + saveName + "." + TempFileExtension;
}

std::string TakeTempFileName() {
  return std::to_string(TempFileCounter++);
}

bool WriteTempDataFile(const std::string& saveName, const std::string& tag,
                       const std::function<bool(TStream&)>& body, bool keepOldUntilDone,
                       int64_t sizeHint) {
  auto write = [&](TStream& stream) {
    bool ok = stream.WriteChars(TempFileSignature) && stream.WriteInt(TempFileVersion);
    if (ok && !tag.empty()) ok = stream.WriteChars(tag);
    return ok && body(stream) && !stream.Failed();
  };
  const std::string path = TempDataFilePath(saveName);
  if (keepOldUntilDone) return SaveFileAtomically(path, write);
  // Made in memory and written in one piece: the pixel records patch their
  // row tables as they go, which on a file would be a seek and a flush
  // for every record. Each regrowth of a large buffer would copy it into
  // fresh pages, which costs more than coding the pixels: room for the
  // expected size is taken at once (untouched pages cost nothing).
  //
  // Fresh pages fault in one by one at a high price on some machines, so
  // the buffer of the last modest write is kept for the next one (its pages
  // stay mapped), and a new buffer has its first pages mapped in at once.
  thread_local TBankRef kept;
  thread_local bool keptInUse = false;
  TBankRef bank;
  const bool useKept = !keptInUse;
  if (useKept && kept) {
    bank = kept;
    kept.reset();
  } else {
    bank = std::make_shared<TBank>();
  }
  if (useKept) keptInUse = true;
  const uint8_t* before = bank->Buf();
  bank->Reserve(sizeHint);
  if (sizeHint > 0 && bank->Buf() != before)
    PopulateMemoryPages(bank->Buf(), static_cast<size_t>(std::min(sizeHint, kKeptWriteBuffer)));
  TMemoryStream memory(bank);
  bool ok = write(memory);
  if (ok) {
    TStreamRef stream = OpenWriteStream(path);
    ok = stream != nullptr;
    if (ok) {
      ok = stream->WriteBytes(memory.Bank()->Buf(), memory.Size());
      ok = stream->Close() && ok;
      if (!ok) DeleteFile(path);
    }
  }
  if (useKept) {
    keptInUse = false;
    if (bank->Size() <= kKeptWriteBuffer && bank->Resize(0)) kept = bank;
  }
  return ok;
}

TStreamRef OpenTempDataFile(const std::string& saveName, const std::string& tag,
                            const std::string& who) {
  TStreamRef stream = saveName.empty() ? nullptr : OpenReadStream(TempDataFilePath(saveName));
  if (!stream) {
    Notify("Stream=null for " + who + "!");
    return nullptr;
  }
  bool ok = stream->ReadChars(4) == TempFileSignature && stream->ReadInt() == TempFileVersion;
  if (ok && !tag.empty()) ok = stream->ReadChars(4) == tag;
  if (!ok || stream->Failed()) {
    stream->Close();
    Notify("Wrong signature for " + who + "!");
    return nullptr;
  }
  return stream;
}

void DeleteTempDataFile(const std::string& saveName) {
  if (!saveName.empty()) DeleteFile(TempDataFilePath(saveName));
}

void ReportTempFileWriteError(const std::string& who) {
  Notify("Save Undo Data error for " + who + "!");
}
