// The canvas painter: the program's 2D drawing layer. Everything the canvas
// shows (board tiles, overlays, the pointer, image-font text) is drawn through
// these calls into the current graphics, which is an offscreen target or a
// canvas' back buffer. Used by the application's frame drawing and by every
// overlay; tests draw offscreen and read the pixels back.
//
// Where a drawn point lands. An object is drawn at a position (x, y) and has
// local geometry v (a rectangle's corners, an image's pixels, a glyph's box):
//   q      = (x, y) + origin + R(rotation) * S(scale) * (v - handle)
//   screen = focus + R(-viewRotation) * q
// with R(a)(x, y) = (x cos a - y sin a, x sin a + y cos a) in degrees and y
// growing downward. The handle is the image's own handle for images, the
// drawing handle for shapes and text. With the view set up as the
// application does it (origin (-cx, -cy), focus (cx, cy)) a point p lands at
// (cx, cy) + R(-theta)(p - (cx, cy)): exactly the inverse of the pointer
// mapping, so a positive view rotation turns the picture counter-clockwise.
//
// A projection (none by default) maps a virtual canvas of w x h onto the
// whole target after all of the above: screen x is scaled by width / w and
// screen y by height / h. Shapes, images and text scale with it; plots and
// lines stay one device pixel wide; the viewport, clearing and grabbing stay
// in device pixels.
//
// Pixels: device pixels, no high-DPI scaling. Shapes are not antialiased; an
// integer rectangle (x, y, w, h) covers pixels x..x+w-1, a line between
// integer points covers the pixels it passes, its last one only when asked.
// Colours are 0..255, alpha 0..1; images and glyphs are tinted by the drawing
// colour (a white image takes the colour exactly).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixmap.h"

class TImageFont;
using TImageFontRef = std::shared_ptr<TImageFont>;

class TImage;
using TImageRef = std::shared_ptr<TImage>;

class TGadget;

// Blend modes. Solid ignores the drawing alpha and the image alpha (the
// picture replaces what is under it); alpha blends with straight alpha.
enum TDrawBlend : int {
  BLEND_SOLID = 2,
  BLEND_ALPHA = 3,
};

// Image flags, combined by |. -1 asks for the default (masked and filtered).
// Masked: in a pixmap without alpha, black (0, 0, 0) becomes transparent.
// Filtered: smooth when scaled or rotated, else nearest pixel. Mipmapped is
// accepted and drawn filtered. Shared: a BGRA frame whose every pixel is
// opaque, or clear with no colour, is drawn straight from the pixmap's
// memory instead of a copy (its premultiplied form is the same bytes); the
// pixmap must then keep its pixels for as long as the image is drawn, as a
// scratch image made anew for each change does (a preview). Premultiplied,
// with Shared: the maker has already seen that every pixel is opaque or clear
// with no colour (while it wrote them), so the frame skips its own scan.
enum TImageFlags : int {
  IMAGE_MASKED = 1,
  IMAGE_FILTERED = 2,
  IMAGE_MIPMAPPED = 4,
  IMAGE_SHARED = 8,
  IMAGE_PREMULTIPLIED = 16,
  IMAGE_DEFAULT_FLAGS = -1,
};

// The full drawing state of one graphics. Each graphics keeps its own; making
// another graphics current brings its state back.
struct TDrawState {
  int red = 255, green = 255, blue = 255;
  float alpha = 1.0f;
  int blend = BLEND_ALPHA;
  float lineWidth = 1.0f;
  float xOrigin = 0, yOrigin = 0;
  float xHandle = 0, yHandle = 0;
  float rotation = 0;  // degrees, turns the local geometry
  float xScale = 1, yScale = 1;
  float viewRotation = 0;  // degrees, turns the whole view about the focus
  float xFocus = 0, yFocus = 0;
  bool viewportSet = false;  // until set, the viewport is the whole target
  int xViewport = 0, yViewport = 0, wViewport = 0, hViewport = 0;
  int clearRed = 0, clearGreen = 0, clearBlue = 0;
  TImageFontRef Font;  // null: the default interface font
  bool projectionSet = false;
  float projectionWidth = 0, projectionHeight = 0;
};

