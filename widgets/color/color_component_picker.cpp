/*
 * Builds and runs one gradient strip, keeping its marker, spinner and value field in step. Make
 * lays out the active area, frame, box and marker. Afterwards a mouse event that DragSetsValue
 * accepts goes through OnEvent to PickAt, and a spinner action goes through OnEvent to
 * SetMarkerPosition; both paths end in Report. Values run from 0 to fValue, which has to be set
 * before the spinner range and the marker position are worked out. SetComponentValue sets the
 * value from outside without a report, so an owner can call it while handling one.
 */
#include "widgets/color/color_component_picker.h"

#include <algorithm>

#include "widgets/color/color_gradients.h"
#include "widgets/color/framed_color_box.h"

namespace {

constexpr int32_t SpinnerWidth = 50;

int32_t MarkerWidth(const TPixmapRef& marker) {
  return marker ? marker->width : 0;
}
int32_t MarkerHeight(const TPixmapRef& marker) {
  return marker ? marker->height : 0;
}

}  // namespace

std::shared_ptr<TColorComponentPicker> TColorComponentPicker::Make(
    int32_t x, int32_t y, int32_t w, int32_t h, TGadget* group, int32_t kind,
    const TObjectRef& owner, const TPixmapRef& markerPixmap, int32_t noSpinner) {
  auto p = std::make_shared<TColorComponentPicker>();
  p->kind = kind;
  p->fValue = kind == HUE ? 360.0f : 100.0f;
  p->Panel = CreatePanel(x, y, w, h, group);
  p->SetProxy(p->Panel);
  const int32_t areaWidth = noSpinner == 0 ? w - SpinnerWidth : w;
  p->ActiveArea = CreatePanel(0, 0, areaWidth, h, p->Panel.get(), PANEL_ACTIVE);
  if (noSpinner == 0) {
    p->Spinner = CreateSpinner(areaWidth, 0, SpinnerWidth, h, p->Panel.get(), 0, nullptr);
    SetSpinnerRange(p->Spinner, 0, p->fValue, 0);
  }
  const int32_t mw = MarkerWidth(markerPixmap), mh = MarkerHeight(markerPixmap);
  p->MarkerButton = CreatePanel(0, h - mh, mw, mh, p->ActiveArea.get());
  p->MarkerButton->SetPixmap(markerPixmap);
  p->MarkerButton->Disable();
  // Half a marker is left free at each end so that the marker's centre can reach both ends of the
  // gradient. With w 200, a spinner and a marker 9 wide, areaWidth is 150 and the strip runs from
  // 4 to 146; the frame starts at 2 and is 146 wide, which leaves a box of 142, equal to
  // BoxWidth().
  p->xActiveStart = mw / 2;
  p->xActiveEnd = areaWidth - mw / 2;
  MakeFramedColorBox(p->ActiveArea.get(), p->xActiveStart - 2, 0,
                     p->xActiveEnd - p->xActiveStart + 4, h - mh, p->ColorBoxFrame, p->ColorBox);
  const int32_t bw = p->ColorBox->Width(), bh = p->ColorBox->Height();
  p->Pixmap = kind == HUE          ? MakeHuePixmap(bw, bh)
              : kind == SATURATION ? MakeSaturationPixmap(bw, bh)
                                   : MakeBrightnessPixmap(bw, bh);
  ShowFramedGradient(p->ColorBoxFrame, p->ColorBox, p->Pixmap);
  p->extra = owner;
  p->RegisterHook();
  p->SetMarkerPosition();
  return p;
}

void TColorComponentPicker::SetComponentValue(int32_t v) {
  value = v;
  if (Spinner) SetSpinnerValue(Spinner, v);
  SetMarkerPosition();
}

void TColorComponentPicker::SetMarkerPosition() {
  const float box = static_cast<float>(BoxWidth());
  // Hue 180 on a strip of 142 gives offset 71; the clamp keeps the marker on the strip for a value
  // outside 0..fValue.
  const float offset = std::clamp(static_cast<float>(value) * box / fValue, 0.0f, box);
  const int32_t centre = xActiveStart + static_cast<int32_t>(offset);
  MarkerButton->SetShape(centre - MarkerButton->Width() / 2, MarkerButton->Y(),
                         MarkerButton->Width(), MarkerButton->Height());
}

void TColorComponentPicker::UpdateColorBox() {
  ColorBox->SetPixmap(Pixmap);
}

void TColorComponentPicker::PickAt(int32_t x) {
  if (x < xActiveStart) {
    SetComponentValue(0);
  } else if (x > xActiveEnd) {
    SetComponentValue(static_cast<int32_t>(fValue));
  } else {
    // left is also the distance from xActiveStart, as both subtract half the marker width: with a
    // marker 9 wide, x 75 gives left 71, and 71 / 142 of 360 is 180. The marker stays under the
    // pointer instead of being placed again from the truncated value.
    const int32_t left = x - MarkerButton->Width() / 2;
    MarkerButton->SetShape(left, MarkerButton->Y(), MarkerButton->Width(), MarkerButton->Height());
    const float share =
        BoxWidth() > 0 ? static_cast<float>(left) / static_cast<float>(BoxWidth()) : 0.0f;
    value = static_cast<int32_t>(fValue * std::clamp(share, 0.0f, 1.0f));
    if (Spinner) SetSpinnerValue(Spinner, value);
  }
  Report(0, nullptr);
}

TEventRef TColorComponentPicker::OnEvent(const TEventRef& event) {
  if (From(event, ActiveArea)) {
    if (DragSetsValue(event, mousePressed)) PickAt(event->x);
    return event;
  }
  if (Spinner && From(event, Spinner) && event->id == EVENT_GADGET_ACTION) {
    value = static_cast<int32_t>(SpinnerValue(Spinner));
    SetMarkerPosition();
    Report(0, nullptr);
  }
  return event;
}

TColorComponentPickerRef CreateColorComponentPicker(int32_t x, int32_t y, int32_t w, int32_t h,
                                                    TGadget* group, int32_t kind,
                                                    const TObjectRef& owner,
                                                    const TPixmapRef& markerPixmap,
                                                    int32_t noSpinner) {
  return TColorComponentPicker::Make(x, y, w, h, group, kind, owner, markerPixmap, noSpinner);
}
