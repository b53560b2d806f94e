// The "laye" chunk: "cvar" (the layer's variables), "bpck" (a pack of its
// tiles, column by column) and, with a mask, "lmsk".
#include <cmath>

#include "document/bitmap_layer.h"
#include "document/chunk_io.h"
#include "document/layer_mask.h"
#include "document/tile_pack.h"
#include "raster/blend_entry_points.h"

// The NaN test comes first because comparisons with NaN are false and clamp would hand it through.
// Otherwise 1.7 becomes 1, -0.2 becomes 0 and infinity becomes 1.
double CheckedOpacity(double value) {
  if (std::isnan(value)) return 1.0;
  return std::clamp(value, 0.0, 1.0);
}

// The order and width of these fields are the file format: the reader in VariablesAndMaskHandlers
// takes them in the same sequence, so a change here needs the same change there.
void TBitmapLayer::SaveVariables(TChunkWriter& writer) {
  writer.Begin(VariablesChunkSignature);
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  writer.Double(opacity);
  writer.Byte(blend);
  writer.Byte(lockedTransparency);
  writer.Byte(clippedTransparency);
  writer.Short(Columns());
  writer.Short(Rows());
  writer.Int(textureIntensity);
  // Nine zero integers, 36 bytes, which the reader passes over with Skip(36).
  for (int k = 0; k < 9; k++) writer.Int(0);
  writer.End();
}

// Without a mask no chunk is written, so a layer loaded from it keeps a null Mask.
void TBitmapLayer::SaveMask(TChunkWriter& writer) {
  if (!Mask) return;
  writer.Begin("lmsk");
  Mask->Save(writer);
  writer.End();
}

// The handlers capture this, so the map must not outlive the layer.
TChunkReader::THandlers TBitmapLayer::VariablesAndMaskHandlers() {
  TChunkReader::THandlers handlers;
  handlers[VariablesChunkSignature] = [this](TChunkReader& r, int32_t) {
    int32_t lockedByte, hiddenByte, blendByte, lockedT, clippedT, columns, rows;
    double savedOpacity;
    // The reads stop at the first failure. By then name may already have been replaced, while the
    // other members are still untouched.
    if (!r.String(name) || !r.Byte(lockedByte) || !r.Byte(hiddenByte) || !r.Double(savedOpacity) ||
        !r.Byte(blendByte) || !r.Byte(lockedT) || !r.Byte(clippedT) || !r.Short(columns) ||
        !r.Short(rows))
      return -1;
    locked = lockedByte;
    hidden = hiddenByte;
    opacity = CheckedOpacity(savedOpacity);
    // A blend mode that is not supported falls back to 0 instead of failing the load.
    blend = IsBlendModeSupported(blendByte) ? blendByte : 0;
    lockedTransparency = lockedT;
    clippedTransparency = clippedT;
    int32_t panelColumns, panelRows;
    PanelGridSize(panelColumns, panelRows);
    // The tiles are placed by column and row, so a grid of another size than the panel's is
    // refused. The members set above keep their loaded values when this fails.
    if (columns != panelColumns || rows != panelRows)
      return r.Fail(r.prefix + " error! Wrong number of tiles!");
    if (!r.Int(textureIntensity) || !r.Skip(36)) return -1;
    return 1;
  };
  handlers["lmsk"] = [this](TChunkReader& r, int32_t) {
    // A second mask chunk is an error, so it cannot replace a mask that was already read.
    if (Mask) return r.Fail(r.prefix + " error! Duplicate chunk:lmsk");
    Mask = TMask::Make(this);
    return Mask->Load(r);
  };
  return handlers;
}

int32_t TBitmapLayer::Save(TChunkWriter& writer) {
  writer.Begin("laye");
  SaveVariables(writer);
  writer.Begin(BitmapsPackChunkSignature);
  TPixmapTileList tiles;
  for (const auto& column : PixmapTiles)
    for (const auto& tile : column)
      if (tile) tiles.push_back(tile);
  // Save returns 0 even when packing fails; the failure is left on the stream, and that is where a
  // caller has to look for it.
  if (!SaveTilesPack(writer.stream, tiles)) writer.stream.MarkFailed();
  writer.End();
  SaveMask(writer);
  writer.End();
  return 0;
}

// Adds the pixel chunk to the shared handlers, then lets the reader dispatch. The one-colour pass
// and the memory figure follow only after a successful read, because both depend on the final
// tiles.
int32_t TBitmapLayer::Load(TChunkReader& reader) {
  TChunkReader::THandlers handlers = VariablesAndMaskHandlers();
  handlers[BitmapsPackChunkSignature] = [this](TChunkReader& r, int32_t) {
    // The layer's grid only: a mask read before the pixels keeps its tiles.
    MakeGrid(0);
    return LoadTilesPackIntoGrid(r, r.prefix, *this);
  };
  if (reader.ReadElementChunk("Load Bitmap layer", "laye", handlers) != 1) return -1;
  SetOneColorPixmapsAndDeleteEmptyTiles();
  GetMemoryUsage();
  return 1;
}
