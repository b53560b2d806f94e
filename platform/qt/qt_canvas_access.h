// What the canvas painter needs of a canvas gadget: its back buffer (device
// pixels, premultiplied ARGB32) and a way to present it. Qt-internal: only
// platform/qt/ includes this.
#pragma once

#include <QImage>

class TGadget;

// The canvas's back buffer, sized to the canvas in device pixels; nullptr
// when `canvas` is not a live canvas gadget. Valid until the canvas is resized
// or freed.
QImage* CanvasBackBuffer(TGadget* canvas);

// Shows the back buffer: schedules a repaint of the parts that differ from
// what the screen shows (several flips before it make one repaint).
void FlipCanvas(TGadget* canvas);

// Asks for a frame: soon, the canvas emits its paint event and the hooks
// draw (several requests before it make one frame).
void RequestCanvasRender(TGadget* canvas);

// True while the canvas's paint event runs its hooks.
bool CanvasPainting(TGadget* canvas);
