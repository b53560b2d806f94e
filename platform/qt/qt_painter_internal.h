// Qt side of the canvas painter, shared by its implementation files and by
// the code that binds a canvas' back buffer as a graphics.
#pragma once

#include <QImage>
#include <QPainter>
#include <vector>

#include "platform/canvas_painter.h"

class TGadget;

// One image drawn in a run: what it looks like and where it lands.
struct TImageDraw {
  QImage picture;
  QTransform transform;
  QRectF target, source;
  bool smooth = false;
  bool opaque = false;  // no pixel of the picture lets the target show
  double opacity = 1;
  QRect drawable;  // the clip within the target
};

// A run as drawn in the last frame, and the pixels it gave once it came
// the same way twice (null until then).
struct TImageRunCopy {
  struct TKey {
    qint64 picture;
    QTransform transform;
    QRectF target, source;
    bool smooth;
    bool operator==(const TKey&) const = default;
  };
  std::vector<TKey> keys;
  QRect drawable;
  QRect area;  // where the run's pixels land
  QImage pixels;
  bool drawn = false;  // drawn image by image for good: its images overlap
  bool apart = false;  // scaled images only, no two meeting: changed ones can be redrawn alone
  // False while the pixels come from a frame before moved by whole pixels
  // (or a clip that changed) and only the parts newly in sight are drawn:
  // the first frame that draws the run as the one before makes them anew.
  bool exact = true;
};

// A graphics whose pixels live in a QImage (ARGB32 premultiplied or RGB32).
// One painter stays open on it from the first drawing call of a frame until
// the frame is shown, read back, or another graphics becomes current.
class TQtGraphics : public TGraphics {
 public:
  ~TQtGraphics() override;
  // The image to draw into now; null when there is nothing to draw into.
  virtual QImage* Target() = 0;
  virtual const QImage* Target() const = 0;
  // Shows the target (a canvas presents its back buffer).
  virtual void Present() {}
  int Width() const override;
  int Height() const override;

  // The frame's painter on the target, begun when needed; null when there
  // is nothing to draw into.
  QPainter* FramePainter();
  // Ends the frame's painter (before the target is read, shown or
  // reallocated).
  void EndPainting();
  // Sets the painter's clip (null: none) unless it already is that.
  void SetClip(const QRect* rect);

  // The run of images being gathered (see BeginImageRun), the number of
  // runs drawn since the painter began, and each one's copy from the
  // frame before.
  bool runOpen = false;
  std::vector<TImageDraw> run;
  size_t runIndex = 0;
  std::vector<TImageRunCopy> runCopies;

 private:
  QPainter painter;
  bool clipped = false;
  QRect clip;
};

// Ends the painting on a canvas' graphics before its back buffer is
// reallocated.
void EndCanvasPainting(TGadget* canvas);

// The draw-ready copy of an image frame: premultiplied ARGB32, plus a tinted
// and an opaque copy made on demand.
struct TImage::TFrame {
  QImage image;
  QImage tinted;
  int tintRed = -1, tintGreen = -1, tintBlue = -1;
  QImage opaque;
  int opaqueRed = -1, opaqueGreen = -1, opaqueBlue = -1;
  int imageOpaque = -1;  // every pixel of image opaque: 1, not: 0, not known yet: -1
};

// The frame as it must be drawn in this colour: the plain copy for white,
// else a tinted one; for solid blending an opaque one.
const QImage& FrameImageForDrawing(TImage::TFrame& frame, int red, int green, int blue, bool solid);

// Premultiplied ARGB32 copy of a pixmap: A8 as white with that alpha,
// pixmaps without alpha opaque (black made transparent when masked).
QImage PixmapToDrawImage(const TPixmap& pixmap, bool masked);
