// Whole-pixmap operations between pixmaps of one size (a layer tile and a
// tile-sized mask, alpha tile or source tile): fill through a selection,
// erase by a mask, colour replacement within a tolerance, pastes with opacity
// and the greyscale merge of monochrome tiles. No state: every operation
// walks every pixel of its first pixmap. The one instance is
// SameSizePixmapsWriter.
//
// Contract: straight alpha; formats 2 A8, 5 BGRA, 6 RGBA; q() = Div255 on
// unsigned values, truncating division, opacity bytes Int(opacity x 255).
// The other pixmaps must span at least the first one (checked; a
// TRuntimeError names the operation).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/pixmap.h"

class TPixmapsSameSizeWrite {
 public:
  virtual ~TPixmapsSameSizeWrite() = default;

  // RGB = the colour, alpha 255 unless locked; A8: the colour's low byte.
  virtual int32_t Colorize(const TPixmapRef& Pixmap, int32_t color, int32_t lockedTransparency);
  virtual int32_t ColorizeSelection(const TPixmapRef& Pixmap, int32_t color, const TPixmapRef& mask,
                                    int32_t lockedTransparency) = 0;
  // Alpha (RGBA, BGRA) or byte (A8) lowered by the alpha byte, not below 0.
  virtual int32_t EraseWithAlphaPixels(const TPixmapRef& Pixmap, const TPixmapRef& alpha);
  // Alpha (RGBA, BGRA) := q(alpha x (255 - mask byte)): a layer mask applied
  // the way the compositor applies it (A8 surfaces: CoverageTimesInverseMask).
  virtual int32_t ScaleAlphaByInverseMask(const TPixmapRef& Pixmap, const TPixmapRef& mask);
  // Recolours the pixels whose source colour lies within the tolerance of the
  // reference colour; 1 when any qualified, else -1.
  virtual int32_t ColorizeWithTolerance(const TPixmapRef& Pixmap, const TPixmapRef& source,
                                        int32_t color, int32_t referenceColor, double tolerance,
                                        double opacity, const TPixmapRef& mask) = 0;
  virtual int32_t AlphaPaste(const TPixmapRef& Pixmap, const TPixmapRef& TopPixmap, int32_t color);
  // What AlphaPaste leaves on a cleared pixmap, written without reading the
  // pixmap (a new tile need not be cleared first).
  int32_t AlphaPasteOntoClear(const TPixmapRef& Pixmap, const TPixmapRef& TopPixmap, int32_t color);
  virtual int32_t ColorizeWithInvertedSelection(const TPixmapRef& Pixmap, const TPixmapRef& mask,
                                                int32_t color);
  virtual int32_t AlphaPasteWithOpacity(const TPixmapRef& Pixmap, const TPixmapRef& alpha,
                                        int32_t color, double opacity);
  // Union of two monochrome images, each scaled by its opacity; a mask byte
  // of 255 removes the top's contribution. mask may be null.
  virtual int32_t AlphaPasteGreyscaleWithOpacity(const TPixmapRef& Pixmap, double opacity,
                                                 const TPixmapRef& top, double topOpacity,
                                                 const TPixmapRef& mask);
};

class TPixmapsSameSizeWriteOptimized : public TPixmapsSameSizeWrite {
 public:
  int32_t ColorizeSelection(const TPixmapRef& Pixmap, int32_t color, const TPixmapRef& mask,
                            int32_t lockedTransparency) override;
  int32_t ColorizeWithTolerance(const TPixmapRef& Pixmap, const TPixmapRef& source, int32_t color,
                                int32_t referenceColor, double tolerance, double opacity,
                                const TPixmapRef& mask) override;
};

// Made by start-up (InitRasterCompositing).
extern std::shared_ptr<TPixmapsSameSizeWriteOptimized> SameSizePixmapsWriter;
