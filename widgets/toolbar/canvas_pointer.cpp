#include "widgets/toolbar/canvas_pointer.h"

#include "platform/gui_windows.h"

std::shared_ptr<TCustomCursor> CustomCursor;

namespace {
constexpr int32_t BusyPointer = 3;
}

std::shared_ptr<TCustomCursor> TCustomCursor::Make() {
  return std::make_shared<TCustomCursor>();
}

int32_t TCustomCursor::SetSystemPointer() {
  if (pointerType == BusyPointer || systemPointer == 1) return 0;
  SetPointer(POINTER_DEFAULT);
  systemPointer = 1;
  return 0;
}

int32_t TCustomCursor::SetCustomPointer() {
  if (pointerType == BusyPointer || systemPointer == 0) return 0;
  SetPointer(POINTER_CROSS);
  systemPointer = 0;
  return 0;
}

int32_t TCustomCursor::UpdateBrushPointerShape(TSuperBrushTool*) {
  return 0;
}

int32_t TCustomCursor::Draw() {
  return 0;
}
