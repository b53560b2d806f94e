// TUtransformBitmap: the tiles of a layer before (kind 1) or after (kind 2)
// a bitmap transform, with the selection of that moment ("trbi" file). The
// two records of one transform are twins; undo and redo both put the tiles
// and the selection back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/pixmap_tile.h"
#include "document/records/undo_state.h"

class TBaseBitmapLayer;
class TSuperPanel;

class TUtransformBitmap : public TUndoState {
 public:
  std::weak_ptr<TBaseBitmapLayer> Layer;
  TPixmapTileList StoredTiles;  // owned copies
  std::weak_ptr<TSuperPanel> Panel;
  int32_t x = 0, y = 0;
  int32_t antialiasing = 0;
  std::string saveName;  // empty: no selection was saved
  std::string saveSignature = "trbi";

  // Takes the tiles as they are (the caller hands over copies) and saves the
  // program's selection, when there is one.
  static std::shared_ptr<TUtransformBitmap> Make(int32_t kind, TBaseBitmapLayer* layer,
                                                 TPixmapTileList tiles);
  // Sets the saved selection again, or drops the selection when none was saved.
  int32_t RestoreSelection();

  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
