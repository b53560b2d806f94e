/*
 * Loads the interface's images into shared globals and builds the button icon sets from them.
 * LoadInterfacePixmap brings each image to RGBA, which the compositing in PasteIconPixmap demands.
 * LoadInterfaceImages reads the backgrounds first and then cuts the strips, since the hover and
 * pressed looks are composed at that moment and do not follow later changes to the backgrounds.
 * Until it has run, the globals here are null.
 */
#include "widgets/base/interface_images.h"

#include "foundation/paths.h"
#include "foundation/resources.h"

TPixmapRef PixmapMouseOver, PixmapActive, PixmapMouseOverB, PixmapActiveB, PixmapView;
TIconStripRef IconStripTreeView;
TPixmapRef PixmapVerticalSpacer, PixmapColorBlack, PixmapColorTransparent, PixmapArrowDownA,
    PixmapClose, PixmapClipping, PixmapRulersMarkers, PixmapRulersMarkersB, PixmapResizeWindow;

// The array length decides how many cells are cut, so adding an icon means a longer array as well
// as a wider strip: ten tools at 24 pixels take 240 pixels.
std::array<TIconPixmapsRef, 9> IconsTransformTools;
std::array<TIconPixmapsRef, 10> IconsTools;
std::array<TIconPixmapsRef, 4> IconsLock;
TIconPixmapsRef IconsResetTool;
std::array<TIconPixmapsRef, 3> IconsSwatches;
TIconPixmapsRef IconsEye;
std::array<TIconPixmapsRef, 4> IconsArrows;
TIconPixmapsRef IconsSourceLayer;

TPixmapRef LoadInterfacePixmap(const std::string& name) {
  TPixmapRef pixmap = LoadPixmapResource(GraphicsPath + name);
  // A file without alpha (a user's replacement) still composites as RGBA.
  if (pixmap && pixmap->format != PF_RGBA8888) pixmap = pixmap->Convert(PF_RGBA8888);
  return pixmap;
}

namespace {

// Cells 0..N-1 of a strip, each over the two button backgrounds.
template <size_t N>
void CutNormalSets(std::array<TIconPixmapsRef, N>& sets, const std::string& strip, int32_t size,
                   const TPixmapRef& mouseOver, const TPixmapRef& active) {
  // Loaded once for the whole array; each set then copies its own cell out of it.
  TPixmapRef pixmap = LoadInterfacePixmap(strip);
  for (size_t k = 0; k < N; k++)
    sets[k] = TIconPixmaps::MakeNormalButtonPixmaps(pixmap, static_cast<int32_t>(k), size,
                                                    mouseOver, active);
}

}  // namespace

// Running it again puts new objects into the globals, but a button that holds an earlier icon set
// keeps showing that one.
void LoadInterfaceImages() {
  // The four backgrounds must be loaded before the first set is cut: PasteIconPixmap rejects a
  // null bottom.
  PixmapMouseOver = LoadInterfacePixmap("i_mouse_over.png");
  PixmapActive = LoadInterfacePixmap("i_active.png");
  PixmapMouseOverB = LoadInterfacePixmap("i_mouse_overB.png");
  PixmapActiveB = LoadInterfacePixmap("i_activeB.png");
  PixmapView = LoadInterfacePixmap("i_view.png");
  IconStripTreeView = LoadIconStrip(LoadInterfacePixmap("i_tree_view.png"));
  PixmapVerticalSpacer = LoadInterfacePixmap("i_vertical_spacer.png");
  PixmapColorBlack = LoadInterfacePixmap("i_color_black.png");
  PixmapColorTransparent = LoadInterfacePixmap("i_color_transparent.png");
  PixmapArrowDownA = LoadInterfacePixmap("i_arrow_downA.png");
  PixmapClose = LoadInterfacePixmap("i_close.png");
  PixmapClipping = LoadInterfacePixmap("i_clipping.png");
  PixmapRulersMarkers = LoadInterfacePixmap("i_rulers_markers.png");
  PixmapRulersMarkersB = LoadInterfacePixmap("i_rulers_markersB.png");
  PixmapResizeWindow = LoadInterfacePixmap("i_resize_window.png");

  CutNormalSets(IconsTransformTools, "i_transform_tools.png", 24, PixmapMouseOver, PixmapActive);
  CutNormalSets(IconsTools, "i_tools.png", 24, PixmapMouseOver, PixmapActive);
  CutNormalSets(IconsLock, "i_lock.png", 24, PixmapMouseOver, PixmapActive);
  IconsResetTool = TIconPixmaps::MakeNormalButtonPixmaps(LoadInterfacePixmap("i_reset_tool.png"), 0,
                                                         24, PixmapMouseOver, PixmapActive);
  // Cell size and background go together. A composite takes the background's size, so the 24-pixel
  // pair would give hover and pressed looks larger than the 18-pixel Normal.
  CutNormalSets(IconsSwatches, "i_swatches.png", 18, PixmapMouseOverB, PixmapActiveB);
  // Uses no background; the strip needs three cells, 48 pixels across.
  IconsEye = TIconPixmaps::MakeEyeButtonPixmaps(LoadInterfacePixmap("i_eye.png"), 16);
  CutNormalSets(IconsArrows, "i_arrows.png", 24, PixmapMouseOver, PixmapActive);
  IconsSourceLayer = TIconPixmaps::MakeNormalButtonPixmaps(
      LoadInterfacePixmap("i_source_layer.png"), 0, 24, PixmapMouseOver, PixmapActive);
}
