#include "tools/tool_engine.h"

std::shared_ptr<TToolEngine> ActiveToolEngine;
