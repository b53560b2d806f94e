// TGGrename: the content of the "New Name" window, where the presets
// manager's "Rename" button lets the user type the chosen preset's new name.
// Made by the application object; "Ok" hands the name to the manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "widgets/base/gadgets_group.h"
#include "widgets/controls/text_field_b.h"

class TGGrename : public TGadgetsGroup {
 public:
  TTextFieldBRef TFtext;
  TGadgetRef Bok, Bcancel;

  static std::shared_ptr<TGGrename> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                         TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  // The field shows the name to start from.
  virtual int32_t Init(const std::string& name);
  virtual int32_t Cancel();
};

extern std::shared_ptr<TGGrename> GGrename;
