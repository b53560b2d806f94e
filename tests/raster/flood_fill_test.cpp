#include "raster/flood_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>
#include <string>

#include "foundation/function_trace.h"
#include "platform/runtime_error.h"
#include "raster/pixmap_pools.h"
#include "raster/raster_services.h"
#include "raster_test_util.h"

static std::vector<std::string> messages;
// The innermost trace marker while each message box was up.
static std::vector<std::string> markersAtMessage;
static void RecordMessage(const std::string& text) {
  messages.push_back(text);
  const auto& trace = ActiveFunctionsDebug.ActiveFunctions;
  markersAtMessage.push_back(trace.empty() ? "" : trace.back()->name);
}

class FloodFill : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPixmapOperations();
    savedPanel = PanelBuffer;
    arena = TPixmapBuffer::Make("TEST TRANSFORM", 128, 128, PF_RGBA8888);
    PanelBuffer = TPixmapBuffer::Make("TEST PANEL", 128, 128, PF_RGBA8888);
    messages.clear();
    markersAtMessage.clear();
    RasterMessageBoxHook = RecordMessage;
  }
  void TearDown() override {
    PanelBuffer = savedPanel;
    RasterMessageBoxHook = nullptr;
  }
  TPixmapBufferRef savedPanel, arena;
};

static uint32_t At(const TPixmapRef& p, int x, int y) {
  return p->ReadPixel(x, y);
}

// The twin: the 4-connected component of pixels within the tolerance of the
// seed colour that are not already the fill colour, by plain BFS.
static std::vector<uint8_t> TwinRegion(const TPixmapRef& image, int sx, int sy, uint32_t fill,
                                       double tolerance) {
  const int w = image->width, h = image->height;
  const uint32_t s = At(image, sx, sy);
  auto dist = [&](uint32_t p) {
    int a1 = s >> 24, a2 = p >> 24;
    if (a1 * a2 == 0) return std::abs(a1 - a2) / 255.0;
    float sum = 0;
    for (int k = 0; k < 24; k += 8)
      sum += float(std::abs(int((s >> k) & 255) - int((p >> k) & 255))) / 255.0f;
    return std::max(double(sum / 3.0f), std::abs(a1 - a2) / 255.0);
  };
  std::vector<uint8_t> in(size_t(w) * h, 0);
  std::queue<std::pair<int, int>> q;
  q.push({sx, sy});
  while (!q.empty()) {
    auto [x, y] = q.front();
    q.pop();
    if (x < 0 || y < 0 || x >= w || y >= h || in[y * w + x]) continue;
    uint32_t p = At(image, x, y);
    if (p == fill || dist(p) > tolerance) continue;
    in[y * w + x] = 1;
    q.push({x - 1, y}), q.push({x + 1, y}), q.push({x, y - 1}), q.push({x, y + 1});
  }
  return in;
}

TEST_F(FloodFill, MatchesConnectedRegionTwin) {
  std::mt19937 rng(99);
  const uint32_t palette[4] = {0xFF000000u, 0xFF0A0A0Au, 0x00FFFFFFu, 0xFF808080u};
  for (int round = 0; round < 40; round++) {
    const int w = 5 + rng() % 30, h = 5 + rng() % 30;
    auto image = TPixmap::Create(w, h, PF_RGBA8888);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) image->WritePixel(x, y, palette[rng() % (round % 2 ? 2 : 4)]);
    const int sx = rng() % w, sy = rng() % h, margin = rng() % 3;
    const double tolerance = round % 3 == 0 ? 0.0 : 0.05;
    const uint32_t fill = 0xFF0000FFu;
    auto want = TwinRegion(image, sx, sy, fill, tolerance);
    auto before = image->Copy();
    int32_t mx = -999, my = -999;
    arena->ResetPosition();
    auto mask = FloodFillPixmap(image, fill, tolerance, sx, sy, arena, mx, my, margin, 0);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->capacity, -1);
    const int f = margin + 1;
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const bool filled = want[y * w + x];
        if (filled)
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
          maxY = std::max(maxY, y);
        ASSERT_EQ(At(image, x, y), filled ? fill : At(before, x, y))
            << round << " " << x << "," << y;
      }
    // the mask keeps f empty pixels around the filled box
    EXPECT_EQ(mx, minX - f);
    EXPECT_EQ(my, minY - f);
    ASSERT_EQ(mask->width, maxX - minX + 1 + 2 * f);
    ASSERT_EQ(mask->height, maxY - minY + 1 + 2 * f);
    for (int y = 0; y < mask->height; y++)
      for (int x = 0; x < mask->width; x++) {
        const int ix = x + mx, iy = y + my;
        const bool inside = ix >= 0 && iy >= 0 && ix < w && iy < h && want[iy * w + ix];
        ASSERT_EQ(*mask->PixelPtr(x, y), inside ? 255 : 0) << round;
      }
    EXPECT_TRUE(FloodFillSeedList.empty());
  }
}

