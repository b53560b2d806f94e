// What the gallery tests share: every own widget is grabbed as the toolkit
// paints it, and each grab must show, byte for byte, the opaque pixels of
// every pixmap the widgets gave their panels, at their places, and be what
// the window shows on screen. With
// QUILLORA_GALLERY_DIR set the grabs are also written there as PNG files to
// be looked at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/gui_font.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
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
  // The grab counts device pixels: on a scaled screen each interface pixel
  // spans `ratio` of them each way, and a picture's pixel shows on those
  // whose centres lie in its span. On a screen scaled by a fraction the
  // picture is scaled smoothly the rest of the way, which blends a pixel
  // with its neighbours near its edges, and the toolkit rounds where it
  // starts to a device pixel: there only a pixel amid neighbours of its own
  // colour shows as it is, on device pixels half a pixel inside its span.
  const double ratio = InterfaceScale();
  const bool blended = ratio != std::floor(ratio);
  const auto devicePixels = [&](int32_t at, int32_t limit, std::vector<int32_t>& out) {
    out.clear();
    const double start = at * ratio, end = (at + 1) * ratio;
    for (int32_t d = int32_t(std::floor(start)); d < std::min<double>(limit, end); d++) {
      const double centre = d + 0.5;
      if (blended ? centre >= start + 0.5 && centre <= end - 0.5 : centre >= start && centre < end)
        out.push_back(d);
    }
  };
  const auto amidItsLike = [](const TPixmap& p, int32_t i, int32_t j) {
    if (i < 1 || j < 1 || i + 1 >= p.width || j + 1 >= p.height) return false;
    for (int32_t y = j - 1; y <= j + 1; y++)
      for (int32_t x = i - 1; x <= i + 1; x++)
        if (p.ReadPixel(x, y) != p.ReadPixel(i, j)) return false;
    return true;
  };
  std::vector<int32_t> xs, ys;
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
        if ((v >> 24) != 255 || !placed[k].clip.Contains(gx, gy) ||
            (blended && !amidItsLike(*p, i, j)))
          continue;
        bool covered = false;
        for (size_t later = k + 1; later < placed.size() && !covered; later++)
          covered = placed[later].clip.Contains(gx, gy);
        if (covered) continue;
        devicePixels(gx, grab->width, xs);
        devicePixels(gy, grab->height, ys);
        for (int32_t dy : ys)
          for (int32_t dx : xs) {
            check.pixels++;
            check.mismatches += grab->ReadPixel(dx, dy) != v;
          }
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

inline TRect Moved(const TScreenRect& r, int32_t dx, int32_t dy) {
  return {r.x + dx, r.y + dy, r.x + dx + r.w, r.y + dy + r.h};
}

inline bool Inside(const TRect& a, const TRect& holder) {
  return a.x0 >= holder.x0 && a.y0 >= holder.y0 && a.x1 <= holder.x1 && a.y1 <= holder.y1;
}

inline bool Apart(const TRect& a, const TRect& b) {
  return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
}

inline std::string Named(TGadget& g) {
  return "\"" + g.Text() + "\" (" + std::to_string(g.X()) + "," + std::to_string(g.Y()) + " " +
         std::to_string(g.Width()) + "x" + std::to_string(g.Height()) + ")";
}

// Every shown control under `holder` shows its text whole, and what it
// draws lies inside the client area of the gadget holding it (but a scroll
// panel's client, which may be larger than its view) and apart from what
// its shown siblings draw. The panels the program's own widgets are drawn
// on may share their borders; a control wholly outside its holder is folded
// away (the Colors window folded), not cut.
inline void ExpectControlsWhole(TGadget* holder, const std::string& where) {
  struct TShown {
    TGadget* gadget;
    TRect drawn;  // in the holder's client area; the whole gadget for a panel
    bool control;
  };
  std::vector<TShown> shown;
  const TRect client{0, 0, holder->ClientWidth(), holder->ClientHeight()};
  for (const TGadgetRef& kid : holder->kids) {
    TGadget& c = *kid;
    if (c.Hidden()) continue;
    const TRect area{c.X(), c.Y(), c.X() + c.Width(), c.Y() + c.Height()};
    if (holder->kind != GADGET_SCROLLPANEL && Apart(area, client)) continue;
    TControlLayout layout;
    const bool control = GadgetControlLayout(&c, layout);
    const std::string name = where + " > " + Named(c);
    if (control) {
      const TRect text = Moved(layout.text, 0, 0);
      if (layout.text.w > 0)
        EXPECT_TRUE(Inside(text, {0, 0, c.Width(), c.Height()}))
            << name << " cuts its text, laid out at " << text.x0 << "," << text.y0 << " "
            << layout.text.w << "x" << layout.text.h;
      const TRect drawn = Moved(layout.drawn, c.X(), c.Y());
      if (holder->kind != GADGET_SCROLLPANEL)
        EXPECT_TRUE(Inside(drawn, client))
            << name << " is cut by its holder (" << client.x1 << "x" << client.y1 << ")";
      shown.push_back({&c, drawn, true});
    } else {
      shown.push_back({&c, area, false});
    }
    ExpectControlsWhole(&c, name);
  }
  for (size_t a = 0; a < shown.size(); a++)
    for (size_t b = a + 1; b < shown.size(); b++)
      if ((shown[a].control || shown[b].control) && !Apart(shown[a].drawn, shown[b].drawn))
        ADD_FAILURE() << where << " > " << Named(*shown[a].gadget) << " overlaps "
                      << Named(*shown[b].gadget);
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
  SteadyCarets();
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
  ExpectControlsWhole(win.get(), name);
  std::vector<TPlaced> placed;
  for (const TGadgetRef& kid : win->kids) CollectShown(kid.get(), placed);
  TGalleryCheck check;
  CheckShownPixmaps(placed, grab, check);
  EXPECT_GE(check.panels, minimumPanels) << name;
  // A window of texts alone (no pixmap asked for) has nothing to compare.
  if (minimumPanels > 0 && InterfaceScale() == std::floor(InterfaceScale())) {
    EXPECT_GT(check.pixels, 0) << name;
  }
  EXPECT_EQ(check.mismatches, 0) << name;
  if (const char* folder = std::getenv("QUILLORA_GALLERY_DIR")) {
    EXPECT_TRUE(SavePixmapPNG(*grab, std::string(folder) + "/" + name + ".png", 6)) << name;
  }
}
