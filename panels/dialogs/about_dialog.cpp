/*
 * Lays the dialog out from top to bottom: the picture, a box of centred labels right below it,
 * then the Ok button. All heights below the picture derive from its height, so another image moves
 * the rest without further changes. Pressing Ok only switches the window-state manager back to
 * NORMAL.
 */
#include "panels/dialogs/about_dialog.h"

#include "foundation/paths.h"
#include "foundation/program_identity.h"
#include "foundation/resources.h"
#include "panels/dialogs/splash_window.h"
#include "platform/pixmap.h"
#include "widgets/base/interface_windows.h"

std::shared_ptr<TGGabout> GGabout;

std::shared_ptr<TGGabout> TGGabout::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                         TGadget* parent) {
  auto about = MakeFillingGroup<TGGabout>(x, y, width, height, parent);
  TGadget* panel = about->Group.get();
  const int32_t w = panel->ClientWidth();

  TPixmapRef picture = LoadPixmapResource(GraphicsPath + "about.png");
  // A picture that did not load counts as 0 x 0, so the box starts at the top and Ok at 145.
  const int32_t imageW = picture ? picture->width : 0, imageH = picture ? picture->height : 0;
  about->Image = CreatePanel((w - imageW) / 2, 0, imageW, imageH, panel);
  if (picture) about->Image->SetPixmap(picture, PANELPIXMAP_CENTER);

  constexpr int32_t groupHeight = 130;
  const int32_t groupW = w - 10;
  TGadgetRef group = CreatePanel(5, imageH, groupW, groupHeight, panel, PANEL_GROUP);
  // Leaves 10 pixels on both sides: a panel 400 wide gives a box of 390 and labels of 370.
  const int32_t labelW = groupW - 20;
  auto centred = [&](const std::string& text, int32_t top) {
    return CreateLabel(text, 10, top, labelW, 20, group.get(), LABEL_CENTER);
  };
  about->VersionLabel = centred(VersionText(), 10);
  centred("Quillora", 40);
  centred("Qt, zlib, libpng, libjpeg, FreeType", 60);
  if (ProductWebUrl.empty())
    about->WebLabel = centred("", 85);
  else
    about->WebLabel = CreateHyperlink(ProductWebUrl, 10, 85, labelW, 20, group.get(), LABEL_CENTER,
                                      ProductWebUrl);

  about->Bok =
      CreateButton("Ok", (w - 75) / 2, imageH + groupHeight + 15, 75, 22, panel, BUTTON_OK);
  // Bok is the one gadget tied to the dialog here, and also the one source ManageEvent answers.
  about->Bok->extra = about;
  return about;
}

int32_t TGGabout::ManageEvent(const TEventRef& event) {
  if (event->source == Bok) WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  return 0;
}
