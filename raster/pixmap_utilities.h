// Small whole-pixmap operations shared by layers, tiles, the selection, tools,
// panels and dialogs: copying pixel memory, cropping in place, clears by
// format, conversions between RGBA, BGRA, RGB and A8, colouring and fading,
// chess patterns and frames, power-of-two textures, mask inversion and row
// pointer tables. Packed colours hold the pixel's bytes from the lowest byte
// up (red first for RGBA). Every operation walks rows through the pitch.
// Format and size mismatches raise TRuntimeErrors whose text names the
// function; new pixmaps come from CreatePixmapSafe and may have null pixels
// when memory is exhausted (the caller checks).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixmap.h"

class TPixmapBuffer;

// Copies source.height x source.pitch bytes; the destination must hold them.
void CopyPixmapPixels(const TPixmapRef& source, const TPixmapRef& destination);
// A new pixmap with the same pixels (null pixels when memory is exhausted).
TPixmapRef CopyPixmapSafe(const TPixmapRef& pixmap);

// Crops in place: moves the content box (alpha > 0, or non-zero A8 bytes) to
// the start of the same memory and returns a static pixmap over it, with the
// box's left and top in x and y. Null when empty or of another format.
TPixmapRef CropPixmapToContent(const TPixmapRef& pixmap, int32_t& x, int32_t& y);
TPixmapRef CropRGBAPixmapToContent(const TPixmapRef& pixmap, int32_t& x, int32_t& y);
// The same for the inclusive box x0..x1, y0..y1, clamped to the pixmap.
TPixmapRef CropPixmapToRect(const TPixmapRef& pixmap, int32_t x0, int32_t x1, int32_t y0,
                            int32_t y1);
// A new RGBA pixmap copying the content box; the input is unchanged.
TPixmapRef CropPixmapToContentCopy(const TPixmapRef& pixmap, int32_t& x, int32_t& y);
// table[i] = the start of row i; the table grows to the pixmap's height.
std::vector<uint8_t*>& GetPixmapRowPointers(const TPixmapRef& pixmap, std::vector<uint8_t*>& table);
extern std::vector<uint8_t*> RowPointerTableA, RowPointerTableB, RowPointerTableC;

void ClearPixmap(const TPixmapRef& pixmap, uint32_t colour);
void ClearRGBAPixmap(const TPixmapRef& pixmap, uint32_t colour);
void ClearBGRAPixmap(const TPixmapRef& pixmap, uint32_t colour);
void ClearApixmap(const TPixmapRef& pixmap, uint32_t value);
// An opaque colour swatch, or a chess pattern of white and light grey in
// 5-pixel cells when alpha is 0. A new RGBA pixmap when none is given.
TPixmapRef MakeColorPixmap(int32_t width, int32_t height, int32_t red, int32_t green, int32_t blue,
                           double alpha, TPixmapRef pixmap);
void PixmapMakeChessPatern(const TPixmapRef& pixmap, int32_t cell, uint32_t colourA,
                           uint32_t colourB);
// Kind 1: opaque black border; 2: plus a white ring inside; other: plus a
// black ring two pixels in.
void DrawPixmapFrame(const TPixmapRef& pixmap, int32_t kind);

void ConvertRGBtoRGBApixmap(const TPixmapRef& source, const TPixmapRef& destination);
TPixmapRef PixmapAlphaToOneTone(const TPixmapRef& alphaPixmap, TPixmapRef output);
TPixmapRef ConvertPixmapAlphaToRGBA(const TPixmapRef& alphaPixmap, uint32_t colour,
                                    TPixmapRef output);
TPixmapRef ConvertPixmapAlphaToRGBAScaled(TPixmapRef output, const TPixmapRef& alphaPixmap,
                                          uint32_t colour, double factor);
TPixmapRef ConvertPixmapAlphaToBGRA(const TPixmapRef& alphaPixmap, uint32_t colour,
                                    TPixmapRef output);
TPixmapRef ConvertPixmapRGBAtoA(const TPixmapRef& rgbaPixmap, TPixmapRef output);
TPixmapRef ConvertPixmapRGBAtoBGRA(const TPixmapRef& rgbaPixmap, TPixmapRef output);
TPixmapRef ConvertPixmapBGRAtoRGBA(const TPixmapRef& bgraPixmap, TPixmapRef output);
void ConvertSelfRGBAtoBGRA(const TPixmapRef& pixmap);
TPixmapRef RGBAPixmapColorize(const TPixmapRef& pixmap, uint32_t colour);
void RGBAPixmapColorizeInPlace(const TPixmapRef& pixmap, uint32_t colour);
// Alpha (RGBA) or bytes (A8) := mul(trunc(opacity x 255), value).
void PixmapApplyOpacity(const TPixmapRef& pixmap, double opacity);
void InvertApixmap(const TPixmapRef& pixmap);
// A cleared BGRA pixmap from the arena with power-of-two sides, the source
// pasted centred (A8 sources become black with their alpha).
TPixmapRef PadPixmapToPowerOfTwo(const TPixmapRef& pixmap, TPixmapBuffer& buffer);

// What a rectangle of an 8-bit or a 4-byte pixmap holds, read as tile
// compaction reads a tile: every pixel transparent (alpha 0; 0 in an 8-bit
// pixmap), every pixel one colour, or mixed. `color` is the rectangle's
// first pixel.
enum TAreaKind { AREA_TRANSPARENT, AREA_ONE_COLOR, AREA_MIXED };
int32_t ClassifyPixmapArea(const TPixmap& pixmap, int32_t x, int32_t y, int32_t width,
                           int32_t height, uint32_t& color);
// The same for `count` rectangles side by side over rows [y, y + height):
// rectangle k spans columns [edges[k], edges[k + 1]), each at least one
// wide. The rows are read once, in order, where one rectangle at a time
// would stride down the pixmap.
// The cells [firstCell, lastCell] of a row of `side`-pixel cells that a
// pixmap `width` wide at column x covers in part or whole: how many, the
// first of them in `first`, and in `edges` (one entry more) where the
// pixmap's part over each starts, in the pixmap's columns, then where the
// last ends. What ClassifyPixmapAreas takes.
int32_t CoveredCellParts(int32_t x, int32_t width, int32_t side, int32_t firstCell,
                         int32_t lastCell, int32_t& first, int32_t* edges);
void ClassifyPixmapAreas(const TPixmap& pixmap, const int32_t* edges, int32_t count, int32_t y,
                         int32_t height, int32_t* kinds, uint32_t* colors);
// True when every pixel of a 4-byte pixmap has alpha 255 (its last byte).
bool PixmapOpaque(const TPixmap& pixmap);
