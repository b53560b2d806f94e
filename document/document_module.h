// The document folder's one-time initialiser: the codec row buffers, the hook
// defaults, the element templates, the undo history, the layers module (the
// rasterizer, the element kinds "lygr" and "laye", the selection) and the
// paper texture object. It runs the brushes module's initialiser first (and
// so those below it). Start-up calls it once; test fixtures may call it
// again. What the application object sets up later (the undo limit, the
// arenas, the installed hooks, the paper texture's files) is not here.
#pragma once

void InitDocumentModule();
