/*
 * Collects copies of layer tiles and writes them back into the layer's grid when the record is
 * applied. A held cell is either in StoredPixmapTiles, with pixels or as an empty marker, or
 * listed in filedCells with its pixels in the temporary file. Large snapshots move from the first
 * form to the second in SaveDataAfterLastState, and Action reads the file again each time it runs.
 * Markers stay in memory, as the file takes just tiles with pixels. Reading the file needs the
 * layer alive, because tile size, format and grid come from it.
 */
#include "document/records/changed_pixmap_tiles_record.h"

#include <set>

#include "document/base_bitmap_layer.h"
#include "document/chunk_io.h"
#include "document/temp_data_file.h"
#include "document/tile_pack.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"

namespace {

constexpr const char* kWho = "TUChangedPixmapTiles/Action";
// Snapshots holding this many tiles (markers included) keep their pixels on disk.
constexpr int32_t kTilesKeptOnDisk = 100;

}  // namespace

std::shared_ptr<TUChangedPixmapTiles> TUChangedPixmapTiles::Make(TBaseBitmapLayer* layer) {
  auto record = std::make_shared<TUChangedPixmapTiles>();
  record->nameID = "ChangedPixmapTiles";
  record->nameDebug = "undo state - ChangedPixmapTiles";
  record->kind = STATE;
  // The layer is held weakly, so a record does not keep it alive; without a layer Action has
  // nothing to do and returns 1.
  if (layer)
    record->Layer = std::dynamic_pointer_cast<TBaseBitmapLayer>(layer->weak_from_this().lock());
  return record;
}

std::shared_ptr<TUChangedPixmapTiles> TUChangedPixmapTiles::MakeAndStorePixmaps(
    const TTileList& tiles, TBaseBitmapLayer* layer) {
  auto record = Make(layer);
  for (const auto& tile : tiles) {
    if (tile->Pixmap) {
      record->StoredPixmapTiles.push_back(tile->Copy(0));
    } else {
      auto marker = std::make_shared<TPixmapTile>();
      marker->MakeDummy(tile->xt, tile->yt);
      record->StoredPixmapTiles.push_back(marker);
    }
  }
  record->GetMemoryUsage();
  return record;
}

// The first copy of a cell wins, so repeated calls during one operation keep the earliest pixels.
// If (1, 0) is already in the file and the list is (0, 0), (1, 0), (0, 0), one tile is added.
// Cells in the file must count as held, or a later copy would compete with the filed one.
int32_t TUChangedPixmapTiles::StoreOldPixmaps(const TTileList& tiles) {
  std::set<std::pair<int32_t, int32_t>> held(filedCells.begin(), filedCells.end());
  for (const auto& stored : StoredPixmapTiles) held.insert({stored->xt, stored->yt});
  for (const auto& tile : tiles) {
    if (!held.insert({tile->xt, tile->yt}).second) continue;
    auto stored = std::make_shared<TPixmapTile>();
    if (tile->UndoPixmap && tile->UndoPixmap->pixels) {
      stored->MakeEmpty(tile->size, tile->format, tile->xt, tile->yt, 0);
      // UndoPixmap is handed over without copying and the tile loses it, whereas OldPixmap stays
      // with the tile and has to be copied into a buffer of its own.
      stored->Pixmap = std::move(tile->UndoPixmap);
      tile->UndoPixmap = nullptr;
    } else if (tile->OldPixmap) {
      stored->MakeEmpty(tile->size, tile->format, tile->xt, tile->yt, 0);
      stored->Pixmap = GetBufferTilePixmap(tile->size, tile->format);
      CopyPixmapPixels(tile->OldPixmap, stored->Pixmap);
    } else {
      stored->MakeDummy(tile->xt, tile->yt);
    }
    StoredPixmapTiles.push_back(stored);
  }
  GetMemoryUsage();
  return 0;
}

// Counting filed cells keeps the total steady when pixels move to disk: 60 tiles in memory and 50
// in the file make 110.
int32_t TUChangedPixmapTiles::TilesHeld() const {
  return static_cast<int32_t>(StoredPixmapTiles.size() + filedCells.size());
}

bool TUChangedPixmapTiles::LoadFiledTiles(TPixmapTileList& loaded) {
  TBaseBitmapLayer* layer = GetLayer();
  if (!layer) return false;
  TStreamRef stream = OpenTempDataFile(saveName, saveSignature, kWho);
  if (!stream) return false;
  TChunkReader reader(*stream, "Load Undo Data");
  int32_t result =
      LoadTilesPack(reader, reader.prefix, layer->tileSize, layer->format, layer->Columns(),
                    layer->Rows(), [&](int32_t column, int32_t row, const TPixmapRef& pixels) {
                      auto tile = std::make_shared<TPixmapTile>();
                      tile->MakePixmapTileFromPixmap(column, row, pixels);
                      loaded.push_back(tile);
                    });
  stream->Close();
  if (result != 1) {
    DebugLine(LoadErrorMessage);
    // A partly read pack is discarded whole, so the caller does not apply half a snapshot.
    loaded.clear();
    Notify("Load Undo Data error for " + std::string(kWho) + "!");
    return false;
  }
  return true;
}

