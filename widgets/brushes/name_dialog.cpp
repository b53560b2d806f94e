/*
 * Asks for a name and adds the waiting picture to the brush manager's active set under it. Init
 * hands over the picture, which stays in obj until Ok finishes or Cancel drops it. Both ways out
 * clear obj and set the window state back to the brush manager. A name that is refused does
 * neither, so the picture still waits and another name can be typed.
 */
#include "widgets/brushes/name_dialog.h"

#include "foundation/entry_name.h"
#include "platform/dialog_responder.h"
#include "widgets/base/interface_windows.h"
#include "widgets/brushes/brush_images_manager.h"
#include "widgets/controls/name_field_keys.h"

std::shared_ptr<TGGsetName> GGsetName;

std::shared_ptr<TGGsetName> TGGsetName::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                             TGadget* parent) {
  auto g = MakeFillingGroup<TGGsetName>(x, y, width, height, parent);
  TGadget* panel = g->Group.get();
  const int32_t W = panel->ClientWidth();
  const TObjectRef self = g;
  g->LmessageLine1 = CreateLabel("Enter the name for the defined brush image.", 20, 20, W - 40, 20,
                                 panel, LABEL_CENTER);
  // The window's own field, so that opening the dialog puts the cursor in it.
  g->TFname = CreateTextField((W - 180) / 2, 50, 180, 20, panel);
  g->TFname->SetFilter(FilterNameFieldKeys, nullptr);
  g->TFname->extra = self;
  // Enter in the field presses it.
  g->Bok = CreateButton("Ok", W / 2 - 37, 90, 75, 22, panel, BUTTON_OK);
  g->Bok->extra = self;
  return g;
}

int32_t TGGsetName::Init(int32_t requestKind, const std::string& message,
                         const TPixmapRef& picture) {
  kind = requestKind;
  LmessageLine1->SetText(message);
  TFname->SetText("");
  obj = picture;
  return 0;
}

int32_t TGGsetName::Cancel() {
  if (kind != BRUSH_IMAGE_NAME) return 0;
  obj = nullptr;
  WindowsManagerState.SetState(TWindowsManagerState::BRUSH_MANAGER);
  return 0;
}

int32_t TGGsetName::ManageEvent(const TEventRef& event) {
  if (!event || event->source != Bok || kind != BRUSH_IMAGE_NAME) return 0;
  const std::string name = TFname->Text();
  // The name becomes the image's file name: only a plain one is taken.
  if (!ValidEntryName(name)) {
    Notify("The name is not valid!");
    return 0;
  }
  // The set is looked up when Ok is pressed, not when Init ran. A missing manager or set gives the
  // same message as a failed add, and in both cases the dialog still closes and lets go of the
  // picture.
  TBrushDataSetRef set = GGbrushManager ? GGbrushManager->ActiveBrushDataSet : nullptr;
  if (!set || !set->AddBrushDataFromPixmap(obj, name)) Notify("Brush image can not be created!");
  obj = nullptr;
  WindowsManagerState.SetState(TWindowsManagerState::BRUSH_MANAGER);
  return 0;
}
