// Compositing one panel tile at 64, 32, 16 and 8 pixels: which layers take
// part (clipping groups, hidden bases, clipped layers and groups), a hi-res
// layer with its 128-pixel mask, paper texture strengths; and that the eye
// dropper and mask application agree with what is composited.
#include "document/tile_compositing.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "document/board_texture.h"
#include "layer_test_setup.h"
#include "raster/blend_entry_points.h"
#include "raster/blend_modes.h"
#include "raster/pixmap_utilities.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FFu, kBlue = 0xFFFF0000u, kClear = 0;

class TileCompositing : public LayerTest {
 protected:
  // The tile (0, 0) composited at the side over transparency.
  TPixmapRef Composite(int32_t side, uint32_t clearColor = kClear,
                       TBlendFunc blend = BlendTransparentFunc) {
    TPixmapRef d = TPixmap::Create(side, side, PF_RGBA8888);
    TileCompositeBuffer->ResetPosition();
    CompositeTile(panel.get(), 0, 0, d, clearColor, blend, 0);
    return d;
  }
  // Expects the left half of every size to be `left` and the right `right`
  // (a transparent pixel's colour bytes are not looked at).
  void ExpectHalves(uint32_t left, uint32_t right, const char* what) {
    for (int32_t side : {64, 32, 16, 8}) {
      TPixmapRef d = Composite(side);
      for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
          const uint32_t expected = x < side / 2 ? left : right, got = d->ReadPixel(x, y);
          ASSERT_EQ(expected >> 24 ? got : got >> 24, expected)
              << what << " at " << side << ": " << x << "," << y;
        }
    }
  }
  // Opaque `color` over the left half of the layer's tile (0, 0), clear right.
  static void LeftHalf(TBaseBitmapLayer& layer, uint32_t color) {
    FillTile(layer, 0, 0, 0);
    const int32_t s = layer.tileSize;
    for (int32_t y = 0; y < s; y++)
      for (int32_t x = 0; x < s / 2; x++) layer.TileAt(0, 0)->Pixmap->WritePixel(x, y, color);
  }
};

}  // namespace

TEST_F(TileCompositing, ClippingGroups) {
  auto base = AddLayer(colour, "base");
  auto clipped = AddLayer(colour, "clipped");
  LeftHalf(*base, kRed);
  FillTile(*clipped, 0, 0, kBlue);
  clipped->ClippingLayer = base;
  ExpectHalves(kBlue, kClear, "clipped onto its base");
  clipped->hidden = 1;
  ExpectHalves(kRed, kClear, "hidden clipped layer");
  clipped->hidden = 0;
  base->hidden = 1;
  ExpectHalves(kClear, kClear, "hidden base");
  base->hidden = 0;
  colour->hidden = 1;
  ExpectHalves(kClear, kClear, "hidden group");
  colour->hidden = 0;
  base->Cell(0, 0) = nullptr;  // a base without pixels here: nothing of the group
  ExpectHalves(kClear, kClear, "base without a tile");
  // A layer clipped to a base that is not the nearest non-clipped layer
  // below it is never drawn.
  LeftHalf(*base, kRed);
  auto middle = AddLayer(colour, "middle");
  colour->Layers->remove(middle);
  colour->Layers->insert(std::next(colour->Layers->begin()), middle);
  ExpectHalves(kRed, kClear, "clipping group broken by a layer between");
}

TEST_F(TileCompositing, OpacityReachesTheBlendAsLayerTimesGroup) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, kRed);
  layer->opacity = 0.5;
  colour->opacity = 0.5;
  for (int32_t side : {64, 8})
    EXPECT_EQ(Composite(side)->ReadPixel(1, 1), (uint32_t(255 / 4) << 24) | 0xFFu) << side;
}

TEST_F(TileCompositing, HiresLayerWithItsMask) {
  auto layer = AddLayer(hires);
  FillTile(*layer, 0, 0, 255);
  layer->AddMaskLayer(0);
  LeftHalf(*layer->Mask, 255);  // hides the left half
  EXPECT_EQ(layer->Mask->tileSize, pixmapTileSizeHires);
  ExpectHalves(kClear, 0xFF000000u, "hi-res layer under its mask");
  layer->Mask->hidden = 1;
  ExpectHalves(0xFF000000u, 0xFF000000u, "hidden mask");
}

TEST_F(TileCompositing, TextureStrengths) {
  TPixmapRef paper = TPixmap::Create(64, 64, PF_A8);
  paper->ClearPixels(255);
  for (auto& column : BoardTexture->TilePixmap)
    for (auto& tile : column) tile = paper;
  const double intensity = BoardTexture->intensity;
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, kRed);
  struct TCase {
    int32_t layerPercent;
    double boardIntensity;
    uint32_t alpha;
  } cases[] = {{0, 1.0, 255}, {100, 0.0, 255}, {100, 1.0, 0}, {50, 1.0, 255 - 127}};
  for (const auto& c : cases) {
    layer->textureIntensity = c.layerPercent;
    BoardTexture->intensity = c.boardIntensity;
    for (int32_t side : {64, 32, 16, 8})
      EXPECT_EQ(Composite(side)->ReadPixel(2, 2) >> 24, c.alpha)
          << c.layerPercent << " " << c.boardIntensity << " at " << side;
  }
  BoardTexture->intensity = intensity;
  for (auto& column : BoardTexture->TilePixmap)
    for (auto& tile : column) tile = nullptr;
}

