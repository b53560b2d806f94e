// The rasterising pair: TURasterizeSplinesLayer (redo) puts the bitmap
// layer made from a splines layer in its place; TURestoreRasterizedSplines-
// Layer (undo) puts the splines layer back. Each keeps the layer it brings
// back in a temporary file ("rsla": the bitmap layer, "rrsl": the splines
// layer) and holds the layer that is out of the group.
#pragma once

#include <memory>

#include "document/layer_undo_file.h"

class TSplinesLayer;

class TURasterizeSplinesLayer : public TULayersFileRecord {
 public:
  std::shared_ptr<TSplinesLayer> SplinesLayer;
  std::shared_ptr<TBitmapLayer> BitmapLayer;

  // Writes the bitmap layer's file; false when it could not be written.
  static std::shared_ptr<TURasterizeSplinesLayer> Make(
      int32_t kind, const std::shared_ptr<TSplinesLayer>& splines,
      const std::shared_ptr<TBitmapLayer>& bitmap, bool& written);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState*) override { return 1; }
  int32_t DeleteData() override;
};

class TURestoreRasterizedSplinesLayer : public TULayersFileRecord {
 public:
  std::shared_ptr<TSplinesLayer> SplinesLayer;
  std::shared_ptr<TBitmapLayer> BitmapLayer;

  // Writes the splines layer's file; false when it could not be written.
  static std::shared_ptr<TURestoreRasterizedSplinesLayer> Make(
      int32_t kind, const std::shared_ptr<TSplinesLayer>& splines,
      const std::shared_ptr<TBitmapLayer>& bitmap, bool& written);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState*) override { return 1; }
  int32_t DeleteData() override;
};

// Writes the layer's chunk into the record's file (a new running name);
// false, with no file left, when it could not be written.
bool WriteRecordLayerFile(TULayersFileRecord& record, TBitmapLayer& layer);
