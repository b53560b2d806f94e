// The main event loop: one thread waits for one event at a time. Two timers
// pace the program (60 logic steps and 10 repaints a second) while anything
// needs them (loop_pacing.h); canvas input
// updates the global mouse and key state (pointer positions mapped into view
// space) and runs a logic step and a repaint at once; GUI, menu, drop and
// close events go to their owners, and are dropped while the active tool
// engine is busy.
#pragma once

#include <cstdint>

#include "platform/events.h"

extern TTimerRef Timer60, Timer10;
// 1 between an application-suspend and the next resume: timer ticks are
// ignored then.
extern int32_t LoopSuspended;

// Runs until the event wait returns no event; returns 0 then.
int32_t MainEventLoop();
// Handles one event as the loop does (tests feed it from PollEvent).
void DispatchEvent(const TEventRef& event);

// One logic step of the window that has the input; the function trace must
// be empty afterwards.
void RunLogicStep();
void LogicAndRedraw();

// Mouse.x, y and the view position xP, yP of a pointer at canvas pixel
// (x, y), through the view's rotation about the canvas centre and its flips.
void MapPointerToView(int32_t x, int32_t y);

// While the canvas is used, it keeps the keyboard focus (text fields keep
// theirs).
void KeepCanvasFocused(const TEventRef& event);
// Gives up the hovered brush-image name of the brush editor or the brush
// images manager when the pointer moves over their panel with no swatch
// chosen.
void ResetBrushImageNameLabels(const TEventRef& event);
// Completes a pending bitmap transform before a GUI command runs (installed
// as the routing's FilterGuiEvent).
void ApplicationFilterGuiEvent(const TEventRef& event);