// A drawing target. Made by CreateOffscreenGraphics or bound to a canvas by
// the platform; kept alive by whoever made it.
class TGraphics {
 public:
  virtual ~TGraphics() = default;
  TGraphics(const TGraphics&) = delete;
  TGraphics& operator=(const TGraphics&) = delete;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  TDrawState state;

 protected:
  TGraphics() = default;
};
using TGraphicsRef = std::shared_ptr<TGraphics>;

// An offscreen target of w x h pixels, cleared to opaque black. Null for a
// size below 1 or too large to allocate.
TGraphicsRef CreateOffscreenGraphics(int width, int height);

// Makes the graphics current (null: none). Drawing calls without a current
// graphics do nothing; the state calls then work on a detached state.
void SetGraphics(const TGraphicsRef& graphics);

// The graphics of a canvas gadget: drawing goes into its back buffer, in
// device pixels, and FlipGraphics presents it. The same graphics (and so the
// same drawing state) every time for the same canvas; null for a gadget that
// is no live canvas.
TGraphicsRef CanvasGraphics(TGadget* canvas);
// Makes the canvas' graphics current; a null canvas makes none current.
void SetGraphics(TGadget* canvas);
TGraphicsRef CurrentGraphics();
int GraphicsWidth();
int GraphicsHeight();

// The current graphics' state as a whole (for code that saves and restores it).
TDrawState& DrawState();

// State of the current graphics.
void SetDrawColor(int red, int green, int blue);
void GetDrawColor(int& red, int& green, int& blue);
void SetDrawAlpha(float alpha);
float GetDrawAlpha();
void SetDrawBlend(int blend);
int GetDrawBlend();
void SetLineWidth(float width);
float GetLineWidth();
void SetDrawOrigin(float x, float y);
void GetDrawOrigin(float& x, float& y);
void SetDrawHandle(float x, float y);
void GetDrawHandle(float& x, float& y);
void SetDrawRotation(float degrees);
float GetDrawRotation();
void SetDrawScale(float xScale, float yScale);
void GetDrawScale(float& xScale, float& yScale);
void SetViewRotation(float degrees);
float GetViewRotation();
void SetViewFocus(float x, float y);
void GetViewFocus(float& x, float& y);
// The rectangle (device pixels) drawing is clipped to; the whole target
// until set.
void SetDrawViewport(int x, int y, int width, int height);
void GetDrawViewport(int& x, int& y, int& width, int& height);
// The projection of the current graphics: a virtual canvas of width x
// height stretched over the whole target. Sizes of 0 or less set none.
void SetDrawProjection(float width, float height);
void ClearDrawProjection();
// False when no projection is set.
bool GetDrawProjection(float& width, float& height);
void SetClearColor(int red, int green, int blue);
void GetClearColor(int& red, int& green, int& blue);

// Fills the viewport with the opaque clear colour.
void ClearGraphics();

// Where the drawing state sends a point drawn at (x, y) with no local offset,
// in device pixels (the mapping in the header comment).
void MapDrawPoint(float x, float y, float& xScreen, float& yScreen);

// Shapes in the drawing colour, alpha and blend.
// One pixel: the one nearest the mapped point, pixel (i, j) standing for the
// point (i, j) as it does for lines and rectangles. Origin and view apply;
// handle, rotation and scale do not.
void DrawPlot(float x, float y);
// A line of the current line width from (x1, y1) to (x2, y2); the pixel at the
// end is drawn only when lastPixel is set.
void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel = true);
// A filled rectangle, or its outline: the four edge lines (x, y)-(x+w, y),
// (x+w, y)-(x+w, y+h), (x+w, y+h)-(x, y+h), (x, y+h)-(x, y), last pixels drawn.
void DrawRect(float x, float y, float width, float height, bool filled = true);
// A filled ellipse inscribed in the box.
void DrawOval(float x, float y, float width, float height);
// A polygon from x, y pairs (local points: origin, handle, rotation and scale
// apply as to a shape at (0, 0)); filled, or its closed outline of lines.
void DrawPoly(const std::vector<float>& xy, bool filled = true);

