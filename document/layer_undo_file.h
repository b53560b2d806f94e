// Layers kept whole in a temporary file by the merge and mask undo records:
// the record's tag, then one layer chunk ("laye", or "spla") per layer.
// Reading gives temporary layers of the group whose grids the record then
// hands to the real layers. TULayersFileRecord is what those four records
// share: the file written when the record is made and read by every Action.
// ReadLayerFits is the test every reader of such a layer (these records and
// the undo of a deletion) makes before a live layer takes its grids.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "document/bitmap_layer.h"
#include "document/records/undo_state.h"

// One layer chunk a record's file holds: the live layer it stands for,
// whether it carries that layer's mask, and the message box shown when it
// cannot be read or does not fit.
struct TRecordLayer {
  const TBitmapLayer* live;
  bool withMask;
  std::string loadError;
};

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
  // One temporary layer of the group per entry, each one that fits its live
  // layer (ReadLayerFits). Empty after the box of whatever failed (a missing
  // file, a wrong signature, a layer that cannot be read or does not fit).
  std::vector<TBitmapLayerRef> ReadLayers(const std::string& recordClass, TSuperLayersGroup* group,
                                          const std::vector<TRecordLayer>& layers);
};

// Whether a layer read from a temporary file may give its grids to `live`:
// a layer of the same kind (plain or splines) with a mask exactly when
// `withMask`. Read as a layer of the live layer's group, its grids passed
// the board reader's checks against the live panel; this makes sure that
// every grid the live layer dropped comes back from them, so no surface is
// left with a grid the board reader would refuse.
bool ReadLayerFits(const TBitmapLayer& read, const TBitmapLayer& live, bool withMask);

// Releases a temporary layer whose grids went to another layer.
void ReleaseUndoFileLayer(const TBitmapLayerRef& temp);

// The next layer chunk of an open file as a new layer of the group, its name
// (and its mask's) with " data copy" appended; null when it cannot be read.
TBitmapLayerRef LoadUndoFileLayer(TStream& stream, TSuperLayersGroup* group);
