#include "document/document_module.h"

#include "document/element_base.h"
#include "document/saved_bitmap.h"
#include "document/undo_manager.h"

void InitDocumentModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitBitmapCodecGlobals();
  InitElementTemplates();
  InitUndoGlobals();
}
