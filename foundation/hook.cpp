/*
 * Keeps one list of hook tables and calls each of them afresh to name the hooks not yet installed.
 */
#include "foundation/hook.h"

#include <algorithm>

namespace {

std::vector<THookTable>& HookTables() {
  // Built on first use, so registering works even during another file's static initialisation.
  static std::vector<THookTable> tables;
  return tables;
}

}  // namespace

void RegisterHookTable(THookTable table) {
  auto& tables = HookTables();
  if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
}

std::vector<std::string> UninstalledHooks() {
  std::vector<std::string> names;
  for (THookTable table : HookTables())
    for (const THookState& hook : table())
      if (!hook.installed) names.push_back(hook.name);
  return names;
}
