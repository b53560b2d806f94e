// The Text window's content (the window state ENTER_TEXT): the active
// text's characters in a text area, the font, size and colour of newly typed
// characters (or of the selected ones, with "Update"), the row distance and
// the height of empty rows, and the import of a font file. Every change shows
// at once; Ok records one undo step for everything changed since the window
// opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gadgets.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/spinner.h"

class TUTextChange;
class TUsedFont;
class TIFont;

class TGGenterText : public TGadgetsGroup {
 public:
  TGadgetRef TextArea;
  TGadgetRef CBfontsUsed, CBfontsAll;
  TGadgetRef BloadFont;
  TSpinnerRef SizeSpinner;
  std::shared_ptr<TSimpleImageButton> Bcolor;
  TSpinnerRef LinesYdistanceFactorSpinner, HeightEmptyLineSpinner;
  // The used pair shown as selected, or null.
  std::shared_ptr<TUsedFont> ActiveUsedFont;
  TGadgetRef Bupdate, Bok;
  // The text as it was when editing began; null between Ok and the next
  // opening.
  std::shared_ptr<TUTextChange> TextChangeUNDO;

  // The window's content, filling its client area; the text area stretches
  // sideways with the window.
  static std::shared_ptr<TGGenterText> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                            TGadget* window);
  // The controls show the active text and the current style; the first
  // refresh of an opening takes the pending undo record and puts the cursor
  // at the start (a new text's default text all selected, so typing
  // replaces it).
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
  // The current pair joins the used fonts; the list is counted again and
  // shown when the pair shown is no longer the current one.
  void UpdateUsedFonts();
  void UpdateAllFontsGadget();
  // An emptied text gets the default text back; a changed text stores its
  // undo and redo records; the window state returns to NORMAL (the close
  // box runs it too).
  int32_t Ok();

 private:
  // The entries behind the combos' items, in item order.
  std::vector<std::shared_ptr<TUsedFont>> usedItems_;
  std::vector<std::shared_ptr<TIFont>> fontItems_;
  void ShowColor();
  void LoadFont();
};

// The name of a font file without its extension, "  size:" and the size,
// then ", bold" and ", italic" for style bits 0 and 1.
std::string FontDescriptionText(const std::string& fontName, int32_t size, int32_t style);

// The user's copy of a font file chosen for import: the fonts folder's
// file of the same name when it holds the same bytes, else a new copy named
// after it (the next free "name-<n>.ttf" when the name is taken). Empty with
// message set when the name is not valid or nothing could be copied.
std::string ImportFontFile(const std::string& path, const std::string& fontsFolder,
                           std::string& message, bool& copied);

extern std::shared_ptr<TGGenterText> GGenterText;
