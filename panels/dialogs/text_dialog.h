// The Text window's content (the window state ENTER_TEXT), so far its least
// form: the text area that edits the active text's characters and the Ok
// button that records one undo step for everything changed since the
// window opened. The font, size, colour and row controls are to come.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gadgets.h"
#include "widgets/base/gadgets_group.h"

class TUTextChange;

class TGGenterText : public TGadgetsGroup {
 public:
  TGadgetRef TextArea;
  TGadgetRef Bok;
  // The text as it was when editing began; null between Ok and the next
  // opening.
  std::shared_ptr<TUTextChange> TextChangeUNDO;

  // The window's content, filling its client area; the text area stretches
  // sideways with the window.
  static std::shared_ptr<TGGenterText> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                            TGadget* window);
  // The text area shows the active text (a new text's default text all
  // selected, so typing replaces it); the pending undo record is taken.
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
  // An emptied text gets the default text back; a changed text stores its
  // undo and redo records; the window state returns to NORMAL (the close
  // box runs it too).
  int32_t Ok();
};

extern std::shared_ptr<TGGenterText> GGenterText;