// Read in place from a grid of 8 x 8 tiles, some holding BGRA words, the
// fill gives the mask of the pixmap fill over the same image, byte for byte,
// asks only for tiles it reaches or borders, and writes to none.
TEST_F(FloodFill, TileGridMatchesThePixmapFill) {
  std::mt19937 rng(7);
  const uint32_t fill = 0xFF0000FFu;
  // Colours whose red and blue differ, the fill colour and its swap among them.
  const uint32_t palette[6] = {0xFFFFFFFFu, 0xFF0000FFu, 0xFFFF0000u,
                               0xFF0A0A14u, 0x00FFFFFFu, 0xFFF0F0F0u};
  for (int round = 0; round < 60; round++) {
    const int columns = 1 + rng() % 4, rows = 1 + rng() % 4, size = 8;
    const int w = columns * size, h = rows * size;
    auto image = TPixmap::Create(w, h, PF_RGBA8888);
    // Long runs of a few colours, with rare walls: regions span tiles.
    uint32_t colour = palette[0];
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        if (rng() % 9 == 0) colour = palette[rng() % (round % 2 ? 3 : 6)];
        image->WritePixel(x, y, colour);
      }
    std::vector<TPixmapRef> tiles;
    for (int j = 0; j < rows; j++)
      for (int i = 0; i < columns; i++) {
        const bool bgra = rng() % 2;
        auto tile = TPixmap::Create(size, size, bgra ? PF_BGRA8888 : PF_RGBA8888);
        for (int v = 0; v < size; v++)
          for (int u = 0; u < size; u++) {
            uint32_t p = At(image, i * size + u, j * size + v);
            if (bgra) p = (p & 0xFF00FF00u) | (p & 255) << 16 | ((p >> 16) & 255);
            tile->WritePixel(u, v, p);
          }
        tiles.push_back(tile);
      }
    std::vector<TPixmapRef> kept;
    for (auto& tile : tiles) kept.push_back(tile->Copy());
    std::vector<int> asked(tiles.size(), 0);
    TTileGridImage grid;
    grid.columns = columns, grid.rows = rows, grid.size = size;
    grid.tile = [&](int32_t i, int32_t j) {
      asked[size_t(j * columns + i)]++;
      return tiles[size_t(j * columns + i)].get();
    };
    const int sx = rng() % w, sy = rng() % h, margin = rng() % 3;
    const double tolerance = round % 3 == 0 ? 0.0 : round % 3 == 1 ? 0.05 : -1;
    SCOPED_TRACE(round);
    int32_t gx = -999, gy = -999, px = -999, py = -999;
    arena->ResetPosition();
    auto got = FloodFillTileGrid(grid, fill, tolerance, sx, sy, arena, gx, gy, margin);
    const std::vector<uint8_t> gotBytes = got ? PixelBytes(got) : std::vector<uint8_t>{};
    const int gotW = got ? got->width : 0;
    arena->ResetPosition();
    auto want = FloodFillPixmap(image, fill, tolerance, sx, sy, arena, px, py, margin, 0);
    ASSERT_EQ(got == nullptr, want == nullptr);
    for (size_t k = 0; k < tiles.size(); k++) {
      EXPECT_EQ(PixelBytes(tiles[k]), PixelBytes(kept[k]));
      EXPECT_LE(asked[k], 1);
    }
    if (!want) continue;
    EXPECT_EQ(gx, px);
    EXPECT_EQ(gy, py);
    EXPECT_EQ(gotW, want->width);
    EXPECT_EQ(gotBytes, PixelBytes(want));
    // A tile is asked for only when it holds a filled pixel or a neighbour
    // of one.
    auto filled = [&](int x, int y) {
      const int u = x - px, v = y - py;
      return u >= 0 && v >= 0 && u < want->width && v < want->height &&
             *want->PixelPtr(u, v) == 255;
    };
    for (int j = 0; j < rows; j++)
      for (int i = 0; i < columns; i++) {
        bool near = false;
        for (int y = j * size; y < (j + 1) * size; y++)
          for (int x = i * size; x < (i + 1) * size; x++)
            near = near || filled(x, y) || filled(x - 1, y) || filled(x + 1, y) ||
                   filled(x, y - 1) || filled(x, y + 1);
        if (asked[size_t(j * columns + i)]) EXPECT_TRUE(near) << i << "," << j;
      }
  }
  // Without an arena: the pixmap fill's message box, and none.
  auto white = MakeFilled(8, 8, PF_RGBA8888, 0xFFFFFFFFu);
  TTileGridImage one{1, 1, 8, [&](int32_t, int32_t) { return white.get(); }};
  int32_t mx = 0, my = 0;
  EXPECT_EQ(FloodFillTileGrid(one, 0xFF000000u, 0, 0, 0, nullptr, mx, my, 0), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "F:FloodFillPixmap Error MPixmap.capacity<>-1");
}

