// The element modes of the logic step that act on panels, poses, perspective
// guides and texts, the paper navigation and the keyboard shortcuts.
#include "app/application.h"

int32_t TApplication::Logic_mode_PANEL() {
  return 0;
}

int32_t TApplication::Logic_mode_PERSPECTIVE() {
  return 0;
}

int32_t TApplication::SetUndoPerspectiveTransform() {
  return 0;
}

int32_t TApplication::Logic_mode_POSE() {
  return 0;
}

int32_t TApplication::SetUndoPoseTransform() {
  return 0;
}

int32_t TApplication::Logic_mode_TEXT() {
  return 0;
}

int32_t TApplication::Logic_NavigatePaper() {
  return 0;
}

int32_t TApplication::Logic_ShortCuts() {
  return 0;
}

int32_t TApplication::Shortcuts_BrushEngine() {
  return 0;
}

int32_t TApplication::Shortcuts_SplineBrushSize() {
  return 0;
}
