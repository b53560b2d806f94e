// The clipping of a layers group's layers: which layer each clipped layer
// shows through. The application installs it as the model's
// UpdateLayersClippingHook; the group calls it after its layers changed.
#pragma once

#include <functional>

class TSuperLayersGroup;
class TSuperBitmapLayer;

// Derives every layer's ClippingLayer from the order and the clipping flags:
// a flagged layer clips onto the nearest unflagged layer below it (the
// bottom layer when all below are flagged). The flags themselves are the
// user's and have their undo records, so they are never changed here: the
// bottom layer keeps its flag and simply has no base.
void UpdateLayersClipping(TSuperLayersGroup* group);

// Whether the layer is drawn clipped: it has a base. Rows and clipping
// buttons show this, not the bare flag, so a flagged bottom layer shows no
// clip.
bool LayerShowsClipping(const TSuperBitmapLayer& layer);

// Set by the Elements window: brings a layer row's clip mark (and its
// label) in line with LayerShowsClipping after an update; the row redraws
// only when its mark changes. Called only for layers that have a row, so a
// group being loaded or imported (no rows yet) is left alone.
extern std::function<void(TSuperBitmapLayer& layer)> ShowLayerClippingInRow;
// Set by the Elements window: brings the shown layer parameters panel's
// clipping button in line with the selected layer after an update.
extern std::function<void()> ShowSelectedLayerClipping;
