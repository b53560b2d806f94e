/*
 * Builds the small controls that toolbar sections place on their panels, and changes a gadget's
 * visibility when it differs from the wanted one.
 */
#include "widgets/toolbar/toolbar_controls.h"

#include "widgets/base/icon_pixmaps.h"
#include "widgets/base/interface_images.h"
#include "widgets/controls/image_button.h"

TGadgetRef MakeToolbarButton(const TPixmapRef& strip, int32_t cell, int32_t x, TGadget* panel,
                             const TObjectRef& section, const std::string& tooltip) {
  return TImageButton::Make(TIconPixmaps::MakeNormalButtonPixmaps(strip, cell, ToolbarButtonSize,
                                                                  PixmapMouseOver, PixmapActive),
                            x, ToolbarRowY, ToolbarButtonSize, ToolbarButtonSize, panel, 0, section,
                            tooltip);
}

TGadgetRef MakeToolbarSpacer(int32_t x, TGadget* panel) {
  TGadgetRef spacer = CreatePanel(x, ToolbarRowY, 2, 26, panel);
  spacer->SetPixmap(PixmapVerticalSpacer);
  return spacer;
}

void SetShown(TGadget* gadget, bool shown) {
  // Hidden() equal to shown means the gadget is in the opposite state: hidden (true) and asked to
  // show (true) goes on, visible (false) and asked to show returns here.
  if (!gadget || gadget->Hidden() != shown) return;
  if (shown)
    gadget->Show();
  else
    gadget->Hide();
}
