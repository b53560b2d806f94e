/*
 * Keeps one table from chunk tag to factory, filled by RegisterElementKind and read by
 * MakeElementForTag, which runs the factory anew on each call. Registration has to come before a
 * reader meets the tag, or the lookup gives null.
 */
#include "document/element_kinds.h"

#include <map>

#include "platform/runtime_error.h"

namespace {

// Being local to the function, the map is built on first use, so initialisers may register in
// whatever order they run.
std::map<std::string, TElementFactory>& ElementKinds() {
  static std::map<std::string, TElementFactory> kinds;
  return kinds;
}

}  // namespace

void RegisterElementKind(const std::string& tag, TElementFactory factory) {
  if (tag.size() != 4) RuntimeError("F:RegisterElementKind wrong tag:" + tag);
  if (!factory) RuntimeError("F:RegisterElementKind no factory for:" + tag);
  if (!ElementKinds().emplace(tag, std::move(factory)).second)
    RuntimeError("F:RegisterElementKind tag taken:" + tag);
}

std::shared_ptr<TLayerElement> MakeElementForTag(const std::string& tag) {
  auto it = ElementKinds().find(tag);
  return it == ElementKinds().end() ? nullptr : it->second();
}

bool ElementKindRegistered(const std::string& tag) {
  return ElementKinds().count(tag) != 0;
}
