/*
 * Puts a toolkit text field and a hidden default button into one panel and turns their raw events
 * into plain reports with data 0. Create builds the gadgets, stores the owner in extra and only
 * then registers the hook. From there OnEvent decides what gets out: a lost focus or the button's
 * action becomes a report, typing is held back. The setters and GetText just forward to the
 * gadgets.
 */
#include "widgets/controls/text_field_b.h"

std::shared_ptr<TTextFieldB> TTextFieldB::Create(int32_t x, int32_t y, int32_t w, int32_t h,
                                                 TGadget* group, int32_t style,
                                                 const TObjectRef& owner) {
  auto t = std::make_shared<TTextFieldB>();
  t->panel = CreatePanel(x, y, w, h, group);
  t->SetProxy(t->panel);
  t->textfield = CreateTextField(0, 0, w, h, t->panel.get(), style);
  t->textfield->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  t->okButton = CreateButton("", 0, 0, 20, 20, t->panel.get(), BUTTON_OK);
  t->okButton->Hide();
  t->extra = owner;
  t->RegisterHook();
  return t;
}

void TTextFieldB::SetText(const std::string& text) {
  textfield->SetText(text);
}

std::string TTextFieldB::GetText() {
  return textfield->Text();
}

void TTextFieldB::SetTextColor(int32_t r, int32_t g, int32_t b) {
  panel->SetTextColor(r, g, b);
  textfield->SetTextColor(r, g, b);
}

void TTextFieldB::SetColor(int32_t r, int32_t g, int32_t b) {
  textfield->SetColor(r, g, b);
}

void TTextFieldB::_SetGadgetFilter(TKeyFilter filter, TObject* context) {
  textfield->SetFilter(filter, context);
}

TEventRef TTextFieldB::OnEvent(const TEventRef& event) {
  if (From(event, textfield)) {
    if (event->id == EVENT_GADGET_LOST_FOCUS) {
      // Copied at each loss of focus, so the field carries the widget's present owner even if
      // extra was replaced after Create.
      textfield->extra = extra;
      Report(0, nullptr);
      return nullptr;
    }
    // Typing is answered with null, as the handled events are; the field's other events pass on
    // unchanged.
    return event->id == EVENT_GADGET_ACTION ? nullptr : event;
  }
  if (From(event, okButton) && event->id == EVENT_GADGET_ACTION) {
    // Enter: the field gave up the focus first, which reported already.
    Report(0, nullptr);
    return nullptr;
  }
  return event;
}

TTextFieldBRef CreateTextFieldB(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* group,
                                int32_t style, const TObjectRef& owner) {
  return TTextFieldB::Create(x, y, w, h, group, style, owner);
}
