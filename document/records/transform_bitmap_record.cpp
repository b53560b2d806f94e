/*
 * Keeps copies of a layer's tiles and, if pixels are selected, the selection mask in a file, and
 * puts both back when run. Action writes the tiles first, then restores the selection, then
 * updates the panel with the stored tiles. The selection is restored even when the layer has gone.
 */
#include "document/records/transform_bitmap_record.h"

#include "document/base_bitmap_layer.h"
#include "document/selection.h"
#include "document/selection_mask_file.h"
#include "document/temp_data_file.h"
#include "foundation/run_log.h"
#include "raster/pixmap_utilities.h"

std::shared_ptr<TUtransformBitmap> TUtransformBitmap::Make(int32_t recordKind,
                                                           TBaseBitmapLayer* layer,
                                                           TPixmapTileList tiles) {
  auto record = std::make_shared<TUtransformBitmap>();
  record->nameID = record->nameDebug =
      "TransformBitmap  BitmapLayer " + (layer ? layer->name : std::string()) + " ";
  record->kind = recordKind;
  if (layer)
    record->Layer = std::dynamic_pointer_cast<TBaseBitmapLayer>(layer->weak_from_this().lock());
  record->StoredTiles = std::move(tiles);
  // Without selected pixels, saveName and Panel stay empty, which RestoreSelection later reads as
  // an order to clear the selection.
  if (Selection && Selection->MPixmap && Selection->MPixmap->pixels) {
    record->Panel = Selection->Panel;
    record->x = Selection->x;
    record->y = Selection->y;
    record->antialiasing = Selection->antialiasing;
    record->saveName =
        SaveSelectionMaskFile(record->saveSignature, "TUtransformBitmap", Selection->MPixmap);
  }
  return record;
}

int32_t TUtransformBitmap::RestoreSelection() {
  TSuperPanel* panel = Panel.lock().get();
  if (!panel || saveName.empty()) {
    Selection->Reset();
    return 0;
  }
  // If the mask cannot be loaded, the current selection stays as it is.
  if (TPixmapRef mask = LoadSelectionMaskFile(saveName, saveSignature, "TUtransformBitmap"))
    Selection->Set(mask, x, y, panel, antialiasing, 0);
  return 0;
}

int32_t TUtransformBitmap::Action(int32_t) {
  TBaseBitmapLayer* layer = Layer.lock().get();
  if (layer) {
    for (const auto& stored : StoredTiles) {
      // The layer's grid may no longer cover a stored position. With 4 columns the valid xt values
      // are 0 to 3, so a tile stored at xt 4 is skipped instead of being written outside the grid.
      if (!stored->Pixmap || stored->xt < 0 || stored->yt < 0 || stored->xt >= layer->Columns() ||
          stored->yt >= layer->Rows())
        continue;
      // Pixels are copied, not handed over, so the stored tiles stay intact and the same record
      // can run again after further undos and redos.
      CopyPixmapPixels(stored->Pixmap, layer->WritableTile(stored->xt, stored->yt).Pixmap);
    }
  }
  RestoreSelection();
  if (layer) layer->UpdatePanel(&StoredTiles, 1);
  return 1;
}

int32_t TUtransformBitmap::Different(const TUndoState* other) {
  auto* same = dynamic_cast<const TUtransformBitmap*>(other);
  return same && same->Layer.lock() == Layer.lock() ? 0 : 1;
}

int32_t TUtransformBitmap::DeleteData() {
  DebugLine("DELETE DATA id:", id, " name:", nameDebug);
  Layer.reset();
  // The record owns these tile copies, so it releases their data itself before emptying the list.
  for (auto& tile : StoredTiles) tile->DeleteData();
  StoredTiles.clear();
  Panel.reset();
  TwinState.reset();
  DeleteTempDataFile(saveName);
  saveName.clear();
  return 0;
}
