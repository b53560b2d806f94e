/*
 * Manages one square tile of a pixel grid: its pixels, its place in the grid and the extra pixmaps
 * a stroke or fill needs. The Make methods set the place and, except for the dummy and empty
 * forms, obtain a pixmap, mostly from the tile pool. InitStroke or InitFill saves the pixels
 * before painting; RemoveStroke then puts them back, while FinishStroke keeps the new ones. Tiles
 * of a single colour can share one pixmap through a common list and must be converted to a pixmap
 * of their own before they are painted. DeleteData gives the pool pixmaps back, and a separate
 * function shrinks a full tile by repeated halving.
 */
#include "document/pixmap_tile.h"

#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/panel_tile.h"
#include "platform/runtime_error.h"
#include "raster/application_buffers.h"
#include "raster/halving.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"

// Pixmaps filled with one colour, looked up by format, width and first pixel. Several tiles may
// point at the same entry, so painting into one would change them all.
std::list<TPixmapRef> SharedOneColorPixmaps;

namespace {

// Copies only the area both pixmaps have; the rest of the destination keeps its pixels. The row
// length uses the source's format, so both formats must match. Rows are copied singly because the
// pitches may differ.
void CopyPixels(const TPixmap& from, TPixmap& to) {
  int32_t rowBytes = std::min(from.width, to.width) * BytesPerPixel(from.format);
  int32_t rows = std::min(from.height, to.height);
  for (int32_t y = 0; y < rows; y++)
    std::memcpy(to.PixelPtr(0, y), from.PixelPtr(0, y), static_cast<size_t>(rowBytes));
}

// The pixels are not cleared here: callers clear or overwrite them. A failure is reported with the
// tile's place, as in "TPixmapTile xt:3 yt:5 /Make  Pixmap=null!".
TPixmapRef PoolPixmap(int32_t size, int32_t format, int32_t xt, int32_t yt, const char* where) {
  TPixmapRef p = GetBufferTilePixmap(size, format);
  if (!p || !p->pixels)
    RuntimeError(std::string("TPixmapTile xt:") + std::to_string(xt) + " yt:" + std::to_string(yt) +
                 where);
  return p;
}

// Copies `rows` rows of `rowBytes` bytes. Where the destination allows it
// the stores stream past the cache: the slot's old bytes are not read in
// first, and a tile just written is not read again soon.
void StreamRows(const uint8_t* from, int64_t fromPitch, uint8_t* to, int64_t toPitch,
                int32_t rowBytes, int32_t rows) {
#if defined(__SSE2__)
  // Streaming stores need a destination aligned to 16 bytes, in every row, hence the test of both
  // the start and the pitch. The loop moves 64 bytes a round without a remainder: 64 RGBA pixels
  // are 256 bytes, four rounds. The source may be unaligned.
  if (rowBytes % 64 == 0 && reinterpret_cast<uintptr_t>(to) % 16 == 0 && toPitch % 16 == 0) {
    for (int32_t y = 0; y < rows; y++, from += fromPitch, to += toPitch)
      for (int32_t k = 0; k < rowBytes; k += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + k), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + k + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + k + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + k + 48), d);
      }
    // Later plain loads and stores see the streamed bytes in order.
    _mm_sfence();
    return;
  }
#endif
  for (int32_t y = 0; y < rows; y++, from += fromPitch, to += toPitch)
    std::memcpy(to, from, static_cast<size_t>(rowBytes));
}

}  // namespace

int32_t FloorToInt(double x) {
  int32_t i = static_cast<int32_t>(x);
  return x >= 0 ? i : i - 1;
}

TPixmapTile::~TPixmapTile() {
  DeleteData();
}

// With noClear 1 the tile keeps whatever the pool pixmap held, so the caller must write every
// pixel, as MakeFromPixmapArea does.
TPixmapTile* TPixmapTile::Make(int32_t tileSize, int32_t tileFormat, int32_t column, int32_t row,
                               int32_t noClear) {
  size = tileSize;
  format = tileFormat;
  xt = column;
  yt = row;
  Pixmap = PoolPixmap(size, format, xt, yt, " /Make  Pixmap=null!");
  if (noClear != 1) Pixmap->ClearPixels(0);
  return this;
}

// The full tileSize square starting at x, y must lie inside the source, since nothing is clipped
// here. The tile takes over the source's format.
TPixmapTile* TPixmapTile::MakeFromPixmapArea(int32_t tileSize, int32_t column, int32_t row,
                                             const TPixmap& source, int32_t x, int32_t y) {
  Make(tileSize, source.format, column, row, 1);
  StreamRows(source.PixelPtr(x, y), source.pitch, Pixmap->PixelPtr(0, 0), Pixmap->pitch,
             tileSize * BytesPerPixel(source.format), tileSize);
  return this;
}

// The size comes from the width alone, so the pixmap should be square. The pixels are copied; the
// tile does not hold on to the given pixmap.
TPixmapTile* TPixmapTile::MakePixmapTileFromPixmap(int32_t column, int32_t row,
                                                   const TPixmapRef& pixmap) {
  size = pixmap->width;
  format = pixmap->format;
  xt = column;
  yt = row;
  Pixmap = PoolPixmap(size, format, xt, yt, " /Make  Pixmap=null!");
  CopyPixels(*pixmap, *Pixmap);
  return this;
}

