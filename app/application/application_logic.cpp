// TApplication::Logic: the main window's logic step. It keeps the memory
// figure, the modified flag, the title and the status text current, carries
// out at most one deferred file operation, runs the shortcuts, applies
// deferred refreshes and then the logic of the selected element's mode.
#include "app/application/application.h"
#include "app/files/board_activation.h"
#include "app/files/deferred_board_operations.h"
#include "app/files/file_manager.h"
#include "app/files/pending_file_operations.h"
#include "app/files/recent_files.h"
#include "app/loop/memory_status.h"
#include "app/startup/quit_application.h"
#include "app/startup/start_program.h"
#include "app/windows/windows_manager.h"
#include "brushes/digitizer.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layer_mask.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/input_state.h"
#include "foundation/paths.h"
#include "panels/dialogs/board_setup.h"
#include "panels/dialogs/resize_board.h"
#include "panels/elements/elements_window.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "platform/system.h"
#include "tools/brush_engine.h"
#include "tools/direction_constraints.h"
#include "tools/tool_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/transform_splines_engine.h"
#include "vector/splines/splines_layer.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/side_windows.h"
#include "widgets/toolboxes/element_toolboxes.h"

namespace {

int64_t LastMemoryStatusTime = -1000000;

constexpr int64_t AnnouncementMs = 100;

void SetTitle(const std::string& title) {
  if (MainWindow && MainWindow->Text() != title) MainWindow->SetText(title);
}

// Asks for a board file to load or an image to import after a save; the
// chosen path and its folder are kept.
void RequestPathAfterSave(std::string& path, const std::string& title, const std::string& filter) {
  if (!path.empty()) return;
  const std::string chosen = RequestFile(title, filter, false, lastAccessedDirectory);
  if (chosen.empty()) return;
  path = chosen;
  lastAccessedDirectory = EnsureTrailingSlash(ExtractFolder(chosen));
}

// What was queued to follow a save; at most one of them runs.
void AfterSave() {
  if (CloseAfterSave == 1) {
    CloseActiveBoard();
    CloseAfterSave = 0;
  } else if (OpenAfterSave == 1) {
    RequestPathAfterSave(LoadPath, "Open",
                         std::string("Quillora file:") + NativeFileExtension +
                             ";Quillora template file:" + TemplateFileExtension +
                             ";All supported files:" + NativeFileExtension + "," +
                             TemplateFileExtension);
    OpenAfterSave = 0;
  } else if (ImportAfterSave == 1) {
    RequestPathAfterSave(ImportPath, "Import Image As Panel", ImageImportFilter);
    ImportAfterSave = 0;
  } else if (NewBoardAfterSave == 1) {
    GGBoardSetup->Init(1);
    WindowsManager->SetState(TWindowsManager::BOARD_SETUP);
    NewBoardAfterSave = 0;
  } else if (QuitAfterSave == 1) {
    QuitApplication();
  }
}

// A save that failed lets nothing that was queued with it discard the board.
void DropWhatFollowsSave() {
  CloseAfterSave = OpenAfterSave = ImportAfterSave = NewBoardAfterSave = QuitAfterSave = 0;
  LoadPath.clear();
  ImportPath.clear();
  QuitRequested = 0;
}

bool SaveSucceeded = false;

void Save() {
  SaveSucceeded = FileManager->SaveFile(SavePath) == 1;
  if (SaveSucceeded) {
    RecentFiles->AddPath(SavePath);
    LastSeenUndoState = UndoManager->LastState;
    BoardModified = 0;
  }
  SavePath.clear();
}

void AfterSaveOrNot() {
  if (SaveSucceeded)
    AfterSave();
  else
    DropWhatFollowsSave();
  FlushKeysBuffered();
}

void Load() {
  if (FileManager->LoadFile(LoadPath) == 1) RecentFiles->AddPath(LoadPath);
  LoadPath.clear();
}

void Import() {
  FileManager->ImportImage(ImportPath);
  ImportPath.clear();
}

// One kind of deferred operation: whether it is pending, its announcement,
// its work (which clears the pending path or flag) and what follows once the
// status text and the pointer are back.
struct TDeferredOperation {
  bool (*pending)();
  const char* announcement;
  void (*work)();
  void (*after)();
};

const TDeferredOperation DeferredOperations[] = {
    {[] { return !SavePath.empty(); }, "Saving board...", Save, AfterSaveOrNot},
    {[] { return !LoadPath.empty(); }, "Loading... 0 %", Load, FlushKeysBuffered},
    {[] { return !ImportPath.empty(); }, "Importing image...", Import, FlushKeysBuffered},
    {[] { return !ExportPNGPath.empty(); }, "Exporting board...", ExportBoardPNG, AfterExport},
    {[] { return !ExportJPEGPath.empty(); }, "Exporting board...", ExportBoardJPEG, AfterExport},
    {[] { return ResizeBoardPending == 1; }, "Resizing board...", ResizeBoard, AfterResizeBoard},
};

// A layer parameter change is composited once, 350 ms after the last one.
void RefreshDeferredComposite(int64_t now) {
  if (!DeferredRefreshElement || now - LastParameterChangeTime <= 350) return;
  TLayerElement* element = DeferredRefreshElement.get();
  if (auto* group = dynamic_cast<TSuperLayersGroup*>(element)) {
    if (TSuperPanel* panel = group->GetPanel()) panel->UpdateCompositeTiles(nullptr, 0);
  } else if (auto* layer = dynamic_cast<TBaseBitmapLayer*>(element)) {
    if (TSuperPanel* panel = layer->GetPanel()) {
      panel->UpdateCompositeTiles(&layer->GetUsedTilesList(), 0);
    }
  }
  DeferredRefreshElement = nullptr;
}

}  // namespace

