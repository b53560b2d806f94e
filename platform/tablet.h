// Pen tablet state, fed by the toolkit's tablet events (an application-wide
// filter that records the last one without accepting it, so the toolkit still
// makes the mouse events that drive position and buttons). The pen state of
// the brushes (brushes/tablet_calls.h) reads it through these calls.
#pragma once

#include <cstdint>
#include <string>

// 1 when the toolkit can deliver tablet events on this display, else 0.
int32_t TabletOpen(int32_t window = 0);
int32_t TabletClose();
// Bit 0: the tip is down. Cleared when the pen leaves proximity.
int32_t TabletButtons();
// 1 pen, 2 eraser end, 0 puck or nothing seen yet.
int32_t TabletCursor();
// 0..1; 1 while the tip is down on a device without pressure.
float TabletNormalPressure();
float TabletTangentPressure();
float TabletTiltX();
float TabletTiltY();
float TabletRotation();
// Position in desktop pixels of the last event.
float TabletX();
float TabletY();
std::string TabletInfo();
// Forget the recorded state (tests).
void TabletReset();