TEST_F(TileCompositing, EmptyTilesShowTheClearColour) {
  AddLayer(colour);
  EXPECT_EQ(Composite(64)->ReadPixel(5, 5), kClear);
  EXPECT_EQ(Composite(32, 0xFF808080u, BlendOpaqueFunc)->ReadPixel(5, 5), 0xFF808080u);
}

// Every alpha under every mask value, 4096 pairs a round: the eye dropper
// reads what the composite over transparency shows, and applying the mask
// composites to the same bytes as compositing through it.
TEST_F(TileCompositing, EyeDropperAndApplyMaskAgreeWithTheComposite) {
  auto layer = AddLayer(colour);
  layer->AddMaskLayer(0);
  FillTile(*layer, 0, 0, 0);
  FillTile(*layer->Mask, 0, 0, 0);
  for (int32_t round = 0; round < 16; round++) {
    for (int32_t k = 0; k < 4096; k++) {
      const int32_t pair = round * 4096 + k, alpha = pair & 255, m = pair >> 8;
      const uint32_t color = uint32_t(alpha) << 24 | uint32_t(k * 37 + 11) % 0xFFFFFFu;
      layer->TileAt(0, 0)->Pixmap->WritePixel(k % 64, k / 64, color);
      *layer->Mask->TileAt(0, 0)->Pixmap->PixelPtr(k % 64, k / 64) = static_cast<uint8_t>(m);
    }
    TPixmapRef shown = Composite(64);
    for (int32_t k = 0; k < 4096; k++) {
      int32_t picked = 0;
      ASSERT_EQ(layer->GetPixelRGBA(picked, k % 64, k / 64, 2, 1), 1);
      const uint32_t expected = shown->ReadPixel(k % 64, k / 64);
      const uint32_t got = static_cast<uint32_t>(picked);
      ASSERT_EQ(got >> 24, expected >> 24) << round << " " << k;
      if (expected >> 24) ASSERT_EQ(got, expected) << round << " " << k;
    }
    TPixmapRef overGrey = Composite(64, 0xFF808080u, BlendOpaqueFunc);
    auto saved = layer->TileAt(0, 0)->Pixmap->Copy();
    layer->ApplyMask();
    layer->Mask->hidden = 1;
    TPixmapRef applied = Composite(64),
               appliedOverGrey = Composite(64, 0xFF808080u, BlendOpaqueFunc);
    layer->Mask->hidden = 0;
    for (int32_t y = 0; y < 64; y++)
      for (int32_t x = 0; x < 64; x++) {
        ASSERT_EQ(applied->ReadPixel(x, y), shown->ReadPixel(x, y))
            << round << " " << x << "," << y;
        ASSERT_EQ(appliedOverGrey->ReadPixel(x, y), overGrey->ReadPixel(x, y));
      }
    CopyPixmapPixels(saved, layer->TileAt(0, 0)->Pixmap);
  }
  // The pinned pair: mask 200 over alpha 150 reads 32, over 255 reads 55.
  layer->TileAt(0, 0)->Pixmap->WritePixel(0, 0, 0x96000000u);
  layer->TileAt(0, 0)->Pixmap->WritePixel(1, 0, 0xFF000000u);
  for (int32_t x : {0, 1}) *layer->Mask->TileAt(0, 0)->Pixmap->PixelPtr(x, 0) = 200;
  int32_t a = 0, b = 0;
  layer->GetPixelRGBA(a, 0, 0, 0, 1);
  layer->GetPixelRGBA(b, 1, 0, 0, 1);
  EXPECT_EQ(static_cast<uint32_t>(a) >> 24, 32u);
  EXPECT_EQ(static_cast<uint32_t>(b) >> 24, 55u);
}