bool DeferredFileOperationPending() {
  for (const TDeferredOperation& operation : DeferredOperations)
    if (operation.pending()) return true;
  return false;
}

int32_t TApplication::DeferredFileOperation(int64_t now) {
  for (const TDeferredOperation& operation : DeferredOperations) {
    if (!operation.pending()) continue;
    if (timeFileOperation == -1) {
      timeFileOperation = now;
      SetStatusTextLeft(operation.announcement);
      PointerShapeCallback(3);
    } else if (now - timeFileOperation > AnnouncementMs) {
      operation.work();
      timeFileOperation = -1;
      SetStatusTextLeft("");
      PointerShapeCallback(0);
      operation.after();
    }
    return 0;
  }
  if (PasteDroppedImage()) return 0;
  if (QuitRequested == 1) QuitApplication();
  return 0;
}

int32_t TApplication::Logic() {
  TAFdebugScope marker("TApplication/Logic");
  const int64_t now = Millisecs();
  if (now - LastMemoryStatusTime > 5000) {
    UpdateMemoryStatus();
    LastMemoryStatusTime = now;
  }
  if (BoardModified == 0 && UndoManager->LastState && UndoManager->LastState != LastSeenUndoState) {
    BoardModified = 1;
    LastSeenUndoState = nullptr;
  }
  SetTitle(ActiveBoard ? ApplicationName + "  " + ActiveBoard->name : ApplicationName);
  if (StatusTextTime != -1 && now - StatusTextTime > 1000) {
    SetStatusTextLeft("");
    StatusTextTime = -1;
  }

  marker->pos = 10;
  DeferredFileOperation(now);

  marker->pos = 20;
  EscapeKeyHit = KeyHitBuffered(27);
  EnterKeyHit = KeyHitBuffered(13);
  DirectionConstraintForced = 0;
  Logic_ShortCuts();

  marker->pos = 30;
  RefreshDeferredComposite(now);
  RefreshParametersAfterUndo();
  // A selection the model made (a layer added, a pose or a panel picked on
  // the board) reaches the Elements and Tools windows as a click on its row.
  if (GGtreeView) GGtreeView->ShowChangedSelection();

  marker->pos = 40;
  Digitazer->SetPositionAndSpeed(static_cast<int32_t>(Mouse.xP), static_cast<int32_t>(Mouse.yP));
  if (!ActiveBoard) return 0;
  // While the view is panned no mode acts.
  if (ModeOperation == 0 && Logic_NavigatePaper() == 1) return 0;
  // A drag that starts with a parameter key held stays the key's until the
  // button goes up, though the key may go up first or the window system
  // report a repeat of it as a release: the mode never sees half a drag.
  if (!Mouse.b1)
    parameterDrag = 0;
  else if (shortcutActive == 1)
    parameterDrag = 1;
  if (parameterDrag == 1) return 0;
  TLayerElement* selected = SelectedElement.get();
  if (selected) GGtreeView->TreeNodesMouseOverLogic();
  if (!selected || selected->locked == 1 || selected->hidden == 1 || GetParentsHidden(selected))
    return 0;
  if (dynamic_cast<TPicturePanel*>(selected)) {
    Logic_mode_PANEL();
  } else if (selected == ActivePerspective.get() && ActivePerspective) {
    Logic_mode_PERSPECTIVE();
  } else if (selected == ActivePose.get() && ActivePose) {
    Logic_mode_POSE();
  } else if ((ActiveSplinesLayer && selected == ActiveSplinesLayer.get()) ||
             (ActiveBorderSplineLayer && selected == ActiveBorderSplineLayer.get())) {
    Logic_mode_SPLINES_LAYER();
  } else if ((ActiveBitmapLayer && selected == ActiveBitmapLayer.get()) ||
             (ActiveMask && selected == ActiveMask.get())) {
    Logic_mode_BITMAP_LAYER();
  } else if (ActiveText && selected == ActiveText.get()) {
    Logic_mode_TEXT();
  }
  return 0;
}

int32_t TApplication::Logic_mode_BITMAP_LAYER() {
  TAFdebugScope marker("TApplication/Logic_mode_BITMAP_LAYER");
  if (ActiveToolEngine) ActiveToolEngine->Logic();
  return 0;
}

int32_t TApplication::Logic_mode_SPLINES_LAYER() {
  TAFdebugScope marker("TApplication/Logic_mode_SPLINES_LAYER");
  if (ActiveSplinesEngine) ActiveSplinesEngine->Logic();
  return 0;
}
