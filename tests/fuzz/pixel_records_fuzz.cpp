// Pixel records, packs of them, the in-memory run-length decoder and byte
// masks. The first byte picks the reader; the rest is its data.
#include "document/byte_mask_loader.h"
#include "document/chunk_io.h"
#include "fuzz_support.h"
#include "raster/pixmap_pools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  if (size < 1) return 0;
  const uint8_t mode = data[0] % 5;
  TMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
  TChunkReader reader(stream, "Load layer");
  LoadErrorMessage.clear();
  switch (mode) {
    case 0: {  // one record into a new pixmap
      TSDbitmap record;
      if (record.Load(reader, {})) TouchPixels(*record.Pixmap);
      break;
    }
    case 1: {  // one record into a tile that must match it
      TBitmapTarget target;
      target.pixmap = TPixmap::Create(64, 64, PF_RGBA8888);
      TSDbitmap record;
      if (record.Load(reader, target)) TouchPixels(*record.Pixmap);
      break;
    }
    case 2: {  // a pack read into an arena, as layers do
      static TPixmapBufferRef arena = TPixmapBuffer::Make("fuzz", 256, 256, PF_RGBA8888);
      TSDbitmapsPack pack;
      if (pack.Load(reader, arena.get()) == 1)
        for (const auto& record : pack.Bitmaps) TouchPixels(*record->Pixmap);
      break;
    }
    case 3: {  // a record kept in memory by the tile cache
      if (size < 3) break;
      TPixmapRef tile = TPixmap::Create(1 + data[1] % 64, 1 + data[2] % 64, PF_RGBA8888);
      if (DecodeRLEPixmapFromMemory(data + 3, static_cast<int64_t>(size - 3), tile))
        TouchPixels(*tile);
      break;
    }
    case 4: {
      TByteMaskRows rows;
      ByteMaskLoader->LoadMask(reader, rows);
      break;
    }
  }
  return 0;
}
