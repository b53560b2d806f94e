/*
 * Runs the document folder's setup steps once, in a fixed order that starts with the brushes
 * module.
 */
#include "document/document_module.h"

#include "brushes/brushes_module.h"
#include "document/board.h"
#include "document/board_texture.h"
#include "document/document_hooks.h"
#include "document/element_base.h"
#include "document/layers_group.h"
#include "document/records/undo_manager.h"
#include "document/saved_bitmap.h"
#include "document/view_state.h"

void InitDocumentModule() {
  static bool done = false;
  // A repeated call must not reach ResetDocumentHooks, which would replace hooks installed since
  // the first call with their defaults.
  if (done) return;
  done = true;
  InitBrushesModule();
  InitBitmapCodecGlobals();
  ResetDocumentHooks();
  RegisterHookTable(&DocumentHooks);
  InitElementTemplates();
  InitUndoGlobals();
  InitLayers();
  InitViewState();
  InitBoards();
  // The board reads the paper-texture setting; the brushes never see the board.
  BoardTexture = std::make_shared<TBoardTexture>();
}
