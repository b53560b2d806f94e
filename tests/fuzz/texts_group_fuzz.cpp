// A texts group's "txgr" chunk (variables, texts with their characters),
// rendered in the test font qboxes (every character falls back to it), then
// drawn back to one pixmap and saved again.
#include "foundation/user_folders.h"
#include "fuzz_layers.h"
#include "raster/pixmap_pools.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"
#include "vector/text/text.h"
#include "vector/text/texts_group.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzLayers layers(0);
  static bool fonts = false;
  if (!fonts) {
    fonts = true;
    GameCustom->pathFonts = std::string(QUILLORA_FIXTURES_DIR) + "/vector/fonts/";
    AvailableFonts.push_back(TIFont::Make("qboxes.ttf", DefaultFontSize, 0, 0));
    CurrentTextFont = AvailableFonts.front();
  }
  auto group = std::make_shared<TTextsGroup>();
  group->Make(layers.panel.get());
  TMemoryStream stream(data, static_cast<int64_t>(size));
  LoadErrorMessage.clear();
  BeginFontsLoad();
  TChunkReader reader(stream, "Load board");
  uint32_t sum = 0;
  if (group->Load(reader) == 1) {
    for (const auto& element : *group->Texts) {
      auto& text = dynamic_cast<TText&>(*element);
      if (text.ComposedTiles)
        if (TPixmapRef image = text.ComposedTiles->ConvertToPixmap(TransformBuffer.get()))
          sum += TouchPixels(*image);
      TransformBuffer->ResetPosition();
    }
    SaveAgain(*group);
  }
  group->DeleteData();
  PanelBuffer->ResetPosition();
  return sum == 1 ? 1 : 0;
}
