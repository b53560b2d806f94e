// What the bucket and the magic wand share: the pixmap a click is measured
// on (the working layer, the panel's source layer or its composite), the
// unselected pixels made a barrier of one colour, and the busy pointer held
// for the length of a fill.
#pragma once

#include <cstdint>

#include "platform/pixmap.h"

class TBaseBitmapLayer;
class TSuperPanel;

// The source pixmap for a setting `source` (0 working layer, 1 the panel's
// source layer, 3 the panel's composite; 1 without a source layer, and any
// source on a mask, read the working layer), from PanelBuffer. layerFlags
// and compositeFlags say which tiles and how. Null for another source or
// nothing to read. (x, y): its panel pixel position.
TPixmapRef FillSourcePixmap(int32_t source, TBaseBitmapLayer& layer, TSuperPanel& panel,
                            int32_t layerFlags, int32_t compositeFlags, int32_t& x, int32_t& y);

// True when FillSourcePixmap would give the panel's whole composite unchanged
// by ColorizePixmapOutsideSelection (source 3, no mask layer, no selection
// on the panel): a fill may then read the composite's tiles in place.
bool FillSourceIsWholeComposite(int32_t source, TBaseBitmapLayer& layer, TSuperPanel& panel);

// Every pixel of the pixmap whose selection coverage is 0 takes the colour;
// the pixmap must cover exactly the selection's tile range on the layer's
// panel, else nothing happens. Selection tiles at the normal tile size when
// forceNormalSize is 1, else at the layer's.
int32_t ColorizePixmapOutsideSelection(const TPixmapRef& pixmap, uint32_t colour,
                                       const TBaseBitmapLayer& layer, int32_t forceNormalSize);

// The busy pointer from construction to destruction.
class TBusyPointer {
 public:
  TBusyPointer();
  ~TBusyPointer();
  TBusyPointer(const TBusyPointer&) = delete;
  TBusyPointer& operator=(const TBusyPointer&) = delete;
};

// A scratch arena's position kept across a use: the live selection lies at
// the start of TransformBuffer, so rewinding past it would let the next
// user overwrite it.
class TArenaMark {
 public:
  explicit TArenaMark(class TPixmapBuffer* arena);
  // Back to the position found.
  void Rewind() const;

 private:
  class TPixmapBuffer* arena;
  int64_t used;
};
