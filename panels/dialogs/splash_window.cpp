/*
 * Builds the splash window's content: a picture filling the panel, with the program's version
 * written over its lower part.
 */
#include "panels/dialogs/splash_window.h"

#include "foundation/paths.h"
#include "foundation/program_identity.h"
#include "foundation/resources.h"

std::shared_ptr<TGGsplash> GGsplash;

std::string VersionText() {
  return "Version " + ApplicationVersion;
}

std::shared_ptr<TGGsplash> TGGsplash::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                           TGadget* parent) {
  auto splash = MakeFillingGroup<TGGsplash>(x, y, width, height, parent);
  TGadget* panel = splash->Group.get();
  const int32_t w = panel->ClientWidth(), h = panel->ClientHeight();
  splash->Image = CreatePanel(0, 0, w, h, panel);
  splash->Image->SetPixmap(LoadPixmapResource(GraphicsPath + "splash.png"), PANELPIXMAP_CENTER);
  // The label is a child of the picture, so it is placed relative to that: in a panel 300 high it
  // starts at 250 and ends 30 above the bottom.
  constexpr int32_t labelWidth = 200, labelHeight = 20, fromBottom = 30;
  splash->VersionLabel =
      CreateLabel(VersionText(), (w - labelWidth) / 2, h - fromBottom - labelHeight, labelWidth,
                  labelHeight, splash->Image.get(), LABEL_CENTER);
  return splash;
}
