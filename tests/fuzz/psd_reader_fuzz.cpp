// The PSD reader as the import drives it: the header alone first, then (for
// documents of at most 1024 pixels a side, the import's size check made
// small) ReadStart, every layer's ReadPixmap and ReadEnd, with layer and
// mask pixmaps from arenas of that size.
#include "fuzz_support.h"
#include "psd/psd_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  constexpr int32_t kMaxSide = 1024;
  static TPixmapBufferRef layers =
      TPixmapBuffer::Make("PSD FUZZ LAYERS", kMaxSide, kMaxSide, PF_RGBA8888);
  static TPixmapBufferRef masks = TPixmapBuffer::Make("PSD FUZZ MASKS", kMaxSide, kMaxSide, PF_A8);
  auto input = std::make_shared<TMemoryStream>(data, static_cast<int64_t>(size));
  {
    TBigEndianStream stream(input);
    TPSDheaderData header;
    if (header.Read(stream) != PSDok || header.width > kMaxSide || header.height > kMaxSide)
      return 0;
  }
  PSDLayerPixmapBuffer = layers;
  PSDMaskPixmapBuffer = masks;
  TPSDfileRef file = TPSDfile::Make("fuzz.psd", 0, 0, TPSDfile::RGBA, [](double) {});
  CurrentPSDfile = file;
  if (file->ReadStart(input) != PSDok) return 0;
  for (const auto& layer : file->LayersAndMasks.Layers.Layer) {
    if (file->ReadPixmap() != PSDok) return 0;
    if (layer->LayerPixmap) TouchPixels(*layer->LayerPixmap);
    if (layer->LayerMaskPixmap) TouchPixels(*layer->LayerMaskPixmap);
    layer->IsBeginGroupLayer();
    layer->IsEndGroupLayer();
  }
  if (file->ReadEnd() == PSDok && file->ImageData.Pixmap) TouchPixels(*file->ImageData.Pixmap);
  CurrentPSDfile = nullptr;
  return 0;
}
