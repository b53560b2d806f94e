/*
 * Lets a widget built around an inner panel listen to emitted events and report as one gadget.
 * SetInner comes first, then RegisterHook; from then on EventHook passes events to OnEvent until
 * RemoveHook. The `hooked` flag keeps registration and removal paired.
 */
#include "widgets/base/own_widget.h"

TOwnWidget::~TOwnWidget() {
  // The hook holds a bare pointer to this widget, so it must not outlive it.
  RemoveHook();
}

void TOwnWidget::Cleanup() {
  RemoveHook();
  Free();
}

void TOwnWidget::SetInner(const TGadgetRef& innerPanel, const TObjectRef& owner) {
  SetProxy(innerPanel);
  extra = owner;
}

void TOwnWidget::RegisterHook(THearing hearing) {
  // A second call is ignored even with another hearing; call RemoveHook first to change it.
  if (hooked) return;
  if (hearing == THearing::EVERY_EVENT) {
    AddEmitEventHook(&TOwnWidget::EventHook, this);
  } else {
    // Of its holder only the holder's own events (its window closing), not
    // those of everything else the holder holds.
    std::vector<const TObject*> holder;
    // The holder is looked up only now, so moving the panel later does not update the route.
    if (TGadget* inner = Target(); inner && inner->parent) holder.push_back(inner->parent);
    AddRoutedEmitEventHook(&TOwnWidget::EventHook, this, {this}, std::move(holder));
  }
  hooked = true;
}

void TOwnWidget::RemoveHook() {
  if (!hooked) return;
  RemoveEmitEventHook(&TOwnWidget::EventHook, this);
  hooked = false;
}

void TOwnWidget::Report(int32_t data, const TObjectRef& reportExtra) {
  // Needs a widget owned by a shared pointer, so it cannot be called from a constructor.
  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, shared_from_this(), data, 0, 0, 0, reportExtra));
}

bool TOwnWidget::FromSelf(const TEventRef& event) const {
  return event->source.get() == this;
}

bool TOwnWidget::From(const TEventRef& event, const TGadget* control) {
  return control && event->source.get() == control;
}

bool TOwnWidget::DragSetsValue(const TEventRef& event, int32_t& mousePressed) {
  switch (event->id) {
    case EVENT_MOUSE_DOWN:
      mousePressed = 1;
      return true;
    case EVENT_MOUSE_UP:
      mousePressed = 0;
      return false;
    case EVENT_MOUSE_MOVE:
      // A move with data 0 ends the drag even when no mouse-up arrived, so the value stops
      // following the pointer.
      if (event->data == 0) mousePressed = 0;
      return mousePressed == 1;
    default:
      return false;
  }
}

TEventRef TOwnWidget::EventHook(const TEventRef& event, TObject* context) {
  auto* widget = dynamic_cast<TOwnWidget*>(context);
  if (!widget || !event) return event;
  // Held for the call: what the widget does may drop its last owner.
  TGadgetRef keep = widget->weak_from_this().lock();
  // A widget already freed or being destroyed lets the event pass on unchanged.
  if (!keep || widget->freed) return event;
  return widget->OnEvent(event);
}
