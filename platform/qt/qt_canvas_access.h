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

// Shows the back buffer. Inside the canvas's paint event this is what the
// paint puts on screen when it returns; elsewhere it schedules a repaint from
// the buffer (several flips before it make one repaint).
void FlipCanvas(TGadget* canvas);

// True while the canvas's paint event runs its hooks.
bool CanvasPainting(TGadget* canvas);
