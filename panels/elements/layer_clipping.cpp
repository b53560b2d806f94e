#include "panels/elements/layer_clipping.h"

void UpdateLayersClipping(TSuperLayersGroup*) {}
