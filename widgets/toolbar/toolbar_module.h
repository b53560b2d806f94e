// The toolbar's initialiser: its hook table and the commands of its buttons
// (and of the Colors window's swap), which menus and keys run.
#pragma once

// Registers "toolbar.view.pan", ..., "colors.swap" and ToolbarHooks; once.
void InitToolbarModule();
