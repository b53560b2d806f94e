// Readable names of Windows virtual-key codes, for screens that show which
// key is bound. "" for a code without a name.
#pragma once

#include <cstdint>
#include <string>

std::string KeyName(int32_t code);
