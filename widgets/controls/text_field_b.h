// TTextFieldB: a text field that reports only when the user has finished
// editing: on every loss of the keyboard focus and on Enter, never while
// typing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "widgets/base/own_widget.h"

class TTextFieldB : public TOwnWidget {
 public:
  TGadgetRef panel;      // inner panel
  TGadgetRef textfield;  // the toolkit field
  TGadgetRef okButton;   // hidden default button: Enter in the field presses it

  static std::shared_ptr<TTextFieldB> Create(int32_t x, int32_t y, int32_t w, int32_t h,
                                             TGadget* group, int32_t style,
                                             const TObjectRef& owner);
  void SetText(const std::string& text);
  std::string GetText();
  // The panel's and the field's text colour.
  void SetTextColor(int32_t r, int32_t g, int32_t b);
  // The field's background.
  void SetColor(int32_t r, int32_t g, int32_t b);
  // A key filter on the field (element names refuse some characters).
  void _SetGadgetFilter(TKeyFilter filter, TObject* context);

 protected:
  TEventRef OnEvent(const TEventRef& event) override;
};
using TTextFieldBRef = std::shared_ptr<TTextFieldB>;

TTextFieldBRef CreateTextFieldB(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* group,
                                int32_t style, const TObjectRef& owner);
