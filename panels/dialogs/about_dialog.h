// The "About" dialog: the program's picture, name, version, the libraries it
// is built with and its web page.
// Made by the application object as the content of its window; the
// window-state manager opens it.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGabout : public TGadgetsGroup {
 public:
  TGadgetRef Image;
  TGadgetRef VersionLabel;
  // A hyperlink to the product's page, or a plain label when the build names
  // none.
  TGadgetRef WebLabel;
  TGadgetRef Bok;

  static std::shared_ptr<TGGabout> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                        TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
};

extern std::shared_ptr<TGGabout> GGabout;
