// The common part of the program's own widgets (image buttons, spinners, text
// fields, pickers, swatch grids, ...): a proxy gadget over an inner panel that
// behaves as one control towards its owner. The owner group sits in the
// widget's extra, so routing reaches the owner's ManageEvent with the widget
// as the event's source. The widget watches raw toolkit events through one
// emit-event hook with itself as context and reports with a gadget action
// that goes through the hooks and then the queue; it is never handed to
// the owner directly. The hook is routed: it sees the events of the widget,
// of every control inside its inner panel and of the gadget holding that
// panel (its window closing), not those of the hundreds of other widgets.
#pragma once

#include <cstdint>

#include "platform/events.h"
#include "platform/gadgets.h"

class TOwnWidget : public TProxyGadget {
 public:
  ~TOwnWidget() override;
  // Removes the hook, then frees the toolkit controls.
  virtual void Cleanup();

 protected:
  // Makes the inner panel the widget's control and stores the owner.
  void SetInner(const TGadgetRef& innerPanel, const TObjectRef& owner);
  // What the hook sees: the widget's own events, or every emitted event (a
  // widget that also acts on what other controls do).
  enum class THearing { OWN_EVENTS, EVERY_EVENT };
  // After SetInner: the inner panel decides the route.
  void RegisterHook(THearing hearing = THearing::OWN_EVENTS);
  void RemoveHook();
  // Sees the events it hears: returns one to pass it on, or null to swallow it.
  virtual TEventRef OnEvent(const TEventRef& event) = 0;
  // A gadget action with this widget as source, emitted now.
  void Report(int32_t data, const TObjectRef& reportExtra);
  // Whether the event comes from this widget (its inner panel) or `control`.
  bool FromSelf(const TEventRef& event) const;
  static bool From(const TEventRef& event, const TGadget* control);
  // Compared as pointers: a widget that hears every event asks this of each
  // of its controls for every gadget action, and a reference made of a
  // control's own type would be counted up and down each time.
  template <typename TControl>
  static bool From(const TEventRef& event, const std::shared_ptr<TControl>& control) {
    return From(event, static_cast<const TGadget*>(control.get()));
  }
  // A drag over an area, from the area's mouse events: a press starts it, a
  // release or a move with no button held (the release went elsewhere) ends
  // it. True for the press and the moves while it lasts: those set a value.
  static bool DragSetsValue(const TEventRef& event, int32_t& mousePressed);

 private:
  static TEventRef EventHook(const TEventRef& event, TObject* context);
  bool hooked = false;
};