// Sets only the place; size and format keep their values and there is no pixmap.
TPixmapTile* TPixmapTile::MakeDummy(int32_t column, int32_t row) {
  xt = column;
  yt = row;
  return this;
}

TPixmapTile* TPixmapTile::MakePixmapTileFromPSDmask(int32_t column, int32_t row, int32_t value) {
  size = pixmapTileSize;
  format = PF_A8;
  xt = column;
  yt = row;
  Pixmap = PoolPixmap(size, format, xt, yt, " /Make  Pixmap=null!");
  // Only the low byte of value counts, so 255 and -1 both fill with 255. One byte per pixel makes
  // the width the row length.
  for (int32_t y = 0; y < Pixmap->height; y++)
    std::memset(Pixmap->PixelPtr(0, y), value & 0xFF, static_cast<size_t>(Pixmap->width));
  return this;
}

TPixmapTile* TPixmapTile::MakeFromNormalPixmap(int32_t tileSize, int32_t tileFormat, int32_t column,
                                               int32_t row, int32_t noClear) {
  size = tileSize;
  format = tileFormat;
  xt = column;
  yt = row;
  // Allocates a pixmap of its own instead of taking a tile pool slot.
  Pixmap = CreatePixmapSafe(size, size, format, "TPixmapTile/MakeFromNormalPixmap");
  if (!Pixmap || !Pixmap->pixels)
    RuntimeError("TPixmapTile xt:" + std::to_string(xt) + " yt:" + std::to_string(yt) +
                 " /Make  Pixmap=null!");
  if (noClear != 1) Pixmap->ClearPixels(0);
  return this;
}

// Size and format are set but no pixels are held, which PixmapIsEmpty reports as empty.
// SetSharedOneColorPixmap can give the tile pixels later.
TPixmapTile* TPixmapTile::MakeEmpty(int32_t tileSize, int32_t tileFormat, int32_t column,
                                    int32_t row, int32_t) {
  size = tileSize;
  format = tileFormat;
  xt = column;
  yt = row;
  return this;
}

// The copy gets its own pool pixmap even when this tile shares one, so the shared mark is not
// copied. Stroke and fill pixmaps are left out too.
TPixmapTileRef TPixmapTile::Copy(int32_t) const {
  auto copy = std::make_shared<TPixmapTile>();
  copy->size = size;
  copy->format = format;
  copy->xt = xt;
  copy->yt = yt;
  if (Pixmap) {
    copy->Pixmap = PoolPixmap(size, format, xt, yt, " /Make  Pixmap=null!");
    CopyPixels(*Pixmap, *copy->Pixmap);
  }
  return copy;
}

// Keeps two copies of the pixels, OldPixmap through InitFill and UndoPixmap from the pool. An
// UndoPixmap left from an earlier stroke is released first. If the pool has none to give, no error
// is raised and the undo copy is skipped.
void TPixmapTile::InitStroke() {
  InitFill();
  StrokeAlphaMaxPixmap = PanelBuffer->GetPixmap(size, size, PF_A8);
  StrokeAlphaMaxPixmap->ClearPixels(0);
  ReleasePoolPixmap(UndoPixmap);
  if (Pixmap) {
    UndoPixmap = GetBufferTilePixmap(size, format);
    if (UndoPixmap && UndoPixmap->pixels) CopyPixels(*Pixmap, *UndoPixmap);
  }
}

void TPixmapTile::InitFill() {
  OldPixmap = PanelBuffer->GetPixmap(size, size, format);
  if (Pixmap) CopyPixels(*Pixmap, *OldPixmap);
}

void TPixmapTile::RemoveStroke() {
  StrokeAlphaMaxPixmap = nullptr;
  ReleasePoolPixmap(UndoPixmap);
  // During a paste OldPixmap can be the tile's own pixmap; there is then nothing to restore, and
  // memcpy must not run on overlapping memory.
  if (OldPixmap && Pixmap && OldPixmap != Pixmap) CopyPixels(*OldPixmap, *Pixmap);
}

// Keeps the painted pixels. The PanelBuffer pixmaps are just let go, while UndoPixmap goes back to
// the pool.
void TPixmapTile::FinishStroke() {
  StrokeAlphaMaxPixmap = nullptr;
  ReleasePoolPixmap(UndoPixmap);
  OldPixmap = nullptr;
}

void TPixmapTile::Clear() {
  if (Pixmap) Pixmap->ClearPixels(0);
}

int32_t TPixmapTile::PixmapIsEmpty() const {
  if (!Pixmap) return 1;
  for (int32_t y = 0; y < Pixmap->height; y++) {
    const uint8_t* row = Pixmap->PixelPtr(0, y);
    // Only alpha decides for RGBA, at byte 4 * x + 3 (byte 11 for pixel 2), so a coloured pixel
    // with alpha 0 counts as empty. Other formats are read as one byte per pixel.
    if (Pixmap->format == PF_RGBA8888) {
      for (int32_t x = 0; x < Pixmap->width; x++)
        if (row[4 * x + 3] != 0) return 0;
    } else {
      for (int32_t x = 0; x < Pixmap->width; x++)
        if (row[x] != 0) return 0;
    }
  }
  return 1;
}

