// The brush outline of the canvas pointer: a one-pixel edge of alternating
// black and white, centred in a power-of-two pixmap from the pointer arena.
#include "widgets/toolbar/canvas_pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pixmap.h"
#include "raster/pixmap_pools.h"

namespace {

// An A8 dab from rows of '#' (opaque) and '.' (clear).
TPixmapRef Dab(const std::vector<std::string>& rows) {
  const int32_t w = static_cast<int32_t>(rows[0].size()), h = static_cast<int32_t>(rows.size());
  TPixmapRef p = TPixmap::Create(w, h, PF_A8);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) p->PixelPtr(x, y)[0] = rows[y][x] == '#' ? 255 : 0;
  return p;
}

// The outline as rows: 'W' opaque white, 'B' opaque black, '.' clear,
// '?' anything else.
std::vector<std::string> Picture(const TPixmapRef& p) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < p->height; y++) {
    std::string row;
    for (int32_t x = 0; x < p->width; x++) {
      const uint8_t* px = p->PixelPtr(x, y);
      const bool opaque = px[3] == 255;
      if (opaque && px[0] == 255 && px[1] == 255 && px[2] == 255)
        row += 'W';
      else if (opaque && px[0] == 0 && px[1] == 0 && px[2] == 0)
        row += 'B';
      else if (px[0] == 0 && px[1] == 0 && px[2] == 0 && px[3] == 0)
        row += '.';
      else
        row += '?';
    }
    rows.push_back(row);
  }
  return rows;
}

struct OutlineCase {
  const char* name;
  std::vector<std::string> dab;
  std::vector<std::string> outline;
};

TEST(DabOutline, AlternatesBlackAndWhiteAlongTheEdge) {
  const std::vector<OutlineCase> cases = {
      {"disc",
       {"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."},
       {"..WBW...", ".B...B..", "B.....W.", "B.....W.", "B.....W.", ".W...B..", "..BWB...",
        "........"}},
      {"ring",
       {"..###..", ".#####.", "##...##", "##...##", "##...##", ".#####.", "..###.."},
       {"..WBW...", ".BBBBB..", "BW...WW.", "BB...BW.", "BW...BW.", ".BBWBB..", "..BWB...",
        "........"}},
      // Centred with the halves rounded down: one column and one row free
      // before it, two after.
      {"square",
       {"#####", "#####", "#####", "#####", "#####"},
       {"........", ".WBWBW..", ".B...W..", ".B...W..", ".B...W..", ".BWBWB..", "........",
        "........"}},
  };
  TPixmapBufferRef arena = TPixmapBuffer::Make("outline test", 64, 64, PF_BGRA8888);
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPixmapRef outline = MakeDabOutline(*Dab(c.dab), *arena);
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->format, PF_BGRA8888);
    EXPECT_EQ(Picture(outline), c.outline);
  }
}

TEST(DabOutline, AnOutlineTooLargeForTheArenaIsNotMade) {
  TPixmapBufferRef arena = TPixmapBuffer::Make("outline test", 4, 4, PF_BGRA8888);
  ASSERT_GT(arena->size, 0);
  EXPECT_FALSE(MakeDabOutline(*Dab({"#####", "#####", "#####", "#####", "#####"}), *arena));
  EXPECT_TRUE(MakeDabOutline(*Dab({"####", "####", "####", "####"}), *arena));
}

}  // namespace
