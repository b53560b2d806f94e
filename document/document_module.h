// The document folder's one-time initialiser: the codec row buffers, the
// element templates with their hook stubs, and the undo history. Start-up
// calls it once after the foundation and raster modules; test fixtures may
// call it again. What the application object sets up later (the undo limit,
// the arenas, the installed hooks, the paper texture's files) is not here.
#pragma once

void InitDocumentModule();
