// TBaseBitmapLayer: tiles handed out for compositing, the layer as one
// pixmap, and the pixmap a bitmap transform lifts out, shows and pastes back.
#include <string>

#include "brushes/pixel_helpers.h"
#include "document/base_bitmap_layer.h"
#include "document/board_texture.h"
#include "document/records/transform_bitmap_record.h"
#include "document/records/undo_manager.h"
#include "document/saved_bitmap.h"
#include "document/selection.h"
#include "foundation/function_trace.h"
#include "foundation/run_log.h"
#include "platform/runtime_error.h"
#include "raster/application_buffers.h"
#include "raster/halving.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/stroke_compositor.h"

// Colour tiles are handed out as the layer's own pixmap, so a caller must not write to the result.
// Alpha tiles are converted into the buffer, and that result lasts only until the buffer is next
// used. Hi-res tiles are halved on the way, so they come out at the standard tile size.
TPixmapRef TBaseBitmapLayer::GetTilePixmapForComposite(int32_t column, int32_t row,
                                                       const TPixmapRef& buffer) {
  TPixmapTile* tile = TileAt(column, row);
  if (!tile || !tile->Pixmap) return nullptr;
  if (format == PF_RGBA8888) return tile->Pixmap;
  if (format == PF_A8) {
    if (tileSize == pixmapTileSizeHires) return HalveApixmapToRGBA(tile->Pixmap, 0, buffer);
    if (tileSize == pixmapTileSize) return ConvertPixmapAlphaToRGBA(tile->Pixmap, 0, buffer);
    return nullptr;
  }
  RuntimeError("TBitmapLayer/GetTilePixmap format:" + std::to_string(format));
}

// A plain base layer has no mask. Callers such as MakeLayerThumbnailImage read null as nothing
// hidden.
TPixmapRef TBaseBitmapLayer::GetMaskTilePixmapForComposite(int32_t, int32_t, const TPixmapRef&) {
  return nullptr;
}

TPixmapRef TBaseBitmapLayer::GetTextureTilePixmap(int32_t column, int32_t row) {
  if (textureIntensity == 0 || tileSize == pixmapTileSizeHires || format == PF_A8 || !BoardTexture)
    return nullptr;
  return BoardTexture->GetTilePixmap(column, row);
}

// Flag 0x10 forces RGBA output, 0x20 the standard tile size, 0x80 stops after the cleared pixmap
// and its position, and 0x200 subtracts the board texture from colour tiles. On success x and y
// receive the top-left corner in output pixels, so with 0x20 they are in standard scale even for a
// hi-res layer.
TPixmapRef TBaseBitmapLayer::MakePixmapFromTiles(const TBitmapTarget& target, int32_t& x,
                                                 int32_t& y, int32_t flags) {
  TAFdebugScope af("TBaseBitmapLayer/MakePixmapFromTiles");
  SetBoundTiles(flags);
  const int32_t fmt = (flags & 0x10) ? PF_RGBA8888 : format;
  const int32_t s = (flags & 0x20) ? pixmapTileSize : tileSize;
  const int32_t width = std::max(tileXend - tileXstart + 1, 0) * s;
  const int32_t height = std::max(tileYend - tileYstart + 1, 0) * s;
  TPixmapRef result;
  if (target.buffer) {
    result = target.buffer->GetPixmap(width, height, fmt);
    // The reset comes before the result is filled. The pixels therefore stay valid only until
    // someone takes the next pixmap from this buffer.
    target.buffer->ResetPosition();
  } else if (target.pixmap) {
    result = target.pixmap;
  } else {
    result = CreatePixmapSafe(width, height, fmt, "TBaseBitmapLayer/MakePixmapFromTiles Pixmap");
  }
  // On this exit x and y keep the caller's values.
  if (!result || !result->pixels) return result;
  result->ClearPixels(0);
  x = tileXstart * s;
  y = tileYstart * s;
  if (flags & 0x80) return result;
  for (int32_t i = tileXstart; i <= tileXend; i++) {
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      TPixmapTile* tile = TileAt(i, j);
      if (!tile || !tile->Pixmap) continue;
      TPixmapRef src = tile->Pixmap;
      // The converted tile lives in one shared scratch buffer that the next tile overwrites, so it
      // has to be pasted within the same pass of the loop.
      if (format == PF_A8) {
        if (fmt == PF_A8 && s < tileSize) {
          src = HalveApixmap(src, MaskTileBuffer);
        } else if (fmt == PF_RGBA8888) {
          src = s < tileSize ? HalveApixmapToRGBA(src, 0, LayerTileBuffer)
                             : ConvertPixmapAlphaToRGBA(src, 0, LayerTileBuffer);
        }
      } else if (flags & 0x200) {
        if (TPixmapRef texture = GetTextureTilePixmap(i, j))
          src = SubtractAlphaPixmap(src, texture, BoardTexture->intensity * textureIntensity / 100,
                                    LayerTileBuffer);
      }
      PixmapsWriter->SetPixmapOnPixmap(result, x, y, src, i * s, j * s);
      PixmapsWriter->CoverPaste();
    }
  }
  return result;
}

