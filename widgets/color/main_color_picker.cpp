/*
 * Runs the colour dialog, in which a square, the HSB strips, the RGB spinners and a preview panel
 * show one edited colour, held as RGB, HSB and alpha. InitByColorObject stores the colour object,
 * and Init records the opening colour beside the edited one. OnEvent then takes the changed
 * control's values, converts between RGB and HSB, refreshes the other controls and writes the
 * object. CANCEL, Escape and closing the window write the opening colour back; OK, CANCEL and
 * Escape also report. The setters used for refreshing must not report, or one edit would set off
 * another.
 */
#include "widgets/color/main_color_picker.h"

#include "raster/color_conversions.h"
#include "raster/pixmap_utilities.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/color/color_gradients.h"

TMainColorPickerRef MainColorPicker;

namespace {

constexpr int32_t EscapeKey = 27;

// The picker window's own report sends the window state back.
bool RoutePickerReport(const TEventRef&, const TGadgetRef& source) {
  // Compares with the global, so only reports of the instance stored in MainColorPicker are taken;
  // Make adds the route but does not set the global.
  if (!MainColorPicker || source != MainColorPicker) return false;
  WindowsManagerState.AutomaticSetState();
  return true;
}

}  // namespace

std::shared_ptr<TMainColorPicker> TMainColorPicker::Make(TGadget* window, const TObjectRef& owner,
                                                         const TPixmapRef& markerStrip,
                                                         const TPixmapRef& markerArea) {
  AddGadgetActionRoute(RoutePickerReport);
  auto p = std::make_shared<TMainColorPicker>();
  // Active, so Escape reaches the picker wherever the focus is inside it.
  p->Panel = CreatePanel(10, 10, window->ClientWidth() - 20, window->ClientHeight() - 10, window,
                         PANEL_ACTIVE);
  p->SetProxy(p->Panel);
  TGadget* panel = p->Panel.get();
  using TSquare = TTwoColorComponentsPicker;
  p->SaturationBrightnessPicker = CreateTwoColorComponentsPicker(
      0, 0, 150, 150, panel, TSquare::SATURATION_BRIGHTNESS, nullptr, markerArea);
  p->HueSaturationPicker = CreateTwoColorComponentsPicker(
      0, 0, 150, 150, panel, TSquare::HUE_SATURATION, nullptr, markerArea);
  p->HueBrightnessPicker = CreateTwoColorComponentsPicker(
      0, 0, 150, 150, panel, TSquare::HUE_BRIGHTNESS, nullptr, markerArea);
  // Only the square for mode 0 stays visible, matching the start value of twoColorPickerMode and
  // the "H" button selected below.
  p->HueSaturationPicker->Hide();
  p->HueBrightnessPicker->Hide();
  p->BcolorBlack =
      TSimpleImageButton::Make(PixmapColorBlack, 10, 157, 17, 17, panel, 0, p, "Black");
  p->BcolorTransparent =
      TSimpleImageButton::Make(PixmapColorTransparent, 34, 157, 17, 17, panel, 0, p, "Transparent");
  p->HueButton = CreateButton("H", 155, 0, 35, 22, panel, BUTTON_RADIO);
  p->SaturationButton = CreateButton("S", 155, 27, 35, 22, panel, BUTTON_RADIO);
  p->BrightnessButton = CreateButton("B", 155, 54, 35, 22, panel, BUTTON_RADIO);
  p->HueButton->SetState(1);
  p->HSBpicker = THSBColorPicker::Make(190, 3, 200, 22, panel, nullptr, markerStrip, 0);
  TGadgetRef preview = CreatePanel(155, 84, 36, 60, panel, PANEL_BORDER);
  p->PanelColor = CreatePanel(0, 0, 36, 28, preview.get());
  p->PanelCurrentColor = CreatePanel(0, 28, 36, 28, preview.get());
  const auto spinner = [&](const char* name, int32_t labelX, int32_t spinnerX) {
    CreateLabel(name, labelX, 96, 12, 22, panel);
    TSpinnerRef s = CreateSpinner(spinnerX, 94, 50, 22, panel, 0, nullptr);
    SetSpinnerRange(s, 0, 255, 0);
    return s;
  };
  p->RedSpinner = spinner("R", 196, 208);
  p->GreenSpinner = spinner("G", 265, 277);
  p->BlueSpinner = spinner("B", 334, 346);
  p->OkButton = CreateButton("OK", 220, 141, 80, 22, panel);
  p->CancelButton = CreateButton("CANCEL", 310, 141, 80, 22, panel, BUTTON_CANCEL);
  p->extra = owner;
  p->RegisterHook();
  // Color is still null here; this only gives the controls a first state.
  p->Init(255, 0, 0);
  return p;
}

