/*
 * Cuts strings into lines and into the pieces around a separator, working on bytes alone. SplitOff
 * shortens the string it is given, so repeated calls walk through a text; WordWrapLines takes its
 * words this way from a copy of each line. Widths come from the caller's textWidth, so wrapping
 * knows no font or unit of its own.
 */
#include "foundation/text_lines.h"

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    size_t end = lf;
    // Without end > start, an empty line would look at the byte before its own start.
    if (end > start && text[end - 1] == '\r') --end;
    lines.push_back(text.substr(start, end - start));
    start = lf + 1;
  }
  return lines;
}

std::vector<std::string> WordWrapLines(const std::vector<std::string>& lines, int maxWidth,
                                       const std::function<int(const std::string&)>& textWidth) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.empty()) {
      out.push_back(line);
      continue;
    }
    std::string current;
    bool started = false;
    std::string rest = line;
    while (!rest.empty()) {
      const std::string word = SplitOff(rest, " ");
      if (word.empty()) continue;
      if (!started) {
        current = word;
        started = true;
      } else if (textWidth(current + " " + word) <= maxWidth) {
        current += " " + word;
      } else {
        // With maxWidth 5 and a width of one per character, "ab cd ef" gives "ab cd" and then
        // "ef".
        out.push_back(current);
        current = word;
      }
    }
    // A line of blanks only still takes its place, as an empty line.
    out.push_back(current);
  }
  return out;
}

std::string LeftOf(const std::string& text, const std::string& separator) {
  const size_t at = text.find(separator);
  return at == std::string::npos ? text : text.substr(0, at);
}

std::string RightOf(const std::string& text, const std::string& separator) {
  const size_t at = text.find(separator);
  return at == std::string::npos ? std::string() : text.substr(at + separator.size());
}

std::string SplitOff(std::string& text, const std::string& separator) {
  const size_t at = text.find(separator);
  if (at == std::string::npos) {
    // Emptying text here is what ends a loop such as the one in WordWrapLines after the last word.
    std::string all;
    all.swap(text);
    return all;
  }
  std::string head = text.substr(0, at);
  text.erase(0, at + separator.size());
  return head;
}
