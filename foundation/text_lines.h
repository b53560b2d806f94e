// Text cut into lines and words: the lines of a message box, ini values and
// key-file entries.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Lines split at "\n" (a "\r" before it dropped). An empty text gives no
// lines and a final "\n" adds no empty line; empty lines in between stay.
std::vector<std::string> SplitLines(const std::string& text);

// Words joined with single spaces while textWidth(line) stays at most
// maxWidth; a word wider than that stands alone. Empty lines are copied;
// empty words (two spaces in a row) are skipped.
std::vector<std::string> WordWrapLines(const std::vector<std::string>& lines, int maxWidth,
                                       const std::function<int(const std::string&)>& textWidth);

// The text before the first separator; all of it when there is none.
std::string LeftOf(const std::string& text, const std::string& separator);
// The text after the first separator; "" when there is none.
std::string RightOf(const std::string& text, const std::string& separator);
// Returns the part before the first separator and leaves the rest in text;
// without a separator returns all of it and leaves text empty.
std::string SplitOff(std::string& text, const std::string& separator);
