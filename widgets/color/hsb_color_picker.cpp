/*
 * Keeps three strips, an HSB triple and an RGB triple that describe one colour. SetRGB and SetHSB
 * convert and redraw the strips without a report. OnEvent takes the value of the strip the user
 * moved, refills the gradients that depend on it, converts to RGB and then reports, so the owner
 * reads finished fields. The floats hold the colour, while the strips show it truncated to whole
 * units.
 */
#include "widgets/color/hsb_color_picker.h"

#include "raster/color_conversions.h"
#include "widgets/color/color_gradients.h"

std::shared_ptr<THSBColorPicker> THSBColorPicker::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                       TGadget* group, const TObjectRef& owner,
                                                       const TPixmapRef& markerPixmap,
                                                       int32_t noSpinner) {
  auto p = std::make_shared<THSBColorPicker>();
  // Three strips of h and two gaps of 5: h 22 gives a height of 76, with strips at 0, 27 and 54.
  p->Panel = CreatePanel(x, y, w, 3 * h + 10, group);
  p->SetProxy(p->Panel);
  TGadget* panel = p->Panel.get();
  p->HuePicker = CreateColorComponentPicker(0, 0, w, h, panel, TColorComponentPicker::HUE, nullptr,
                                            markerPixmap, noSpinner);
  p->SaturationPicker = CreateColorComponentPicker(
      0, h + 5, w, h, panel, TColorComponentPicker::SATURATION, nullptr, markerPixmap, noSpinner);
  p->BrightnessPicker =
      CreateColorComponentPicker(0, 2 * (h + 5), w, h, panel, TColorComponentPicker::BRIGHTNESS,
                                 nullptr, markerPixmap, noSpinner);
  p->extra = owner;
  p->RegisterHook();
  p->SetRGB(255, 0, 0);
  return p;
}

void THSBColorPicker::SetRGB(int32_t r, int32_t g, int32_t b) {
  red = r, green = g, blue = b;
  // The old hue must still be in the field here, since a grey keeps it.
  RGBtoHSB(r, g, b, hue, saturation, brightness);
  UpdateDisplay();
}

void THSBColorPicker::SetHSB(float h, float s, float v) {
  hue = h, saturation = s, brightness = v;
  HSBtoRGB(hue, saturation, brightness, red, green, blue);
  UpdateDisplay();
}

void THSBColorPicker::RefillSaturation() {
  UpdateSaturationPixmap(SaturationPicker->Pixmap, hue, brightness);
  SaturationPicker->UpdateColorBox();
}

void THSBColorPicker::RefillBrightness() {
  UpdateBrightnessPixmap(BrightnessPicker->Pixmap, hue, saturation);
  BrightnessPicker->UpdateColorBox();
}

void THSBColorPicker::UpdateDisplay() {
  // The hue strip shows the same gradient for every colour, so only the other two are refilled.
  HuePicker->SetComponentValue(static_cast<int32_t>(hue));
  SaturationPicker->SetComponentValue(static_cast<int32_t>(saturation * 100));
  BrightnessPicker->SetComponentValue(static_cast<int32_t>(brightness * 100));
  RefillSaturation();
  RefillBrightness();
}

TEventRef THSBColorPicker::OnEvent(const TEventRef& event) {
  if (event->id != EVENT_GADGET_ACTION) return event;
  if (From(event, HuePicker)) {
    hue = static_cast<float>(HuePicker->value);
    RefillSaturation();
    RefillBrightness();
  } else if (From(event, SaturationPicker)) {
    // Only the moved component is replaced; the others keep fractions that their strips cannot
    // show. A strip's gradient does not depend on its own component, so the saturation strip is
    // not refilled here.
    saturation = static_cast<float>(SaturationPicker->value) / 100;
    RefillBrightness();
  } else if (From(event, BrightnessPicker)) {
    brightness = static_cast<float>(BrightnessPicker->value) / 100;
    RefillSaturation();
  } else {
    return event;
  }
  HSBtoRGB(hue, saturation, brightness, red, green, blue);
  Report(0, nullptr);
  return event;
}
