// TTCharacter: one UTF-16 unit of a text with its own font, pixel size and
// colour, and the height and advance its font gives it at that size.
#pragma once

#include <cstdint>
#include <memory>

class TIFont;
class TColor;

class TTCharacter {
 public:
  int32_t value = 0;
  int32_t RGBA = 0;  // red bits 0-7, green 8-15, blue 16-23
  int32_t height = 0;
  int32_t width = 0;
  std::shared_ptr<TIFont> IFont;
  int32_t size = 0;        // unsigned 16-bit in files
  int32_t fontSaveID = 0;  // unsigned 16-bit in files

  static std::shared_ptr<TTCharacter> Make(int32_t value, const std::shared_ptr<TIFont>& font,
                                           int32_t size, const TColor& color);
  // Takes the font and size (the face is loaded when missing) and their
  // height and advance.
  void SetFont(const std::shared_ptr<TIFont>& font, int32_t newSize);
  void _SetColor(int32_t rgba) { RGBA = rgba; }
  std::shared_ptr<TTCharacter> Copy() const;
  // 1 unless value, colour, font and size are equal.
  int32_t Different(const TTCharacter& other) const;
  // The font of a character read from a file (font_lists.h), its face,
  // height and advance; the pair joins the used fonts.
  void PrepareFontAfterLoad();
  // size x factor, held to MinFontSize .. MaxFontSize - 1.
  void Resize(double factor);
  // Height and advance from the font's face at the size (0 without one).
  void UpdateMetrics();
};

using TTCharacterRef = std::shared_ptr<TTCharacter>;
