/*
 * These hooks change state held by the pointer, panels, selection and status bar, and the ones
 * that can run before those objects exist test for them first.
 */
#include "app/loop/loop_callbacks.h"

#include <string>

#include "document/board.h"
#include "document/picture_panel.h"
#include "document/selection.h"
#include "foundation/foundation_hooks.h"
#include "platform/gui_windows.h"
#include "tools/lasso_engine.h"
#include "widgets/base/interface_windows.h"
#include "widgets/toolbar/canvas_pointer.h"

void SetPointerShape(int32_t shape) {
  // Asking again for the current shape does nothing, so repeated busy requests are harmless.
  if (!CustomCursor || CustomCursor->pointerType == shape) return;
  CustomCursor->pointerType = shape;
  SetPointer(shape);
  if (Canvas) Canvas->SetPointerHidden(false);
  // The loop's mouse-leave handling acts only on 0, so it leaves this pointer alone.
  CustomCursor->systemPointer = 1;
}

void DeleteAllTileImages() {
  if (!ActiveBoard) return;
  for (const auto& element : *ActiveBoard->Panels)
    if (auto* panel = dynamic_cast<TPicturePanel*>(element.get())) panel->DeleteTileImages();
  Selection->DeleteTileImages();
  if (LassoEngine) LassoEngine->DeleteTileImages();
}

void ShowPSDImportProgress(double fraction) {
  SetStatusTextLeft("Importing PSD image... " +
                    std::to_string(static_cast<int32_t>(fraction * 100)) + " %");
}
