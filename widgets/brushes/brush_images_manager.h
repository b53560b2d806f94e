// The "Brush Images Manager" dialog (TGGbrushManager) and the "Enter Name"
// dialog it opens to name an imported brush image (TGGsetName), made by the
// application object. The main loop clears the manager's hovered brush-image
// name like the brush editor's; closing Enter Name cancels it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "widgets/base/gadgets_group.h"

class TGGbrushManager : public TGadgetsGroup {
 public:
  TGadgetRef Bok;
  TGadgetRef BrushImageNameLabel;
  std::string brushImageName;
  TObjectRef SelectedSwatch;

  static std::shared_ptr<TGGbrushManager> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent);
};

class TGGsetName : public TGadgetsGroup {
 public:
  TGadgetRef Bok;
  TGadgetRef TFname;

  static std::shared_ptr<TGGsetName> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                          TGadget* parent);
  virtual int32_t Cancel();
};

extern std::shared_ptr<TGGbrushManager> GGbrushManager;
extern std::shared_ptr<TGGsetName> GGsetName;
