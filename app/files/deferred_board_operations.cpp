/*
 * Carries out board exports, a resize, the paste of a dropped image and the panel refresh after a
 * parameter undo. Requests wait in shared variables such as ExportPNGPath, ResizeBoardPending and
 * DroppedImagePath, and the board or selection may have changed since, so each is checked against
 * the present state. Exports, resize and undo refresh clear their request even when it no longer
 * applies, while a dropped image waits until the move tool is chosen.
 */
#include "app/files/deferred_board_operations.h"

#include "app/files/pending_file_operations.h"
#include "brushes/other_tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/element_base.h"
#include "document/layers_group.h"
#include "document/records/layer_parameter_records.h"
#include "document/records/undo_manager.h"
#include "foundation/input_state.h"
#include "panels/dialogs/export_dialog.h"
#include "panels/dialogs/resize_board.h"
#include "panels/elements/elements_window.h"
#include "platform/dialog_responder.h"
#include "platform/image_codecs.h"
#include "raster/pixmap_pools.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/tool_engine.h"
#include "vector/perspective/perspective.h"
#include "widgets/base/side_windows.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/spinner.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"

namespace {

// The page at the dialog's size (its own size while none is chosen).
TPixmapRef FlattenedBoard(int32_t transparent) {
  int32_t width = GGexportBoard ? GGexportBoard->widthNew : -1;
  int32_t height = GGexportBoard ? GGexportBoard->heightNew : -1;
  // Both sides fall back together: 800 by 0 becomes -1 by -1, never half a size.
  if (width < 1 || height < 1) width = height = -1;
  return ActiveBoard->MakeFlattenedPixmap(nullptr, transparent, width, height);
}

// Only the board the export was asked for is written: one closed or
// switched meanwhile would give another picture under the chosen name.
bool ExportBoardStillActive() {
  if (!ActiveBoard) return false;
  if (!GGexportBoard) return true;
  // An expired reference and one never set both lock to null, but only the expired one still
  // differs from an empty one in owner_before. So a board closed since the request counts as
  // noted, fails the comparison and is not replaced by the active one.
  const std::weak_ptr<TBoard>& asked = GGexportBoard->Board;
  // An export set without the dialog (no board noted) is the active board's.
  const bool noted =
      asked.owner_before(std::weak_ptr<TBoard>{}) || std::weak_ptr<TBoard>{}.owner_before(asked);
  return !noted || asked.lock() == ActiveBoard;
}

void Export(std::string& path, bool png) {
  if (ExportBoardStillActive()) {
    // Transparency is taken from the dialog for PNG only; JPEG passes 0.
    const TPixmapRef page = FlattenedBoard(png && GGexportBoard ? GGexportBoard->Transparent() : 0);
    std::string reason;
    bool saved = false;
    if (!page || !page->pixels) {
      const bool sized = GGexportBoard && GGexportBoard->widthNew > 0;
      const int32_t w = sized ? GGexportBoard->widthNew : ActiveBoard->PP->width;
      const int32_t h = sized ? GGexportBoard->heightNew : ActiveBoard->PP->height;
      reason = "Not enough memory for " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    } else {
      const int32_t quality = GGexportBoard ? GGexportBoard->JpegQuality() : 80;
      // Cleared first, so that a reason reported below belongs to this save and not to an earlier
      // one.
      LastImageError.clear();
      saved = png ? SavePixmapPNG(*page, path, 5) : SavePixmapJPEG(*page, path, quality);
      reason = LastImageError;
    }
    // The flattened page lay in the arenas; an export of a big page must
    // not keep that memory for the rest of the session.
    for (const TPixmapBufferRef& arena : {PanelBuffer, TransformBuffer})
      if (arena) arena->ReleaseMemory();
    if (!saved)
      Notify(reason.empty() ? "File can not be created!" : "File can not be created!\n" + reason);
  }
  // path refers to the request itself; emptying it on every route keeps the export from running
  // again.
  path.clear();
}

bool TransformMoveChosen() {
  if (!BitmapTransformEngine || ActiveToolEngine != BitmapTransformEngine || !GGbitmapLayer)
    return false;
  const auto& options = GGbitmapLayer->GGtransform;
  const TGadgetRef& move = options->TransformTools->IBmove;
  // The test of move keeps two missing buttons from comparing as equal.
  return GGbitmapLayer->GGactiveTool == options && move &&
         options->TransformTools->IBtoolActive == move;
}

}  // namespace

