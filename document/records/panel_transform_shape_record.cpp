/*
 * Captures a panel in two stages and later swaps a rebuilt panel in for the live one. Make takes a
 * copy; Save lends it the live layer groups and border, writes it to a temporary file and drops
 * the copy, so the record then holds a file name instead of pixels. Action loads that file into a
 * new panel, places it where the old one stood on the board and refreshes splines, scale and
 * texts. SetUndoPanelTransformShape runs the capture and hands the finished record to the undo
 * manager.
 */
#include "document/records/panel_transform_shape_record.h"

#include "document/bitmap_layer.h"
#include "document/border_frame.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/layers_group.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "document/temp_data_file.h"
#include "foundation/foundation_hooks.h"
#include "foundation/list_item.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"
#include "raster/pixmap_pools.h"

std::shared_ptr<TUPanelTransformShape> TUPanelTransformShape::Make(TPicturePanel* panel) {
  auto record = std::make_shared<TUPanelTransformShape>();
  record->nameID = record->nameDebug = "PanelTransformShape " + panel->name;
  record->Panel = panel->SharedThis();
  record->PanelData = panel->CopyForUndoTransform(panel->GetBoard());
  return record;
}

bool TUPanelTransformShape::Save() {
  auto panel = Panel.lock();
  if (!panel || !PanelData) return false;
  // The copy borrows the live pixel content for the write.
  PanelData->LayersGroups = panel->LayersGroups;
  PanelData->BorderSplineGroup = panel->BorderSplineGroup;
  PanelData->BorderSplineLayer = panel->BorderSplineLayer;
  saveName = TakeTempFileName();
  const bool written = WriteTempDataFile(saveName, saveSignature, [this](TStream& stream) {
    TChunkWriter writer(stream);
    PanelData->Save(writer);
    return writer.Finish();
  });
  // The borrowed content must be detached before DeleteData runs on the copy, or the release would
  // reach groups and a border that the live panel still uses.
  PanelData->LayersGroups = std::make_shared<TElementList>();
  PanelData->BorderSplineGroup = nullptr;
  PanelData->BorderSplineLayer = nullptr;
  PanelData->DeleteData();
  PanelData = nullptr;
  // Clearing the name after a failed write leaves the record with no file to open or delete later.
  if (!written) saveName.clear();
  return written;
}

int32_t TUPanelTransformShape::Action(int32_t) {
  DebugLine("TUPanelTransformShape/Action 0");
  auto old = Panel.lock();
  if (!old) return -1;
  TSuperBoard* board = old->GetBoard();
  TStreamRef stream = OpenTempDataFile(saveName, saveSignature, "TUPanelTransformShape/Action");
  if (!stream) return -1;
  auto restored = std::make_shared<TPicturePanel>();
  if (board)
    restored->Board = std::dynamic_pointer_cast<TSuperBoard>(board->weak_from_this().lock());
  TChunkReader reader(*stream, "Load panel");
  // The new panel is loaded completely before the live one is touched, so a failure here has only
  // the partial panel to discard.
  if (restored->Load(reader, 1) != 1) {
    stream->Close();
    restored->DeleteData();
    Notify("Load panel error for TUPanelTransformShape/Action!");
    return -1;
  }
  stream->Close();
  DebugLine("TUPanelTransformShape/Action 1");
  // The selection has to let go of the old panel before that panel's data is deleted below.
  if (Selection && Selection->GetPanel() == old.get()) Selection->Reset();
  UpdateGUIHook(old.get(), 1);
  old->DeleteData();
  DebugLine("TUPanelTransformShape/Action 2");
  if (board) {
    // The old panel is the anchor for the insertion, so it leaves the list only afterwards: A,
    // old, B becomes A, old, restored, B and then A, restored, B. The local reference keeps the
    // old object alive until this method returns.
    ListInsertObjectAfter(*board->Panels, TLayerElementRef(restored), old.get());
    board->Panels->remove(old);
  }
  for (const auto& groupElement : *restored->LayersGroups)
    if (auto* group = dynamic_cast<TLayersGroup*>(groupElement.get()))
      for (const auto& element : *group->Layers)
        if (auto* layer = dynamic_cast<TBitmapLayer*>(element.get());
            layer && layer->HoldsSplines()) {
          layer->RecalculateSplines();
          layer->UpdatePixmapTiles(nullptr, 0);
        }
  if (TBorderFrame* border = restored->Border()) border->ChangeLineWidth();
  restored->ScaleToStoredBoardScale(1);
  for (const auto& element : *restored->TextsGroups)
    if (auto* group = dynamic_cast<TPanelElementsGroup*>(element.get()))
      group->UpdateTexts(PanelBuffer.get());
  PanelBuffer->ResetPosition();
  DebugLine("TUPanelTransformShape/Action 3");
  ChangeSelectedElementHook(restored.get());
  UpdateGUIHook(nullptr, 4);
  SetStatusTextLeft("");
  if (auto twin = std::dynamic_pointer_cast<TUPanelTransformShape>(TwinState.lock()))
    twin->Panel = Panel;
  DebugLine("TUPanelTransformShape/Action 4");
  return 0;
}

int32_t TUPanelTransformShape::Different(const TUndoState* other) {
  auto* record = dynamic_cast<const TUPanelTransformShape*>(other);
  if (!record) return 1;
  return record->Panel.lock() != Panel.lock() ? 1 : 0;
}

int32_t TUPanelTransformShape::DeleteData() {
  DebugLine("DATA DELETED:", nameDebug);
  if (PanelData) PanelData->DeleteData();
  PanelData = nullptr;
  Panel.reset();
  TwinState.reset();
  DeleteTempDataFile(saveName);
  saveName.clear();
  return 0;
}

void SetUndoPanelTransformShape(TPicturePanel* panel) {
  auto* pending = dynamic_cast<TUPanelTransformShape*>(UndoManager->SpecialOneStateUndo.get());
  // A cast of an absent or different record gives null, so this early return needs a pending shape
  // record of this very panel.
  if (pending && pending->Panel.lock().get() == panel) return;
  if (UndoManager->SpecialOneStateUndo) {
    UndoManager->SpecialOneStateUndo->DeleteData();
    UndoManager->SpecialOneStateUndo = nullptr;
  }
  auto record = TUPanelTransformShape::Make(panel);
  // By this point an earlier special record has been deleted, so a failed save leaves the history
  // with no special record at all.
  if (!record->Save()) {
    record->DeleteData();
    ReportTempFileWriteError("TUPanelTransformShape");
    return;
  }
  UndoManager->SpecialOneStateUndo = record;
}
