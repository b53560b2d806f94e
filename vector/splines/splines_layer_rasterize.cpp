// TSplinesLayer: rasterising, the layer replaced by a bitmap layer with the
// same pixels. Both undo files are written before anything changes; a
// failed write changes nothing.
#include <algorithm>

#include "document/document_hooks.h"
#include "document/records/undo_manager.h"
#include "document/temp_data_file.h"
#include "platform/dialog_responder.h"
#include "vector/splines/rasterize_splines_layer_record.h"
#include "vector/splines/splines_layer.h"

int32_t TSplinesLayer::Rasterize() {
  TSuperLayersGroup* group = GetLayersGroup();
  auto self = std::dynamic_pointer_cast<TSplinesLayer>(SharedThis());
  if (!group || !self) return 0;
  TBitmapLayerRef copy = CopyBitmapLayer(group, nullptr);
  copy->GetMemoryUsage();
  bool undoWritten = false, redoWritten = false;
  auto undo =
      TURestoreRasterizedSplinesLayer::Make(TUndoState::UNDO_ACTION, self, copy, undoWritten);
  auto redo = TURasterizeSplinesLayer::Make(TUndoState::REDO_ACTION, self, copy, redoWritten);
  if (!undoWritten || !redoWritten) {
    DeleteTempDataFile(undo->saveName);
    DeleteTempDataFile(redo->saveName);
    ReportTempFileWriteError("TURasterizeSplinesLayer");
    copy->DeleteData();
    return -1;
  }
  auto& layers = *group->Layers;
  auto at = std::find(layers.begin(), layers.end(), SharedThis());
  if (at != layers.end()) {
    layers.insert(std::next(at), copy);
    layers.erase(at);
  }
  UndoManager->AddActionStates(undo, redo);
  DeletingUndoState = redo;
  copy->DeletingUndoState.reset();
  DeletePixmaps();
  ChangeSelectedElementHook(copy.get());
  UpdateGUIHook(this, 2);
  // The copy holds the ink only: the white fills of a monochrome layer go.
  if (FillLayer) UpdatePanel(nullptr, 0);
  return 1;
}
