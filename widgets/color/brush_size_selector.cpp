/*
 * Lets the user set a whole-number size with four step buttons, a text field or a slider, and
 * keeps field and slider showing the same value. OnEvent works out the new size from the gadget
 * that acted and reports it. ClampAndShow then limits it to sizeMin..sizeMax and writes it back to
 * both.
 */
#include "widgets/color/brush_size_selector.h"

#include <algorithm>

#include "foundation/text_format.h"
#include "raster/pixmap_pools.h"
#include "widgets/base/decimal_text.h"

std::shared_ptr<TBrushSizeSelector> TBrushSizeSelector::Make(
    int32_t x, int32_t y, TGadget* group, const TIconPixmapsRef& iconsDecrease1,
    const TIconPixmapsRef& iconsDecrease5, const TIconPixmapsRef& iconsIncrease1,
    const TIconPixmapsRef& iconsIncrease5, int32_t sizeMax, const TObjectRef& owner) {
  auto s = std::make_shared<TBrushSizeSelector>();
  s->sizeMax = sizeMax;
  s->Panel = CreatePanel(x, y, 136, 97, group);
  s->SetInner(s->Panel, owner);
  TGadget* p = s->Panel.get();
  // The four buttons are 24 wide and leave 48 to 88 for the preview and the field, filling the
  // panel's 136.
  const auto button = [&](const TIconPixmapsRef& icons, int32_t bx, const char* tooltip) {
    auto b = TImageButton::Make(icons, bx, 8, 24, 24, p, 0, nullptr, tooltip);
    b->SetLayout(EDGE_ALIGNED, EDGE_FREE, EDGE_ALIGNED, EDGE_FREE);
    return b;
  };
  s->IBleftB = button(iconsDecrease5, 0, "Decrease 5 Pixels.");
  s->IBleftA = button(iconsDecrease1, 24, "Decrease 1 Pixel.");
  s->DabPixmapPanel = CreatePanel(48, 0, 40, 40, p);
  s->IBrightA = button(iconsIncrease1, 88, "Increase 1 Pixel.");
  s->IBrightB = button(iconsIncrease5, 112, "Increase 5 Pixels.");
  s->TFdabSize = CreateTextFieldB(48, 40, 40, 20, p, 0, nullptr);
  s->TFdabSize->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);
  s->Slider = CreateSlider(5, 70, 126, 20, p, SLIDER_HORIZONTAL | SLIDER_TRACKBAR);
  s->Slider->SetRange(s->sizeMin, s->sizeMax);
  s->Panel->SetShape(x, y, 136, 90);
  // Any gadget action of the program brings its display back in range.
  s->RegisterHook(THearing::EVERY_EVENT);
  // Must follow the creation of the field and the slider, since SetSize writes to both.
  s->SetSize(s->size);
  return s;
}

// Stores the size without limiting it; the next gadget action heard does that.
void TBrushSizeSelector::SetSize(int32_t s) {
  size = s;
  TFdabSize->SetText(IntText(s));
  Slider->SetValue(s);
}

void TBrushSizeSelector::SetDabPixmap(TSuperBrushTool& tool) {
  DabPixmapPanel->SetPixmap(MakeBrushPreviewPixmap(tool, pixmapMaxSize, BrushSizeSelectorBuffer));
}

void TBrushSizeSelector::ClampAndShow() {
  // sizeMax must not be below sizeMin, as std::clamp is undefined for a reversed range.
  size = std::clamp(size, sizeMin, sizeMax);
  // Every selector hears every gadget action (each trackbar step of any
  // spinner), and a field given its own text again lays it out anew.
  const std::string text = IntText(size);
  if (TFdabSize->GetText() != text) TFdabSize->SetText(text);
  Slider->SetValue(size);
}

TEventRef TBrushSizeSelector::OnEvent(const TEventRef& event) {
  if (event->id != EVENT_GADGET_ACTION) return event;
  bool changed = true;
  if (From(event, IBleftA)) {
    size -= 1;
  } else if (From(event, IBleftB)) {
    // Adding 5 before the second remainder keeps the result in 0..4 for negative sizes too. So 13
    // gives 3 and drops to 10, while 10 gives 0 and drops a full 5.
    const int32_t past = ((size % 5) + 5) % 5;  // above the multiple of 5 below
    size -= past == 0 ? 5 : past;
  } else if (From(event, IBrightA)) {
    size += 1;
  } else if (From(event, IBrightB)) {
    // Goes to the next multiple of 5 above: 13 and 10 both become 15.
    size = size - ((size % 5) + 5) % 5 + 5;
  } else if (From(event, TFdabSize)) {
    size = DecimalTextToInt(TFdabSize->GetText());
  } else if (From(event, Slider)) {
    size = Slider->Value();
  } else {
    changed = false;
  }
  // A typed number beyond the range is still unclamped in size while Report runs. Actions of other
  // gadgets are not reported.
  if (changed) Report(0, nullptr);
  // Every gadget action the selector sees brings its display back in range.
  ClampAndShow();
  return event;
}