// Starts a transform. Flag 4 cuts the pixels out of the layer and keeps a backup of each touched
// tile in StoredTiles, 2 crops to the content, 1 opens an undo record and 8 drops the selection.
// PasteTransformPixmap then puts the pixels back, and FinishTransform or CancelTransform closes
// the operation using those backups. Null means there was nothing to lift.
TPixmapRef TBaseBitmapLayer::MakePixmapForTransform(int32_t& x, int32_t& y, TPixmapBuffer* buffer,
                                                    int32_t flags) {
  TAFdebugScope af("TBitmapLayer/MakePixmapForTransform");
  StoredTiles.clear();
  // Without a selection the bounds come from the tiles that exist, so fully transparent ones would
  // only widen them.
  RemoveEmptyTiles();
  const bool selected =
      Selection && !Selection->Tiles.empty() && Selection->GetPanel() == GetPanel();
  if (selected) {
    tileXstart = Selection->tileXstart;
    tileXend = Selection->tileXend;
    tileYstart = Selection->tileYstart;
    tileYend = Selection->tileYend;
  } else {
    // Start values that any tile replaces: tiles in columns 2 and 5 give the range 2 to 5. With no
    // tile at all tileXend stays -1, and the function leaves with null.
    tileXstart = tileYstart = INT32_MAX;
    tileXend = tileYend = -1;
    for (int32_t i = 0; i < Columns(); i++)
      for (int32_t j = 0; j < Rows(); j++)
        if (TileAt(i, j)) {
          tileXstart = std::min(tileXstart, i);
          tileXend = std::max(tileXend, i);
          tileYstart = std::min(tileYstart, j);
          tileYend = std::max(tileYend, j);
        }
    if (tileXend < 0) return nullptr;
  }
  x = tileXstart * tileSize;
  y = tileYstart * tileSize;
  const int32_t width = std::max(tileXend - tileXstart + 1, 0) * tileSize;
  const int32_t height = std::max(tileYend - tileYstart + 1, 0) * tileSize;
  TPixmapRef result;
  if (buffer) {
    result = buffer->GetPixmap(width, height, format);
    buffer->ResetPosition();
  } else {
    result = CreatePixmapSafe(width, height, format, "TBitmapLayer/MakePixmapForTransform Pixmap");
  }
  if (!result || !result->pixels) return nullptr;
  result->ClearPixels(0);
  const bool cut = flags & 4;
  for (int32_t i = tileXstart; i <= tileXend; i++) {
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      TPixmapTile* tile = TileAt(i, j);
      if (!tile || !tile->Pixmap) continue;
      // The cut below writes into the tile, which must not reach other tiles that share its
      // pixmap.
      if (tile->sharedOneColorPixmap == 1) tile->ConvertFromSharedOneColorPixmap();
      // The copy has to precede the paste, because a cut takes the selected pixels out of the
      // tile.
      if (cut) StoredTiles.push_back(tile->Copy(0));
      PixmapsWriter->SetPixmapOnPixmap(result, x, y, tile->Pixmap, i * tileSize, j * tileSize);
      PixmapsWriter->PasteMaskedPixmap(SelectionTileMask(i, j, 0), cut ? 1 : 0);
    }
  }
  if (flags & 2) {
    int32_t left = 0, top = 0;
    TPixmapRef cropped = CropPixmapToContent(result, left, top);
    if (!cropped) {
      DebugLine("EMPTY PIXMAP - TRANSFORM NOT POSSIBLE!");
      // Nothing visible was lifted, so the backups go back into their tiles. No undo record exists
      // yet at this point, which is why recording waits until after the crop.
      for (auto& copy : StoredTiles) {
        if (TPixmapTile* tile = TileAt(copy->xt, copy->yt))
          CopyPixmapPixels(copy->Pixmap, tile->Pixmap);
        copy->DeleteData();
      }
      StoredTiles.clear();
      return nullptr;
    }
    result = cropped;
    // The crop offset moves the origin too: with x at 512 and 30 empty columns cropped on the
    // left, x becomes 542.
    x += left;
    y += top;
  }
  if (flags & 1) {
    // The record starts with no tiles, and OpenTransformRecord recognises it by that. It is made
    // before the selection is dropped, since CancelTransform restores the selection from it.
    UndoManager->AddStoredState(TUtransformBitmap::Make(TUndoState::UNDO_ACTION, this, {}));
    UndoBlocked = 1;
  }
  if (flags & 8) Selection->Set(nullptr, 0, 0, nullptr, 0, 1);
  Selection->Reset();
  return result;
}

