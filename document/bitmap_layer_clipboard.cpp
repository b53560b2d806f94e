// TBitmapLayer and the element clipboard: a detached copy of the layer in
// CPelement, its pixels in the clipboard file ("cp"): the selected pixels
// (copied or cut), or the whole layer and its mask.
#include "document/bitmap_layer.h"
#include "document/layer_mask.h"
#include "document/records/change_selection_record.h"
#include "document/records/changed_pixmap_tiles_record.h"
#include "document/records/undo_manager.h"
#include "document/saved_bitmap.h"
#include "document/selection.h"
#include "document/temp_data_file.h"
#include "platform/dialog_responder.h"
#include "platform/runtime_error.h"
#include "raster/pixmap_pools.h"

TBitmapLayerRef TBitmapLayer::CopyBitmapLayerForCPelement(TSuperLayersGroup* group, int32_t flags) {
  // The clipboard copy takes its visibility along, but is clipped to nothing.
  auto copy = std::make_shared<TBitmapLayer>();
  CopyVariablesInto(*copy, group);
  copy->memoryUsage = 0;
  copy->clippedTransparency = 0;
  copy->ClippingLayer.reset();
  copy->hidden = hidden;
  copy->MakeGrid(1);

  std::function<bool(TStream&)> write;
  if (Selection && !Selection->Tiles.empty() && Selection->GetPanel() == GetPanel()) {
    auto before = TUchangeSelection::Make();
    int32_t transformFlags = 0;
    if (flags == 8) {
      transformFlags = 2;
    } else if (flags == 16) {
      transformFlags = 6;
    } else {
      before->DeleteData();
      RuntimeError("TBitmapLayer/CopyBitmapLayerForCPelement wrong flag!");
    }
    int32_t x = 0, y = 0;
    TPixmapRef taken = MakePixmapForTransform(x, y, PanelBuffer.get(), transformFlags);
    if (!taken) {
      copy->DeleteData();
      before->DeleteData();
      return nullptr;
    }
    copy->xCPpixmap = x;
    copy->yCPpixmap = y;
    if (dynamic_cast<TUchangeSelection*>(UndoManager->LastState.get())) {
      before->DeleteData();
    } else {
      UndoManager->AddStoredState(before);
    }
    UndoManager->AddStoredState(TUchangeSelection::Make());
    if (flags == 16) {
      UndoManager->AddStoredState(TUChangedPixmapTiles::MakeAndStorePixmaps(StoredTiles, this));
      ChangedTiles.clear();
      for (const auto& stored : StoredTiles)
        if (TileAt(stored->xt, stored->yt)) ChangedTiles.push_back(Cell(stored->xt, stored->yt));
      UndoManager->AddStoredState(TUChangedPixmapTiles::MakeAndStorePixmaps(ChangedTiles, this));
      ChangedTiles.clear();
      UpdatePanel(&StoredTiles, 0);
      for (auto& stored : StoredTiles) stored->DeleteData();
      StoredTiles.clear();
    }
    write = [taken](TStream& stream) {
      TSDbitmapsPack pack;
      return pack.BeginSave(stream) && pack.SaveBitmapRLE(stream, *taken, 0, 0) &&
             pack.EndSave(stream);
    };
  } else {
    // The whole layer: record 1 is written before record 2 is made, since
    // both are cut from the panel arena.
    write = [this](TStream& stream) {
      TSDbitmapsPack pack;
      TBitmapTarget arena;
      arena.buffer = PanelBuffer.get();
      int32_t x = 0, y = 0;
      TPixmapRef pixels = MakePixmapFromTiles(arena, x, y, 0);
      bool ok = pixels && pixels->pixels && pack.BeginSave(stream) &&
                pack.SaveBitmapRLE(stream, *pixels, 0, 0);
      if (ok && Mask) {
        TPixmapRef maskPixels = Mask->MakePixmapFromTiles(arena, x, y, 0);
        ok = maskPixels && maskPixels->pixels && pack.SaveBitmapRLE(stream, *maskPixels, 0, 0);
      }
      return ok && pack.EndSave(stream);
    };
  }
  if (!WriteTempDataFile("cp", "", write, true)) {
    Notify("Save CP Data error for TBitmapLayer/MakeCPelement!");
    copy->DeleteData();
    return nullptr;
  }
  return copy;
}

// Puts the copy into the clipboard in place of the previous element.
static int32_t TakeIntoClipboard(const TBitmapLayerRef& copy) {
  if (!copy) return 0;
  copy->LayersGroup.reset();
  if (CPelement) CPelement->DeleteData();
  CPelement = copy;
  copy->GetMemoryUsage();
  return 0;
}

int32_t TBitmapLayer::MakeCPelement() {
  return TakeIntoClipboard(CopyBitmapLayerForCPelement(GetLayersGroup(), 8));
}

int32_t TBitmapLayer::MakeCPelement_CutSourcePixels() {
  return TakeIntoClipboard(CopyBitmapLayerForCPelement(GetLayersGroup(), 16));
}
