// Images of the canvas painter: frames over pixmaps and their draw-ready
// premultiplied copies. Pixmaps hold straight alpha; QPainter wants
// premultiplied pixels, so every frame is converted once, when first drawn.
#include <QImage>
#include <algorithm>
#include <cstring>

#include "platform/canvas_painter.h"
#include "platform/qt/qt_painter_internal.h"

namespace {

// The default is one whole value compared for equality, not a bit to test, so any other
// combination passes through unchanged.
int ResolveFlags(int flags) {
  return flags == IMAGE_DEFAULT_FLAGS ? IMAGE_MASKED | IMAGE_FILTERED : flags;
}

// Every pixel opaque, or clear with no colour: premultiplying changes no
// byte. Each row is tested whole (no early exit inside it), which
// vectorizes.
bool PremultipliedAlready(const TPixmap& pixmap) {
  for (int y = 0; y < pixmap.height; ++y) {
    const uint8_t* row = pixmap.pixels + static_cast<ptrdiff_t>(y) * pixmap.pitch;
    uint32_t changed = 0;
    for (int x = 0; x < pixmap.width; ++x) {
      uint32_t p;
      std::memcpy(&p, row + 4 * static_cast<ptrdiff_t>(x), 4);
      // On a little-endian machine alpha is the top byte, so p < 0xFF000000 means alpha below 255.
      // Half-clear black, 0x80000000, counts as changed too, which only costs a conversion.
      changed |= static_cast<uint32_t>(p < 0xFF000000u) & static_cast<uint32_t>(p != 0);
    }
    if (changed != 0) return false;
  }
  return true;
}

// c * k / 255 rounded to nearest, for the tint.
inline uint32_t MulDiv255(uint32_t c, uint32_t k) {
  // For example 200 * 128 gives (25600 + 127) / 255 = 100. k = 255 returns c itself, and no k up
  // to 255 makes the result larger than c.
  return (c * k + 127) / 255;
}

}  // namespace

// Null when there is nothing to convert. The mask matters only to formats handled by the default
// case; the others take their transparency from their own alpha.
QImage PixmapToDrawImage(const TPixmap& pixmap, bool masked) {
  if (!pixmap.pixels || pixmap.width <= 0 || pixmap.height <= 0) return QImage();
  const int w = pixmap.width, h = pixmap.height;
  switch (pixmap.format) {
    case PF_RGBA8888:
      return QImage(pixmap.pixels, w, h, pixmap.pitch, QImage::Format_RGBA8888)
          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    case PF_BGRA8888:
      // B, G, R, A in memory is Qt's ARGB32 on a little-endian machine.
      return QImage(pixmap.pixels, w, h, pixmap.pitch, QImage::Format_ARGB32)
          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    case PF_A8: {
      QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
      // A failed allocation leaves no rows to write to.
      if (out.isNull()) return out;
      for (int y = 0; y < h; ++y) {
        const uint8_t* src = pixmap.pixels + static_cast<ptrdiff_t>(y) * pixmap.pitch;
        auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
        // Coverage in all four channels is premultiplied white: 128 becomes 0x80808080. A later
        // tint can then give it any colour.
        for (int x = 0; x < w; ++x) dst[x] = qRgba(src[x], src[x], src[x], src[x]);
      }
      return out;
    }
    default: {
      // Formats without alpha come out opaque; masking turns black clear.
      TPixmapRef rgba = pixmap.Convert(PF_RGBA8888);
      if (!rgba || !rgba->pixels) return QImage();
      if (masked) {
        // Runs before premultiplying, while black still means the stored colour. Only exact 0, 0,
        // 0 is cleared; 1, 0, 0 stays as it is.
        for (int y = 0; y < h; ++y) {
          uint8_t* p = rgba->PixelPtr(0, y);
          for (int x = 0; x < w; ++x, p += 4)
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) p[3] = 0;
        }
      }
      // The inner QImage only borrows the bytes of rgba, a local reference; the format conversion
      // gives the returned image pixels of its own.
      return QImage(rgba->pixels, w, h, rgba->pitch, QImage::Format_RGBA8888)
          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
  }
}

