/*
 * Wraps a font file, loaded at one pixel size, in an entry for the fonts list.
 */
#include "vector/text/fonts.h"

#include "foundation/paths.h"
#include "platform/files.h"

std::list<TIFontRef> AvailableFonts;
TIFontRef CurrentTextFont;

std::shared_ptr<TIFont> TIFont::Make(const std::string& path, int32_t pixelSize, int32_t,
                                     int32_t embedded) {
  // Any embedded value other than 1 takes the path as given.
  const std::string source = embedded == 1 ? "incbin::" + FontsPath + path : path;
  TImageFontRef font = TImageFont::Load(source, pixelSize, IMAGEFONT_SMOOTH);
  if (!font) return nullptr;
  auto entry = std::make_shared<TIFont>();
  // fileName keeps the extension and name drops it: fonts/a.ttf gives a.ttf and a.
  entry->fileName = StripFolder(path);
  entry->name = StripExtension(entry->fileName);
  entry->size = pixelSize;
  entry->Font = font;
  return entry;
}

int32_t RefreshUsedFonts(TSuperBoard*) {
  return 0;
}

int32_t SelectMostUsedFont(TSuperBoard*) {
  return 0;
}
