// The interface images and the icon sets of the image buttons, loaded once
// from "data/graphics/" with the copies embedded in the program as fallback.
// Every pixmap here is RGBA 8888; panels share them, never copy them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/gadgets.h"
#include "platform/pixmap.h"
#include "widgets/base/icon_pixmaps.h"

extern TPixmapRef PixmapMouseOver;       // 24-pixel hover background of image buttons
extern TPixmapRef PixmapActive;          // 24-pixel pressed background
extern TPixmapRef PixmapMouseOverB;      // 18-pixel hover background
extern TPixmapRef PixmapActiveB;         // 18-pixel pressed background
extern TPixmapRef PixmapView;            // the toolbar's view section
extern TIconStripRef IconStripTreeView;  // the Elements tree's kind icons
extern TPixmapRef PixmapVerticalSpacer;
extern TPixmapRef PixmapColorBlack;        // every "Black" button
extern TPixmapRef PixmapColorTransparent;  // every "Transparent" button
extern TPixmapRef PixmapArrowDownA;        // the Colors window's swatches toggle
extern TPixmapRef PixmapClose;
extern TPixmapRef PixmapClipping;  // clipping mark of Elements tree rows
extern TPixmapRef PixmapRulersMarkers, PixmapRulersMarkersB;
extern TPixmapRef PixmapResizeWindow;  // loaded; nothing shows it

// Icon sets; cell k of the strip is set [k].
extern std::array<TIconPixmapsRef, 9> IconsTransformTools;  // "i_transform_tools.png"
extern std::array<TIconPixmapsRef, 10> IconsTools;          // "i_tools.png"
extern std::array<TIconPixmapsRef, 4> IconsLock;            // "i_lock.png"
extern TIconPixmapsRef IconsResetTool;                      // "i_reset_tool.png"
extern std::array<TIconPixmapsRef, 3> IconsSwatches;        // "i_swatches.png", 18 pixels
extern TIconPixmapsRef IconsEye;                            // visible, hidden, greyed
extern std::array<TIconPixmapsRef, 4> IconsArrows;          // "i_arrows.png"
extern TIconPixmapsRef IconsSourceLayer;                    // "i_source_layer.png"

// An interface image as RGBA 8888: GraphicsPath + name, from the file beside
// the program or the embedded copy; raises "Error loading pixmap:" + path
// when neither exists.
TPixmapRef LoadInterfacePixmap(const std::string& name);
// Loads (again) every image and cuts every icon set.
void LoadInterfaceImages();
