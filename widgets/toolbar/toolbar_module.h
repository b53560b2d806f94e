// The toolbar's initialiser: the commands of the stroke helpers' toggles,
// which the function keys and Escape press.
#pragma once

// Registers "toolbar.brush.line-ruler", ...; once.
void InitToolbarModule();
