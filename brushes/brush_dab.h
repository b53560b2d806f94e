// TBrushDab: one dab, either a template dab of a brush shape (its image and
// size) or the dab GetBrushDab computes for one stroke sample.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pixmap.h"

class TBrushDab;
using TBrushDabRef = std::shared_ptr<TBrushDab>;

class TBrushDab {
 public:
  std::string path;
  TPixmapRef Pixmap;  // coverage, 8-bit alpha
  double size = 0;    // template dabs: image width - 2
  double opacity = 1.0;
  double xOffset = 0, yOffset = 0;
  double angle = 0;
  int32_t mirrorX = 0, mirrorY = 0;
  double jitterDX = 0, jitterDY = 0;

  virtual ~TBrushDab() = default;

  // Keeps the pixmap (converted to 8-bit alpha when it is not) and the size.
  virtual TBrushDab* MakeTemplateDab(const TPixmapRef& pixmap, double dabSize);
  // size, opacity and offsets; the pixmap too with flag 1.
  virtual TBrushDabRef Copy(int32_t flag) const;
  // Loads Pixmap from path; false (and no pixmap) when it cannot be read.
  virtual bool LoadData();
  virtual void DeleteData();
};
