// Window menus: a bar of menus with items carrying a numeric tag, "&"
// accelerators, an optional hot key, check marks, separators and submenus.
// Choosing an item emits EVENT_MENU_ACTION with the tag as data and the item
// as source.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gadgets.h"

// The menu bar of a window made with WINDOW_MENU (nullptr otherwise).
TGadgetRef WindowMenu(TGadget* window);

// A menu or item under `parent` (the bar or another menu). An empty text makes
// a separator. `hotKey` is a virtual-key code, `modifier` 0 or
// MODIFIER_CONTROL (and MODIFIER_SHIFT/ALT).
TGadgetRef CreateMenu(const std::string& text, int32_t tag, TGadget* parent, int32_t hotKey = 0,
                      int32_t modifier = 0);

void CheckMenu(TGadget* menu);
void UncheckMenu(TGadget* menu);
bool MenuChecked(TGadget* menu);
int32_t MenuTag(TGadget* menu);
// Refreshes the bar after items changed (kept for symmetry; Qt shows changes
// at once).
void UpdateWindowMenu(TGadget* window);
// Enable/Disable/Free/SetText of TGadget work on menus and items too.
