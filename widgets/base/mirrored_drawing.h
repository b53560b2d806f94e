// The mirrored overlay drawing lives with the view state it reads, below the
// model that draws through it (document/view_state.h).
#pragma once

#include "document/view_state.h"
