// The start-up and quit remove the program's own temporary files, and only
// those.
#include "app/files/temporary_files.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app_test_setup.h"
#include "platform/files.h"
#include "platform/stream.h"

namespace {

// A file of the given bytes: a signature, then an optional int32.
void Write(const std::string& path, const std::string& signature, bool withVersion,
           int32_t version) {
  SaveFileAtomically(path, [&](TStream& s) {
    s.WriteBytes(signature.data(), static_cast<int64_t>(signature.size()));
    if (withVersion) s.WriteInt(version);
    return !s.Failed();
  });
}

}  // namespace

TEST(TemporaryFiles, OnlyOurSignedFilesGo) {
  PrepareTestProgram();
  const std::string folder = GameCustom->pathTemporaryFiles;
  struct TCase {
    std::string name, signature;
    bool withVersion;
    int32_t version;
    bool deleted;
  };
  const TCase cases[] = {
      {"12.qlw", "qlwp", true, 3750914, true},  {"cp.qlw", "qlwp", true, 3750914, true},
      {"13.qlw", "qlwp", true, 3750915, false}, {"14.qlw", "qlwq", true, 3750914, false},
      {"15.qlw", "qlw", false, 0, false},       {"a.QLW", "qlwp", true, 3750914, false},
      {"b.tmp", "qlwp", true, 3750914, false},
  };
  for (const TCase& c : cases) Write(folder + c.name, c.signature, c.withVersion, c.version);
  CreateFolder(folder + "d.qlw");
  DeleteTemporaryFiles();
  for (const TCase& c : cases)
    EXPECT_EQ(FileType(folder + c.name), c.deleted ? FILETYPE_NONE : FILETYPE_FILE) << c.name;
  EXPECT_EQ(FileType(folder + "d.qlw"), FILETYPE_FOLDER);
}
