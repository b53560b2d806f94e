// TUChangedPixmapTiles: a snapshot of some tiles of one layer at one point of
// the history. Strokes, fills, pastes, cuts and colour adjustments store a
// before- and an after-snapshot; undo and redo put the one they reach back
// into the layer. A snapshot of 100 tiles or more moves its pixels to a
// temporary file ("upt1") once a newer record follows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/element_base.h"
#include "document/pixmap_tile.h"
#include "document/records/undo_state.h"

class TBaseBitmapLayer;

class TUChangedPixmapTiles : public TUndoState {
 public:
  std::weak_ptr<TBaseBitmapLayer> Layer;
  // Copies; a tile without a pixmap marks a cell that is empty here.
  TPixmapTileList StoredPixmapTiles;
  std::string saveName;  // empty while every pixel is in memory
  std::string saveSignature = "upt1";
  // Cells whose pixels are in the file (not in StoredPixmapTiles).
  std::vector<std::pair<int32_t, int32_t>> filedCells;

  // An empty snapshot of the layer.
  static std::shared_ptr<TUChangedPixmapTiles> Make(TBaseBitmapLayer* layer);
  // A copy of every listed tile as it is now (a marker for one without pixels).
  static std::shared_ptr<TUChangedPixmapTiles> MakeAndStorePixmaps(const TTileList& tiles,
                                                                   TBaseBitmapLayer* layer);
  // Adds, for every listed tile whose cell this snapshot does not hold, a
  // copy of its pixels before the running operation (a marker without them).
  int32_t StoreOldPixmaps(const TTileList& tiles);

  TBaseBitmapLayer* GetLayer() const { return Layer.lock().get(); }

  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t SaveDataAfterLastState() override;
  int64_t GetMemoryUsage() override;
  int32_t DeleteData() override;

 private:
  // The file's tiles as pool tiles appended to `loaded`; false after the
  // message box of what failed.
  bool LoadFiledTiles(TPixmapTileList& loaded);
  int32_t TilesHeld() const;
};