void TMainColorPicker::InitByColorObject(const TColorRef& color) {
  Color = color;
  // Set before Init, which leaves alpha alone but draws both preview panels with it. A null colour
  // starts as opaque black.
  alpha = alphaCurrent = color ? color->alpha : 1.0f;
  if (color)
    Init(color->R, color->G, color->B);
  else
    Init(0, 0, 0);
}

void TMainColorPicker::Init(int32_t r, int32_t g, int32_t b) {
  redCurrent = r, greenCurrent = g, blueCurrent = b;
  // For a grey, hueCurrent stays as it was, so the hue of the last opening is carried over.
  RGBtoHSB(r, g, b, hueCurrent, saturationCurrent, brightnessCurrent);
  red = r, green = g, blue = b;
  hue = hueCurrent, saturation = saturationCurrent, brightness = brightnessCurrent;
  UpdateHSBpicker();
  UpdateTwoColorComponenets();
  UpdateRGBspinners();
  UpdateColorPanels(1);
}

void TMainColorPicker::UpdateHSBpicker() {
  HSBpicker->SetHSB(hue, saturation, brightness);
}

TTwoColorComponentsPickerRef TMainColorPicker::ShownSquare() const {
  return twoColorPickerMode == 1   ? HueSaturationPicker
         : twoColorPickerMode == 2 ? HueBrightnessPicker
                                   : SaturationBrightnessPicker;
}

// Only the shown square is brought up to date. It takes whole units, so saturation 0.5 is passed
// as 50, and its gradient is refilled from the third component, the one it does not edit;
// UpdateColorBox then shows the new pixels.
void TMainColorPicker::UpdateTwoColorComponenets() {
  TTwoColorComponentsPickerRef square = ShownSquare();
  if (twoColorPickerMode == 1) {
    square->SetComponentsValues(static_cast<int32_t>(hue), static_cast<int32_t>(saturation * 100));
    UpdateHSpixmap(square->Pixmap, brightness);
  } else if (twoColorPickerMode == 2) {
    square->SetComponentsValues(static_cast<int32_t>(hue), static_cast<int32_t>(brightness * 100));
    UpdateHBpixmap(square->Pixmap, saturation);
  } else {
    square->SetComponentsValues(static_cast<int32_t>(saturation * 100),
                                static_cast<int32_t>(brightness * 100));
    UpdateSBpixmap(square->Pixmap, hue);
  }
  square->UpdateColorBox();
}

void TMainColorPicker::UpdateRGBspinners() {
  SetSpinnerValue(RedSpinner, red);
  SetSpinnerValue(GreenSpinner, green);
  SetSpinnerValue(BlueSpinner, blue);
}

void TMainColorPicker::UpdateColorPanels(int32_t both) {
  PanelColor->SetPixmap(
      MakeColorPixmap(PanelColor->Width(), PanelColor->Height(), red, green, blue, alpha, nullptr));
  if (both == 1)
    PanelCurrentColor->SetPixmap(MakeColorPixmap(PanelCurrentColor->Width(),
                                                 PanelCurrentColor->Height(), redCurrent,
                                                 greenCurrent, blueCurrent, alphaCurrent, nullptr));
}

void TMainColorPicker::WriteColor() {
  if (Color) Color->Set(red, green, blue, alpha);
}

// Alpha is set first so that both the preview and the written colour are opaque; an edit after
// "Transparent" therefore brings the colour back to alpha 1.
void TMainColorPicker::EditDone() {
  alpha = 1;
  UpdateColorPanels(0);
  WriteColor();
}

// Resets the fields and the object but redraws no control; Init refreshes them at the next
// opening.
void TMainColorPicker::RestoreCurrent() {
  red = redCurrent, green = greenCurrent, blue = blueCurrent;
  hue = hueCurrent, saturation = saturationCurrent, brightness = brightnessCurrent;
  alpha = alphaCurrent;
  WriteColor();
}

