// widgets/base is what every widget is built on, so it names none of them:
// the tree and the colour picker reach the event routing through routes
// they register, not through includes from below.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(WidgetsBase, IncludesNoWidgetBuiltOnIt) {
  const std::filesystem::path base =
      std::filesystem::path(QUILLORA_SOURCE_DIR) / "widgets" / "base";
  ASSERT_TRUE(std::filesystem::is_directory(base));
  std::vector<std::string> upward;
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(base)) {
    files++;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
      const size_t at = line.find("#include \"widgets/");
      if (at == std::string::npos) continue;
      if (line.compare(at + 18, 5, "base/") != 0)
        upward.push_back(entry.path().filename().string() + ":" + std::to_string(number) + " " +
                         line);
    }
  }
  EXPECT_GT(files, 10u);
  EXPECT_EQ(upward, std::vector<std::string>{});
}

}  // namespace
