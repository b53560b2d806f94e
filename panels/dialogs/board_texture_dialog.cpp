/*
 * Lets the user pick a texture, scale and intensity for the global BoardTexture and brings preview
 * and board up to date. ManageEvent writes a change into the texture at once. A new texture then
 * refreshes preview and board in the same event, while the two spinners only mark a refresh as due
 * and leave it to Logic. UpdateGadgets has to run before a pick can be resolved, since it builds
 * the combo box items and itemFiles_ in step.
 */
#include "panels/dialogs/board_texture_dialog.h"

#include "document/board.h"
#include "document/board_texture.h"
#include "document/records/undo_manager.h"
#include "platform/files.h"
#include "platform/system.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"

std::shared_ptr<TGGboardTexture> GGboardTexture;

namespace {

void RecompositeBoard() {
  if (ActiveBoard) ActiveBoard->UpdateCompositeTiles();
}

}  // namespace

std::shared_ptr<TGGboardTexture> TGGboardTexture::Make(int32_t x, int32_t y, int32_t width,
                                                       int32_t height, TGadget* parent) {
  auto dialog = MakeFillingGroup<TGGboardTexture>(x, y, width, height, parent);
  TGadget* panel = dialog->Group.get();
  const TObjectRef self = dialog;
  dialog->CBtextures = CreateComboBox(20, 20, 170, 22, panel);
  CreateLabel("Scale: ", 15, 62, 70, 20, panel);
  dialog->ScaleSpinner = CreateSpinner(85, 62, 150, 22, panel, 2, self);
  SetSpinnerRange(dialog->ScaleSpinner, dialog->scaleTextureMin, dialog->scaleTextureMax, 0);
  SetSpinnerValue(dialog->ScaleSpinner, 100);
  CreateLabel("Intensity: ", 15, 89, 70, 20, panel);
  dialog->IntensitySpinner = CreateSpinner(85, 89, 150, 22, panel, 2, self);
  SetSpinnerRange(dialog->IntensitySpinner, 0, 100, 0);
  SetSpinnerValue(dialog->IntensitySpinner, 100);
  dialog->GpreviewPanel =
      CreatePanel(245, 20, TexturePreviewSize, TexturePreviewSize, panel, PANEL_BORDER);
  dialog->PreviewPixmap = TPixmap::Create(TexturePreviewSize, TexturePreviewSize, PF_RGBA8888);
  dialog->Bok = CreateButton("Ok", (width - 75) / 2, 141, 75, 22, panel, BUTTON_OK);
  dialog->CBtextures->extra = self;
  dialog->Bok->extra = self;
  return dialog;
}

void TGGboardTexture::ShowPreview() {
  if (!BoardTexture || !PreviewPixmap) return;
  BoardTexture->UpdatePreviewPixmap(PreviewPixmap);
  GpreviewPanel->SetPixmap(PreviewPixmap);
}

int32_t TGGboardTexture::UpdateGadgets() {
  // Both lists are emptied before the null check, so without a BoardTexture no stale item can be
  // picked.
  CBtextures->ClearItems();
  itemFiles_.clear();
  if (!BoardTexture) return 0;
  for (const auto& texture : BoardTexture->TextureNames) {
    const int32_t flags =
        texture->name == BoardTexture->activeName ? GADGETITEM_SELECTED : GADGETITEM_NORMAL;
    CBtextures->AddItem(StripExtension(texture->name), flags);
    itemFiles_.push_back(texture->name);
  }
  // The texture keeps fractions and the spinners show percent: a scale of 1.5 appears as 150, and
  // ManageEvent divides by 100 on the way back.
  SetSpinnerValue(ScaleSpinner, static_cast<int32_t>(100 * BoardTexture->scale));
  SetSpinnerValue(IntensitySpinner, static_cast<int32_t>(100 * BoardTexture->intensity));
  ShowPreview();
  return 0;
}

// Restarts the wait on each call: changes at 0, 200 and 400 ms lead to one refresh, after 750 ms.
void TGGboardTexture::ScheduleRefresh() {
  updateTextureImage = 1;
  LastParameterChangeTime = Millisecs();
}

int32_t TGGboardTexture::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  if (source == Bok) {
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
    return 0;
  }
  // Ok is handled above this check, so the window can be closed without a texture.
  if (!BoardTexture) return 0;
  if (source == CBtextures) {
    const int32_t item = CBtextures->SelectedItem();
    if (item < 0 || item >= static_cast<int32_t>(itemFiles_.size())) return 0;
    BoardTexture->UpdateTexture(itemFiles_[static_cast<size_t>(item)], BoardTexture->scale);
    ShowPreview();
    RecompositeBoard();
  } else if (source == ScaleSpinner) {
    BoardTexture->UpdateTexture(BoardTexture->activeName, SpinnerValue(ScaleSpinner) / 100);
    ScheduleRefresh();
  } else if (source == IntensitySpinner) {
    // UpdateTexture takes no intensity argument, so the field is set before the call.
    BoardTexture->intensity = SpinnerValue(IntensitySpinner) / 100;
    BoardTexture->UpdateTexture(BoardTexture->activeName, BoardTexture->scale);
    ScheduleRefresh();
  } else {
    return 0;
  }
  // Reached only after one of the three controls made a change; other sources have returned by
  // now.
  BoardModified = 1;
  return 0;
}

int32_t TGGboardTexture::Logic() {
  if (updateTextureImage != 1) return 0;
  if (Millisecs() - LastParameterChangeTime <= RefreshDelayMs) return 0;
  ShowPreview();
  updateTextureImage = 0;
  RecompositeBoard();
  return 0;
}
