// Lookups over loaded object data: a parameter by name, an object by the
// value of a parameter, copying and merging parameter arrays, and nested
// value data - a parameter value read as a small tree of names written
// name(child,child(grandchild)). Part of the game framework.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/framework/object_data.h"

class TPVData;
using TPVDataRef = std::shared_ptr<TPVData>;

class TPVData {
 public:
  std::string name = "root";
  std::vector<TPVDataRef> Data;  // children in text order, owned
  TPVData* Parent = nullptr;     // the owning node; null for a root

  TPVData& Make(const std::string& name, TPVData* parent);
  TPVDataRef AddChild(const std::string& name);
};

// The first value of that name. None: with raise 1 the error
// "F:GetParameter name:" + name + " not found!", else "null".
std::string GetParameter(const TParameterArray& parameters, const std::string& name, int32_t raise);
// "a:1/b:2/c" -> a=1, b=2, c="".
TParameterArray ParseParameterList(const std::string& text);

// A root node filled from the text: a,b(c,d(e;f)),g gives the children a, b
// and g, b has c and d, d has e and f. Brackets nest at most 256 deep
// ("F:ParsePVDataInto nesting too deep!").
TPVDataRef ParsePVData(const std::string& text);
TPVData& ParsePVDataInto(TPVData& node, const std::string& text, int32_t depth = 0);

// The errors below are raised only with raise 1; otherwise a missing node
// gives null, a missing text "" and a missing list an empty one.
// "F:GetPVDataSetFromParameterValue name:" + name + " not found!"
TPVDataRef GetPVDataSetFromParameterValue(const TParameterArray& parameters,
                                          const std::string& name, int32_t raise);
// Over BP, then SGP, then DGP. "F:GetPVDataSetFromObjectData name:" + name + " not found!"
TPVDataRef GetPVDataSetFromObjectData(const TObjectData& object, const std::string& name,
                                      int32_t raise);
// The node itself when it has the name, else FindPVDataNode.
// "F:GetSubPVDataNode name:" + name + " not found!"
TPVDataRef GetSubPVDataNode(const TPVDataRef& node, const std::string& name, int32_t raise);
// Depth first: each child, then its own subtree, before the next child.
TPVDataRef FindPVDataNode(const TPVData& node, const std::string& name);
// The first child's name of the named node. "F:GetFirstStringValueFromPVData
// node name:" + name + " not found!" / "... name:" + name + " has no data!"
std::string GetFirstStringValueFromPVData(const TPVDataRef& node, const std::string& name,
                                          int32_t raise);
// Every child's name of the named node. "F:GetStringsArrayFromPVData node
// name:" + name + " not found!" / "F:GetStringsArrayFromPVData name:" + name
// + " has no data!"
std::vector<std::string> GetStringsArrayFromPVData(const TPVDataRef& node, const std::string& name,
                                                   int32_t raise);
std::vector<std::string> GetPVDataChildNames(const TPVData& node);
// One debug line per node: (depth - 1) x 4 blanks, the name, "  parent:" and
// the parent's name.
void DebugPrintPVData(const TPVData& node, int32_t depth);

// New copies; empty slots left out.
TParameterArray CopyParameterValues(const TParameterArray& parameters);
// Each source parameter sets the value of target's first one of that name,
// or is appended as a copy.
void MergeParameterValuesInto(TParameterArray& target, const TParameterArray& source);
// All arrays merged in order into a new one: a later value wins.
TParameterArray MergeParameterArrays(const std::vector<TParameterArray>& arrays);
// The first object of the list whose parameter name has that value (other
// entries skipped). "F:GetObjectDataFromList name:" + name + " value:" +
// value + " Not found!"
TObjectDataRef GetObjectDataFromList(const TDataList& list, const std::string& name,
                                     const std::string& value, int32_t raise);
