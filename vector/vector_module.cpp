#include "vector/vector_module.h"

#include "document/element_kinds.h"
#include "tools/tools_module.h"
#include "vector/splines_layer.h"

void InitVectorModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitToolsModule();
  RegisterElementKind("spla", [] { return std::make_shared<TSplinesLayer>(); });
}