// The page export takes the canvas's composite onto the panel colour for the
// picture on transparency where CompositeTileSameOnTransparency says they
// are the same: over a full paper layer, layers of the separable modes with
// opacities, masks and partial alphas give the same bytes both ways; each
// change in the table that could part them is refused. The hi-res group
// takes part with an ink layer.
TEST_F(TileCompositing, OnTransparencyTheSameOverAFullLayer) {
  const uint32_t kPanelColour = 0xFF3080C0u;
  std::mt19937 rng(77);
  auto scribble = [&](TBaseBitmapLayer& layer) {
    FillTile(layer, 0, 0, 0);
    TPixmap& p = *layer.TileAt(0, 0)->Pixmap;
    const int32_t bytes = BytesPerPixel(p.format);
    for (int32_t y = 0; y < p.height; y++)
      for (int32_t x = 0; x < p.width; x++)
        if (rng() % 3 != 0)
          for (int32_t b = 0; b < bytes; b++) p.PixelPtr(x, y)[b] = uint8_t(rng());
  };
  auto paper = AddLayer(colour, "paper");
  FillTile(*paper, 0, 0, 0xFFF0F0F0u);
  std::vector<std::shared_ptr<TBitmapLayer>> upper;
  const int32_t modes[] = {BLEND_NORMAL, BLEND_MULTIPLY, BLEND_SCREEN,      BLEND_OVERLAY,
                           BLEND_DARKEN, BLEND_LIGHTEN,  BLEND_LINEAR_BURN, BLEND_LINEAR_DODGE};
  for (int32_t mode : modes) {
    upper.push_back(AddLayer(colour, "upper"));
    scribble(*upper.back());
    upper.back()->blend = mode;
    upper.back()->opacity = 0.4 + 0.07 * static_cast<double>(upper.size());
  }
  upper[1]->AddMaskLayer(0);
  scribble(*upper[1]->Mask);
  scribble(*AddLayer(hires, "ink"));

  auto same = [&](uint32_t colourWord) {
    return CompositeTileSameOnTransparency(panel.get(), 0, 0, colourWord);
  };
  auto bytes = [](const TPixmapRef& p) {
    return std::string(reinterpret_cast<const char*>(p->pixels),
                       static_cast<size_t>(p->pitch) * static_cast<size_t>(p->height));
  };
  ASSERT_TRUE(same(kPanelColour));
  EXPECT_EQ(bytes(Composite(64, kPanelColour, BlendOpaqueFunc)), bytes(Composite(64)));

  struct TCase {
    const char* what;
    std::function<void()> change, undo;
  } cases[] = {
      {"paper at 0.99", [&] { paper->opacity = 0.99; }, [&] { paper->opacity = 1; }},
      {"paper in multiply", [&] { paper->blend = BLEND_MULTIPLY; },
       [&] { paper->blend = BLEND_NORMAL; }},
      {"paper one pixel short of opaque",
       [&] { paper->TileAt(0, 0)->Pixmap->WritePixel(63, 63, 0xFEF0F0F0u); },
       [&] { paper->TileAt(0, 0)->Pixmap->WritePixel(63, 63, 0xFFF0F0F0u); }},
      {"paper hidden", [&] { paper->hidden = 1; }, [&] { paper->hidden = 0; }},
      {"group at 0.99", [&] { colour->opacity = 0.99; }, [&] { colour->opacity = 1; }},
      {"a hue layer above", [&] { upper[3]->blend = BLEND_HUE; },
       [&] { upper[3]->blend = BLEND_OVERLAY; }},
      {"a layer clipped to the paper", [&] { upper[0]->ClippingLayer = paper; },
       [&] { upper[0]->ClippingLayer.reset(); }},
  };
  for (const TCase& c : cases) {
    c.change();
    EXPECT_FALSE(same(kPanelColour)) << c.what;
    c.undo();
    EXPECT_TRUE(same(kPanelColour)) << c.what;
  }
  EXPECT_FALSE(same(0x80FFFFFFu)) << "a translucent panel colour";
}

// A single opaque layer is the tile as it is; each change in the table that
// could part them gives what the layer blended gives (a second layer,
// transparent here, makes the blend run).
TEST_F(TileCompositing, SoleOpaqueLayerAsItsBlendGives) {
  std::mt19937 rng(5);
  auto layer = AddLayer(colour, "only");
  FillTile(*layer, 0, 0, 0);
  TPixmapRef tile = layer->TileAt(0, 0)->Pixmap;
  for (int32_t y = 0; y < tile->height; y++)
    for (int32_t x = 0; x < tile->width; x++) tile->WritePixel(x, y, uint32_t(rng()) | 0xFF000000u);
  auto clear = AddLayer(colour, "clear");
  FillTile(*clear, 0, 0, 0);
  auto bytes = [](const TPixmapRef& p) {
    return std::string(reinterpret_cast<const char*>(p->pixels),
                       static_cast<size_t>(p->pitch) * static_cast<size_t>(p->height));
  };
  struct TCase {
    const char* what;
    std::function<void()> change, undo;
  } cases[] = {
      {"as it is", [] {}, [] {}},
      {"at 0.99", [&] { layer->opacity = 0.99; }, [&] { layer->opacity = 1; }},
      {"group at 0.99", [&] { colour->opacity = 0.99; }, [&] { colour->opacity = 1; }},
      {"in multiply", [&] { layer->blend = BLEND_MULTIPLY; }, [&] { layer->blend = BLEND_NORMAL; }},
      {"one pixel short of opaque", [&] { tile->WritePixel(5, 9, 0x80336699u); },
       [&] { tile->WritePixel(5, 9, 0xFF336699u); }},
  };
  for (const TCase& c : cases) {
    c.change();
    for (uint32_t clearColor : {kClear, 0x803080C0u, 0xFF3080C0u})
      for (TBlendFunc blend : {BlendTransparentFunc, BlendOpaqueFunc}) {
        clear->hidden = 0;
        const std::string blended = bytes(Composite(64, clearColor, blend));
        clear->hidden = 1;
        EXPECT_EQ(bytes(Composite(64, clearColor, blend)), blended)
            << c.what << " over " << clearColor;
      }
    c.undo();
  }
  EXPECT_EQ(bytes(Composite(64)), bytes(tile));
}