// Images made from pixmaps. An image keeps its frames' pixmaps (shared, not
// copied) and makes the draw-ready copy of a frame at its first draw;
// DeleteFrames drops those copies (after the pixels changed, or to free
// memory) and the next draw makes them again.
class TImage {
 public:
  struct TFrame;  // the draw-ready copy, private to the platform

  int width = 0, height = 0;
  float xHandle = 0, yHandle = 0;
  int flags = 0;

  // One frame over the pixmap. Null for a null or empty pixmap.
  static TImageRef Create(const TPixmapRef& pixmap, int flags = IMAGE_DEFAULT_FLAGS);
  // Frames cut from a strip of cellWidth x cellHeight cells, numbered left to
  // right then top to bottom; frames first .. first + count - 1. Null when the
  // strip holds fewer cells or a size is not positive.
  static TImageRef CreateAnim(const TPixmapRef& strip, int cellWidth, int cellHeight, int firstCell,
                              int cellCount, int flags = IMAGE_DEFAULT_FLAGS);

  int FrameCount() const { return static_cast<int>(Pixmaps.size()); }
  TPixmapRef FramePixmap(int frame) const;
  // Replaces a frame's pixmap (same size expected) and drops its copy.
  void SetFramePixmap(int frame, const TPixmapRef& pixmap);

  void SetHandle(float x, float y) { xHandle = x, yHandle = y; }
  // Handle at the centre (halves truncated for odd sizes, as the pointer
  // strips expect).
  void MidHandle() {
    xHandle = static_cast<float>(width / 2), yHandle = static_cast<float>(height / 2);
  }

  // Makes the draw-ready copy of a frame now.
  void PrepareFrame(int frame);
  void DeleteFrames();

  // Platform side: the frame copy, made on demand. Not for program code.
  TFrame* Frame(int frame);

 private:
  std::vector<TPixmapRef> Pixmaps;
  std::vector<std::shared_ptr<TFrame>> Frames;
};

// Frame n of the image at (x, y), its handle on the point. A frame number
// outside the image raises "DrawImage frame out of range".
void DrawImage(const TImageRef& image, float x, float y, int frame = 0);
// The frame stretched to width x height (before the drawing scale).
void DrawImageRect(const TImageRef& image, float x, float y, float width, float height,
                   int frame = 0);

// A run of images, such as the tiles of a picture: the images drawn from
// BeginImageRun to EndImageRun land as if drawn one by one, in order. When
// the next frame (a flip or a read-back ends a frame) draws the run again
// at the same places and clip, its pixels are kept as they landed and
// copied from then on: a canvas redrawn while the view stays resamples
// nothing. Images changed since are redrawn alone into those pixels when
// no two images of the run meet (scaled tiles side by side), else the run
// is drawn anew. Any other drawing call ends the run early.
void BeginImageRun();
void EndImageRun();

struct TDrawRect {
  float x = 0, y = 0, width = 0, height = 0;
};
// The source part of the frame drawn into the destination box; the box's
// top-left is the handle.
void DrawSubImageRect(const TImageRef& image, const TDrawRect& destination, const TDrawRect& source,
                      int frame = 0);

// Text in the current image font (the default interface font when none was
// set), its top-left at (x, y). Text is UTF-8.
void SetImageFont(const TImageFontRef& font);
TImageFontRef GetImageFont();
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// Shows what was drawn: presents a canvas' back buffer; nothing offscreen.
void FlipGraphics();

// The target's pixels (clipped to it) as a new RGBA 8888 pixmap with
// straight alpha; an empty pixmap without a current graphics.
TPixmapRef GrabGraphicsPixmap(int x, int y, int width, int height);
TPixmapRef GrabGraphicsPixmap();
