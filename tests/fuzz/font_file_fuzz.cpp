// A font file chosen for import: the probe at size 10, the font made from
// its copy in the fonts folder, and a short text's glyphs rendered at the
// smallest, the usual and the largest size.
#include <unistd.h>

#include <string>

#include "foundation/user_folders.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/font_face.h"
#include "platform/stream.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"
#include "vector/vector_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  InitVectorModule();
  static const std::string folder =
      AccountTemporaryFolder("quillora-fuzz") + "font-" + std::to_string(getpid()) + "/";
  static const bool made = CreateFolderWithParents(folder);
  if (!made || !GameCustom) return 0;
  GameCustom->pathFonts = folder;
  const std::string path = folder + "fuzz_font.ttf";
  if (!SaveFileAtomically(
          path, [&](TStream& s) { return s.WriteBytes(data, static_cast<int64_t>(size)); }))
    return 0;
  uint32_t total = 0;
  TFontBytes bytes = ReadFontBytes(path);
  if (bytes && TFontFace::Make(bytes, 10)) {
    if (auto font = TIFont::Make(path, DefaultFontSize, 0, 0)) {
      for (const int32_t pixels : {MinFontSize, DefaultFontSize, MaxFontSize - 1}) {
        if (font->LoadData(pixels) != 1) continue;
        TFontSizeFace* face = font->Face(pixels);
        TFontGlyph glyph;
        for (const int32_t code : {0x41, 0x67, 0x20, 0xE9, 0x4E00, 0x1F600}) {
          total += static_cast<uint32_t>(GetCharacterAdvance(face, code));
          if (LoadCharacterGlyph(face, code, glyph))
            for (const uint8_t c : glyph.coverage) total += c;
        }
      }
    }
  }
  DeleteFile(path);
  return total == 1 ? 1 : 0;
}
