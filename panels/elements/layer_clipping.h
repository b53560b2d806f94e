// The clipping of a layers group's layers: which layer each clipped layer
// shows through. The application installs it as the model's
// UpdateLayersClippingHook; the group calls it after its layers changed.
#pragma once

class TSuperLayersGroup;

void UpdateLayersClipping(TSuperLayersGroup* group);
