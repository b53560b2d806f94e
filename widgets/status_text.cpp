/*
 * Keeps the latest status text and passes it to an installed hook.
 */
#include "widgets/status_text.h"

std::string StatusTextLeft;
std::function<void(const std::string& text)> StatusTextLeftHook;

void SetStatusTextLeft(const std::string& text) {
  StatusTextLeft = text;
  if (StatusTextLeftHook) StatusTextLeftHook(text);
}
