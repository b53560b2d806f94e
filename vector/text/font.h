// TIFont: one font file of the fonts list, with one FreeType face per pixel
// size (made on first use from the bytes the font read once) and, per face,
// the metrics of every glyph measured when the face is made, so laying out a
// row needs only table lookups. Glyphs are rendered anew for every row.
// Fonts are named in saved boards by their save id, an index into
// FontNameSaveIDs (font_lists.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/list_item.h"
#include "platform/font_face.h"
#include "raster/start_up_limits.h"

// A glyph: its box relative to the pen at the top of the row (x = bitmap
// left, y = ascender - bitmap top), its advance, and, when rendered, w x h
// coverage bytes.
struct TFontGlyph {
  float advance = 0;
  int32_t x = 0, y = 0, w = 0, h = 0;
  std::vector<uint8_t> coverage;
};

// One face at one pixel size. Metrics slots are indexed by glyph index; slot
// 0 (no glyph) stays empty.
class TFontSizeFace {
 public:
  TFontFaceRef Face;
  int32_t height = 0, ascend = 0, descend = 0;
  std::vector<TFontGlyph> Metrics;
  std::vector<uint8_t> measured;  // 1 where the slot holds a glyph
};

class TIFont : public TListItem {
 public:
  std::string fileName;
  int32_t style = 4;
  std::array<std::shared_ptr<TFontSizeFace>, MaxFontSize> Fonts;
  int32_t saveID = -1;
  int32_t embeded = 0;
  // The file's bytes, read once; every face is made from them.
  TFontBytes Bytes;

  // A font named after the path's file name, its face at DefaultFontSize
  // loaded; null when no source gives a face. size and style are not used.
  static std::shared_ptr<TIFont> Make(const std::string& path, int32_t size, int32_t style,
                                      int32_t embeded);
  // Loads the face of the size when missing: 1, or -1 when no source works.
  // A size outside 1 .. 255 raises.
  int32_t LoadData(int32_t size);
  // The face of the size, or null.
  TFontSizeFace* Face(int32_t size) const;

 private:
  // The first source whose bytes make a face: the user's fonts folder,
  // "data/fonts/", and for an embedded font the program's own copy.
  TFontFaceRef FirstFace(int32_t size);
};

using TIFontRef = std::shared_ptr<TIFont>;

// Every slot of the face measured without rendering; the face's height
// grows to its tallest glyph.
void MeasureFontGlyphs(TFontSizeFace& face);
// 0 for a code without glyph, else the integer part of its advance.
int32_t GetCharacterAdvance(const TFontSizeFace* face, int32_t code);
// Renders the code's glyph into glyph (its coverage vector is reused); false
// when the face has no glyph for it or FreeType fails.
bool LoadCharacterGlyph(TFontSizeFace* face, int32_t code, TFontGlyph& glyph);
