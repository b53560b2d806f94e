// Blend kernels against a slow twin written straight from the rules, plus
// pinned values per mode.
#include "raster/blend_modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "raster/blend_entry_points.h"
#include "raster/pixel_math.h"
#include "support/at_cpu_level.h"

// x/255 the program's way, spelled with floor division so it does not lean
// on the shift behaviour of the code under test.
static int Rnd(int t) {
  auto fdiv = [](int a, int b) { return int(std::floor(double(a) / b)); };
  return fdiv(t + fdiv(t, 256) + 1, 256);
}
static int Mul(int x, int y) {
  return Rnd(x * y);
}
static int Lum(const int c[3]) {
  return int(std::floor((77.0 * c[0] + 151.0 * c[1] + 28.0 * c[2]) / 256));
}
static int TDiv(int a, int b) {
  return int(std::trunc(double(a) / b));
}

static int TwinB(int mode, int cd, int cs) {
  switch (mode) {
    case 0:
      return cs;
    case 1:
      return Mul(cs, cd);
    case 3:
      return std::max(0, cd + cs - 255);
    case 4:
      return std::min(255, cd + cs);
    case 6:
      return cd + cs - Mul(cs, cd);
    case 7:
      return cd >= 128 ? 255 - 2 * Mul(255 - cs, 255 - cd) : 2 * Mul(cs, cd);
    case 10:
      return std::min(cd, cs);
    case 11:
      return std::max(cd, cs);
  }
  return -1;
}

static void TwinColorHue(int mode, const int d[3], const int s[3], int out[3]) {
  int c[3] = {s[0], s[1], s[2]};
  if (mode == 9) {
    int sat = *std::max_element(d, d + 3) - *std::min_element(d, d + 3);
    // maximum: first of R, G, B holding it; minimum: the other two in the
    // order that follows the maximum cyclically, first one wins ties.
    int mx = 0;
    for (int k = 1; k < 3; k++)
      if (s[k] > s[mx]) mx = k;
    int o1 = (mx + 1) % 3, o2 = (mx + 2) % 3;
    int mn = s[o2] < s[o1] ? o2 : o1;
    int mid = 3 - mx - mn;
    if (s[mx] == s[mn]) {
      c[0] = c[1] = c[2] = 0;
    } else {
      c[mx] = sat;
      c[mn] = 0;
      c[mid] = TDiv((s[mid] - s[mn]) * sat, s[mx] - s[mn]);
    }
  }
  int k = Lum(d) - Lum(c);
  for (int& v : c) v += k;
  int l = Lum(c), n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
  if (n < 0)
    for (int& v : c) v = l + TDiv((v - l) * l, l - n);
  if (x > 255)
    for (int& v : c) v = l + TDiv((v - l) * (255 - l), x - l);
  for (int i = 0; i < 3; i++) out[i] = c[i];
}

struct Px {
  int c[4];
};

static Px TwinOpaque(int mode, Px d, const Px& s, int cov) {
  if (cov == 0) return d;
  int b[3];
  if (mode == 8 || mode == 9) TwinColorHue(mode, d.c, s.c, b);
  for (int k = 0; k < 3; k++) {
    int cd = d.c[k], cs = s.c[k];
    if (mode == 0)
      d.c[k] = Rnd(cs * cov + cd * (255 - cov));
    else if (mode == 1)
      d.c[k] = cd + Mul(Mul(cs, cd), cov) - Mul(cd, cov);
    else if (mode == 8 || mode == 9)
      d.c[k] = cd + Mul(cov, b[k]) - Mul(cd, cov);
    else
      d.c[k] = cd + Rnd((TwinB(mode, cd, cs) - cd) * cov);
  }
  return d;
}

static Px TwinTransparent(int mode, Px d, const Px& s, int cov, double o) {
  int od = int(o * 255);
  int a = Mul(od, d.c[3]);
  if (mode == 0) {
    if (cov == 255 || a == 0) return Px{{s.c[0], s.c[1], s.c[2], cov}};
    if (cov == 0) {
      d.c[3] = a;
      return d;
    }
    if (a == 255) {
      for (int k = 0; k < 3; k++) d.c[k] = Rnd(d.c[k] * (255 - cov) + s.c[k] * cov);
      return d;
    }
    int ar = 255 - Mul(255 - cov, 255 - a);
    for (int k = 0; k < 3; k++) d.c[k] = TDiv(Mul(d.c[k], a) * (255 - cov) + s.c[k] * cov, ar);
    d.c[3] = ar;
    return d;
  }
  if (cov == 0) {
    d.c[3] = a;
    return d;
  }
  if (a == 255 && mode != 8 && mode != 9) return TwinOpaque(mode, d, s, cov);
  int b[3];
  if (mode == 8 || mode == 9)
    TwinColorHue(mode, d.c, s.c, b);
  else
    for (int k = 0; k < 3; k++) b[k] = TwinB(mode, d.c[k], s.c[k]);
  int ar = 255 - Mul(255 - cov, 255 - a);
  for (int k = 0; k < 3; k++) {
    int cd = d.c[k], cs = s.c[k];
    d.c[k] = cd + TDiv((cs - Mul(cs, a) + Mul(b[k], a) - cd) * cov, ar);
  }
  d.c[3] = ar;
  return d;
}

