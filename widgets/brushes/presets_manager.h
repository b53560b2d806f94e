// The "Presets Manager" dialog (TGGpresetsManager) and the "New Name" dialog
// it opens to rename a preset (TGGrename), made by the application object.
// Their OK buttons take the focus when they open.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGpresetsManager : public TGadgetsGroup {
 public:
  TGadgetRef Bok;
  static std::shared_ptr<TGGpresetsManager> Make(int32_t x, int32_t y, int32_t width,
                                                 int32_t height, TGadget* parent);
};

class TGGrename : public TGadgetsGroup {
 public:
  TGadgetRef Bok;
  static std::shared_ptr<TGGrename> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                         TGadget* parent);
};

extern std::shared_ptr<TGGpresetsManager> GGpresetsManager;
extern std::shared_ptr<TGGrename> GGrename;
