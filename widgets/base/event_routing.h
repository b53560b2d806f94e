// How a GUI event finds the group that owns its source control. The main
// loop hands every event it takes from the queue to RouteGadgetEvent; only
// gadget actions and selects (0x2001, 0x2003) and the tree rows' pointer
// moves and leaves (0x403, 0x406) do anything here.
#pragma once

#include "platform/events.h"
#include "platform/gadgets.h"

// Gadget action or select:
//  1. dropped while the active bitmap tool engine is not ready; the source's
//     group then runs UpdateGadgets, so a control that already toggled shows
//     the model again (nothing is replayed later);
//  2. FilterGuiEvent;
//  3. the source control's extra as a group -> its ManageEvent; else the
//     event's extra as a tree row event -> the tree's ManageEvent; else the
//     colour picker window's report -> the window-state manager's
//     AutomaticSetState;
//  4. in the NORMAL window state, the source's window gets the focus back
//     on its top panel.
// Pointer move over a tree row: the row becomes its tree's hover row, with
// whether the pointer is in the row's upper half; a move elsewhere or a
// leave of the row clears it.
void RouteGadgetEvent(const TEventRef& event);

// Gives the keyboard focus to the top panel of the window holding the gadget
// (the gadget's ancestor just below the window); nothing outside a window.
void ActivateActiveParentGroup(TGadget* gadget);

// What a click on the control makes: a gadget action from it whose extra is
// the group (may be null), emitted so that the control's own handler does
// the work. Nothing for a control that was never made.
void PressControl(const TGadgetRef& control, const TObjectRef& group);
// A mouse-button press on the gadget, emitted likewise.
void MousePressControl(const TGadgetRef& control);