int32_t TUChangedPixmapTiles::Action(int32_t) {
  TBaseBitmapLayer* layer = GetLayer();
  if (!layer) return 1;
  TPixmapTileList loaded;
  if (!saveName.empty()) {
    DebugLine("Action LOAD ");
    // Loading comes before the first cell is written, so a file error leaves the layer untouched.
    if (!LoadFiledTiles(loaded)) return -1;
  }
  TTileList touched;
  auto apply = [&](const TPixmapTileRef& stored) {
    // The grid may differ from the one recorded; cells outside it are skipped and not reported as
    // touched.
    if (stored->xt < 0 || stored->yt < 0 || stored->xt >= layer->Columns() ||
        stored->yt >= layer->Rows())
      return;
    // The slot is a reference into the layer's grid, so assigning to it replaces or empties the
    // cell itself.
    TPixmapTileRef& slot = layer->Cell(stored->xt, stored->yt);
    TPixmapTile* cell = slot.get();
    if (!stored->Pixmap) {
      if (cell) cell->DeleteData();
      slot = nullptr;
    } else if (cell && cell->Pixmap) {
      // The cell needs its own pixmap first, since copying into a shared one would recolour the
      // other tiles that use it.
      if (cell->sharedOneColorPixmap == 1) cell->ConvertFromSharedOneColorPixmap();
      CopyPixmapPixels(stored->Pixmap, cell->Pixmap);
    } else {
      // Puts in a copy, so that later drawing on the layer cannot alter the snapshot and it can be
      // applied again.
      slot = stored->Copy(0);
    }
    touched.push_back(stored);
  };
  for (const auto& stored : StoredPixmapTiles) apply(stored);
  for (const auto& stored : loaded) apply(stored);
  layer->UpdatePanel(&touched, 1);
  return 1;
}

int32_t TUChangedPixmapTiles::Different(const TUndoState* other) {
  auto* same = dynamic_cast<const TUChangedPixmapTiles*>(other);
  return same && same->GetLayer() == GetLayer() ? 0 : 1;
}

// Moves the pixels to disk once the snapshot is large enough, and does nothing when a file exists
// and no pixels were added since. Failures also return 0, because the snapshot stays usable from
// memory and from the earlier file.
int32_t TUChangedPixmapTiles::SaveDataAfterLastState() {
  if (TilesHeld() < kTilesKeptOnDisk) return 0;
  bool inMemory = false;
  for (const auto& tile : StoredPixmapTiles) inMemory = inMemory || tile->Pixmap != nullptr;
  if (!saveName.empty() && !inMemory) return 0;
  DebugLine("SaveDataAfterLastState");
  // A second save writes one file with every tile of the snapshot: the
  // pixels of the first file and those gathered since.
  TPixmapTileList earlier;
  if (!saveName.empty() && !LoadFiledTiles(earlier)) return 0;
  TPixmapTileList all = earlier;
  for (const auto& tile : StoredPixmapTiles)
    if (tile->Pixmap) all.push_back(tile);
  // Room for each tile's raw pixels, row table and header: most tiles code
  // to less, and a larger file still grows.
  int64_t bound = 0;
  // A tile with pitch 1024 and height 256 adds 262144 + 1024 + 64 = 263232 bytes. The pitch is
  // widened before multiplying so that the product is computed in 64 bits.
  for (const auto& tile : all)
    bound += int64_t(tile->Pixmap->pitch) * tile->Pixmap->height + 4 * tile->Pixmap->height + 64;
  std::string name = TakeTempFileName();
  if (!WriteTempDataFile(
          name, saveSignature, [&](TStream& stream) { return SaveTilesPack(stream, all); }, false,
          bound)) {
    ReportTempFileWriteError("TUChangedPixmapTiles");
    return 0;
  }
  // The old file goes only after the new one is complete; until then saveName still leads to
  // readable data.
  DeleteTempDataFile(saveName);
  saveName = name;
  // Of 120 tiles with 20 markers, 100 move to filedCells and 20 stay. Cells from the earlier file
  // are listed there already, so they are not added again. The coordinates are taken before the
  // tile is released and erased.
  for (auto it = StoredPixmapTiles.begin(); it != StoredPixmapTiles.end();) {
    if ((*it)->Pixmap) {
      filedCells.push_back({(*it)->xt, (*it)->yt});
      (*it)->DeleteData();
      it = StoredPixmapTiles.erase(it);
    } else {
      ++it;
    }
  }
  GetMemoryUsage();
  return 0;
}

// Counts what is in memory, not the file, so it has to run again whenever StoredPixmapTiles
// changes.
int64_t TUChangedPixmapTiles::GetMemoryUsage() {
  int64_t total = 0;
  for (const auto& tile : StoredPixmapTiles) total += tile->GetMemoryUsage();
  memoryUsage = total;
  return total;
}

int32_t TUChangedPixmapTiles::DeleteData() {
  DebugLine("DELETE DATA id:", id, " name:", nameDebug);
  for (auto& tile : StoredPixmapTiles) tile->DeleteData();
  StoredPixmapTiles.clear();
  filedCells.clear();
  Layer.reset();
  TwinState.reset();
  DeleteTempDataFile(saveName);
  saveName.clear();
  return 0;
}