void TPixmapTile::SetSharedOneColorPixmap(uint32_t color) {
  ReleasePoolPixmap(Pixmap);
  for (const auto& shared : SharedOneColorPixmaps) {
    if (shared->format != format || shared->width != size) continue;
    // An A8 tile compares the low byte only: 0x1FF finds an entry filled with 0xFF.
    bool same =
        format == PF_A8 ? shared->pixels[0] == (color & 0xFF) : shared->ReadPixel(0, 0) == color;
    if (!same) continue;
    Pixmap = shared;
    // Counts this tile as one more user of the slot, because each sharing tile later releases it
    // on its own.
    if (auto* slot = dynamic_cast<TBufferTilePixmap*>(Pixmap.get())) slot->AddInstance();
    sharedOneColorPixmap = 1;
    return;
  }
  Pixmap = PoolPixmap(size, format, xt, yt, " /Make  Pixmap=null!");
  Pixmap->ClearPixels(color);
  SharedOneColorPixmaps.push_back(Pixmap);
  sharedOneColorPixmap = 1;
}

// Meant for a tile of one colour, as the whole new pixmap is filled from the first pixel. That
// colour has to be read before the release, after which the old pixels are no longer the tile's to
// use.
void TPixmapTile::ConvertFromSharedOneColorPixmap() {
  if (!Pixmap) return;
  uint32_t color = format == PF_A8 ? Pixmap->pixels[0] : Pixmap->ReadPixel(0, 0);
  ReleasePoolPixmap(Pixmap);
  Pixmap = GetBufferTilePixmap(size, format);
  if (!Pixmap || !Pixmap->pixels)
    RuntimeError("TPixmapTile/ConvertFromSharedOneColorPixmap xt:" + std::to_string(xt) +
                 " yt:" + std::to_string(yt) + " Pixmap=null!");
  Pixmap->ClearPixels(color);
  sharedOneColorPixmap = 0;
}

// Returns 1 when the whole pixmap has one colour. Without a pixmap it returns 0 and sets color to
// 0, so check the result before using color.
int32_t TPixmapTile::OneColorPixmap(uint32_t& color) const {
  color = 0;
  if (!Pixmap) return 0;
  return ClassifyPixmapArea(*Pixmap, 0, 0, Pixmap->width, Pixmap->height, color) != AREA_MIXED;
}

int64_t TPixmapTile::GetMemoryUsage() const {
  // A shared pixmap would otherwise be counted once for every tile that uses it.
  if (sharedOneColorPixmap == 1) return 0;
  int64_t total = 0;
  for (const TPixmapRef* p : {&Pixmap, &StrokeAlphaMaxPixmap, &OldPixmap, &UndoPixmap})
    if (*p && (*p)->capacity > 0) total += (*p)->capacity;
  return total;
}

void TPixmapTile::DeleteData() {
  ReleasePoolPixmap(Pixmap);
  // OldPixmap is PanelBuffer scratch or, during a paste, the pixmap just
  // released above: let go of it, never hand it back a second time.
  OldPixmap = nullptr;
  StrokeAlphaMaxPixmap = nullptr;
  ReleasePoolPixmap(UndoPixmap);
  sharedOneColorPixmap = 0;
}

// Use the returned pixmap, not the destination: at full size the source itself comes back and
// nothing is copied. For formats other than RGBA and A8 the destination is returned unwritten.
TPixmapRef ScalePixmapTile(const TPixmapRef& source, const TPixmapRef& destination) {
  if (source->width != pixmapTileSize)
    RuntimeError("F:ScalePixmapTile Source.width:" + std::to_string(source->width) +
                 " <> pixmapTileSize!");
  if (source->format != destination->format)
    RuntimeError("F:ScalePixmapTile Source.format<>Destination.format!");
  if (destination->width == pixmapTileSize) return source;
  bool rgba = source->format == PF_RGBA8888;
  if (!rgba && source->format != PF_A8) return destination;
  THalvePixmapFunc halve = rgba ? HalveRGBAPixmapFunc : HalveApixmapFunc;
  const TPixmapRef& half = rgba ? HalfTileScratchRGBA : HalfTileScratchA8;
  const TPixmapRef& quarter = rgba ? QuarterTileScratchRGBA : QuarterTileScratchA8;
  // Each halving feeds the next, with the scratch pixmaps holding the steps between. With 64-pixel
  // tiles a destination of 8 is reached through 32 and 16. Any other width leaves the destination
  // as it was.
  if (destination->width == pixmapTileSize / 2) {
    halve(source, destination);
  } else if (destination->width == pixmapTileSize / 4) {
    halve(halve(source, half), destination);
  } else if (destination->width == pixmapTileSize / 8) {
    halve(halve(halve(source, half), quarter), destination);
  }
  return destination;
}
