// Icon sets: the looks of one image button (idle, hovered, pressed or on,
// disabled; eye buttons add a stored idle look and a greyed one), cut from a
// horizontal strip of square cells. The hover and pressed looks are the icon
// composited over shared background images. Buttons share their set.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/pixmap.h"

class TIconPixmaps;
using TIconPixmapsRef = std::shared_ptr<TIconPixmaps>;

class TIconPixmaps {
 public:
  // RGBA 8888 pixmaps of one cell; any may be null, several may be one.
  TPixmapRef Normal;
  TPixmapRef MouseOver;
  TPixmapRef Active;
  TPixmapRef Disabled;
  TPixmapRef NormalStored;  // eye buttons only
  TPixmapRef Greyed;        // eye buttons only

  // Normal = cell `index` of the strip; MouseOver and Active = it over the
  // two backgrounds; Disabled = its faded copy.
  static TIconPixmapsRef MakeNormalButtonPixmaps(const TPixmapRef& strip, int32_t index,
                                                 int32_t size,
                                                 const TPixmapRef& mouseOverBackground,
                                                 const TPixmapRef& activeBackground);
  // Normal = MouseOver = Disabled = cell 0, Active = cell 1.
  static TIconPixmapsRef MakeSelectPivotButtonPixmaps(const TPixmapRef& strip, int32_t size);
  // Normal = MouseOver = NormalStored = cell 0, Active = Disabled = cell 1,
  // Greyed = cell 2.
  static TIconPixmapsRef MakeEyeButtonPixmaps(const TPixmapRef& strip, int32_t size);

  // Copies of every pixmap, shared the same way: where MouseOver is Normal
  // (Disabled is Active) the copy shares its copied pixmap; NormalStored is
  // copied only when it is Normal.
  TIconPixmapsRef Copy() const;
};

// A new RGBA 8888 pixmap of the bottom's size: the top composited over it, in
// single precision. Both must be RGBA 8888 ("PasteIconPixmap
// BottomPixmap.format<>PF_RGBA8888!", "... TopPixmap.format<>PF_RGBA8888!").
TPixmapRef PasteIconPixmap(const TPixmapRef& bottom, const TPixmapRef& top);
// A copy with every alpha quartered (truncated), colours unchanged; RGBA
// 8888 only ("MakeDisabledIcon Pixmap.format<>PF_RGBA8888!").
TPixmapRef MakeDisabledIcon(const TPixmapRef& pixmap);
// Cell `index` of a strip of square cells of `size`, as an owned RGBA copy.
TPixmapRef CopyStripCell(const TPixmapRef& strip, int32_t index, int32_t size);
