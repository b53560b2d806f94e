// TGGbrushEditor: the content of the "Brush Editor" dialog, made by the
// application object. The main loop clears its hovered brush-image name when
// the pointer moves over its panel with no swatch chosen, and its close box
// keeps the edits (Ok).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "widgets/base/gadgets_group.h"

class TGGbrushEditor : public TGadgetsGroup {
 public:
  TGadgetRef BrushImageNameLabel;
  std::string brushImageName;
  TObjectRef SelectedSwatch;

  static std::shared_ptr<TGGbrushEditor> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                              TGadget* parent);
  virtual int32_t Logic();
  virtual int32_t Ok();
};

extern std::shared_ptr<TGGbrushEditor> GGbrushEditor;
