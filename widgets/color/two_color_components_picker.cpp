/*
 * Maps a point in a two-dimensional gradient to a pair of component values and back to a marker
 * position. PickAt turns pointer coordinates into values, SetMarkerPosition turns values into a
 * place for the marker, and both go through the size of ColorBox and the reverse flags, so a
 * change to one needs the matching change in the other. Pointer input reports to the owner, while
 * values set from outside only move the marker.
 */
#include "widgets/color/two_color_components_picker.h"

#include <algorithm>

#include "widgets/color/color_gradients.h"
#include "widgets/color/framed_color_box.h"

std::shared_ptr<TTwoColorComponentsPicker> TTwoColorComponentsPicker::Make(
    int32_t x, int32_t y, int32_t w, int32_t h, TGadget* group, int32_t kind,
    const TObjectRef& owner, const TPixmapRef& markerPixmap) {
  auto p = std::make_shared<TTwoColorComponentsPicker>();
  p->kind = kind;
  // The full range of each axis: hue runs to 360, saturation and brightness to 100. X is
  // saturation in the first kind only, and Y is never hue.
  p->fValueX = kind == SATURATION_BRIGHTNESS ? 100.0f : 360.0f;
  p->fValueY = 100.0f;
  p->reverseX = 0;
  p->reverseY = 1;
  p->Panel = CreatePanel(x, y, w, h, group);
  p->SetProxy(p->Panel);
  p->ActiveArea = CreatePanel(0, 0, w, h, p->Panel.get(), PANEL_ACTIVE);
  const int32_t mw = markerPixmap ? markerPixmap->width : 0;
  const int32_t mh = markerPixmap ? markerPixmap->height : 0;
  // Half a marker is left free on each side so that the marker fits when centred on an edge: with
  // a width of 120 and a marker of 11, the active span is 5 to 115.
  p->xActiveStart = mw / 2;
  p->yActiveStart = mh / 2;
  p->xActiveEnd = w - mw / 2;
  p->yActiveEnd = h - mh / 2;
  MakeFramedColorBox(p->ActiveArea.get(), p->xActiveStart - 2, p->yActiveStart - 2,
                     p->xActiveEnd - p->xActiveStart + 4, p->yActiveEnd - p->yActiveStart + 4,
                     p->ColorBoxFrame, p->ColorBox);
  // Over the frame in the active area rather than inside the colour box:
  // there a marker on an edge or a corner (the pure colours) would be cut
  // to a half or a quarter. Disabled, so the area still gets the mouse.
  p->MarkerButton = CreatePanel(0, 0, mw, mh, p->ActiveArea.get());
  p->MarkerButton->SetPixmap(markerPixmap);
  p->MarkerButton->Disable();
  p->Pixmap = TPixmap::Create(std::max(p->ColorBox->Width(), 1), std::max(p->ColorBox->Height(), 1),
                              PF_RGBA8888);
  // Any other kind is drawn as hue by brightness, which agrees with the 360 range chosen above.
  if (kind == SATURATION_BRIGHTNESS)
    UpdateSBpixmap(p->Pixmap, 0);
  else if (kind == HUE_SATURATION)
    UpdateHSpixmap(p->Pixmap, 1);
  else
    UpdateHBpixmap(p->Pixmap, 1);
  ShowFramedGradient(p->ColorBoxFrame, p->ColorBox, p->Pixmap);
  p->extra = owner;
  p->RegisterHook();
  // Both values start at 0, which puts the marker at the bottom left because Y is reversed. The
  // boxes and the marker must exist by now.
  p->SetMarkerPosition();
  return p;
}

// The values are stored as given; only the marker's place is clamped to the box.
void TTwoColorComponentsPicker::SetComponentsValues(int32_t x, int32_t y) {
  valueX = x;
  valueY = y;
  SetMarkerPosition();
}

void TTwoColorComponentsPicker::SetMarkerPosition() {
  const float bw = static_cast<float>(ColorBox->Width()),
              bh = static_cast<float>(ColorBox->Height());
  // In a box of 110 by 110, hue 180 gives 0.5 and cx 55, while saturation 25 gives 0.25, reversed
  // 0.75, and cy 82.
  float a = static_cast<float>(valueX) / fValueX;
  float b = static_cast<float>(valueY) / fValueY;
  if (reverseX) a = 1 - a;
  if (reverseY) b = 1 - b;
  const int32_t cx = static_cast<int32_t>(std::clamp(a * bw, 0.0f, bw));
  const int32_t cy = static_cast<int32_t>(std::clamp(b * bh, 0.0f, bh));
  MarkerButton->SetShape(xActiveStart + cx - MarkerButton->Width() / 2,
                         yActiveStart + cy - MarkerButton->Height() / 2, MarkerButton->Width(),
                         MarkerButton->Height());
}

// Shows Pixmap as it stands, so a new gradient has to be painted into it first.
void TTwoColorComponentsPicker::UpdateColorBox() {
  ColorBox->SetPixmap(Pixmap);
}

void TTwoColorComponentsPicker::PickAt(int32_t x, int32_t y) {
  const int32_t bw = ColorBox->Width(), bh = ColorBox->Height();
  // Subtracting half a marker makes the point relative to the colour box. The clamp allows
  // slightly more than the box's size, and share limits the rest to 0 to 1.
  int32_t px = std::clamp(x - MarkerButton->Width() / 2, 0, xActiveEnd);
  int32_t py = std::clamp(y - MarkerButton->Height() / 2, 0, yActiveEnd);
  if (reverseX) px = bw - px;
  if (reverseY) py = bh - py;
  const auto share = [](int32_t v, int32_t size) {
    return size > 0 ? std::clamp(static_cast<float>(v) / static_cast<float>(size), 0.0f, 1.0f)
                    : 0.0f;
  };
  // Fractions are cut off: in a box 110 high, y 33 with a marker of 11 gives 28, reversed 82, and
  // so 74 of 100. The marker is then placed from the stored value, not from the pointer.
  valueX = static_cast<int32_t>(fValueX * share(px, bw));
  valueY = static_cast<int32_t>(fValueY * share(py, bh));
  SetMarkerPosition();
  Report(0, nullptr);
}

TEventRef TTwoColorComponentsPicker::OnEvent(const TEventRef& event) {
  if (From(event, ActiveArea) && DragSetsValue(event, mousePressed)) PickAt(event->x, event->y);
  return event;
}

TTwoColorComponentsPickerRef CreateTwoColorComponentsPicker(int32_t x, int32_t y, int32_t w,
                                                            int32_t h, TGadget* group, int32_t kind,
                                                            const TObjectRef& owner,
                                                            const TPixmapRef& markerPixmap) {
  return TTwoColorComponentsPicker::Make(x, y, w, h, group, kind, owner, markerPixmap);
}
