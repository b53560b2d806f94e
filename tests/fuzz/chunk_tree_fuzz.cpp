// A board page as chunks: the framing walk with every chunk kind that has a
// reader today ("cvar", "papa", "bpck", "bote", "lmsk", a texture name list)
// and a list of layer elements nested inside. Later chunk kinds add their
// handler here when their reader lands.
#include "document/board_parameters.h"
#include "document/board_texture.h"
#include "document/byte_mask_loader.h"
#include "document/chunk_io.h"
#include "fuzz_support.h"

namespace {

int32_t ReadCvar(TChunkReader& reader, int32_t) {
  int32_t value, reserved;
  return reader.Int(value) && reader.Int(reserved) ? 1 : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  TMemoryStream stream(data, static_cast<int64_t>(size));
  LoadErrorMessage.clear();
  TChunkReader reader(stream, "Load board");
  TBoardParameters parameters;
  TBoardTexture texture;
  TBoardTextureSaveIDBuffer textureNames;
  TChunkReader::THandlers layerHandlers{{"cvar", ReadCvar},
                                        {"bpck",
                                         [](TChunkReader& r, int32_t) {
                                           TSDbitmapsPack pack;
                                           if (pack.Load(r, nullptr) != 1) return -1;
                                           for (const auto& record : pack.Bitmaps)
                                             TouchPixels(*record->Pixmap);
                                           return 1;
                                         }},
                                        {"lmsk", [](TChunkReader& r, int32_t) {
                                           TByteMaskRows rows;
                                           return ByteMaskLoader->LoadMask(r, rows) ? 1 : -1;
                                         }}};
  TChunkReader::THandlers handlers{
      {"cvar", ReadCvar},
      {"papa",
       [&](TChunkReader& r, int32_t) {
         if (parameters.Load(r) != 1) return -1;
         parameters.Update_();
         parameters.VerifyValues();
         return 1;
       }},
      {"bote", [&](TChunkReader& r, int32_t) { return texture.Load(r); }},
      {"txid", [&](TChunkReader& r, int32_t) { return textureNames.Load(r); }},
      {"lyst", [&](TChunkReader& r, int32_t) {
         int32_t count;
         if (!r.Count(count, 8)) return -1;
         for (int32_t i = 0; i < count; i++)
           if (r.ReadElementChunk("Load Bitmap layer", "laye", layerHandlers) != 1) return -1;
         return 1;
       }}};
  reader.ReadElementChunk("Load board", "page", handlers, true);
  return 0;
}
