// What the gallery tests share: every own widget is grabbed as the toolkit
// paints it, and each grab must show, byte for byte, the opaque pixels of
// every pixmap the widgets gave their panels, at their places, and be what
// the window shows on screen. With
// QUILLORA_GALLERY_DIR set the grabs are also written there as PNG files to
// be looked at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/gui_font.h"
#include "platform/gui_test_driver.h"
#include "platform/image_codecs.h"
#include "raster/application_buffers.h"
#include "widgets/base/gadgets_group.h"

namespace gallery {

struct TRect {
  int32_t x0, y0, x1, y1;  // x1, y1 exclusive
  TRect Intersect(const TRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool Contains(int32_t x, int32_t y) const { return x >= x0 && y >= y0 && x < x1 && y < y1; }
};

// Where a gadget sits in its window's client area, clipped by its parents
// (each to its whole area: a scroll bar over a pixmap shows as a mismatch).
inline bool PlaceInWindow(TGadget* gadget, int32_t& x, int32_t& y, TRect& clip) {
  TGadget* t = gadget->Target();
  if (!GadgetOriginInWindow(t, x, y)) return false;
  clip = {x, y, x + t->Width(), y + t->Height()};
  for (TGadget* p = t->parent; p && p->kind != GADGET_WINDOW; p = p->parent) {
    int32_t px = 0, py = 0;
    if (!GadgetOriginInWindow(p, px, py)) return false;
    clip = clip.Intersect({px, py, px + p->Width(), py + p->Height()});
  }
  return true;
}

struct TGalleryCheck {
  int32_t panels = 0;
  int64_t pixels = 0;
  int64_t mismatches = 0;
};

// The shown gadgets of a window in painting order (a parent before its
// children, earlier siblings first), each with its place.
struct TPlaced {
  TGadget* gadget;
  int32_t x, y;
  TRect clip;
};

inline void CollectShown(TGadget* gadget, std::vector<TPlaced>& placed) {
  TGadget* t = gadget->Target();
  if (!t || t->Hidden(true)) return;
  TPlaced p{t, 0, 0, {}};
  if (PlaceInWindow(t, p.x, p.y, p.clip)) placed.push_back(p);
  for (const TGadgetRef& kid : t->kids) CollectShown(kid.get(), placed);
}

// Every shown panel with a pixmap: its opaque pixels, where nothing painted
// later covers them, must be in the grab unchanged.
inline void CheckShownPixmaps(const std::vector<TPlaced>& placed, const TPixmapRef& grab,
                              TGalleryCheck& check) {
  for (size_t k = 0; k < placed.size(); k++) {
    TGadget* t = placed[k].gadget;
    TPixmapRef p = t->Pixmap();
    if (!p || p->format != PF_RGBA8888 || t->kind != GADGET_PANEL) continue;
    const int32_t ox = placed[k].x + (t->Width() - p->width) / 2;
    const int32_t oy = placed[k].y + (t->Height() - p->height) / 2;
    check.panels++;
    for (int32_t j = 0; j < p->height; j++)
      for (int32_t i = 0; i < p->width; i++) {
        const uint32_t v = p->ReadPixel(i, j);
        const int32_t gx = ox + i, gy = oy + j;
        if ((v >> 24) != 255 || !placed[k].clip.Contains(gx, gy) || gx >= grab->width ||
            gy >= grab->height)
          continue;
        bool covered = false;
        for (size_t later = k + 1; later < placed.size() && !covered; later++)
          covered = placed[later].clip.Contains(gx, gy);
        if (covered) continue;
        check.pixels++;
        check.mismatches += grab->ReadPixel(gx, gy) != v;
      }
  }
}

// Whether two pixmaps hold the same pixels.
inline bool SamePixels(const TPixmap& a, const TPixmap& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int32_t y = 0; y < a.height; y++)
    for (int32_t x = 0; x < a.width; x++)
      if (a.ReadPixel(x, y) != b.ReadPixel(x, y)) return false;
  return true;
}

}  // namespace gallery

// The font the widgets measure their texts with, and the buffers the
// painting code draws through.
inline void PrepareGallery() {
  if (!GuiFont) {
    GuiFont = TImageFont::Load("incbin::data/fonts/verdana.ttf", 13, IMAGEFONT_SMOOTH);
    GuiFontHeight = GuiFont->Height();
  }
  MakeApplicationBuffers();
}

// Grabs the window, checks it and writes it to the gallery folder.
inline void ShowInGallery(const TGadgetRef& win, const std::string& name, int32_t minimumPanels) {
  using namespace gallery;
  ProcessToolkitEvents(20);
  TPixmapRef grab = GrabGadgetPixmap(win.get());
  ASSERT_TRUE(grab) << name;
  // The window repainted whole shows what a grab paints anew: what its
  // repaints keep and copy (group frames) gives the same pixels.
  win->Redraw();
  ProcessToolkitEvents();
  TPixmapRef shown = GrabShownPixmap(win.get());
  ASSERT_TRUE(shown) << name;
  EXPECT_TRUE(SamePixels(*shown, *grab)) << name;
  std::vector<TPlaced> placed;
  for (const TGadgetRef& kid : win->kids) CollectShown(kid.get(), placed);
  TGalleryCheck check;
  CheckShownPixmaps(placed, grab, check);
  EXPECT_GE(check.panels, minimumPanels) << name;
  // A window of texts alone (no pixmap asked for) has nothing to compare.
  if (minimumPanels > 0) {
    EXPECT_GT(check.pixels, 0) << name;
  }
  EXPECT_EQ(check.mismatches, 0) << name;
  if (const char* folder = std::getenv("QUILLORA_GALLERY_DIR")) {
    EXPECT_TRUE(SavePixmapPNG(*grab, std::string(folder) + "/" + name + ".png", 6)) << name;
  }
}
