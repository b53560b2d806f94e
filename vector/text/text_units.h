// A text's units and the UTF-8 of the interface: a text holds one UTF-16
// unit per character position, so a character beyond U+FFFF takes two.
#pragma once

#include <string>

std::u16string Utf8ToUtf16Units(const std::string& text);
std::string Utf16UnitsToUtf8(const std::u16string& text);
