// TGGsplash: the content of the splash window the application shows while it
// builds its windows: the program's picture "splash.png" and its version.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGsplash : public TGadgetsGroup {
 public:
  TGadgetRef Image;
  TGadgetRef VersionLabel;

  static std::shared_ptr<TGGsplash> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                         TGadget* parent);
};

extern std::shared_ptr<TGGsplash> GGsplash;

// "Version " + the program's version, as the splash and About windows show it.
std::string VersionText();
