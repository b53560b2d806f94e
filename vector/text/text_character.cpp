/*
 * Keeps one text unit's measured height and advance in step with its font and size. SetFont,
 * Resize and PrepareFontAfterLoad each change one of these and end by measuring again, while
 * colour affects no measurement. A character read from a file has only its stored fields, so its
 * metrics are wrong until PrepareFontAfterLoad has run.
 */
#include "vector/text/text_character.h"

#include <algorithm>
#include <cmath>

#include "foundation/color.h"
#include "raster/start_up_limits.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"

std::shared_ptr<TTCharacter> TTCharacter::Make(int32_t value, const std::shared_ptr<TIFont>& font,
                                               int32_t size, const TColor& color) {
  auto character = std::make_shared<TTCharacter>();
  character->value = value;
  character->SetFont(font, size);
  character->_SetColor(color.RGBA);
  return character;
}

void TTCharacter::UpdateMetrics() {
  TFontSizeFace* face = nullptr;
  // A size outside the limits or a font that does not load leaves the face null, and the height
  // becomes 0.
  if (IFont && size >= 1 && size < MaxFontSize && IFont->LoadData(size) == 1)
    face = IFont->Face(size);
  height = face ? face->height : 0;
  width = GetCharacterAdvance(face, value);
}

void TTCharacter::SetFont(const std::shared_ptr<TIFont>& font, int32_t newSize) {
  IFont = font;
  size = newSize;
  // A null font leaves the earlier save id in place.
  if (font) fontSaveID = font->saveID;
  UpdateMetrics();
}

std::shared_ptr<TTCharacter> TTCharacter::Copy() const {
  return std::make_shared<TTCharacter>(*this);
}

int32_t TTCharacter::Different(const TTCharacter& other) const {
  return value == other.value && RGBA == other.RGBA && IFont == other.IFont && size == other.size
             ? 0
             : 1;
}

void TTCharacter::PrepareFontAfterLoad() {
  // The font must be resolved first, because UpdateMetrics reads IFont.
  ResolveLoadedFont(*this);
  UpdateMetrics();
  if (IFont) AddUsedFont(IFont, size);
}

void TTCharacter::Resize(double factor) {
  // Held to the sizes a face can have: falling back to the default size
  // would turn a doubled 150-pixel text into 16-pixel text.
  const int32_t resized =
      static_cast<int32_t>(std::lround(static_cast<float>(size) * static_cast<float>(factor)));
  // Rounding comes before the clamp: size 15 by 0.5 is 7.5, rounded to 8.
  size = std::clamp(resized, MinFontSize, MaxFontSize - 1);
  UpdateMetrics();
  if (IFont) AddUsedFont(IFont, size);
}
