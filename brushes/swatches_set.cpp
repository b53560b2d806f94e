/*
 * Keeps colour sets as preset files and holds the shared lists of them. A set's name decides its
 * file, so saving, loading and renaming all go through PresetPath. Saving writes the list order
 * and then the colours in lines of six; loading reads the same keys back and replaces the colours.
 */
#include "brushes/swatches_set.h"

#include "foundation/color_text.h"
#include "foundation/entry_name.h"
#include "foundation/preset_folders.h"
#include "foundation/preset_text.h"
#include "foundation/text_format.h"
#include "platform/files.h"

std::list<TSwatchesSetRef> SwatchesSets;
TSwatchesSetRef CurrentSwatchesSet;
TSwatchesSetRef DynamicSwatchesSet;

namespace {

// Six colours make one column of the swatch grid and one "rgb:" line.
constexpr size_t kColorsPerLine = 6;

}  // namespace

TSwatchesSet* TSwatchesSet::Make(const std::string& setName) {
  name = setName;
  return this;
}

std::string TSwatchesSet::PresetPath() const {
  return SwatchPresetsFolder() + EntryFileName(name) + PresetFileExtension;
}

int32_t TSwatchesSet::SaveParameters(TStream* stream) {
  TPresetWriter w;
  w.Line("swatches");
  w.Line(PresetDashes);
  w.Key("list order", listOrder);
  // Fourteen colours give lines starting at 0 and 6; the step at 12 would need 18 colours and ends
  // the loop.
  for (size_t first = 0; first + kColorsPerLine <= colors.size(); first += kColorsPerLine) {
    std::string line;
    for (size_t i = first; i < first + kColorsPerLine; i++)
      line += (i == first ? "" : ",") + ColorToHexRGB(colors[i]);
    w.Key("rgb", line);
  }
  return w.Save(stream, PresetPath());
}

int32_t TSwatchesSet::LoadParameters(TStream* stream) {
  TStreamRef own;
  if (!stream) {
    own = OpenPresetFile(PresetPath(), "swatches");
    if (!own) return 0;
    stream = own.get();
  }
  // Cleared only once a stream is at hand, so a failed open keeps the old colours.
  colors.clear();
  for (const TPresetEntry& e : ReadPresetEntries(*stream)) {
    if (e.key == "list order") {
      listOrder = TextToInt(e.value);
    } else if (e.key == "rgb") {
      size_t start = 0;
      for (;;) {
        const size_t comma = e.value.find(',', start);
        // After the last comma find gives npos, and the oversized count makes substr take the rest
        // of the text.
        colors.push_back(HexRGBToColor(e.value.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
  }
  // A stream passed in by the caller is closed here as well.
  stream->Close();
  return 0;
}

int32_t TSwatchesSet::Rename(const std::string& newName) {
  const std::string safe = SafeFileName(newName);
  if (RenameFile(PresetPath(), SwatchPresetsFolder() + safe + PresetFileExtension)) name = safe;
  return 0;
}
