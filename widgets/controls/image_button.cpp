/*
 * Turns mouse events on an inner panel into picture changes and a report made at the press. The
 * lasting state and the passing flags mousePressed and mouseOver together pick the picture: hover
 * and press looks appear in NORMAL alone, so an ACTIVE or DISABLED button keeps its look until its
 * state changes. SetState and ToggleState emit nothing, so an owner can call them while it handles
 * a report.
 */
#include "widgets/controls/image_button.h"

std::shared_ptr<TImageButton> TImageButton::Make(const TIconPixmapsRef& iconPixmaps, int32_t x,
                                                 int32_t y, int32_t w, int32_t h, TGadget* group,
                                                 int32_t buttonKind, const TObjectRef& owner,
                                                 const std::string& tooltip) {
  auto button = std::make_shared<TImageButton>();
  button->IconPixmaps = iconPixmaps;
  button->Panel = CreatePanel(x, y, w, h, group, PANEL_ACTIVE);
  button->SetInner(button->Panel, owner);
  button->buttonKind = buttonKind;
  if (!tooltip.empty()) button->Panel->SetTooltip(tooltip);
  button->Show(iconPixmaps ? iconPixmaps->Normal : nullptr);
  button->RegisterHook();
  return button;
}

void TImageButton::Show(const TPixmapRef& look) {
  Panel->SetPixmap(look);
}

void TImageButton::ShowIdle() {
  if (!IconPixmaps) return;
  Show(mouseOver ? IconPixmaps->MouseOver : IconPixmaps->Normal);
}

// The press is dropped even when the state stays the same, but then the picture is not touched.
// mouseOver survives, so a later release can still bring back the hover look.
void TImageButton::SetState(int32_t s) {
  mousePressed = 0;
  if (s == state) return;
  state = s;
  if (!IconPixmaps) return;
  Show(s == ACTIVE     ? IconPixmaps->Active
       : s == DISABLED ? IconPixmaps->Disabled
                       : IconPixmaps->Normal);
}

void TImageButton::ToggleState() {
  if (!IconPixmaps) return;
  if (state == NORMAL) {
    state = ACTIVE;
    Show(IconPixmaps->Active);
  } else if (state == ACTIVE) {
    state = NORMAL;
    Show(IconPixmaps->Normal);
  }
}

TEventRef TImageButton::OnEvent(const TEventRef& event) {
  if (!FromSelf(event) || state == DISABLED || !IconPixmaps) return event;
  switch (event->id) {
    case EVENT_MOUSE_DOWN:
      // While the flag is set a further down is ignored, so one press makes one report. A report
      // that ends in SetState(ACTIVE) clears the flag, and the later release then finds state
      // ACTIVE and leaves the picture on.
      if (mousePressed) break;
      if (state == NORMAL) Show(IconPixmaps->Active);
      // Pressed first: the report's hooks may look at the button.
      mousePressed = 1;
      Report(buttonKind, extra);
      break;
    case EVENT_MOUSE_UP:
      mousePressed = 0;
      if (state == NORMAL) ShowIdle();
      break;
    case EVENT_MOUSE_MOVE:
      // No button held: a release went elsewhere; the press is over.
      if (mousePressed && event->data == 0) {
        mousePressed = 0;
        if (state == NORMAL) ShowIdle();
      }
      break;
    case EVENT_MOUSE_ENTER:
      mouseOver = 1;
      if (state == NORMAL) Show(IconPixmaps->MouseOver);
      break;
    case EVENT_MOUSE_LEAVE:
      mouseOver = 0;
      mousePressed = 0;
      if (state == NORMAL) Show(IconPixmaps->Normal);
      break;
    default:
      break;
  }
  return event;
}

std::shared_ptr<TSimpleImageButton> TSimpleImageButton::Make(const TPixmapRef& pixmap, int32_t x,
                                                             int32_t y, int32_t w, int32_t h,
                                                             TGadget* group, int32_t buttonKind,
                                                             const TObjectRef& owner,
                                                             const std::string& tooltip) {
  auto button = std::make_shared<TSimpleImageButton>();
  button->Panel = CreatePanel(x, y, w, h, group, PANEL_ACTIVE);
  button->SetInner(button->Panel, owner);
  button->buttonKind = buttonKind;
  if (!tooltip.empty()) button->Panel->SetTooltip(tooltip);
  button->Panel->SetPixmap(pixmap);
  button->RegisterHook();
  return button;
}

void TSimpleImageButton::SetButtonPixmap(const TPixmapRef& pixmap) {
  Panel->SetPixmap(pixmap);
}

// Returns nullptr for a press it has reported, whereas TImageButton passes its presses on.
TEventRef TSimpleImageButton::OnEvent(const TEventRef& event) {
  if (!FromSelf(event) || event->id != EVENT_MOUSE_DOWN) return event;
  Report(buttonKind, extra);
  return nullptr;
}

void SetLook(const TGadgetRef& gadget, int32_t state) {
  if (auto button = std::dynamic_pointer_cast<TImageButton>(gadget)) button->SetState(state);
}

// The old button is released first: when active and button are the same gadget it goes NORMAL,
// then ACTIVE, and ends up on. In the other order it would end up off. A null button leaves the
// row with none pressed.
void PressInRow(TGadgetRef& active, const TGadgetRef& button) {
  SetLook(active, TImageButton::NORMAL);
  active = button;
  SetLook(active, TImageButton::ACTIVE);
}
