#include "tools/tools_module.h"

#include "document/document_module.h"

void InitToolsModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitDocumentModule();
}
