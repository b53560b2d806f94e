/*
 * Copies, crops, clears, recolours, converts and classifies pixmaps in plain CPU loops. Most
 * functions test format and pixels first, then walk the rows by pitch and touch only the visible
 * width, so padding and neighbouring memory stay as they were. Conversions share one path: the
 * format check, OutputFor to make or check the destination, an early return when a new pixmap got
 * no memory, then the pixel loop. Crops to content find a box with ContentBox, and all but the
 * copying one then compact it inside the source's own memory, which destroys the source picture.
 * The row pointer tables are the only global state.
 */
#include "raster/pixmap_utilities.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/runtime_error.h"
#include "raster/pixel_math.h"
#include "raster/pixmap_pools.h"
#include "raster/raster_services.h"

// Global tables of the type GetPixmapRowPointers fills. They hold raw addresses and own nothing,
// so an entry is good only while the pixmap it was taken from keeps its memory.
std::vector<uint8_t*> RowPointerTableA, RowPointerTableB, RowPointerTableC;

namespace {

// A pixmap object can exist without memory, as after a failed allocation, so the pointer and its
// pixels are both tested.
bool Usable(const TPixmapRef& p) {
  return p && p->pixels;
}

uint8_t* Row(const TPixmap& p, int32_t y) {
  // The row number is widened before the multiplication: row 60000 with a pitch of 40000 is
  // 2,400,000,000 bytes in, more than an int32 holds.
  return p.pixels + static_cast<ptrdiff_t>(y) * p.pitch;
}

// A null pixmap is reported with the same text as a wrong format. Callers dereference the pixmap
// straight afterwards, so they rely on RuntimeError not returning. Null pixels are not tested
// here.
void RequireFormat(const TPixmapRef& p, int32_t format, const char* text) {
  if (!p || p->format != format) RuntimeError(text);
}

// The output of a conversion: made when null, else checked to be of the
// format and at least the source's size.
TPixmapRef OutputFor(const char* fn, const TPixmap& source, TPixmapRef output, int32_t format,
                     const char* newName) {
  // A new output has exactly the source's size but may come back with null pixels, which is why
  // callers test output->pixels before their loops.
  if (!output) return CreatePixmapSafe(source.width, source.height, format, newName);
  // A larger output is accepted. The conversions then write only its top left part, and what lies
  // beyond keeps its old bytes unless the caller clears it first.
  if (!output->pixels || output->format != format || output->width < source.width ||
      output->height < source.height) {
    RuntimeError(std::string(fn) + " Output not of the source's size or format!");
  }
  return output;
}

uint32_t LoadPixel(const uint8_t* p) {
  uint32_t value;
  // Copying through memcpy avoids the alignment and aliasing rules that a cast to uint32_t* would
  // have to meet; StorePixel does the same for writes.
  std::memcpy(&value, p, 4);
  return value;
}

void StorePixel(uint8_t* p, uint32_t value) {
  std::memcpy(p, &value, 4);
}

// For four-byte formats only. The value is stored as given, so it must already be packed in the
// pixmap's channel order.
void FillRows(const TPixmap& p, uint32_t value) {
  for (int32_t y = 0; y < p.height; ++y) {
    uint8_t* row = Row(p, y);
    for (int32_t x = 0; x < p.width; ++x) StorePixel(row + 4 * x, value);
  }
}

void ZeroRows(const TPixmap& p) {
  // Only the visible width is cleared, not the whole pitch, because in a window the bytes after a
  // row belong to the surrounding picture.
  const size_t bytes = static_cast<size_t>(p.width) * BytesPerPixel(p.format);
  for (int32_t y = 0; y < p.height; ++y) std::memset(Row(p, y), 0, bytes);
}

// An opaque colour as the packed value of the pixmap's format.
uint32_t OpaqueValue(int32_t format, uint32_t r, uint32_t g, uint32_t b) {
  // A8 has no colour, so any opaque colour is full coverage. For the others the order decides: r
  // 0x12, g 0x34, b 0x56 packs to 0xFF123456 for BGRA and 0xFF563412 for RGBA.
  if (format == PF_A8) return 0xFF;
  if (format == PF_BGRA8888) return b | (g << 8) | (r << 16) | 0xFF000000u;
  return r | (g << 8) | (b << 16) | 0xFF000000u;
}

// The content box: alpha > 0 for four-byte pixels, non-zero bytes for A8.
bool ContentBox(const TPixmap& p, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
  const int bpp = BytesPerPixel(p.format);
  // Alpha is the fourth byte of a four-byte pixel; in A8 the only byte is the alpha. Callers let
  // no other pixel sizes through.
  const int offset = bpp == 4 ? 3 : 0;
  // The box starts inside out, so the first pixel found sets all four sides. The sides are
  // inclusive, and x1 still being -1 at the end means that nothing was found.
  x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
  for (int32_t y = 0; y < p.height; ++y) {
    const uint8_t* row = Row(p, y) + offset;
    for (int32_t x = 0; x < p.width; ++x) {
      if (row[bpp * x] == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  return x1 >= 0;
}

// Moves the box to the start of the pixmap's memory (always from a later
// position to an earlier one) and returns a view over it that keeps the
// memory's owner alive.
TPixmapRef MoveBoxToStart(const TPixmapRef& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // The source pixmap object keeps its size and pitch, but its picture is overwritten by the moved
  // rows, so callers should go on with the returned view only.
  const int bpp = BytesPerPixel(p->format);
  const int32_t bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  // A static pixmap over tightly packed A8 rows has a pitch below the aligned
  // one; rounding up there would write past its memory, so keep its pitch.
  const int32_t newPitch = std::min(AlignedPitch(bw, p->format), p->pitch);
  // Rows must go from top to bottom. With newPitch no larger than the old pitch, a row lands at or
  // before its old place and never reaches source rows still to be moved.
  for (int32_t r = 0; r < bh; ++r) {
    // A row can overlap its own new place, for example when the box is wide and begins a few
    // pixels from the left, so this has to be memmove rather than memcpy.
    std::memmove(p->pixels + static_cast<ptrdiff_t>(r) * newPitch, p->PixelPtr(x0, y0 + r),
                 static_cast<size_t>(bw) * bpp);
  }
  auto view = p->Window(0, 0, bw, bh);
  // The window supplies the box's size and format; start and pitch are then set to the compacted
  // layout, since the rows no longer lie at the source's pitch.
  view->pixels = p->pixels;
  view->pitch = newPitch;
  return view;
}

}  // namespace

// ---- copy, crop, row pointers ----

void CopyPixmapPixels(const TPixmapRef& source, const TPixmapRef& destination) {
  // The bytes are copied as one block and not row by row, so both pixmaps need the same pitch and
  // pixel size for the rows to line up. The two must not overlap, as memcpy requires.
  if (!Usable(source) || !Usable(destination))
    RuntimeError("F:CopyPixmapPixels Pixmap.pixels=null");
  // The rows' span ends at the last pixel: a window's last row is followed by
  // memory it does not own, so the pitch gap after it is neither read nor
  // written.
  const auto span = [](const TPixmap& p) -> int64_t {
    if (p.height <= 0 || p.width <= 0) return 0;
    // Full pitches for all rows but the last, then only the visible bytes: 10 x 3 RGBA pixels with
    // a pitch of 48 span 2 x 48 + 40 = 136 bytes, not 144.
    return static_cast<int64_t>(p.height - 1) * p.pitch +
           static_cast<int64_t>(p.width) * BytesPerPixel(p.format);
  };
  const int64_t bytes = span(*source);
  if (span(*destination) < bytes)
    RuntimeError("F:CopyPixmapPixels Destination smaller than Source!");
  std::memcpy(destination->pixels, source->pixels, static_cast<size_t>(bytes));
}

TPixmapRef CopyPixmapSafe(const TPixmapRef& pixmap) {
  if (!Usable(pixmap)) RuntimeError("F:CopyPixmapSafe Pixmap.pixels=null");
  auto copy = AllocatePixmap(pixmap->width, pixmap->height, pixmap->format, 4);
  // When the allocation fails, the copy is returned with null pixels instead of raising, so the
  // caller has to check them.
  if (copy->pixels) CopyPixmapPixels(pixmap, copy);
  return copy;
}

// Accepts either four-byte format. x and y receive the box's position in the original picture;
// they stay unset when the result is null, which also happens when every pixel is transparent. The
// crop is done in place and spoils the source picture.
TPixmapRef CropRGBAPixmapToContent(const TPixmapRef& pixmap, int32_t& x, int32_t& y) {
  if (!Usable(pixmap) || BytesPerPixel(pixmap->format) != 4) return nullptr;
  int32_t x0, y0, x1, y1;
  if (!ContentBox(*pixmap, x0, y0, x1, y1)) return nullptr;
  x = x0, y = y0;
  return MoveBoxToStart(pixmap, x0, y0, x1, y1);
}

// Same contract as the RGBA crop, extended to A8, where any non-zero byte counts as content. BGRA
// is refused here although CropRGBAPixmapToContent would take it.
TPixmapRef CropPixmapToContent(const TPixmapRef& pixmap, int32_t& x, int32_t& y) {
  if (!Usable(pixmap)) return nullptr;
  if (pixmap->format == PF_RGBA8888) return CropRGBAPixmapToContent(pixmap, x, y);
  if (pixmap->format != PF_A8) return nullptr;
  int32_t x0, y0, x1, y1;
  if (!ContentBox(*pixmap, x0, y0, x1, y1)) return nullptr;
  x = x0, y = y0;
  return MoveBoxToStart(pixmap, x0, y0, x1, y1);
}

// Mind the argument order: both x bounds, then both y bounds, all inclusive. Like the content
// crops, this moves the pixels within the source's memory.
TPixmapRef CropPixmapToRect(const TPixmapRef& pixmap, int32_t x0, int32_t x1, int32_t y0,
                            int32_t y1) {
  if (!Usable(pixmap) || (pixmap->format != PF_RGBA8888 && pixmap->format != PF_A8)) return nullptr;
  // Bounds outside the picture are pulled in: 0 wide margins aside, x0 = -3 and x1 = 50 on a 40
  // pixel wide source become 0 and 39. The clamped corner is not reported back.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, pixmap->width - 1), y1 = std::min(y1, pixmap->height - 1);
  // Holds for a rectangle wholly outside the picture as well as for one given with its bounds
  // reversed.
  if (x1 < x0 || y1 < y0) return nullptr;
  return MoveBoxToStart(pixmap, x0, y0, x1, y1);
}

TPixmapRef CropPixmapToContentCopy(const TPixmapRef& pixmap, int32_t& x, int32_t& y) {
  if (!Usable(pixmap) || BytesPerPixel(pixmap->format) != 4) return nullptr;
  int32_t x0, y0, x1, y1;
  if (!ContentBox(*pixmap, x0, y0, x1, y1)) return nullptr;
  x = x0, y = y0;
  // The window only looks at the box, and its copy is what is returned, so the source picture
  // stays intact, unlike in the in-place crops.
  return pixmap->Window(x0, y0, x1 - x0 + 1, y1 - y0 + 1)->Copy();
}

std::vector<uint8_t*>& GetPixmapRowPointers(const TPixmapRef& pixmap,
                                            std::vector<uint8_t*>& table) {
  if (!Usable(pixmap)) RuntimeError("F:GetPixmapRowPointers Pixmap.pixels=null");
  // The table only grows, which saves reallocating between calls. After a 300 row pixmap, a 100
  // row one leaves 200 old pointers behind, so loops must be bounded by the pixmap's height and
  // not by table.size().
  if (table.size() < static_cast<size_t>(pixmap->height)) table.resize(pixmap->height);
  for (int32_t i = 0; i < pixmap->height; ++i) table[i] = Row(*pixmap, i);
  return table;
}

// ---- clears and fills ----

void ClearPixmap(const TPixmapRef& pixmap, uint32_t colour) {
  // Null pixmaps and formats without a case are ignored silently, while the format-specific clears
  // called below raise on a mismatch.
  if (!pixmap) return;
  switch (pixmap->format) {
    case PF_RGBA8888:
      ClearRGBAPixmap(pixmap, colour);
      break;
    case PF_A8:
      ClearApixmap(pixmap, colour);
      break;
    case PF_BGRA8888:
      ClearBGRAPixmap(pixmap, colour);
      break;
    default:
      break;
  }
}

void ClearRGBAPixmap(const TPixmapRef& pixmap, uint32_t colour) {
  RequireFormat(pixmap, PF_RGBA8888, "F:ClearRGBAPixmap Pixmap.format<>PF_RGBA8888)");
  if (!pixmap->pixels) return;
  if (colour == 0) {
    ZeroRows(*pixmap);
  } else {
    FillRows(*pixmap, colour);
  }
}

void ClearBGRAPixmap(const TPixmapRef& pixmap, uint32_t colour) {
  RequireFormat(pixmap, PF_BGRA8888, "F:ClearBGRAPixmap Pixmap.format<>PF_BGRA8888");
  if (!pixmap->pixels) return;
  if (colour == 0) {
    ZeroRows(*pixmap);
  } else {
    // The colour arrives in RGBA order and is swapped for storage: opaque red, 0xFF0000FF, is
    // written as 0xFFFF0000. Zero needs no swap and takes the quicker path above.
    FillRows(*pixmap, SwapRedBlue(colour));
  }
}

void ClearApixmap(const TPixmapRef& pixmap, uint32_t value) {
  RequireFormat(pixmap, PF_A8, "F:ClearApixmap Pixmap.format<>PF_A8)");
  if (!pixmap->pixels) return;
  for (int32_t y = 0; y < pixmap->height; ++y) {
    // Only the low byte of the value counts: 0x1FF fills with 0xFF.
    std::memset(Row(*pixmap, y), static_cast<uint8_t>(value), static_cast<size_t>(pixmap->width));
  }
}

TPixmapRef MakeColorPixmap(int32_t width, int32_t height, int32_t red, int32_t green, int32_t blue,
                           double alpha, TPixmapRef pixmap) {
  // Width and height matter only for a new pixmap; one passed in is filled at its own size.
  if (!pixmap) pixmap = CreatePixmapSafe(width, height, PF_RGBA8888, "F:MakeColorPixmap");
  if (!pixmap->pixels) return pixmap;
  // An alpha of exactly 0 selects a white and grey chequerboard. Any other alpha, 0.5 included,
  // gives the fully opaque colour. The board needs RGBA, so a passed pixmap of another format
  // raises in that case.
  if (alpha == 0) {
    PixmapMakeChessPatern(pixmap, 5, 0xFFFFFFFFu, 0xFFCCCCCCu);
  } else {
    pixmap->ClearPixels(OpaqueValue(pixmap->format, red & 0xFF, green & 0xFF, blue & 0xFF));
  }
  return pixmap;
}

void PixmapMakeChessPatern(const TPixmapRef& pixmap, int32_t cell, uint32_t colourA,
                           uint32_t colourB) {
  RequireFormat(pixmap, PF_RGBA8888, "F:PixmapMakeChessPatern Pixmap.format<>PF_RGBA8888");
  if (cell < 1) RuntimeError("F:PixmapMakeChessPatern wrong cell size:" + std::to_string(cell));
  if (!pixmap->pixels) return;
  bool rowFlag = false;
  for (int32_t y = 0; y < pixmap->height; ++y) {
    // Both flags flip on the first pixel, because 0 % cell is 0, so the top left cell gets
    // colourA. With cell 5, columns 0 to 4 are colourA and 5 to 9 colourB, and rows 5 to 9 begin
    // with colourB. The check for cell < 1 above also keeps the modulo from dividing by zero.
    if (y % cell == 0) rowFlag = !rowFlag;
    bool columnFlag = false;
    uint8_t* row = Row(*pixmap, y);
    for (int32_t x = 0; x < pixmap->width; ++x) {
      if (x % cell == 0) columnFlag = !columnFlag;
      StorePixel(row + 4 * x, rowFlag == columnFlag ? colourA : colourB);
    }
  }
}

// Kind 1 draws one black ring, kind 2 adds a white ring inside it, and any other value adds a
// second black ring inside that.
void DrawPixmapFrame(const TPixmapRef& pixmap, int32_t kind) {
  if (!Usable(pixmap) || BytesPerPixel(pixmap->format) == 0) return;
  TPixmap& p = *pixmap;
  // In A8 black is full coverage too, since 0 would leave the ring invisible; black and white
  // rings therefore look the same there.
  const uint32_t black = p.format == PF_A8 ? 0xFF : 0xFF000000u;
  const uint32_t white = OpaqueValue(p.format, 255, 255, 255);
  const auto put = [&p](int32_t x, int32_t y, uint32_t v) {
    // The clip is needed for tiny pixmaps: at width 1 and height 10, the ring with inset 1 would
    // write to columns 1 and -1 on rows 1 to 8.
    if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.WritePixel(x, y, v);
  };
  // A ring `inset` pixels inside the border.
  const auto ring = [&](int32_t inset, uint32_t v) {
    for (int32_t x = inset; x <= p.width - 1 - inset; ++x)
      put(x, inset, v), put(x, p.height - 1 - inset, v);
    for (int32_t y = inset; y <= p.height - 1 - inset; ++y)
      put(inset, y, v), put(p.width - 1 - inset, y, v);
  };
  ring(0, black);
  if (kind == 1) return;
  ring(1, white);
  if (kind == 2) return;
  ring(2, black);
}

// ---- conversions ----

void ConvertRGBtoRGBApixmap(const TPixmapRef& source, const TPixmapRef& destination) {
  if (!Usable(source) || !Usable(destination) || BytesPerPixel(source->format) != 3 ||
      destination->format != PF_RGBA8888) {
    RuntimeError("F:ConvertRGBtoRGBApixmap Pixmap.format wrong!");
  }
  // The sizes must match exactly here, unlike in the conversions that go through OutputFor and
  // accept a larger output.
  if (source->width != destination->width || source->height != destination->height) {
    RuntimeError("F:ConvertRGBtoRGBApixmap Pixmaps not of the same size!");
  }
  for (int32_t y = 0; y < source->height; ++y) {
    const uint8_t* s = Row(*source, y);
    uint8_t* d = Row(*destination, y);
    for (int32_t x = 0; x < source->width; ++x) {
      // The three colour bytes keep their order; no channels are swapped.
      d[4 * x] = s[3 * x], d[4 * x + 1] = s[3 * x + 1], d[4 * x + 2] = s[3 * x + 2],
            d[4 * x + 3] = 255;
    }
  }
}

TPixmapRef PixmapAlphaToOneTone(const TPixmapRef& alphaPixmap, TPixmapRef output) {
  RequireFormat(alphaPixmap, PF_A8, "F:PixmapAlphaToOneTone  AlphaPixmap.format<>PF_A8 !");
  if (!alphaPixmap->pixels) RuntimeError("F:PixmapAlphaToOneTone AlphaPixmap.pixels=null");
  // The source may be passed as its own output: format and size then match, and each byte is
  // computed only from the one at the same position.
  output = OutputFor("F:PixmapAlphaToOneTone", *alphaPixmap, std::move(output), PF_A8,
                     "F:PixmapAlphaToOneTone PixmapOut");
  if (!output->pixels) return output;
  for (int32_t y = 0; y < alphaPixmap->height; ++y) {
    const uint8_t* s = Row(*alphaPixmap, y);
    uint8_t* d = Row(*output, y);
    // The one-tone step curve: 0 below 128, 255 from 128.
    for (int32_t x = 0; x < alphaPixmap->width; ++x) d[x] = s[x] < 128 ? 0 : 255;
  }
  return output;
}

namespace {

TPixmapRef AlphaToColour(const char* fn, const char* formatText, const char* newName,
                         const TPixmapRef& alphaPixmap, uint32_t colour, TPixmapRef output,
                         int32_t outFormat) {
  RequireFormat(alphaPixmap, PF_A8, formatText);
  if (!alphaPixmap->pixels) RuntimeError(std::string(fn) + " AlphaPixmap.pixels=null");
  output = OutputFor(fn, *alphaPixmap, std::move(output), outFormat, newName);
  if (!output->pixels) return output;
  // The low 24 bits are stored unchanged for either output format, so the colour must be packed in
  // the output's channel order. Its own alpha is dropped: coverage 0x80 with colour 0xFF112233
  // gives 0x80112233.
  const uint32_t rgb = colour & 0x00FFFFFFu;
  for (int32_t y = 0; y < alphaPixmap->height; ++y) {
    const uint8_t* s = Row(*alphaPixmap, y);
    uint8_t* d = Row(*output, y);
    for (int32_t x = 0; x < alphaPixmap->width; ++x)
      StorePixel(d + 4 * x, rgb | (uint32_t(s[x]) << 24));
  }
  return output;
}

}  // namespace

TPixmapRef ConvertPixmapAlphaToRGBA(const TPixmapRef& alphaPixmap, uint32_t colour,
                                    TPixmapRef output) {
  return AlphaToColour(
      "F:ConvertPixmapAlphaToRGBA", "F:ConvertPixmapAlphaToRGBA AlphaPixmap.format<>PF_A8",
      "F:ConvertPixmapAlphaToRGBA RGBApixmap", alphaPixmap, colour, std::move(output), PF_RGBA8888);
}

// The colour is expected in BGRA order already, in contrast to ClearBGRAPixmap, which takes RGBA
// order and swaps.
TPixmapRef ConvertPixmapAlphaToBGRA(const TPixmapRef& alphaPixmap, uint32_t colour,
                                    TPixmapRef output) {
  return AlphaToColour(
      "F:ConvertPixmapAlphaToBGRA", "F:ConvertPixmapAlphaToBGRA AlphaPixmap.format<>PF_A8",
      "F:ConvertPixmapAlphaToBGRA RGBApixmap", alphaPixmap, colour, std::move(output), PF_BGRA8888);
}

TPixmapRef ConvertPixmapAlphaToRGBAScaled(TPixmapRef output, const TPixmapRef& alphaPixmap,
                                          uint32_t colour, double factor) {
  RequireFormat(alphaPixmap, PF_A8, "F:ConvertPixmapAlphaToRGBA AlphaPixmap.format<>PF_A8");
  if (!alphaPixmap->pixels) RuntimeError("F:ConvertPixmapAlphaToRGBA AlphaPixmap.pixels=null");
  output = OutputFor("F:ConvertPixmapAlphaToRGBA", *alphaPixmap, std::move(output), PF_RGBA8888,
                     "F:ConvertPixmapAlphaToRGBA RGBApixmap");
  if (!output->pixels) return output;
  // Clears what an output larger than the source has beyond it; the loop overwrites the rest.
  output->ClearPixels(0);
  const uint32_t rgb = colour & 0x00FFFFFFu;
  for (int32_t y = 0; y < alphaPixmap->height; ++y) {
    const uint8_t* s = Row(*alphaPixmap, y);
    uint8_t* d = Row(*output, y);
    for (int32_t x = 0; x < alphaPixmap->width; ++x) {
      // The clamp keeps the product within what the int64 cast can hold, even for absurd factors.
      // The cast cuts off the fraction: 101 x 0.5 = 50.5 becomes alpha 50.
      const double scaled = std::clamp(s[x] * factor, -4.0e9, 4.0e9);
      const uint32_t alpha = static_cast<uint32_t>(static_cast<int64_t>(scaled)) & 0xFF;
      StorePixel(d + 4 * x, rgb | (alpha << 24));
    }
  }
  return output;
}

TPixmapRef ConvertPixmapRGBAtoA(const TPixmapRef& rgbaPixmap, TPixmapRef output) {
  RequireFormat(rgbaPixmap, PF_RGBA8888, "F:ConvertPixmapRGBAtoA RGBAPixmap.format<>PF_RGBA8888 ");
  if (!rgbaPixmap->pixels) RuntimeError("F:ConvertPixmapRGBAtoA RGBAPixmap.pixels=null");
  output = OutputFor("F:ConvertPixmapRGBAtoA", *rgbaPixmap, std::move(output), PF_A8,
                     "F:ConvertPixmapRGBAtoA APixmap");
  if (!output->pixels) return output;
  // The output is cleared before the source is read, so the two must not share memory. The clear
  // matters where the output is larger than the source.
  output->ClearPixels(0);
  for (int32_t y = 0; y < rgbaPixmap->height; ++y) {
    const uint8_t* s = Row(*rgbaPixmap, y);
    uint8_t* d = Row(*output, y);
    for (int32_t x = 0; x < rgbaPixmap->width; ++x) d[x] = s[4 * x + 3];
  }
  return output;
}

namespace {

TPixmapRef SwapChannels(const char* fn, const char* formatText, const char* newName,
                        const TPixmapRef& in, int32_t inFormat, TPixmapRef output,
                        int32_t outFormat) {
  RequireFormat(in, inFormat, formatText);
  if (!in->pixels) RuntimeError(std::string(fn) + " Pixmap.pixels=null");
  output = OutputFor(fn, *in, std::move(output), outFormat, newName);
  if (!output->pixels) return output;
  for (int32_t y = 0; y < in->height; ++y) {
    const uint8_t* s = Row(*in, y);
    uint8_t* d = Row(*output, y);
    for (int32_t x = 0; x < in->width; ++x) {
      uint32_t v;
      std::memcpy(&v, s + 4 * x, 4);
      // Swapping red and blue is its own inverse, so the same loop serves both directions; green
      // and alpha stay in place.
      StorePixel(d + 4 * x, SwapRedBlue(v));
    }
  }
  return output;
}

}  // namespace

TPixmapRef ConvertPixmapRGBAtoBGRA(const TPixmapRef& rgbaPixmap, TPixmapRef output) {
  return SwapChannels("F:ConvertPixmapRGBAtoBGRA",
                      "F:ConvertPixmapRGBAtoBGRA Pixmap.format<>PF_RGBA",
                      "F:ConvertPixmapAlphaToBGRA PixmapOut", rgbaPixmap, PF_RGBA8888,
                      std::move(output), PF_BGRA8888);
}

TPixmapRef ConvertPixmapBGRAtoRGBA(const TPixmapRef& bgraPixmap, TPixmapRef output) {
  return SwapChannels("F:ConvertPixmapBGRAtoRGBA",
                      "F:ConvertPixmapBGRAtoRGBA Pixmap.format<>PF_BGRA8888",
                      "F:ConvertPixmapBGRAtoRGBA PixmapOut", bgraPixmap, PF_BGRA8888,
                      std::move(output), PF_RGBA8888);
}

void ConvertSelfRGBAtoBGRA(const TPixmapRef& pixmap) {
  RequireFormat(pixmap, PF_RGBA8888, "F:ConvertSelfRGBAtoBGRA Pixmap.format<>PF_RGBA");
  if (pixmap->pixels) {
    for (int32_t y = 0; y < pixmap->height; ++y) {
      uint8_t* row = Row(*pixmap, y);
      for (int32_t x = 0; x < pixmap->width; ++x) std::swap(row[4 * x], row[4 * x + 2]);
    }
  }
  // The label changes even without pixels, and everyone holding this pixmap sees the new format. A
  // second call raises in the format check instead of swapping back.
  pixmap->format = PF_BGRA8888;
}

TPixmapRef RGBAPixmapColorize(const TPixmapRef& pixmap, uint32_t colour) {
  RequireFormat(pixmap, PF_RGBA8888, "F:RGBAPixmapColorize  Pixmap.format<>PF_RGBA8888");
  if (!pixmap->pixels) RuntimeError("F:RGBAPixmapColorize Pixmap.pixels=null");
  auto out = CreatePixmapSafe(pixmap->width, pixmap->height, PF_RGBA8888,
                              "F:RGBAPixmapColorize PixmapOut");
  if (!out->pixels) return out;
  // Every pixel gets the new colour, fully transparent ones included, and keeps its own alpha; the
  // colour's alpha is ignored.
  const uint32_t rgb = colour & 0x00FFFFFFu;
  for (int32_t y = 0; y < pixmap->height; ++y) {
    const uint8_t* s = Row(*pixmap, y);
    uint8_t* d = Row(*out, y);
    for (int32_t x = 0; x < pixmap->width; ++x)
      StorePixel(d + 4 * x, rgb | (uint32_t(s[4 * x + 3]) << 24));
  }
  return out;
}

void RGBAPixmapColorizeInPlace(const TPixmapRef& pixmap, uint32_t colour) {
  RequireFormat(pixmap, PF_RGBA8888, "F:RGBAPixmapColorize  Pixmap.format<>PF_RGBA8888");
  // Missing pixels are simply skipped here, while RGBAPixmapColorize raises for them.
  if (!pixmap->pixels) return;
  for (int32_t y = 0; y < pixmap->height; ++y) {
    uint8_t* row = Row(*pixmap, y);
    for (int32_t x = 0; x < pixmap->width; ++x) {
      row[4 * x] = colour & 0xFF, row[4 * x + 1] = (colour >> 8) & 0xFF,
              row[4 * x + 2] = (colour >> 16) & 0xFF;
    }
  }
}

void PixmapApplyOpacity(const TPixmapRef& pixmap, double opacity) {
  if (!Usable(pixmap) || (pixmap->format != PF_RGBA8888 && pixmap->format != PF_A8)) return;
  // Opacities are 0..1; the bound only keeps o x 255 within int32 for absurd values.
  const int32_t o = static_cast<int32_t>(std::clamp(opacity, -256.0, 256.0) * 255);
  // Only the alpha byte is scaled and the colour bytes stay, as straight alpha requires. Opacity
  // 0.5 makes o = 127 (127.5 cut off), so an alpha of 255 becomes 127 x 255 / 255 = 127.
  const int step = pixmap->format == PF_RGBA8888 ? 4 : 1;
  const int offset = pixmap->format == PF_RGBA8888 ? 3 : 0;
  for (int32_t y = 0; y < pixmap->height; ++y) {
    uint8_t* row = Row(*pixmap, y) + offset;
    for (int32_t x = 0; x < pixmap->width; ++x)
      row[step * x] = static_cast<uint8_t>(Div255Signed(o * row[step * x]));
  }
}

void InvertApixmap(const TPixmapRef& pixmap) {
  if (!Usable(pixmap) || pixmap->format != PF_A8) return;
  for (int32_t y = 0; y < pixmap->height; ++y) {
    uint8_t* row = Row(*pixmap, y);
    for (int32_t x = 0; x < pixmap->width; ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
  }
}

TPixmapRef PadPixmapToPowerOfTwo(const TPixmapRef& pixmap, TPixmapBuffer& buffer) {
  if (!Usable(pixmap)) RuntimeError("F:PadPixmapToPowerOfTwo Pixmap.pixels=null");
  const int32_t w2 = NextPowerOfTwo(pixmap->width), h2 = NextPowerOfTwo(pixmap->height);
  // Nothing here counts on the buffer's pixmap being clear: the margin loop and the content loop
  // together write every visible pixel.
  auto out = buffer.GetPixmap(w2, h2, PF_BGRA8888);
  if (!out->pixels) return out;
  const int32_t w = pixmap->width, h = pixmap->height;
  // An odd remainder goes to the right and bottom: a width of 5 padded to 8 gets ox = 1, leaving
  // one column on the left and two on the right.
  const int32_t ox = (w2 - w) / 2, oy = (h2 - h) / 2;
  // Only the margin around the source is cleared: a transform preview pads
  // a megapixel every drag step.
  for (int32_t y = 0; y < h2; ++y) {
    uint8_t* d = Row(*out, y);
    if (y < oy || y >= oy + h) {
      std::memset(d, 0, static_cast<size_t>(w2) * 4);
    } else {
      std::memset(d, 0, static_cast<size_t>(ox) * 4);
      std::memset(d + 4 * static_cast<ptrdiff_t>(ox + w), 0, static_cast<size_t>(w2 - ox - w) * 4);
    }
  }
  const int32_t format = pixmap->format;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = Row(*pixmap, y);
    uint8_t* d = out->PixelPtr(ox, oy + y);
    // The output is BGRA whatever the source is, so RGB orders are swapped, BGR orders are copied
    // as they are, and three-byte pixels get alpha 255.
    switch (format) {
      case PF_RGBA8888:
        for (int32_t x = 0; x < w; ++x) StorePixel(d + 4 * x, SwapRedBlue(LoadPixel(s + 4 * x)));
        break;
      case PF_BGRA8888:
        std::memcpy(d, s, static_cast<size_t>(w) * 4);
        break;
      case PF_A8:
        // Black keeping the alpha.
        for (int32_t x = 0; x < w; ++x) StorePixel(d + 4 * x, uint32_t(s[x]) << 24);
        break;
      case PF_RGB888:
        for (int32_t x = 0; x < w; ++x, d += 4)
          d[0] = s[3 * x + 2], d[1] = s[3 * x + 1], d[2] = s[3 * x], d[3] = 255;
        break;
      case PF_BGR888:
        for (int32_t x = 0; x < w; ++x, d += 4)
          d[0] = s[3 * x], d[1] = s[3 * x + 1], d[2] = s[3 * x + 2], d[3] = 255;
        break;
      default:
        // Left clear.
        std::memset(d, 0, static_cast<size_t>(w) * 4);
        break;
    }
  }
  return out;
}

// The area must lie inside the pixmap and be at least 1 x 1, because its first pixel is read
// unconditionally. That pixel is also what color returns, even when the result is AREA_MIXED.
int32_t ClassifyPixmapArea(const TPixmap& p, int32_t x, int32_t y, int32_t w, int32_t h,
                           uint32_t& color) {
  static_assert(std::endian::native == std::endian::little, "alpha is the high byte");
  // Each row is compared whole (no early exit inside it), which vectorizes.
  if (p.format == PF_A8) {
    const uint8_t first = *p.PixelPtr(x, y);
    color = first;
    for (int32_t row = 0; row < h; row++) {
      const uint8_t* s = p.PixelPtr(x, y + row);
      // XOR gives 0 only for equal bytes and OR keeps any set bit, so differ ends at 0 exactly
      // when the whole row matches the first pixel. The early exit comes between rows.
      uint8_t differ = 0;
      for (int32_t k = 0; k < w; k++) differ |= static_cast<uint8_t>(s[k] ^ first);
      if (differ) return AREA_MIXED;
    }
    return first == 0 ? AREA_TRANSPARENT : AREA_ONE_COLOR;
  }
  std::memcpy(&color, p.PixelPtr(x, y), 4);
  const bool transparent = (color >> 24) == 0;
  // For a transparent first pixel only the alpha bits are compared, so 0x00112233 beside
  // 0x00FFFFFF still counts as transparent. Otherwise all 32 bits must match, and an area of one
  // colour may be partly translucent.
  const uint32_t want = transparent ? 0 : color, bits = transparent ? 0xFF000000u : 0xFFFFFFFFu;
  for (int32_t row = 0; row < h; row++) {
    const uint8_t* s = p.PixelPtr(x, y + row);
    uint32_t differ = 0;
    for (int32_t k = 0; k < w; k++) {
      uint32_t v;
      std::memcpy(&v, s + 4 * k, 4);
      differ |= (v ^ want) & bits;
    }
    if (differ) return AREA_MIXED;
  }
  return transparent ? AREA_TRANSPARENT : AREA_ONE_COLOR;
}

// Cuts the stretch from x to x + width at the borders of cells `side` wide. With x 10, width 20,
// side 8 and cells 0 to 5, cell 0 ends before the stretch, so first is 1, edges are 0, 6, 14, 20
// and the count is 3.
int32_t CoveredCellParts(int32_t x, int32_t width, int32_t side, int32_t firstCell,
                         int32_t lastCell, int32_t& first, int32_t* edges) {
  first = firstCell;
  int32_t count = 0;
  for (int32_t i = firstCell; i <= lastCell; i++) {
    const int32_t left = std::max(i * side, x), right = std::min((i + 1) * side, x + width);
    if (right <= left) {
      // An empty cell before the first hit moves first along; one after a hit means the stretch
      // has ended. If no cell is covered, the count is 0 and edges is left unwritten.
      if (count > 0) break;
      first = i + 1;
      continue;
    }
    // Edges are relative to x, and each part's right edge is the next one's left edge, so the
    // array needs one entry more than there are parts.
    edges[count] = left - x;
    edges[count + 1] = right - x;
    count++;
  }
  return count;
}

// Gives each stretch the answer ClassifyPixmapArea would, but reads all of them in one pass down
// the rows. Edges are columns of p in the layout CoveredCellParts writes, and each stretch must be
// at least one pixel wide.
void ClassifyPixmapAreas(const TPixmap& p, const int32_t* edges, int32_t count, int32_t y,
                         int32_t h, int32_t* kinds, uint32_t* colors) {
  const bool a8 = p.format == PF_A8;
  // Each stretch starts with the kind its first pixel suggests. The rows below can only turn that
  // into AREA_MIXED, and colors keeps the first pixel in any case.
  for (int32_t k = 0; k < count; k++) {
    if (a8) {
      colors[k] = *p.PixelPtr(edges[k], y);
      kinds[k] = colors[k] == 0 ? AREA_TRANSPARENT : AREA_ONE_COLOR;
    } else {
      std::memcpy(&colors[k], p.PixelPtr(edges[k], y), 4);
      kinds[k] = (colors[k] >> 24) == 0 ? AREA_TRANSPARENT : AREA_ONE_COLOR;
    }
  }
  const int32_t bytes = a8 ? 1 : 4;
  for (int32_t row = 0; row < h; row++) {
    const uint8_t* line = p.PixelPtr(0, y + row);
    int32_t open = 0;
    for (int32_t k = 0; k < count; k++) {
      // A mixed stretch stays mixed, so it is neither read again nor counted as open.
      if (kinds[k] == AREA_MIXED) continue;
      const uint8_t* s = line + static_cast<ptrdiff_t>(edges[k]) * bytes;
      const int32_t w = edges[k + 1] - edges[k];
      // Each stretch is compared whole (no early exit inside it), which
      // vectorizes.
      bool differ = false;
      if (a8) {
        const auto first = static_cast<uint8_t>(colors[k]);
        uint8_t any = 0;
        for (int32_t i = 0; i < w; i++) any |= static_cast<uint8_t>(s[i] ^ first);
        differ = any != 0;
      } else {
        const bool transparent = kinds[k] == AREA_TRANSPARENT;
        const uint32_t want = transparent ? 0 : colors[k];
        const uint32_t bits = transparent ? 0xFF000000u : 0xFFFFFFFFu;
        uint32_t any = 0;
        for (int32_t i = 0; i < w; i++) {
          uint32_t v;
          std::memcpy(&v, s + 4 * i, 4);
          any |= (v ^ want) & bits;
        }
        differ = any != 0;
      }
      if (differ) {
        kinds[k] = AREA_MIXED;
      } else {
        open++;
      }
    }
    // Once every stretch is mixed, no later row can change a result.
    if (open == 0) return;
  }
}

// For four-byte pixels with alpha in the high byte; the format is not checked. A pixmap without
// rows or columns counts as opaque.
bool PixmapOpaque(const TPixmap& p) {
  // Each row is folded whole (no early exit inside it), which vectorizes.
  for (int32_t row = 0; row < p.height; row++) {
    const uint8_t* s = p.PixelPtr(0, row);
    uint32_t all = 0xFFFFFFFFu;
    for (int32_t k = 0; k < p.width; k++) {
      uint32_t v;
      std::memcpy(&v, s + 4 * k, 4);
      // The AND keeps the alpha byte at 255 only if every pixel in the row has 255: a single 254
      // clears the lowest bit and the row fails.
      all &= v;
    }
    if ((all >> 24) != 255) return false;
  }
  return true;
}