// The reference points into the frame, so it lasts no longer than the frame, and a later call with
// another colour may repaint the image behind it. The opaque and the tinted copy each remember a
// single colour, so alternating between two colours recomputes every pixel each time.
const QImage& FrameImageForDrawing(TImage::TFrame& frame, int red, int green, int blue,
                                   bool solid) {
  const uint32_t r = static_cast<uint32_t>(std::clamp(red, 0, 255));
  const uint32_t g = static_cast<uint32_t>(std::clamp(green, 0, 255));
  const uint32_t b = static_cast<uint32_t>(std::clamp(blue, 0, 255));
  if (solid) {
    // Solid drawing shows the straight colour whatever the alpha was.
    if (frame.opaque.isNull() || frame.opaqueRed != int(r) || frame.opaqueGreen != int(g) ||
        frame.opaqueBlue != int(b)) {
      frame.opaque = QImage(frame.image.size(), QImage::Format_ARGB32_Premultiplied);
      for (int y = 0; y < frame.image.height(); ++y) {
        auto* src = reinterpret_cast<const QRgb*>(frame.image.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(frame.opaque.scanLine(y));
        for (int x = 0; x < frame.image.width(); ++x) {
          // The tint must act on straight colour here, since alpha is then forced to 255:
          // half-clear red 0x80800000 becomes full red. A pixel with zero alpha has no colour left
          // and comes out black.
          const QRgb s = qUnpremultiply(src[x]);
          dst[x] =
              qRgba(MulDiv255(qRed(s), r), MulDiv255(qGreen(s), g), MulDiv255(qBlue(s), b), 255);
        }
      }
      frame.opaqueRed = int(r), frame.opaqueGreen = int(g), frame.opaqueBlue = int(b);
    }
    return frame.opaque;
  }
  // White changes nothing, so no copy is made. The solid case is handled earlier because it needs
  // its own copy even for white.
  if (r == 255 && g == 255 && b == 255) return frame.image;
  if (frame.tinted.isNull() || frame.tintRed != int(r) || frame.tintGreen != int(g) ||
      frame.tintBlue != int(b)) {
    // Tinting premultiplied channels by k/255 keeps them premultiplied.
    frame.tinted = QImage(frame.image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < frame.image.height(); ++y) {
      auto* src = reinterpret_cast<const QRgb*>(frame.image.constScanLine(y));
      auto* dst = reinterpret_cast<QRgb*>(frame.tinted.scanLine(y));
      for (int x = 0; x < frame.image.width(); ++x) {
        const QRgb s = src[x];
        // Alpha is kept: 0x80808080 tinted with 255, 0, 0 gives 0x80800000, half-clear red.
        dst[x] = qRgba(MulDiv255(qRed(s), r), MulDiv255(qGreen(s), g), MulDiv255(qBlue(s), b),
                       qAlpha(s));
      }
    }
    frame.tintRed = int(r), frame.tintGreen = int(g), frame.tintBlue = int(b);
  }
  return frame.tinted;
}

TImageRef TImage::Create(const TPixmapRef& pixmap, int flags) {
  if (!pixmap || !pixmap->pixels || pixmap->width <= 0 || pixmap->height <= 0) return nullptr;
  auto image = std::make_shared<TImage>();
  image->width = pixmap->width;
  image->height = pixmap->height;
  image->flags = ResolveFlags(flags);
  image->Pixmaps.push_back(pixmap);
  // Frames runs parallel to Pixmaps; an empty slot means not converted yet, and Frame() fills it.
  image->Frames.resize(1);
  return image;
}

TImageRef TImage::CreateAnim(const TPixmapRef& strip, int cellWidth, int cellHeight, int firstCell,
                             int cellCount, int flags) {
  if (!strip || !strip->pixels || cellWidth <= 0 || cellHeight <= 0 || firstCell < 0 ||
      cellCount <= 0)
    return nullptr;
  // Whole cells only: a strip 100 wide with cells of 32 has 3 columns, and the last 4 pixels are
  // ignored.
  const int64_t xCells = strip->width / cellWidth;
  const int64_t yCells = strip->height / cellHeight;
  // Summed in 64 bits so large arguments cannot wrap. It also rejects a strip smaller than one
  // cell, which keeps xCells from being zero in the divisions below.
  if (int64_t(firstCell) + cellCount > xCells * yCells) return nullptr;
  auto image = std::make_shared<TImage>();
  image->width = cellWidth;
  image->height = cellHeight;
  image->flags = ResolveFlags(flags);
  for (int cell = firstCell; cell < firstCell + cellCount; ++cell) {
    // Cells count row by row: with 3 columns of 32 by 32, cell 4 lies at x = 32, y = 32.
    const int x = static_cast<int>(cell % xCells) * cellWidth;
    const int y = static_cast<int>(cell / xCells) * cellHeight;
    image->Pixmaps.push_back(strip->Window(x, y, cellWidth, cellHeight));
  }
  image->Frames.resize(image->Pixmaps.size());
  return image;
}

TPixmapRef TImage::FramePixmap(int frame) const {
  if (frame < 0 || frame >= FrameCount()) return nullptr;
  return Pixmaps[frame];
}

void TImage::SetFramePixmap(int frame, const TPixmapRef& pixmap) {
  if (frame < 0 || frame >= FrameCount() || !pixmap) return;
  Pixmaps[frame] = pixmap;
  // Drops the copies made from the old pixmap, so the next Frame() call converts the new one.
  // Pointers obtained from Frame() earlier must not be used after this.
  Frames[frame].reset();
}

TImage::TFrame* TImage::Frame(int frame) {
  if (frame < 0 || frame >= FrameCount()) return nullptr;
  if (!Frames[frame]) {
    auto made = std::make_shared<TFrame>();
    const TPixmap& pixmap = *Pixmaps[frame];
    // Borrowing the bytes needs Qt's own layout and rows aligned to 4 bytes. The pixel scan comes
    // last, as the costliest test, and the premultiplied flag skips it. Pixels later edited in
    // place show through image, while tinted and opaque copies stay as they were until the frame
    // is dropped.
    if ((flags & IMAGE_SHARED) != 0 && pixmap.format == PF_BGRA8888 && pixmap.pixels &&
        pixmap.pitch % 4 == 0 &&
        ((flags & IMAGE_PREMULTIPLIED) != 0 || PremultipliedAlready(pixmap))) {
      // Read-only over the pixmap's bytes: nothing here writes through it.
      made->image = QImage(static_cast<const uchar*>(pixmap.pixels), pixmap.width, pixmap.height,
                           pixmap.pitch, QImage::Format_ARGB32_Premultiplied);
    } else {
      made->image = PixmapToDrawImage(pixmap, (flags & IMAGE_MASKED) != 0);
    }
    // Stored even when the conversion gave a null image, so a failure is not retried on every
    // draw.
    Frames[frame] = made;
  }
  return Frames[frame].get();
}

void TImage::PrepareFrame(int frame) {
  // Called for its side effect alone: the conversion is done now instead of during the first draw.
  Frame(frame);
}

void TImage::DeleteFrames() {
  // The slots and pixmaps remain, so each frame can be rebuilt on its next use.
  for (auto& f : Frames) f.reset();
}
