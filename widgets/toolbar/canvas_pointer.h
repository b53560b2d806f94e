// TCustomCursor: the pointer over the canvas. The application asks for it on
// every pointer move over the canvas (SetCustomPointer) and for the system
// pointer elsewhere (SetSystemPointer); the busy callback (shape 3) holds the
// system pointer until the long operation ends. Over the canvas the cross
// stands for the program's own pointer pictures.
#pragma once

#include <cstdint>
#include <memory>

class TSuperBrushTool;

class TCustomCursor {
 public:
  int32_t systemPointer = 1;  // 1 while the system pointer is shown
  int32_t pointerType = 0;    // the shape the busy callback asked for last (3 busy)

  static std::shared_ptr<TCustomCursor> Make();
  int32_t SetSystemPointer();
  int32_t SetCustomPointer();
  int32_t UpdateBrushPointerShape(TSuperBrushTool* brush);
  // Drawn last in every frame of the canvas.
  int32_t Draw();
};

extern std::shared_ptr<TCustomCursor> CustomCursor;
