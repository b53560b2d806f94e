// Keeping the interface in step with the board being edited: CloseActiveBoard
// and OpenActiveBoard are the only ways a board stops or starts being edited;
// UpdateGUI is how the model asks for the element tree to be rebuilt;
// UpdateCanvasPointer picks the pointer for each pointer move.
#pragma once

#include <cstdint>

#include "platform/events.h"

class TLayerElement;

void CloseActiveBoard();
// Gives the memory a closed board held back to the system: the tile pool's
// free slots, the board arenas and the heap's free memory. The blocks stay
// reserved for the next board. CloseActiveBoard ends with it.
void ReleaseClosedBoardMemory();
// Installs the board just put into ActiveBoard: registers it, refreshes the
// menus, the tree and the toolbar, prepares the paper texture, recomposes
// every panel and marks the board unmodified.
void OpenActiveBoard();
// Flags: 1 only removes the element's tree rows, 4 also refreshes the
// visibility icons, 2 also refreshes the Elements window's controls.
int32_t UpdateGUI(TLayerElement* element, int32_t flags);
// The system pointer, or the program's own over the canvas while a board is
// open and the selection is something a tool or transform acts on.
void UpdateCanvasPointer(const TEventRef& event);
