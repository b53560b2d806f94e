// When the main loop's timers run: the 60 logic steps and 10 repaints a
// second are needed only while something changes over time (held input, a
// running tool, a pulsing selection or frame line, a pending deferred step or
// refresh, an open dialog's logic). The loop stops them a second after the
// last such need or input, and any input starts them again, so an idle
// program does not wake.
#pragma once

#include <cstdint>

#include "platform/events.h"

// Milliseconds the timers keep running after the last need or input: what
// an event sets off (a status text, an announcement, a refresh of the
// windows) plays out within it.
inline constexpr int64_t LoopIdleAfterMs = 1000;

// Makes Timer60 and Timer10, running for at least LoopIdleAfterMs from now.
void StartLoopTimers(int64_t now);

// Whether anything needs the logic step or the repaint to come again now.
bool LoopNeedsTimers();

// Whether work the user asked for waits for the logic step: a save, load,
// import, export or resize, a dropped picture, the end of the program. It
// is carried out also while the program is in the background (a close
// asked from a task bar, or by a desktop that logs out and ends the programs
// that did not quit).
bool AskedWorkPending();

// Starts or stops Timer60 and Timer10 after the event was handled. An event
// other than a timer tick or a paint counts as input. `needed`: whether the
// timers were needed when the event came; a need the event's handling met
// (a deferred load carried out by its logic step) lasted until now, however
// long that took on a loaded machine, so the step after it still comes.
void PaceLoopTimers(const TEventRef& event, int64_t now, bool needed = false);
