// The "Text" dialog: edits the text of the selected text element. Closing it
// keeps the text (Ok).
// Made by the application object as the content of its window; the
// window-state manager opens it.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGenterText : public TGadgetsGroup {
 public:
  TGadgetRef TextArea;

  static std::shared_ptr<TGGenterText> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                            TGadget* parent);
  virtual int32_t Ok();
};

extern std::shared_ptr<TGGenterText> GGenterText;
