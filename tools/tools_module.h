// The tools folder's one-time initialiser: the document module below first,
// then the tool engine singletons, the direction constraint's point list
// with its refill function, and the folder's hook table. A second call does
// nothing. The rulers are made by the shell (MakeRulers), the spline engines
// by the vector module.
#pragma once

void InitToolsModule();