TEST_F(FloodFill, EdgeCases) {
  int32_t mx = 0, my = 0;
  // one pixel, margin 0: a 3 x 3 mask with its centre set at (-1, -1)
  auto one = MakeFilled(1, 1, PF_RGBA8888, 0xFF102030u);
  auto mask = FloodFillPixmap(one, 0xFFFFFFFFu, 0, 0, 0, arena, mx, my, 0, 0);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->width, 3);
  EXPECT_EQ(PixelBytes(mask), (std::vector<uint8_t>{0, 0, 0, 0, 255, 0, 0, 0, 0}));
  EXPECT_EQ(mx, -1);
  EXPECT_EQ(my, -1);
  // a seed of the fill colour: none, nothing changed
  EXPECT_EQ(FloodFillPixmap(one, 0xFFFFFFFFu, 1, 0, 0, arena, mx, my, 0, 0), nullptr);
  // the magic wand's contrasting fill always proceeds
  auto grey = MakeFilled(4, 4, PF_RGBA8888, 0xFF808080u);
  EXPECT_NE(FloodFillPixmap(grey, 0xFF808080u, 0, 1, 1, arena, mx, my, 0, 1), nullptr);
  // pixels of exactly the fill colour stop the fill even within tolerance
  auto wall = MakeFilled(5, 1, PF_RGBA8888, 0xFF000000u);
  wall->WritePixel(2, 0, 0xFF010101u);
  EXPECT_NE(FloodFillPixmap(wall, 0xFF010101u, 1.0, 0, 0, arena, mx, my, 0, 0), nullptr);
  EXPECT_EQ(At(wall, 3, 0), 0xFF000000u);
  // transparent seed, tolerance 0: every connected alpha-0 pixel, any RGB
  auto clear = MakeFilled(3, 1, PF_RGBA8888, 0x00123456u);
  clear->WritePixel(1, 0, 0x00FFFFFFu);
  FloodFillPixmap(clear, 0xFF0000FFu, 0, 0, 0, arena, mx, my, 0, 0);
  EXPECT_EQ(At(clear, 2, 0), 0xFF0000FFu);
  // a negative tolerance fills nothing; a seed outside gives none
  EXPECT_EQ(FloodFillPixmap(grey, 0xFF000000u, -1, 0, 0, arena, mx, my, 0, 0), nullptr);
  EXPECT_EQ(FloodFillPixmap(grey, 0xFF000000u, 1, 4, 0, arena, mx, my, 0, 0), nullptr);
  // a buffer that is not an arena: message box and none
  EXPECT_EQ(FloodFillPixmap(grey, 0xFF000000u, 1, 0, 0, nullptr, mx, my, 0, 0), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "F:FloodFillPixmap Error MPixmap.capacity<>-1");
}

// Both mask builders are on the function trace while they run (so a crash
// report names them) and leave it on every return.
TEST_F(FloodFill, MaskBuildersMarkTheFunctionTrace) {
  const size_t depth = ActiveFunctionsDebug.ActiveFunctions.size();
  auto image = MakeFilled(4, 4, PF_RGBA8888, 0xFF808080u);
  int32_t mx = 0, my = 0;
  EXPECT_EQ(FloodFillPixmap(image, 0xFF000000u, 1, 0, 0, nullptr, mx, my, 0, 0), nullptr);
  EXPECT_EQ(SelectionMaskViaColorValue(image, 1, 0, 0, nullptr, mx, my, 0), nullptr);
  EXPECT_EQ(markersAtMessage,
            (std::vector<std::string>{"F:FloodFillPixmap", "F:SelectionMaskViaColorValue"}));
  EXPECT_EQ(ActiveFunctionsDebug.ActiveFunctions.size(), depth);
  EXPECT_NE(FloodFillPixmap(image, 0xFF000000u, 1, 0, 0, arena, mx, my, 0, 0), nullptr);
  EXPECT_EQ(FloodFillPixmap(image, 0xFF000000u, 1, 0, 0, arena, mx, my, 0, 0), nullptr);
  EXPECT_NE(SelectionMaskViaColorValue(image, 0, 0, 0, arena, mx, my, 0), nullptr);
  EXPECT_EQ(ActiveFunctionsDebug.ActiveFunctions.size(), depth);
}

