/*
 * Changing one part rejoins all three for the main window; a part set before that window exists is
 * kept for a later update.
 */
#include "widgets/base/status_text.h"

#include "foundation/foundation_hooks.h"
#include "platform/gui_windows.h"
#include "widgets/base/interface_windows.h"

std::string StatusTextCenter;
std::string StatusTextRight;

void SetStatusTextCenter(const std::string& text) {
  StatusTextCenter = text;
  UpdateStatusText();
}

void SetStatusTextRight(const std::string& text) {
  StatusTextRight = text;
  UpdateStatusText();
}

void UpdateStatusText() {
  if (!MainWindow) return;
  const std::string text = StatusTextLeft + "\t" + StatusTextCenter + "\t" + StatusTextRight;
  if (StatusText(MainWindow.get()) != text) SetStatusText(MainWindow.get(), text);
}

void InstallStatusTextHook() {
  // The argument is ignored because UpdateStatusText reads StatusTextLeft itself.
  StatusTextLeftHook = [](const std::string&) { UpdateStatusText(); };
}
