/*
 * Keeps the running operations as one global list in order of entry, which TAFdebugScope fills and
 * empties and GetDebugText turns into report lines.
 */
#include "foundation/function_trace.h"

#include <algorithm>

TActiveFunctionsDebug ActiveFunctionsDebug;

const TAFdebugRef& TActiveFunctionsDebug::Add(const TAFdebugRef& marker) {
  ActiveFunctions.push_back(marker);
  return marker;
}

void TActiveFunctionsDebug::Remove(const TAFdebug* marker) {
  auto it = std::find_if(ActiveFunctions.begin(), ActiveFunctions.end(),
                         [marker](const TAFdebugRef& m) { return m.get() == marker; });
  if (it != ActiveFunctions.end()) ActiveFunctions.erase(it);
}

std::vector<std::string> TActiveFunctionsDebug::GetDebugText() const {
  std::vector<std::string> lines;
  lines.reserve(ActiveFunctions.size());
  for (const TAFdebugRef& m : ActiveFunctions) {
    if (!m) continue;
    lines.push_back(m->name + " " + std::to_string(m->pos));
  }
  return lines;
}
