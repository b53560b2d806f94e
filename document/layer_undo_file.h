// Layers kept whole in a temporary file by the merge and mask undo records:
// the record's tag, then one layer chunk ("laye", or "spla") per layer.
// Reading gives temporary layers of the group whose grids the record then
// hands to the real layers. TULayersFileRecord is what those four records
// share: the file written when the record is made and read by every Action.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "document/bitmap_layer.h"
#include "document/records/undo_state.h"

class TULayersFileRecord : public TUndoState {
 public:
  std::string saveName;
  std::string saveSignature;

  // The debug line, the twin and the file go; subclasses drop their
  // references first.
  int32_t DeleteData() override;

 protected:
  // Takes a running name and writes the layers' chunks; on a failed write
  // the message box says so and the record acts as one whose file is missing.
  void SaveLayers(const std::string& recordClass, std::initializer_list<TBitmapLayer*> layers);
  // One temporary layer of the group per message: each message is the box
  // shown when that layer cannot be read. Empty after the box of whatever
  // failed (a missing file, a wrong signature, a layer).
  std::vector<TBitmapLayerRef> ReadLayers(const std::string& recordClass, TSuperLayersGroup* group,
                                          const std::vector<std::string>& loadErrors);
};

// Releases a temporary layer whose grids went to another layer.
void ReleaseUndoFileLayer(const TBitmapLayerRef& temp);

// The next layer chunk of an open file as a new layer of the group, its name
// (and its mask's) with " data copy" appended; null when it cannot be read.
TBitmapLayerRef LoadUndoFileLayer(TStream& stream, TSuperLayersGroup* group);