TEST_F(FloodFill, SelectionByColourIgnoresConnection) {
  auto image = MakeFilled(5, 3, PF_RGBA8888, 0xFF000000u);
  image->WritePixel(0, 0, 0xFFFFFFFFu);
  image->WritePixel(4, 2, 0xFFFEFEFEu);
  auto before = image->Copy();
  int32_t mx = 0, my = 0;
  auto mask = SelectionMaskViaColorValue(image, 0.01, 0, 0, arena, mx, my, 1);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(PixelBytes(image), PixelBytes(before));
  EXPECT_EQ(mx, -2);
  EXPECT_EQ(my, -2);
  EXPECT_EQ(mask->width, 5 + 4);
  EXPECT_EQ(*mask->PixelPtr(2, 2), 255);
  EXPECT_EQ(*mask->PixelPtr(6, 4), 255);
  EXPECT_EQ(*mask->PixelPtr(3, 2), 0);
}

TEST_F(FloodFill, ExpandMaskShape) {
  auto mask = arena->GetPixmap(12, 12, PF_A8);
  mask->ClearPixels(0);
  *mask->PixelPtr(5, 6) = 255;
  ExpandMaskShape(mask, 2);
  for (int y = 0; y < 12; y++)
    for (int x = 0; x < 12; x++)
      EXPECT_EQ(*mask->PixelPtr(x, y), (std::abs(x - 5) <= 2 && std::abs(y - 6) <= 2) ? 255 : 0);
  // radius 0: edge pixels become 255, nothing else changes
  auto soft = arena->GetPixmap(6, 6, PF_A8);
  soft->ClearPixels(0);
  for (int y = 1; y < 5; y++)
    for (int x = 1; x < 5; x++) *soft->PixelPtr(x, y) = 100;
  ExpandMaskShape(soft, 0);
  EXPECT_EQ(*soft->PixelPtr(1, 1), 255);
  EXPECT_EQ(*soft->PixelPtr(2, 2), 100);
  EXPECT_EQ(*soft->PixelPtr(0, 0), 0);
  // a mask inside PanelBuffer would be overwritten by the edge list
  auto inPanel = PanelBuffer->GetPixmap(6, 6, PF_A8);
  EXPECT_THROW(ExpandMaskShape(inPanel, 1), TRuntimeError);
}

TEST_F(FloodFill, AntialiasMaskSoftensOnlyEdgePixels) {
  auto mask = arena->GetPixmap(7, 7, PF_A8);
  mask->ClearPixels(0);
  for (int y = 2; y < 5; y++)
    for (int x = 2; x < 5; x++) *mask->PixelPtr(x, y) = 255;
  // the twin: the same seven in-place passes over the eight border pixels
  std::vector<uint8_t> want = PixelBytes(mask);
  const int order[8][2] = {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}};
  for (int pass = 0; pass < 7; pass++)
    for (auto& p : order) {
      int s = 0;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) s += want[(p[1] + dy) * 7 + p[0] + dx];
      int v = int(s / 6.5);
      want[p[1] * 7 + p[0]] = uint8_t(std::clamp(int(255 - 1.5 * (255 - v)), 0, 255));
    }
  AntialiasMask(mask);
  EXPECT_EQ(PixelBytes(mask), want);
  EXPECT_EQ(*mask->PixelPtr(3, 3), 255);
  EXPECT_LT(*mask->PixelPtr(2, 2), 255);
}

TEST_F(FloodFill, ColourHelpers) {
  EXPECT_EQ(ColorsSimilar(0x0A102030u, 0x0A102030u), 0);  // alpha 10
  EXPECT_EQ(ColorsSimilar(0xFF102030u, 0xF51A2A26u), 1);
  EXPECT_EQ(ColorsSimilar(0xFF102030u, 0xFF10203Bu), 0);
  EXPECT_DOUBLE_EQ(ColorDistance(1, 2, 3, 0, 200, 100, 0, 51), 51 / 255.0);
  EXPECT_DOUBLE_EQ(ColorDistance(0, 0, 0, 255, 255, 255, 255, 255), 1.0);
  for (uint32_t c : {0xFF808080u, 0x00000000u, 0x7E0000FFu, 0x80FF8000u}) {
    const uint32_t k = ContrastingColor(c);
    EXPECT_NE(k >> 24, c >> 24);
    EXPECT_EQ(k >> 24, (c >> 24) >= 127 ? (c >> 24) - 127 : (c >> 24) + 128);
  }
  EXPECT_EQ(ContrastingColor(0xFF0000FFu) & 0xFFFFFFu, 0xFFFF00u);  // red -> cyan
}
