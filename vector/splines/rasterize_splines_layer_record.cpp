/*
 * Exchanges a splines layer and its bitmap version in the group's list, using pixels that Make
 * wrote to a file beforehand. Action reads the file into a temporary layer, fills the incoming
 * layer, swaps the two, then drops the outgoing layer's pixmaps and marks it with this record. The
 * incoming layer's mark is cleared, so a DeleteData of the opposite record leaves a layer that is
 * back in use alone.
 */
#include "vector/splines/rasterize_splines_layer_record.h"

#include <algorithm>

#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/temp_data_file.h"
#include "vector/splines/splines_layer.h"

namespace {

// In the group's list, `in` takes the place of `out`.
void Replace(TSuperLayersGroup& group, const TLayerElementRef& out, const TLayerElementRef& in) {
  // With S out and M in, the list A, S, B becomes A, S, M, B and then A, M, B, so the stacking
  // position is kept. The erase relies on the insertion leaving the iterator valid, as a linked
  // list does. When the outgoing layer is absent, nothing is inserted.
  auto& layers = *group.Layers;
  auto at = std::find(layers.begin(), layers.end(), out);
  if (at == layers.end()) return;
  layers.insert(std::next(at), in);
  layers.erase(at);
}

void RefreshMonochrome(TSplinesLayer& splines) {
  if (!splines.FillLayer) return;
  if (TSuperPanel* panel = splines.GetPanel()) panel->UpdateCompositeTiles(nullptr, 0);
}

}  // namespace

// The caller sets saveSignature first, because it is passed to the file writer here.
bool WriteRecordLayerFile(TULayersFileRecord& record, TBitmapLayer& layer) {
  record.saveName = TakeTempFileName();
  return WriteTempDataFile(record.saveName, record.saveSignature, [&](TStream& stream) {
    TChunkWriter writer(stream);
    layer.Save(writer);
    return writer.Finish();
  });
}

// ---- redo: the bitmap layer in the splines layer's place ----

std::shared_ptr<TURasterizeSplinesLayer> TURasterizeSplinesLayer::Make(
    int32_t kind, const std::shared_ptr<TSplinesLayer>& splines,
    const std::shared_ptr<TBitmapLayer>& bitmap, bool& written) {
  // The record is returned even when writing failed, so the caller has to check written before
  // using it.
  auto record = std::make_shared<TURasterizeSplinesLayer>();
  record->nameID = "RasterizeSplinesLayer:" + splines->name;
  record->nameDebug = record->nameID;
  record->kind = kind;
  record->SplinesLayer = splines;
  record->BitmapLayer = bitmap;
  record->saveSignature = "rsla";
  written = WriteRecordLayerFile(*record, *bitmap);
  return record;
}

int32_t TURasterizeSplinesLayer::Action(int32_t) {
  // The group is taken from the splines layer, the one in the list at this point. Every return of
  // -1 comes before any layer is changed.
  TSuperLayersGroup* group = SplinesLayer ? SplinesLayer->GetLayersGroup() : nullptr;
  if (!group || !BitmapLayer) return -1;
  std::vector<TBitmapLayerRef> read =
      ReadLayers("TURasterizeSplinesLayer", group,
                 {{BitmapLayer.get(), BitmapLayer->Mask != nullptr,
                   "Load Undo Data error for TURasterizeSplinesLayer/Action!"}});
  if (read.empty()) return -1;
  TBitmapLayer& temp = *read[0];
  // Tiles move out of the temporary layer, so this has to precede its release below.
  BitmapLayer->TakeTilesOf(temp);
  if (BitmapLayer->Mask && temp.Mask) BitmapLayer->Mask->TakeTilesOf(*temp.Mask);
  ReleaseUndoFileLayer(read[0]);
  Replace(*group, SplinesLayer, BitmapLayer);
  // The pixmaps go but the curves stay in memory, from which undo renders them again.
  SplinesLayer->DeletePixmaps();
  SplinesLayer->DeletingUndoState = weak_from_this();
  BitmapLayer->DeletingUndoState.reset();
  ChangeSelectedElementHook(BitmapLayer.get());
  UpdateGUIHook(SplinesLayer.get(), 2);
  RefreshMonochrome(*SplinesLayer);
  return 1;
}

// After a redo the splines layer carries this record's mark and is freed here; once undo has
// cleared the mark, just the reference is dropped.
int32_t TURasterizeSplinesLayer::DeleteData() {
  BitmapLayer = nullptr;
  if (SplinesLayer && SplinesLayer->DeletingUndoState.lock().get() == this)
    SplinesLayer->DeleteData();
  SplinesLayer = nullptr;
  return TULayersFileRecord::DeleteData();
}

// ---- undo: the splines layer back ----

std::shared_ptr<TURestoreRasterizedSplinesLayer> TURestoreRasterizedSplinesLayer::Make(
    int32_t kind, const std::shared_ptr<TSplinesLayer>& splines,
    const std::shared_ptr<TBitmapLayer>& bitmap, bool& written) {
  auto record = std::make_shared<TURestoreRasterizedSplinesLayer>();
  record->nameID = "RestoreRasterizeSplinesLayer:" + splines->name;
  record->nameDebug = record->nameID;
  record->kind = kind;
  record->SplinesLayer = splines;
  record->BitmapLayer = bitmap;
  record->saveSignature = "rrsl";
  written = WriteRecordLayerFile(*record, *splines);
  return record;
}

int32_t TURestoreRasterizedSplinesLayer::Action(int32_t) {
  // Here the bitmap layer is the one in the list, so it supplies the group.
  TSuperLayersGroup* group = BitmapLayer ? BitmapLayer->GetLayersGroup() : nullptr;
  if (!group || !SplinesLayer) return -1;
  std::vector<TBitmapLayerRef> read =
      ReadLayers("TURestoreRasterizedSplinesLayer", group,
                 {{SplinesLayer.get(), SplinesLayer->Mask != nullptr,
                   "Load Undo Data error for TURestoreRasterizedSplinesLayer/Action!"}});
  if (read.empty()) return -1;
  TBitmapLayer& temp = *read[0];
  // The splines stayed in memory: their surfaces are rendered again.
  SplinesLayer->MakeGrid(0);
  SplinesLayer->RecalculateSplines();
  // Mask pixels cannot be derived from the curves, so they are the part of the file that is used.
  if (SplinesLayer->Mask && temp.Mask) SplinesLayer->Mask->TakeTilesOf(*temp.Mask);
  SplinesLayer->UpdatePixmapTiles(nullptr, 0);
  ReleaseUndoFileLayer(read[0]);
  Replace(*group, BitmapLayer, SplinesLayer);
  // Redo fills these tiles again from the file of its own record.
  BitmapLayer->DeletePixmaps();
  BitmapLayer->DeletingUndoState = weak_from_this();
  SplinesLayer->DeletingUndoState.reset();
  ChangeSelectedElementHook(SplinesLayer.get());
  UpdateGUIHook(BitmapLayer.get(), 2);
  RefreshMonochrome(*SplinesLayer);
  return 1;
}

int32_t TURestoreRasterizedSplinesLayer::DeleteData() {
  SplinesLayer = nullptr;
  // The mirror of the redo record: the bitmap layer is freed if it is still out on this record's
  // account.
  if (BitmapLayer && BitmapLayer->DeletingUndoState.lock().get() == this) BitmapLayer->DeleteData();
  BitmapLayer = nullptr;
  return TULayersFileRecord::DeleteData();
}
