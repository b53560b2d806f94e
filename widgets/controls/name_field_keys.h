// The key filter of every field where the user types a name (elements,
// brush images): names hold 7-bit characters only, since they become file
// names and the program's text files are read as plain ASCII.
#pragma once

#include "platform/gadgets.h"

// 0 (dropped) for a typed character whose code is above 126; 1 for
// everything else. Key-downs pass whatever their key code: the punctuation
// keys ("-", ".", "~", "[") have codes above 126 yet type 7-bit characters.
int FilterNameFieldKeys(const TEventRef& event, TObject* context);
