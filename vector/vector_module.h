// The vector folder's one-time initialiser: the element kind "spla" (the
// splines layer, read by the layers group through the element registry) and
// the direction constraint object. It runs the tools module's initialiser
// first. A second call does nothing.
#pragma once

void InitVectorModule();
