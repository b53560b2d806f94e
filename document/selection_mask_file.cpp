/*
 * Stores a mask as a one-record bitmaps pack in a temporary data file and reads it back into the
 * shared arena, reporting failures by message box.
 */
#include "document/selection_mask_file.h"

#include "document/chunk_io.h"
#include "document/saved_bitmap.h"
#include "document/temp_data_file.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"
#include "raster/pixmap_pools.h"

std::string SaveSelectionMaskFile(const std::string& tag, const std::string& who,
                                  const TPixmapRef& mask) {
  std::string saveName = TakeTempFileName();
  if (!WriteTempDataFile(saveName, tag, [&](TStream& stream) {
        TSDbitmapsPack pack;
        return pack.BeginSave(stream) && pack.SaveBitmapRLE(stream, *mask, 0, 0) &&
               pack.EndSave(stream);
      }))
    ReportTempFileWriteError(who);
  return saveName;
}

TPixmapRef LoadSelectionMaskFile(const std::string& saveName, const std::string& tag,
                                 const std::string& who) {
  TStreamRef stream = OpenTempDataFile(saveName, tag, who + "/Action");
  if (!stream) return nullptr;
  // The arena is rewound before the pack is loaded into it, so pixmaps cut from it earlier must no
  // longer be in use.
  TransformBuffer->ResetPosition();
  TChunkReader reader(*stream, "Load Undo Data");
  TSDbitmapsPack pack;
  int32_t loaded = pack.Load(reader, TransformBuffer.get());
  stream->Close();
  // The emptiness test has to come before Bitmaps[0] is touched; a record of another pixel format
  // counts as a load error too.
  if (loaded != 1 || pack.Bitmaps.empty() || pack.Bitmaps[0]->Pixmap->format != PF_A8) {
    DebugLine(LoadErrorMessage);
    Notify("Load Undo Data error for " + who + "/Action!");
    return nullptr;
  }
  return pack.Bitmaps[0]->Pixmap;
}
