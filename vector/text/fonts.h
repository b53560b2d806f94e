// The fonts texts are set in: every font file of the user's fonts folder
// loaded at start-up (AvailableFonts) and the font for new text
// (CurrentTextFont).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "foundation/list_item.h"
#include "platform/image_font.h"

class TSuperBoard;

class TIFont : public TListItem {
 public:
  std::string fileName;  // the file name without its folder
  int32_t size = 0;
  TImageFontRef Font;

  // A font entry named after the file (no folder, no extension), loaded at
  // the pixel size; embedded 1 takes the program's own copy from the
  // interface fonts. Null when the font cannot be loaded.
  static std::shared_ptr<TIFont> Make(const std::string& path, int32_t pixelSize, int32_t unused,
                                      int32_t embedded);
};
using TIFontRef = std::shared_ptr<TIFont>;

extern std::list<TIFontRef> AvailableFonts;
extern TIFontRef CurrentTextFont;

// Recounts the fonts the board's texts use; 1 when one is no longer used.
int32_t RefreshUsedFonts(TSuperBoard* board);
// The font and size used most by the board's texts become the ones for new
// text.
int32_t SelectMostUsedFont(TSuperBoard* board);
