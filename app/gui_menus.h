// TGuiMenus: the main window's menu bar. Every item carries its command
// number; the main loop passes the number of each chosen item to
// ManageEvent, and closing the main window arrives there as Exit (110).
// Commands that open a dialog switch the window state; file commands only
// record what to do, for the logic step.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gadgets.h"

class TGuiMenus {
 public:
  TGadgetRef Mfile;
  TGadgetRef MopenRecent;  // the recent files' items go here

  static std::shared_ptr<TGuiMenus> Make();
  virtual ~TGuiMenus() = default;
  virtual int32_t Init();
  virtual int32_t UpdateGadgets_NoActiveBoard();
  virtual int32_t UpdateGadgets_ActiveBoard();
  virtual int32_t UpdateBySelectedElement();
  virtual int32_t ManageEvent(int32_t command);
};

extern std::shared_ptr<TGuiMenus> GuiMenus;
