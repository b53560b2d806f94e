// A clipped layer takes the nearest unclipped layer below it as its base and
// draws only where the base has pixels; the flags are never changed (they
// have their own undo records), so a flagged bottom layer has no base.
#include "panels/elements/layer_clipping.h"

#include <vector>

#include "document/board_test_setup.h"

namespace {

class LayerClippingTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    panel = AddPanel(0, 0, 256, 256);
    group = Group(*panel);
    UpdateLayersClippingHook = UpdateLayersClipping;
  }
  void TearDown() override {
    ShowLayerClippingInRow = nullptr;
    ShowSelectedLayerClipping = nullptr;
    BoardTest::TearDown();
  }
  // Layers bottom first with these clipping flags.
  std::vector<std::shared_ptr<TBitmapLayer>> Layers(const std::vector<int32_t>& flags) {
    std::vector<std::shared_ptr<TBitmapLayer>> made;
    for (int32_t flag : flags) {
      auto layer = group->AddNewBitmapLayer(0);
      layer->clippedTransparency = flag;
      made.push_back(layer);
    }
    return made;
  }
  // The index of each layer's base, -1 for none.
  static std::vector<int32_t> Bases(const std::vector<std::shared_ptr<TBitmapLayer>>& layers) {
    std::vector<int32_t> bases;
    for (const auto& layer : layers) {
      int32_t index = -1;
      for (size_t k = 0; k < layers.size(); ++k)
        if (layer->ClippingLayer.lock() == layers[k]) index = static_cast<int32_t>(k);
      bases.push_back(index);
    }
    return bases;
  }
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TLayersGroup> group;
};

TEST_F(LayerClippingTest, EachClippedLayerTakesTheNearestUnclippedLayerBelowAndFlagsStay) {
  struct TCase {
    std::vector<int32_t> flags, bases;
  };
  const TCase cases[] = {
      {{1, 1, 1}, {-1, 0, 0}},         // the bottom keeps its flag, has no base
      {{0, 0, 1, 1}, {-1, -1, 1, 1}},  // both on the unflagged one right below
      {{0, 1, 0, 1}, {-1, 0, -1, 2}},  // each run on its own base
      {{1, 0, 1, 1}, {-1, -1, 1, 1}},  // a flagged bottom does not capture
      {{0, 0, 0}, {-1, -1, -1}},       // nothing clipped
  };
  for (const TCase& c : cases) {
    group->Layers->clear();
    ActiveLayer = nullptr;
    auto layers = Layers(c.flags);
    // A stale base from an earlier order must go too.
    layers.front()->ClippingLayer = layers.back();
    UpdateLayersClipping(group.get());
    EXPECT_EQ(Bases(layers), c.bases) << ::testing::PrintToString(c.flags);
    for (size_t k = 0; k < layers.size(); ++k)
      EXPECT_EQ(layers[k]->clippedTransparency, c.flags[k]) << k;
    for (size_t k = 0; k < layers.size(); ++k)
      EXPECT_EQ(LayerShowsClipping(*layers[k]), c.bases[k] >= 0) << k;
  }
}

TEST_F(LayerClippingTest, MovingAClippedLayerToTheBottomDropsItsBaseButKeepsItsFlag) {
  auto layers = Layers({0, 1});
  UpdateLayersClipping(group.get());
  ASSERT_EQ(layers[1]->ClippingLayer.lock(), layers[0]);
  group->Layers->reverse();
  UpdateLayersClipping(group.get());
  EXPECT_TRUE(layers[1]->ClippingLayer.expired());
  EXPECT_EQ(layers[1]->clippedTransparency, 1);
  EXPECT_TRUE(layers[0]->ClippingLayer.expired());
}

TEST_F(LayerClippingTest, OnlyLayersWithRowsAreShownAndTheButtonFollowsOnce) {
  auto layers = Layers({0, 1, 1});
  layers[1]->Node = std::make_shared<TElementNode>();
  std::vector<TSuperBitmapLayer*> shown;
  int32_t buttons = 0;
  ShowLayerClippingInRow = [&](TSuperBitmapLayer& layer) {
    // The row reads the base already derived.
    EXPECT_TRUE(LayerShowsClipping(layer));
    shown.push_back(&layer);
  };
  ShowSelectedLayerClipping = [&] { ++buttons; };
  UpdateLayersClipping(group.get());
  EXPECT_EQ(shown, std::vector<TSuperBitmapLayer*>{layers[1].get()});
  EXPECT_EQ(buttons, 1);
  UpdateLayersClipping(nullptr);
  EXPECT_EQ(buttons, 1);
}

TEST_F(LayerClippingTest, AClippedLayerDrawsOnlyWhereItsBaseHasPixels) {
  auto layers = Layers({0, 1});
  Paint(*layers[0], 0, 0, 64, 64, 0xFF0000FFu);    // red base, top-left tile
  Paint(*layers[1], 0, 0, 128, 128, 0xFF00FF00u);  // green over four tiles
  const auto composite = [&](int32_t x, int32_t y) {
    panel->UpdateCompositeTiles(nullptr, COMPOSITE_NOW_ALL_LEVELS);
    // Colour only: how the display level keeps alpha is not the point here.
    return LevelPixel(panel->CompositeTiles100percent, x, y) & 0xFFFFFFu;
  };
  UpdateLayersClipping(group.get());
  EXPECT_EQ(composite(10, 10), 0x00FF00u);
  const uint32_t paper = composite(200, 200);  // nothing painted there
  EXPECT_NE(paper, 0x00FF00u);
  EXPECT_EQ(composite(100, 100), paper);  // no base there: nothing drawn
  // The same flag on the bottom layer clips nothing.
  group->Layers->reverse();
  UpdateLayersClipping(group.get());
  EXPECT_EQ(composite(100, 100), 0x00FF00u);
}

}  // namespace
