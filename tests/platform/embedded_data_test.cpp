// The files under data/ that the build compiles into the program are the
// files as they are now: an edited file must reach the binary in the next
// incremental build, not only in a clean one.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/embedded_registry.h"
#include "support/read_file.h"

TEST(EmbeddedData, EveryDataFileIsEmbeddedAsItIsNow) {
  const std::filesystem::path source = QUILLORA_SOURCE_DIR;
  std::set<std::string> onDisk;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "data")) {
    const std::string name = std::filesystem::relative(entry.path(), source).generic_string();
    if (entry.is_regular_file() && name.find("/.") == std::string::npos) onDisk.insert(name);
  }
  std::set<std::string> embedded;
  for (size_t i = 0; i < EmbeddedFileCount; i++) {
    const TEmbeddedFileEntry& entry = EmbeddedFileTable[i];
    embedded.insert(entry.name);
    const std::string bytes(reinterpret_cast<const char*>(entry.data), entry.size);
    EXPECT_TRUE(bytes == ReadAll((source / entry.name).string())) << entry.name;
  }
  EXPECT_EQ(embedded, onDisk);
}