int32_t TBaseBitmapLayer::PasteTransformPixmap(const TPixmapRef& pixmap, int32_t x, int32_t y) {
  TAFdebugScope af("TBitmapLayer/PasteTransformPixmap");
  if (!pixmap || !pixmap->pixels) return 0;
  GetAffectedTilesBounds(x, y, pixmap->width, pixmap->height, 0);
  for (int32_t i = tileXstart; i <= tileXend; i++) {
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      TPixmapTile& cell = WritableTile(i, j);
      // Each cell is backed up once, before its first change. A cell already copied by the cut
      // keeps that older copy, because a new one would hold the pixels with the hole in them.
      if (!ListContainsTile(StoredTiles, cell)) StoredTiles.push_back(cell.Copy(0));
      PixmapsWriter->SetPixmapOnPixmap(cell.Pixmap, i * tileSize, j * tileSize, pixmap, x, y);
      PixmapsWriter->AlphaPaste();
    }
  }
  return 0;
}

// The transform's before-record when it is the history's last state.
static std::shared_ptr<TUtransformBitmap> OpenTransformRecord() {
  auto record =
      UndoManager ? std::dynamic_pointer_cast<TUtransformBitmap>(UndoManager->LastState) : nullptr;
  // A record that already has tiles belongs to a finished transform and must not be filled or
  // removed again.
  return record && record->StoredTiles.empty() ? record : nullptr;
}

// Closes a transform by turning the backups into the undo state and copies of the present tiles
// into the redo state.
int32_t TBaseBitmapLayer::FinishTransform() {
  TAFdebugScope af("TBitmapLayer/FinishTransform");
  DebugLine("FinishTransform 1");
  TTileList refreshed;
  for (const auto& copy : StoredTiles) {
    // The refresh list holds cell positions only, since the backups are handed over or deleted
    // before the panel is updated.
    auto at = std::make_shared<TPixmapTile>();
    at->MakeDummy(copy->xt, copy->yt);
    refreshed.push_back(at);
  }
  if (auto before = OpenTransformRecord()) {
    auto after = TUtransformBitmap::Make(TUndoState::REDO_ACTION, this, {});
    for (const auto& copy : StoredTiles) {
      before->StoredTiles.push_back(copy);
      if (TPixmapTile* tile = TileAt(copy->xt, copy->yt))
        if (tile->Pixmap) after->StoredTiles.push_back(tile->Copy(0));
    }
    // The before-record now holds these same copies, so the list is emptied without DeleteData,
    // which would destroy the undo pixels.
    StoredTiles.clear();
    before->TwinState = after;
    after->TwinState = before;
    UndoManager->AddStoredState(after);
  } else {
    // Without a before-record nothing is recorded: the copies go.
    for (auto& copy : StoredTiles) copy->DeleteData();
  }
  UpdatePanel(&refreshed, 0);
  StoredTiles.clear();
  return 0;
}

// Puts the backed-up pixels back into their tiles, and drops the open record after restoring its
// selection.
int32_t TBaseBitmapLayer::CancelTransform() {
  TAFdebugScope af("TBitmapLayer/CancelTransform");
  if (auto before = OpenTransformRecord()) {
    before->RestoreSelection();
    UndoManager->RemoveLastState();
  }
  for (auto& copy : StoredTiles) {
    TPixmapTile* tile = TileAt(copy->xt, copy->yt);
    if (tile && tile->Pixmap && copy->Pixmap) CopyPixmapPixels(copy->Pixmap, tile->Pixmap);
  }
  // The panel update takes its cells from this list, so it runs before the copies are deleted.
  UpdatePanel(&StoredTiles, 0);
  for (auto& copy : StoredTiles) copy->DeleteData();
  StoredTiles.clear();
  return 0;
}
