#include "document/layer_undo_file.h"

#include "document/chunk_io.h"
#include "document/element_kinds.h"
#include "document/layer_mask.h"
#include "document/temp_data_file.h"
#include "foundation/run_log.h"

std::string SaveLayersUndoFile(const std::string& tag, const std::string& who,
                               std::initializer_list<TBitmapLayer*> layers) {
  std::string saveName = TakeTempFileName();
  if (!WriteTempDataFile(saveName, tag, [&](TStream& stream) {
        TChunkWriter writer(stream);
        for (TBitmapLayer* layer : layers) layer->Save(writer);
        return writer.Finish();
      }))
    ReportTempFileWriteError(who);
  return saveName;
}

TBitmapLayerRef LoadUndoFileLayer(TStream& stream, TSuperLayersGroup* group) {
  TChunkReader reader(stream, "Load Undo Data");
  std::string tag = reader.Peek4();
  auto layer = tag == "laye" || tag == "spla"
                   ? std::dynamic_pointer_cast<TBitmapLayer>(MakeElementForTag(tag))
                   : nullptr;
  if (!layer) return nullptr;
  layer->Make(group);
  if (layer->Load(reader) != 1) {
    DebugLine(LoadErrorMessage);
    layer->DeleteData();
    return nullptr;
  }
  layer->name += " data copy";
  if (layer->Mask) layer->Mask->name += " data copy";
  return layer;
}

void ReleaseUndoFileLayer(const TBitmapLayerRef& temp) {
  if (!temp) return;
  temp->preservePixmapTiles = 1;
  if (temp->Mask) temp->Mask->preservePixmapTiles = 1;
  temp->DeleteData();
}
