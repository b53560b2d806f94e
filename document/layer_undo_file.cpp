/*
 * Writes layers one after another into a temporary file and reads them back for undo. SaveLayers
 * and ReadLayers must agree on the order, as the layers are told apart by position. Each layer
 * read is a separate object that must be released through ReleaseUndoFileLayer once its tiles have
 * been handed on.
 */
#include "document/layer_undo_file.h"

#include "document/chunk_io.h"
#include "document/element_kinds.h"
#include "document/layer_mask.h"
#include "document/temp_data_file.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"

int32_t TULayersFileRecord::DeleteData() {
  DebugLine("DELETE DATA id:", id, " name:", nameDebug);
  TwinState.reset();
  DeleteTempDataFile(saveName);
  saveName.clear();
  return 0;
}

// A failed write is reported, but saveName stays set.
void TULayersFileRecord::SaveLayers(const std::string& recordClass,
                                    std::initializer_list<TBitmapLayer*> layers) {
  saveName = TakeTempFileName();
  if (!WriteTempDataFile(saveName, saveSignature, [&](TStream& stream) {
        TChunkWriter writer(stream);
        for (TBitmapLayer* layer : layers) layer->Save(writer);
        return writer.Finish();
      }))
    ReportTempFileWriteError(recordClass);
}

// All or nothing: if the second layer fails to load or fit, the first is released and the result
// is empty.
std::vector<TBitmapLayerRef> TULayersFileRecord::ReadLayers(
    const std::string& recordClass, TSuperLayersGroup* group,
    const std::vector<TRecordLayer>& expected) {
  std::vector<TBitmapLayerRef> layers;
  TStreamRef stream = OpenTempDataFile(saveName, saveSignature, recordClass + "/Action");
  if (!stream) return layers;
  for (const TRecordLayer& entry : expected) {
    TBitmapLayerRef layer = LoadUndoFileLayer(*stream, group);
    if (layer && !ReadLayerFits(*layer, *entry.live, entry.withMask)) {
      layer->DeleteData();
      layer = nullptr;
    }
    if (!layer) {
      Notify(entry.loadError);
      for (const auto& read : layers) ReleaseUndoFileLayer(read);
      layers.clear();
      break;
    }
    layers.push_back(layer);
  }
  stream->Close();
  return layers;
}

TBitmapLayerRef LoadUndoFileLayer(TStream& stream, TSuperLayersGroup* group) {
  TChunkReader reader(stream, "Load Undo Data");
  // The tag is only peeked at, so Load still finds the chunk from its start.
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

// withMask is passed separately, so a caller can expect a mask the live layer does not currently
// have.
bool ReadLayerFits(const TBitmapLayer& read, const TBitmapLayer& live, bool withMask) {
  if (read.HoldsSplines() == live.HoldsSplines() && (read.Mask != nullptr) == withMask) return true;
  DebugLine("Load Undo Data: the layer read (", read.HoldsSplines() ? "splines" : "plain",
            read.Mask ? ", masked" : "", ") does not fit ", live.name);
  return false;
}

void ReleaseUndoFileLayer(const TBitmapLayerRef& temp) {
  if (!temp) return;
  // The flags go on before DeleteData, on the mask as well, since both may share tiles with a live
  // layer.
  temp->preservePixmapTiles = 1;
  if (temp->Mask) temp->Mask->preservePixmapTiles = 1;
  temp->DeleteData();
}
