// Copying to a name that must stay free, and the painters the build offers.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/stream.h"
#include "temp_folder.h"

namespace {

bool Write(const std::string& path, const std::string& text) {
  return SaveFileAtomically(path,
                            [&](TStream& s) { return s.WriteBytes(text.data(), text.size()); });
}

std::string Read(const std::string& path) {
  TStreamRef stream = OpenReadStream(path);
  if (!stream) return "<missing>";
  std::string text(static_cast<size_t>(stream->Size()), '\0');
  stream->ReadRaw(text.data(), static_cast<int64_t>(text.size()));
  return text;
}

TEST(CopyFileNoReplace, CopiesOnlyToAFreeNameAndLeavesNoPartialFile) {
  TTempFolder dir;
  const std::string source = dir / "font.ttf";
  ASSERT_TRUE(Write(source, std::string(100000, 'f')));
  ASSERT_TRUE(Write(dir / "taken.ttf", "old"));

  EXPECT_TRUE(CopyFileNoReplace(source, dir / "copy.ttf"));
  EXPECT_EQ(Read(dir / "copy.ttf"), std::string(100000, 'f'));

  // An existing target stays as it was.
  EXPECT_FALSE(CopyFileNoReplace(source, dir / "taken.ttf"));
  EXPECT_EQ(Read(dir / "taken.ttf"), "old");
  // A missing source or folder makes nothing.
  EXPECT_FALSE(CopyFileNoReplace(dir / "missing.ttf", dir / "none.ttf"));
  EXPECT_FALSE(CopyFileNoReplace(source, dir / "no-folder/x.ttf"));
  EXPECT_EQ(FileType(dir / "none.ttf"), FILETYPE_NONE);
  // A folder of that name counts as taken too.
  ASSERT_TRUE(CreateFolder(dir / "folder.ttf"));
  EXPECT_FALSE(CopyFileNoReplace(source, dir / "folder.ttf"));
  // No staging file is left behind by any of these.
  std::vector<std::string> names = ListFolder(dir.path);
  EXPECT_EQ(names, (std::vector<std::string>{"copy.ttf", "folder.ttf", "font.ttf", "taken.ttf"}));
}

TEST(AvailableRenderers, TheQtBuildHasOnePainterWithADriverName) {
  const std::vector<TRenderer> renderers = AvailableRenderers();
  ASSERT_EQ(renderers.size(), 1u);
  EXPECT_FALSE(renderers[0].name.empty());
  const std::string setting = renderers[0].setting;
  EXPECT_TRUE(setting == "DX7" || setting == "DX9" || setting == "OPENGL") << setting;
}

}  // namespace