static std::vector<uint8_t> Bytes(const std::vector<Px>& px) {
  std::vector<uint8_t> out;
  for (const Px& p : px)
    for (int v : p.c) out.push_back(uint8_t(v));
  return out;
}

// The kernel tests run at every processor level: the vector forms and the
// portable loops are held to the same twin.
class BlendKernels : public AtCpuLevel<> {};
INSTANTIATE_AT_EVERY_CPU_LEVEL(BlendKernels);

TEST(BlendModes, TableListsTheTenModesInMenuOrder) {
  std::vector<std::string> names;
  std::set<int> ids;
  std::set<std::string> keys;
  for (const TBlendMode& m : BlendModeTable) {
    names.push_back(m.name);
    ids.insert(m.id);
    keys.insert(m.psdKey);
    EXPECT_EQ(std::string(m.psdKey).size(), 4u);
    EXPECT_EQ(IsBlendModeSupported(m.id), 1);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"normal", "multiply", "linear burn", "screen", "linear dodge",
                                      "overlay", "color", "hue", "darken", "lighten"}));
  EXPECT_EQ(ids, (std::set<int>{0, 1, 3, 4, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(keys.size(), 10u);
  for (int id : {2, 5, 12, -1}) EXPECT_EQ(IsBlendModeSupported(id), 0);
}

// Every mode, opaque destination: all (Cd, Cs) byte pairs at several
// coverages, laid out as one run so the vector paths see every alignment.
TEST_P(BlendKernels, OpaqueKernelsMatchTwinExhaustively) {
  for (const TBlendMode& m : BlendModeTable) {
    for (int cov : {0, 1, 77, 128, 200, 254, 255}) {
      std::vector<Px> d, s;
      std::vector<uint8_t> c;
      for (int cd = 0; cd < 256; cd++)
        for (int cs = 0; cs < 256; cs++) {
          // the other channels vary too, so color and hue see real colours
          d.push_back(Px{{cd, (cd * 7 + cs) & 255, 255 - cs, (cd * 3) & 255}});
          s.push_back(Px{{cs, (cs * 5 + 11) & 255, cd ^ 0x5A, 200}});
          c.push_back(uint8_t((cd + cs) % 3 == 0 ? cov : (cov * 7 + cd) & 255));
        }
      std::vector<Px> want;
      for (size_t i = 0; i < d.size(); i++) want.push_back(TwinOpaque(m.id, d[i], s[i], c[i]));
      auto got = Bytes(d);
      auto src = Bytes(s);
      m.opaque(c.data(), got.data(), src.data(), int32_t(d.size()));
      ASSERT_EQ(got, Bytes(want)) << m.name << " cov " << cov;
    }
  }
}

// Runs of coverage 0 and 255 of every length and start, between partial
// ones: the vector forms skip or copy whole groups, and the run's tail falls
// to the narrower forms. Channels are often 0, 128 or 255, so color and hue
// meet greys, tied channels and both clipping steps.
TEST_P(BlendKernels, OpaqueKernelsMatchTwinOnCoverageRuns) {
  std::mt19937 rng(8151);
  auto channel = [&] {
    const int r = int(rng() % 6);
    return r == 0 ? 0 : r == 1 ? 255 : r == 2 ? 128 : int(rng() & 255);
  };
  std::vector<Px> d, s;
  std::vector<uint8_t> c;
  while (c.size() < 40000) {
    const int length = 1 + int(rng() % 19), kind = int(rng() % 3);
    for (int k = 0; k < length; k++) {
      d.push_back(Px{{channel(), channel(), channel(), int(rng() & 255)}});
      s.push_back(Px{{channel(), channel(), channel(), int(rng() & 255)}});
      c.push_back(uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : rng() & 255));
    }
  }
  for (const TBlendMode& m : BlendModeTable) {
    std::vector<Px> want;
    for (size_t i = 0; i < d.size(); i++) want.push_back(TwinOpaque(m.id, d[i], s[i], c[i]));
    for (int32_t count : {int32_t(d.size()), 1, 7, 13}) {
      auto got = Bytes(d);
      auto src = Bytes(s);
      m.opaque(c.data(), got.data(), src.data(), count);
      auto expected = Bytes(want);
      std::copy(got.begin() + 4 * count, got.end(), expected.begin() + 4 * count);
      ASSERT_EQ(got, expected) << m.name << " count " << count;
    }
  }
}

TEST_P(BlendKernels, TransparentKernelsMatchTwinOnRandomRuns) {
  std::mt19937 rng(20261214);
  for (const TBlendMode& m : BlendModeTable) {
    for (double o : {1.0, 0.75, 0.5, 0.001, 0.0}) {
      std::vector<Px> d, s;
      std::vector<uint8_t> c;
      for (int i = 0; i < 20000; i++) {
        auto pick = [&](int special) {
          int r = rng() % 8;
          return r == 0 ? 0 : r == 1 ? 255 : r == 2 ? special : int(rng() & 255);
        };
        d.push_back(Px{{pick(128), pick(1), int(rng() & 255), pick(254)}});
        s.push_back(Px{{pick(127), int(rng() & 255), pick(2), pick(128)}});
        c.push_back(uint8_t(pick(128)));
      }
      std::vector<Px> want;
      for (size_t i = 0; i < d.size(); i++)
        want.push_back(TwinTransparent(m.id, d[i], s[i], c[i], o));
      auto got = Bytes(d);
      auto src = Bytes(s);
      m.transparent(c.data(), got.data(), src.data(), int32_t(d.size()), o);
      ASSERT_EQ(got, Bytes(want)) << m.name << " opacity " << o;
    }
  }
}

// Tiles composited onto transparency hold long runs of coverage 0 or 255
// and of opaque or empty destination pixels: runs of each, of every length
// and start, between partial ones, so grouped shortcuts meet every edge.
TEST_P(BlendKernels, TransparentKernelsMatchTwinOnRuns) {
  std::mt19937 rng(1412);
  std::vector<Px> d, s;
  std::vector<uint8_t> c;
  while (c.size() < 40000) {
    const int length = 1 + int(rng() % 27), coverageKind = int(rng() % 3),
              alphaKind = int(rng() % 3);
    for (int k = 0; k < length; k++) {
      const int alpha = alphaKind == 0 ? 255 : alphaKind == 1 ? 0 : int(rng() & 255);
      d.push_back(Px{{int(rng() & 255), int(rng() & 255), int(rng() & 255), alpha}});
      s.push_back(Px{{int(rng() & 255), int(rng() & 255), int(rng() & 255), int(rng() & 255)}});
      c.push_back(uint8_t(coverageKind == 0 ? 0 : coverageKind == 1 ? 255 : rng() & 255));
    }
  }
  for (const TBlendMode& m : BlendModeTable)
    for (double o : {1.0, 0.5}) {
      std::vector<Px> want;
      for (size_t i = 0; i < d.size(); i++)
        want.push_back(TwinTransparent(m.id, d[i], s[i], c[i], o));
      for (int32_t count : {int32_t(d.size()), 1, 7, 13}) {
        auto got = Bytes(d);
        auto src = Bytes(s);
        m.transparent(c.data(), got.data(), src.data(), count, o);
        auto expected = Bytes(want);
        std::copy(got.begin() + 4 * count, got.end(), expected.begin() + 4 * count);
        ASSERT_EQ(got, expected) << m.name << " opacity " << o << " count " << count;
      }
    }
}

// (bottom, top, opacity) -> result through the opaque entry point; the top's
// alpha 128 at opacity 1 gives coverage 128.
TEST(BlendModes, PinnedOpaqueResults) {
  struct Case {
    int mode;
    Px bottom, top;
    double opacity;
    Px want;
  };
  const Case cases[] = {
      {0, {{200, 200, 200, 255}}, {{100, 100, 100, 128}}, 1.0, {{149, 149, 149, 255}}},
      {1, {{200, 200, 200, 255}}, {{100, 100, 100, 128}}, 1.0, {{139, 139, 139, 255}}},
      {3, {{200, 200, 200, 255}}, {{100, 100, 100, 128}}, 1.0, {{122, 122, 122, 255}}},
      {4, {{200, 200, 200, 255}}, {{100, 100, 100, 128}}, 1.0, {{227, 227, 227, 255}}},
      {6, {{200, 200, 200, 255}}, {{100, 100, 100, 128}}, 1.0, {{211, 211, 211, 255}}},
      {7, {{200, 200, 200, 255}}, {{100, 100, 100, 128}}, 1.0, {{194, 194, 194, 255}}},
      {10, {{200, 200, 200, 255}}, {{100, 100, 100, 128}}, 1.0, {{149, 149, 149, 255}}},
      {11, {{100, 100, 100, 255}}, {{200, 200, 200, 128}}, 1.0, {{150, 150, 150, 255}}},
      {8, {{200, 100, 50, 255}}, {{128, 128, 128, 128}}, 1.0, {{162, 112, 87, 255}}},
      {8, {{200, 100, 50, 7}}, {{128, 128, 128, 255}}, 1.0, {{124, 124, 124, 7}}},
      {9, {{200, 100, 50, 255}}, {{40, 40, 40, 255}}, 1.0, {{124, 124, 124, 255}}},
      {1, {{255, 90, 0, 33}}, {{77, 255, 200, 255}}, 1.0, {{77, 90, 0, 33}}},
      {0, {{10, 20, 30, 40}}, {{50, 60, 70, 255}}, 1.0, {{50, 60, 70, 40}}},
      {0, {{10, 20, 30, 40}}, {{50, 60, 70, 255}}, 0.0, {{10, 20, 30, 40}}},
      {2, {{10, 20, 30, 40}}, {{50, 60, 70, 255}}, 1.0, {{10, 20, 30, 40}}},
  };
  for (const Case& k : cases) {
    auto cov = TPixmap::Create(1, 1, PF_A8), dst = TPixmap::Create(1, 1, PF_RGBA8888),
         src = TPixmap::Create(1, 1, PF_RGBA8888);
    for (int i = 0; i < 4; i++)
      dst->pixels[i] = uint8_t(k.bottom.c[i]), src->pixels[i] = uint8_t(k.top.c[i]);
    BlendPixmapsOpaque(cov, dst, 1.0, src, k.opacity, nullptr, nullptr, 0, k.mode);
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(dst->pixels[i], k.want.c[i]) << "mode " << k.mode << " byte " << i;
  }
}

TEST(BlendModes, TransparentDestinationEdgeCases) {
  const uint8_t cov0 = 0;
  // cov 0 bakes in the destination opacity: od 127 on alpha 255 gives 127.
  for (const TBlendMode& m : BlendModeTable) {
    uint8_t d[4] = {10, 20, 30, 255};
    const uint8_t s[4] = {90, 90, 90, 255};
    m.transparent(&cov0, d, s, 1, 0.5);
    EXPECT_EQ(d[3], 127) << m.name;
    EXPECT_EQ(d[0], 10) << m.name;
  }
  // a' = 0 and cov = 0: normal takes the source colour, the others keep theirs.
  for (const TBlendMode& m : BlendModeTable) {
    uint8_t d[4] = {10, 20, 30, 0};
    const uint8_t s[4] = {90, 91, 92, 0};
    m.transparent(&cov0, d, s, 1, 1.0);
    const uint8_t want = m.id == 0 ? 90 : 10;
    EXPECT_EQ(d[0], want) << m.name;
    EXPECT_EQ(d[3], 0) << m.name;
  }
}

// A destination opacity outside 0..1 is held to its nearest end instead of
// giving a byte that makes the rule-3 divisor 0 (od -2 over alpha 255 at
// cov 1) or overflows the alpha.
TEST(BlendModes, DestinationOpacityOutsideZeroToOneIsHeldAtItsEnds) {
  for (const TBlendMode& m : BlendModeTable)
    for (auto [outside, inside] : {std::pair{-0.01, 0.0}, {-3.0, 0.0}, {1.7, 1.0}}) {
      const std::vector<uint8_t> cov = {1, 128, 254, 1};
      const std::vector<uint8_t> src = {90,  91,  92, 255, 200, 10, 0, 128,
                                        255, 255, 0,  1,   3,   2,  1, 255};
      std::vector<uint8_t> got = {10, 20, 30, 255, 200, 100, 50,  255,
                                  0,  0,  0,  200, 250, 1,   128, 255};
      std::vector<uint8_t> want = got;
      m.transparent(cov.data(), got.data(), src.data(), 4, outside);
      m.transparent(cov.data(), want.data(), src.data(), 4, inside);
      EXPECT_EQ(got, want) << m.name << " " << outside;
    }
}

// The x/255 step every kernel uses, including the flooring of negative values
// that blends rely on (darken 200 over 100 at cov 128 gives 200 - 51), and the
// form the vector kernels compute it in.
TEST(BlendModes, RoundingStep) {
  EXPECT_EQ(Div255(255), 1u);
  EXPECT_EQ(Div255(32640), 128u);
  EXPECT_EQ(Div255(65025), 255u);
  EXPECT_EQ(Div255Signed(-12800), -51);
  EXPECT_EQ(Div255Signed(12800), 50);
  EXPECT_EQ(Div255Signed(-300), -2);
  EXPECT_EQ(Div255Signed(300), 1);
  for (int t = -65025; t <= 65025; t++) ASSERT_EQ(Div255Signed(t), Rnd(t)) << t;
  // The vector forms' 16-bit step, ((t + 1) 257) >> 16, agrees up to 65280.
  for (uint32_t t = 0; t <= 65280; t++) ASSERT_EQ(((t + 1) * 257) >> 16, Div255(t)) << t;
}
