// TCustomCursor: the program's own pointer over the canvas. Over the canvas
// the system pointer is hidden and Draw, the last thing of every frame, draws
// a picture from the pointer strip chosen by the selection, the tool and the
// modifier keys, turned and mirrored with the view; spline tasks add a hint
// mark beside it, painting tools the outline of the brush's dab at the
// zoomed brush size (TBrushPointerShape). The busy callback (shape 3) holds
// the system pointer until the long operation ends.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TBrushData;
class TImage;
class TPixmap;
class TPixmapBuffer;
class TSuperBrushTool;

// The outline of a dab (alpha in an A8 or 32-bit pixmap) as BGRA 8888,
// centred in the next power-of-two size and taken from the arena (rewound
// first): the dab's edge one pixel wide, opaque black and white in turn,
// the rest transparent. Null when it would not fit the arena.
std::shared_ptr<TPixmap> MakeDabOutline(const TPixmap& source, TPixmapBuffer& arena);

// The dab outline: a one-pixel line of alternating black and white, so it
// shows on any ground. Rebuilt only when the brush shape changes or the
// zoomed size moves by more than 0.1 pixel, so zoom jitter costs nothing.
class TBrushPointerShape {
 public:
  std::shared_ptr<TImage> Image;  // handle at its centre; null until made
  // What Draw draws while the view is not turned: the parts of Image that
  // hold outline pixels, each with its handle where Image's lies, so the
  // empty inside of a big dab is neither copied nor blended.
  std::vector<std::shared_ptr<TImage>> Pieces;
  double brushSize = 0;  // brush size x board scale Image was made for
  TSuperBrushTool* Brush = nullptr;
  std::shared_ptr<TBrushData> BrushData;
  int64_t rebuilds = 0;  // how many times MakeImage ran

  virtual ~TBrushPointerShape() = default;
  virtual int32_t Draw(double x, double y);
  // No image when there is no brush or dab, or the outline would not fit
  // the pointer arena.
  virtual int32_t MakeImage(TSuperBrushTool* brush);
};

class TCustomCursor {
 public:
  std::shared_ptr<TImage> Image;          // 32 frames of 36 x 36
  int32_t frame = 0;                      // kept when no rule chooses another
  std::shared_ptr<TImage> SplineHelpers;  // 16 frames of 36 x 36
  int32_t frameSplineHelpers = -1;
  int32_t systemPointer = 1;  // 1 while the system pointer is shown
  int32_t pointerType = 0;    // the shape the busy callback asked for last (3 busy)
  std::shared_ptr<TBrushPointerShape> BrushPointerShape = std::make_shared<TBrushPointerShape>();

  virtual ~TCustomCursor() = default;
  static std::shared_ptr<TCustomCursor> Make();
  virtual int32_t SetSystemPointer();
  virtual int32_t SetCustomPointer();
  virtual int32_t UpdateBrushPointerShape(TSuperBrushTool* brush);
  // Drawn last in every frame of the canvas.
  virtual int32_t Draw();
  // 1 while a drawing ruler's marker is under the pointer; no ruler exists
  // yet, so always 0.
  virtual int32_t SkipBrushPointerShapeDraw();
};

extern std::shared_ptr<TCustomCursor> CustomCursor;
