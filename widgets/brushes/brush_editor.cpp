#include "widgets/brushes/brush_editor.h"

std::shared_ptr<TGGbrushEditor> GGbrushEditor;

std::shared_ptr<TGGbrushEditor> TGGbrushEditor::Make(int32_t x, int32_t y, int32_t width,
                                                     int32_t height, TGadget* parent) {
  return MakeFillingGroup<TGGbrushEditor>(x, y, width, height, parent);
}

int32_t TGGbrushEditor::Logic() {
  return 0;
}

int32_t TGGbrushEditor::Ok() {
  return 0;
}
