/*
 * Finds parameters by name and reads a value such as name(child,child) into a tree of nodes. The
 * array lookups share FindParameter, and the tree getters pass the matching value to ParsePVData,
 * so two calls for one parameter give two separate trees. Queries on a finished tree go through
 * GetSubPVDataNode and FindPVDataNode. Nodes own their children through Data, while Parent is a
 * bare pointer: a node kept after the tree above it is released must not follow Parent.
 */
#include "foundation/framework/value_data.h"

#include "foundation/run_log.h"
#include "foundation/text_lines.h"
#include "platform/runtime_error.h"

namespace {

// Bounds the recursion of ParsePVDataInto, so a deeply bracketed text ends in an error before it
// can exhaust the stack.
constexpr int32_t kMaxNesting = 256;

// Skips empty slots, and the first match wins when a name occurs twice. The pointer is borrowed
// from the array, so use it before the array changes.
const TParameterValue* FindParameter(const TParameterArray& parameters, const std::string& name) {
  for (const auto& p : parameters) {
    if (p && p->name == name) return p.get();
  }
  return nullptr;
}

}  // namespace

TPVData& TPVData::Make(const std::string& newName, TPVData* parent) {
  name = newName;
  Parent = parent;
  return *this;
}

TPVDataRef TPVData::AddChild(const std::string& childName) {
  auto child = std::make_shared<TPVData>();
  child->Make(childName, this);
  Data.push_back(child);
  return child;
}

std::string GetParameter(const TParameterArray& parameters, const std::string& name,
                         int32_t raise) {
  if (const TParameterValue* p = FindParameter(parameters, name)) return p->value;
  if (raise == 1) RuntimeError("F:GetParameter name:" + name + " not found!");
  return "null";
}

TParameterArray ParseParameterList(const std::string& text) {
  TParameterArray parameters;
  std::string rest = text;
  for (;;) {
    const size_t slash = rest.find('/');
    // Without a further slash the count is npos and substr takes the whole remainder, so the last
    // piece is stored before the return. An empty text therefore still yields one entry.
    parameters.push_back(ParseParameterValue(rest.substr(0, slash)));
    if (slash == std::string::npos) return parameters;
    rest.erase(0, slash + 1);
  }
}

TPVDataRef ParsePVData(const std::string& text) {
  auto root = std::make_shared<TPVData>();
  ParsePVDataInto(*root, text);
  return root;
}

// Appends to node and works in two states: outside brackets t collects a name, inside them u
// collects text for child r and d counts the brackets open within u. For b(c,d(e;f)), c is added
// to b directly, while d(e;f) is gathered whole and parsed by a recursive call with b as the node.
TPVData& ParsePVDataInto(TPVData& node, const std::string& text, int32_t depth) {
  if (depth > kMaxNesting) RuntimeError("F:ParsePVDataInto nesting too deep!");
  bool inside = false;  // state 1: inside the brackets of child r
  std::string t, u;
  int32_t d = 0;
  TPVDataRef r;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!inside) {
      if (c == '(') {
        r = node.AddChild(t);
        t.clear();
        u.clear();
        d = 0;
        inside = true;
      } else if (c == ',') {
        // t is empty after a closing bracket, as before the last comma in b(c),g, and no nameless
        // child may come of it.
        if (!t.empty()) node.AddChild(t);
        t.clear();
      } else {
        // A semicolon separates names only inside brackets; out here it becomes part of the name.
        t += c;
        // No comma follows the last name, so the end of the text has to store it.
        if (i + 1 == text.size() && !t.empty()) {
          node.AddChild(t);
          t.clear();
        }
      }
      continue;
    }
    // At d 0 this bracket closes r itself; deeper ones belong to the text in u and are handled
    // below.
    if (c == ')' && d == 0) {
      if (!u.empty()) r->AddChild(u);
      u.clear();
      inside = false;
    } else if (c == ')') {
      d -= 1;
      u += c;
      if (d == 0) {
        // u holds a complete name(...) group of r.
        ParsePVDataInto(*r, u, depth + 1);
        u.clear();
      }
    } else if (c == '(') {
      d += 1;
      u += c;
    } else if (c == ',' || c == ';') {
      // Right after a nested group u has already been handed on and cleared, so this separator has
      // nothing to add.
      if (u.empty()) continue;
      if (d == 0) {
        r->AddChild(u);
        u.clear();
      } else {
        // Separators within a nested group stay in u, because the recursive call needs them to
        // split that group.
        u += c;
      }
    } else {
      u += c;
    }
  }
  return node;
}

TPVDataRef GetPVDataSetFromParameterValue(const TParameterArray& parameters,
                                          const std::string& name, int32_t raise) {
  if (const TParameterValue* p = FindParameter(parameters, name)) return ParsePVData(p->value);
  if (raise == 1) RuntimeError("F:GetPVDataSetFromParameterValue name:" + name + " not found!");
  return nullptr;
}

