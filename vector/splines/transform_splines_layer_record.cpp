/*
 * Stores the data of each spline in a layer and writes it back on Action. Make pairs every spline
 * with a data-only copy, and Action restores the splines still in the layer's list. The layer
 * itself is held by a weak pointer, so Action does nothing once it is gone.
 */
#include "vector/splines/transform_splines_layer_record.h"

#include "foundation/run_log.h"
#include "vector/splines/splines_layer.h"

std::shared_ptr<TUtransformSplinesLayer> TUtransformSplinesLayer::Make(TSplinesLayer* layer) {
  auto record = std::make_shared<TUtransformSplinesLayer>();
  record->nameID = "TransformSplinesLayer SplinesLayer:" + layer->name;
  record->nameDebug = record->nameID;
  record->SplinesLayer = std::dynamic_pointer_cast<TSplinesLayer>(layer->SharedThis());
  for (const auto& spline : layer->Splines)
    record->SplinesData.emplace_back(spline, spline->CopyDataOnly());
  return record;
}

int32_t TUtransformSplinesLayer::Action(int32_t) {
  auto layer = SplinesLayer.lock();
  if (!layer) return 0;
  // Matching goes by object, not by position: a spline added after the snapshot finds no pair and
  // stays as it is.
  for (const auto& spline : layer->Splines)
    for (const auto& [owner, data] : SplinesData)
      if (owner == spline) {
        spline->RestoreFromData(*data);
        spline->StoredTiles.clear();
        break;
      }
  layer->Recomposite(nullptr, 0);
  return 0;
}

int32_t TUtransformSplinesLayer::Different(const TUndoState* other) {
  auto* same = dynamic_cast<const TUtransformSplinesLayer*>(other);
  return same && same->SplinesLayer.lock() == SplinesLayer.lock() ? 0 : 1;
}

int32_t TUtransformSplinesLayer::DeleteData() {
  DebugLine("TUtransformSplinesLayer/DeleteData ", nameID);
  SplinesLayer.reset();
  for (auto& [owner, data] : SplinesData) data->DeleteData();
  SplinesData.clear();
  return 0;
}
