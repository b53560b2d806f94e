// The painters the build offers for the "gfxDriver" setting.
#include <gtest/gtest.h>

#include "platform/files.h"

namespace {

TEST(AvailableRenderers, TheQtBuildHasOnePainterWithADriverName) {
  const std::vector<TRenderer> renderers = AvailableRenderers();
  ASSERT_EQ(renderers.size(), 1u);
  EXPECT_FALSE(renderers[0].name.empty());
  const std::string setting = renderers[0].setting;
  EXPECT_TRUE(setting == "DX7" || setting == "DX9" || setting == "OPENGL") << setting;
}

}  // namespace
