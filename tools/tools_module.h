// The tools folder's one-time initialiser. The tool engines are not built
// yet; it runs the document module's initialiser, so the folders above start
// from the whole model. A second call does nothing.
#pragma once

void InitToolsModule();