// The mode is stored before the update because ShownSquare reads it. Hidden squares are not kept
// current, so the newly chosen one is refreshed before it is shown.
void TMainColorPicker::SetMode(int32_t mode) {
  if (mode == twoColorPickerMode) return;
  twoColorPickerMode = mode;
  UpdateTwoColorComponenets();
  for (const TTwoColorComponentsPickerRef& square :
       {SaturationBrightnessPicker, HueSaturationPicker, HueBrightnessPicker}) {
    if (square == ShownSquare())
      square->Show();
    else
      square->Hide();
  }
}

TEventRef TMainColorPicker::OnEvent(const TEventRef& event) {
  // Close and key events have to be handled ahead of the EVENT_GADGET_ACTION test, which returns
  // for any other event id.
  if (event->id == EVENT_WINDOW_CLOSE && Target() && Target()->parent &&
      event->source.get() == Target()->parent) {
    // Closed by its close box: as CANCEL, without a report.
    RestoreCurrent();
    return event;
  }
  if (event->id == EVENT_KEY_DOWN && event->data == EscapeKey && FromSelf(event)) {
    // Restored before the report, so the owner finds the opening colour in the object.
    RestoreCurrent();
    Report(0, nullptr);
    return nullptr;
  }
  if (event->id != EVENT_GADGET_ACTION) return event;
  const auto& source = event->source;
  if (From(event, RedSpinner) || From(event, GreenSpinner) || From(event, BlueSpinner)) {
    // All three are read, whichever one changed. The spinners are not set again, as they are the
    // source of the edit.
    red = static_cast<int32_t>(SpinnerValue(RedSpinner));
    green = static_cast<int32_t>(SpinnerValue(GreenSpinner));
    blue = static_cast<int32_t>(SpinnerValue(BlueSpinner));
    RGBtoHSB(red, green, blue, hue, saturation, brightness);
    UpdateHSBpicker();
    UpdateTwoColorComponenets();
    EditDone();
  } else if (From(event, HSBpicker)) {
    hue = HSBpicker->hue, saturation = HSBpicker->saturation, brightness = HSBpicker->brightness;
    HSBtoRGB(hue, saturation, brightness, red, green, blue);
    UpdateRGBspinners();
    UpdateTwoColorComponenets();
    EditDone();
  } else if (From(event, SaturationBrightnessPicker) || From(event, HueSaturationPicker) ||
             From(event, HueBrightnessPicker)) {
    // The cast relies on the tests above, which admit only the three squares. On the saturation x
    // brightness square, valueX 50 and valueY 100 give 0.5 and 1. The component the square does
    // not edit keeps its value, so the square's gradient still fits and it is not refreshed here.
    auto* square = static_cast<TTwoColorComponentsPicker*>(source.get());
    if (square->kind == TTwoColorComponentsPicker::SATURATION_BRIGHTNESS) {
      saturation = square->valueX / 100.0f;
      brightness = square->valueY / 100.0f;
    } else if (square->kind == TTwoColorComponentsPicker::HUE_SATURATION) {
      hue = static_cast<float>(square->valueX);
      saturation = square->valueY / 100.0f;
    } else {
      hue = static_cast<float>(square->valueX);
      brightness = square->valueY / 100.0f;
    }
    HSBtoRGB(hue, saturation, brightness, red, green, blue);
    UpdateRGBspinners();
    UpdateHSBpicker();
    EditDone();
  } else if (From(event, BcolorBlack)) {
    red = green = blue = 0;
    RGBtoHSB(red, green, blue, hue, saturation, brightness);  // the hue stays
    UpdateRGBspinners();
    UpdateHSBpicker();
    UpdateTwoColorComponenets();
    EditDone();
  } else if (From(event, BcolorTransparent)) {
    // EditDone is not used, as it would set alpha back to 1. The RGB and HSB fields stay, so a
    // later edit starts from the same colour.
    alpha = 0;
    UpdateColorPanels(0);
    WriteColor();
  } else if (From(event, HueButton)) {
    SetMode(0);
  } else if (From(event, SaturationButton)) {
    SetMode(1);
  } else if (From(event, BrightnessButton)) {
    SetMode(2);
  } else if (From(event, OkButton)) {
    // Writes the current fields once more, alpha included, so a colour made transparent stays so
    // after "OK".
    WriteColor();
    Report(0, nullptr);
  } else if (From(event, CancelButton)) {
    RestoreCurrent();
    Report(0, nullptr);
  }
  return event;
}
