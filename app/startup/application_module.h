// The application module's one-time initialiser: the GUI base module, the
// board model, the tool engines and the GUI panels module first, then the
// singletons of the panel resize engine and the file container. Needs the
// GUI application. A second call does nothing.
#pragma once

void InitApplicationModule();