void ExportBoardPNG() {
  Export(ExportPNGPath, true);
}

void ExportBoardJPEG() {
  Export(ExportJPEGPath, false);
}

void AfterExport() {
  RefreshSideWindows();
  FlushKeysBuffered();
}

void ResizeBoard() {
  const int32_t width = GGresizeBoard ? GGresizeBoard->widthNew : 0;
  const int32_t height = GGresizeBoard ? GGresizeBoard->heightNew : 0;
  // The size was asked for one board; another made active meanwhile keeps
  // its own.
  const bool sameBoard = GGresizeBoard && GGresizeBoard->ResizedBoard.lock() == ActiveBoard;
  // ActiveBoard is tested as well because an expired ResizedBoard locks to null and would match
  // having no board. Without the dialog the size is 0 and nothing is resized.
  if (ActiveBoard && sameBoard && width > 0 && height > 0) {
    ActiveBoard->Resize(width, height);
    BoardModified = 1;
  }
  ResizeBoardPending = 0;
}

void AfterResizeBoard() {
  // Sets the transform up again on the active layer after the resize, but only while it is the
  // engine in use.
  if (BitmapTransformEngine && ActiveToolEngine == BitmapTransformEngine)
    BitmapTransformEngine->Init(BitmapTransformToolSettings, ActiveBitmapLayer);
}

// False means that nothing was taken and the path, if there is one, still waits. True means the
// path was used up, even if the image could not be loaded or there was no group or panel to put it
// in.
bool PasteDroppedImage() {
  if (DroppedImagePath.empty() || !TransformMoveChosen()) return false;
  TPixmapRef image = LoadPixmap(DroppedImagePath);
  // Cleared before the result is checked, so an unreadable file is not tried again on the next
  // call.
  DroppedImagePath.clear();
  if (image && image->pixels && image->format != PF_RGBA8888) image = image->Convert(PF_RGBA8888);
  if (!image || !image->pixels || !ActiveLayersGroup || !ActivePanel) return true;
  std::shared_ptr<TBitmapLayer> layer = ActiveLayersGroup->AddNewBitmapLayer(1);
  if (!layer) return true;
  // The pixmap is handed over now, before the toolbox follows the new
  // selection, so the engine must work on the new layer already.
  BitmapTransformEngine->Init(BitmapTransformToolSettings, layer);
  // Places the image at half the panel's tiled extent: 10 tiles of 64 pixels across give 320.
  BitmapTransformEngine->SetCustomPixmapIN(image, ActivePanel->nTilesX * layer->tileSize / 2,
                                           ActivePanel->nTilesY * layer->tileSize / 2);
  GGtreeView->UpdateTree(0);
  ActivePanel->UpdateCompositeTiles(nullptr, 2);
  return true;
}

void RefreshParametersAfterUndo() {
  if (!LastParameterUndoState) return;
  // This plain pointer lives only as long as LastParameterUndoState holds the record, so that is
  // cleared last on both routes.
  const TUndoState* state = LastParameterUndoState.get();
  if (auto* perspective = dynamic_cast<const TUperspectiveParameters*>(state)) {
    const std::shared_ptr<TPerspective> guide = perspective->Perspective.lock();
    if (guide && guide == SelectedElement && GGperspective && ActiveToolbox == GGperspective)
      GGperspective->UpdateGadgets();
    LastParameterUndoState = nullptr;
    return;
  }
  // Stays null for other kinds of record or a layer that is gone; then no gadgets are refreshed.
  std::shared_ptr<TBitmapLayer> layer;
  if (auto* opacity = dynamic_cast<const TUbitmapLayerParameters_Opacity*>(state))
    layer = opacity->Layer.lock();
  else if (auto* blend = dynamic_cast<const TUbitmapLayerParameters_Blend*>(state))
    layer = blend->Layer.lock();
  else if (auto* clipped = dynamic_cast<const TUbitmapLayerParameters_clippedTransparency*>(state))
    layer = clipped->Layer.lock();
  const auto& shown = GGtreeView ? GGtreeView->SelectedParametersGroup : nullptr;
  // A null shown covers a missing tree too, so GGtreeView is not reached through null in the
  // comparisons that follow.
  if (layer && layer == SelectedElement && shown &&
      (shown == GGtreeView->ParametersBitmapLayer || shown == GGtreeView->ParametersSplinesLayer))
    shown->UpdateGadgets();
  LastParameterUndoState = nullptr;
}