TPVDataRef GetPVDataSetFromObjectData(const TObjectData& object, const std::string& name,
                                      int32_t raise) {
  for (const TParameterArray* parameters : {&object.BP, &object.SGP, &object.DGP}) {
    if (const TParameterValue* p = FindParameter(*parameters, name)) return ParsePVData(p->value);
  }
  if (raise == 1) RuntimeError("F:GetPVDataSetFromObjectData name:" + name + " not found!");
  return nullptr;
}

TPVDataRef GetSubPVDataNode(const TPVDataRef& node, const std::string& name, int32_t raise) {
  TPVDataRef found;
  // FindPVDataNode looks only below its argument, so the node's own name is compared first. A null
  // node counts as not found.
  if (node) found = node->name == name ? node : FindPVDataNode(*node, name);
  if (!found && raise == 1) RuntimeError("F:GetSubPVDataNode name:" + name + " not found!");
  return found;
}

TPVDataRef FindPVDataNode(const TPVData& node, const std::string& name) {
  for (const auto& child : node.Data) {
    if (!child) continue;
    if (child->name == name) return child;
    if (TPVDataRef found = FindPVDataNode(*child, name)) return found;
  }
  return nullptr;
}

std::string GetFirstStringValueFromPVData(const TPVDataRef& node, const std::string& name,
                                          int32_t raise) {
  // Asks with raise 0 so that a missing node is reported under this function's name instead of the
  // helper's.
  const TPVDataRef sub = GetSubPVDataNode(node, name, 0);
  if (!sub) {
    if (raise == 1) {
      RuntimeError("F:GetFirstStringValueFromPVData node name:" + name + " not found!");
    }
    return {};
  }
  if (sub->Data.empty() || !sub->Data[0]) {
    if (raise == 1) RuntimeError("F:GetFirstStringValueFromPVData name:" + name + " has no data!");
    return {};
  }
  return sub->Data[0]->name;
}

std::vector<std::string> GetStringsArrayFromPVData(const TPVDataRef& node, const std::string& name,
                                                   int32_t raise) {
  const TPVDataRef sub = GetSubPVDataNode(node, name, 0);
  if (!sub) {
    if (raise == 1) RuntimeError("F:GetStringsArrayFromPVData node name:" + name + " not found!");
    return {};
  }
  if (sub->Data.empty()) {
    if (raise == 1) RuntimeError("F:GetStringsArrayFromPVData name:" + name + " has no data!");
    return {};
  }
  return GetPVDataChildNames(*sub);
}

std::vector<std::string> GetPVDataChildNames(const TPVData& node) {
  std::vector<std::string> names;
  for (const auto& child : node.Data) {
    if (child) names.push_back(child->name);
  }
  return names;
}

void DebugPrintPVData(const TPVData& node, int32_t depth) {
  // The test keeps depth 0 or less from turning into a huge unsigned count; depth 3 gives 8
  // blanks.
  const size_t blanks = depth > 1 ? static_cast<size_t>(depth - 1) * 4 : 0;
  DebugLine(std::string(blanks, ' '), node.name, "  parent:", node.Parent ? node.Parent->name : "");
  for (const auto& child : node.Data) {
    if (child) DebugPrintPVData(*child, depth + 1);
  }
}

TParameterArray CopyParameterValues(const TParameterArray& parameters) {
  TParameterArray copies;
  for (const auto& p : parameters) {
    if (p) copies.push_back(TParameterValue::Copy(*p));
  }
  return copies;
}

void MergeParameterValuesInto(TParameterArray& target, const TParameterArray& source) {
  for (const auto& p : source) {
    if (!p) continue;
    bool merged = false;
    // Only the first entry of that name is updated. A name repeated in source finds the entry
    // appended earlier, so a=1 followed by a=2 leaves a single a=2.
    for (auto& t : target) {
      if (t && t->name == p->name) {
        t->value = p->value;
        merged = true;
        break;
      }
    }
    if (!merged) target.push_back(TParameterValue::Copy(*p));
  }
}

TParameterArray MergeParameterArrays(const std::vector<TParameterArray>& arrays) {
  TParameterArray merged;
  // merged starts empty and receives copies, so later overwrites never reach the input arrays.
  for (const auto& parameters : arrays) MergeParameterValuesInto(merged, parameters);
  return merged;
}

TObjectDataRef GetObjectDataFromList(const TDataList& list, const std::string& name,
                                     const std::string& value, int32_t raise) {
  for (const auto& entry : list) {
    // The cast gives null for an empty slot or an entry of another type, and both are passed over.
    auto object = std::dynamic_pointer_cast<TObjectData>(entry);
    if (object && object->GetParameter(name, 0) == value) return object;
  }
  if (raise == 1) {
    RuntimeError("F:GetObjectDataFromList name:" + name + " value:" + value + " Not found!");
  }
  return nullptr;
}
