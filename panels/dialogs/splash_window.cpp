#include "panels/dialogs/splash_window.h"

#include "foundation/paths.h"
#include "foundation/resources.h"

std::shared_ptr<TGGsplash> GGsplash;

std::shared_ptr<TGGsplash> TGGsplash::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                           TGadget* parent) {
  auto splash = MakeFillingGroup<TGGsplash>(x, y, width, height, parent);
  splash->Group->SetPixmap(LoadPixmapResource(GraphicsPath + "splash.png"), PANELPIXMAP_CENTER);
  return splash;
}
