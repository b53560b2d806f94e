// Whole numbers typed by the user or kept in the interface's own text files.
#pragma once

#include <cstdint>
#include <string_view>

// Leading blanks skipped, an optional sign, then decimal digits up to the
// first other character; no digits give 0. Saturates at the int32 limits.
int32_t DecimalTextToInt(std::string_view text);
