/*
 * Writes the places and sizes of the four tool windows to one file, refreshing each shape from its
 * live window just before it is saved. Each shape must stay paired with its own window in the
 * table.
 */
#include "app/user_configuration.h"

#include "platform/files.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/window_shape.h"

int32_t SettingsOutdated = 0;
std::shared_ptr<TWindowShape> ColorsWindowShape, PresetsWindowShape, TreeViewWindowShape,
    ToolsWindowShape;

int32_t LoadSettings() {
  return 0;
}

int32_t SaveSettings() {
  return 0;
}

int32_t LoadCurrentValues() {
  return 0;
}

int32_t SaveCurrentValues() {
  return 0;
}

int32_t SaveWindowsShapes() {
  const std::string path = WindowShapesPath();
  if (path.empty()) return -1;
  const std::pair<std::shared_ptr<TWindowShape>, TGadgetRef> windows[] = {
      {ColorsWindowShape, ColorsWindow},
      {PresetsWindowShape, PresetsWindow},
      {TreeViewWindowShape, TreeViewWindow},
      {ToolsWindowShape, ToolsWindow}};
  const bool saved = SaveFileAtomically(path, [&](TStream& stream) {
    bool ok = stream.WriteLine("windows shapes");
    for (const auto& [shape, window] : windows) {
      if (!shape || !window) continue;
      // The size the window is made with again: its frame is the window
      // system's and comes on top of it.
      shape->Set(window->X(), window->Y(), window->ClientWidth(), window->ClientHeight());
      // Save stands before "&& ok" so that one failure does not stop the later shapes from being
      // written, yet the result stays false.
      ok = shape->Save(stream) && ok;
    }
    return ok;
  });
  return saved ? 0 : -1;
}
