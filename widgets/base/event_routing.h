// How a GUI event finds the group that owns its source control. The main
// loop hands every event it takes from the queue to RouteGadgetEvent; only
// gadget actions and selects (0x2001, 0x2003) and pointer moves and leaves
// (0x403, 0x406) do anything here.
#pragma once

#include "platform/events.h"
#include "platform/gadgets.h"

// Gadget action or select:
//  1. dropped while the active bitmap tool engine is not ready; the source's
//     group then runs UpdateGadgets, so a control that already toggled shows
//     the model again (nothing is replayed later);
//  2. FilterGuiEvent;
//  3. the source control's extra as a group -> its ManageEvent; else the
//     first action route that takes the event (the gadgets tree's rows, the
//     main colour picker);
//  4. in the NORMAL window state, the source's window gets the focus back
//     on its top panel.
// Pointer moves and leaves go to every pointer route (the gadgets tree keeps
// its hover row that way).
void RouteGadgetEvent(const TEventRef& event);

// A road for events whose source carries no group. The widgets that make
// such sources register theirs when the first one is made, so this base
// needs to know none of them. An action route returns true when the event
// was its own; adding a route twice keeps one.
using TGadgetRoute = bool (*)(const TEventRef& event, const TGadgetRef& source);
void AddGadgetActionRoute(TGadgetRoute route);
void AddPointerRoute(TGadgetRoute route);

// Gives the keyboard focus to the top panel of the window holding the gadget
// (the gadget's ancestor just below the window); nothing outside a window.
void ActivateActiveParentGroup(TGadget* gadget);

// What a click on the control makes: a gadget action from it whose extra is
// the group (may be null), emitted so that the control's own handler does
// the work. Nothing for a control that was never made.
void PressControl(const TGadgetRef& control, const TObjectRef& group);
// A mouse-button press on the gadget, emitted likewise.
void MousePressControl(const TGadgetRef& control);
