/*
 * Cuts square cells from a strip and derives the looks of a button from them. CopyStripCell
 * supplies the base icon in RGBA, PasteIconPixmap lays it over a background for the hover and
 * pressed looks, and MakeDisabledIcon fades it. The select-pivot and eye sets take their looks
 * straight from cells and let several fields share one pixmap. Copy keeps part of that sharing by
 * comparing pointers.
 */
#include "widgets/base/icon_pixmaps.h"

#include <algorithm>

#include "platform/runtime_error.h"

TPixmapRef CopyStripCell(const TPixmapRef& strip, int32_t index, int32_t size) {
  if (!strip || !strip->pixels) return nullptr;
  // Cell 2 of size 24 starts at x = 48. The copy is what the set owns, so later changes to it
  // leave the strip alone.
  TPixmapRef cell = strip->Window(index * size, 0, size, size)->Copy();
  if (cell->format != PF_RGBA8888) cell = cell->Convert(PF_RGBA8888);
  return cell;
}

TPixmapRef PasteIconPixmap(const TPixmapRef& bottom, const TPixmapRef& top) {
  if (!bottom || bottom->format != PF_RGBA8888)
    RuntimeError("PasteIconPixmap BottomPixmap.format<>PF_RGBA8888!");
  if (!top || top->format != PF_RGBA8888)
    RuntimeError("PasteIconPixmap TopPixmap.format<>PF_RGBA8888!");
  TPixmapRef result = TPixmap::Create(bottom->width, bottom->height, PF_RGBA8888);
  if (!result->pixels) return result;
  result->ClearPixels(0);
  const int32_t w = std::min(bottom->width, top->width);
  const int32_t h = std::min(bottom->height, top->height);
  for (int32_t y = 0; y < bottom->height; ++y) {
    for (int32_t x = 0; x < bottom->width; ++x) {
      const uint8_t* b = bottom->PixelPtr(x, y);
      uint8_t* out = result->PixelPtr(x, y);
      // Outside the top's area the bottom pixel passes through unchanged, so a small icon sits in
      // the upper left corner of a larger background.
      if (x >= w || y >= h) {
        std::copy(b, b + 4, out);
        continue;
      }
      const uint8_t* t = top->PixelPtr(x, y);
      const float at = t[3], ab = b[3];
      // Coverage of the two layers together: alphas 128 and 128 give 255 - 127 * 127 / 255 =
      // 191.75, stored as 191.
      const float a = 255.0f - (255.0f - at) * (255.0f - ab) / 255.0f;
      // Both alphas are 0 here; going on would divide by zero below.
      if (a <= 0) continue;  // stays 0, 0, 0, 0
      const float k = (255.0f - at) / a;
      for (int c = 0; c < 3; ++c) {
        const float ct = t[c], cb = b[c];
        // Dividing by the joint alpha keeps the result unpremultiplied. Colour 200 at alpha 128
        // over an opaque 100 gives 100.4 + 49.8 = 150.2, stored as 150.
        const float v = at * ct / a + ab * cb * k / 255.0f;
        out[c] = static_cast<uint8_t>(static_cast<int32_t>(v) & 255);
      }
      out[3] = static_cast<uint8_t>(static_cast<int32_t>(a));
    }
  }
  return result;
}

TPixmapRef MakeDisabledIcon(const TPixmapRef& pixmap) {
  if (!pixmap || pixmap->format != PF_RGBA8888)
    RuntimeError("MakeDisabledIcon Pixmap.format<>PF_RGBA8888!");
  TPixmapRef copy = pixmap->Copy();
  if (!copy->pixels) return copy;
  for (int32_t y = 0; y < copy->height; ++y)
    for (int32_t x = 0; x < copy->width; ++x) {
      uint8_t* p = copy->PixelPtr(x, y);
      // 255 becomes 63, and alphas below 4 become 0.
      p[3] = static_cast<uint8_t>(static_cast<int32_t>(p[3] * 0.25f));
    }
  return copy;
}

TIconPixmapsRef TIconPixmaps::MakeNormalButtonPixmaps(const TPixmapRef& strip, int32_t index,
                                                      int32_t size,
                                                      const TPixmapRef& mouseOverBackground,
                                                      const TPixmapRef& activeBackground) {
  auto set = std::make_shared<TIconPixmaps>();
  set->Normal = CopyStripCell(strip, index, size);
  // The strip must exist here: CopyStripCell gives null without one, which PasteIconPixmap reports
  // as a runtime error. The other two factories just end up with null looks.
  set->MouseOver = PasteIconPixmap(mouseOverBackground, set->Normal);
  set->Active = PasteIconPixmap(activeBackground, set->Normal);
  set->Disabled = MakeDisabledIcon(set->Normal);
  return set;
}

TIconPixmapsRef TIconPixmaps::MakeSelectPivotButtonPixmaps(const TPixmapRef& strip, int32_t size) {
  auto set = std::make_shared<TIconPixmaps>();
  set->Normal = set->MouseOver = set->Disabled = CopyStripCell(strip, 0, size);
  set->Active = CopyStripCell(strip, 1, size);
  return set;
}

TIconPixmapsRef TIconPixmaps::MakeEyeButtonPixmaps(const TPixmapRef& strip, int32_t size) {
  auto set = std::make_shared<TIconPixmaps>();
  set->Normal = set->MouseOver = set->NormalStored = CopyStripCell(strip, 0, size);
  set->Active = set->Disabled = CopyStripCell(strip, 1, size);
  set->Greyed = CopyStripCell(strip, 2, size);
  return set;
}

TIconPixmapsRef TIconPixmaps::Copy() const {
  const auto copyOf = [](const TPixmapRef& p) { return p ? p->Copy() : nullptr; };
  auto set = std::make_shared<TIconPixmaps>();
  set->Normal = copyOf(Normal);
  // Identity is tested on the source set's pointers. Disabled is compared with Active alone, so a
  // select-pivot set, whose Disabled is its Normal, gets a separate pixmap for it.
  set->MouseOver = MouseOver == Normal ? set->Normal : copyOf(MouseOver);
  set->Active = copyOf(Active);
  set->Disabled = Disabled == Active ? set->Active : copyOf(Disabled);
  if (NormalStored && NormalStored == Normal) set->NormalStored = set->Normal;
  set->Greyed = copyOf(Greyed);
  return set;
}
