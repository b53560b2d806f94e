// The "Resize Board" dialog: a new board size with the aspect ratio locked,
// typed as width, height or percentage in pixels, cm or inches. Ok only
// records the size (ResizeBoardPending); the application resizes the board
// in a later logic step, and only the board the dialog was opened for.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "widgets/base/gadgets_group.h"
#include "widgets/controls/text_field_b.h"

class TBoard;

// Smallest board side the dialogs let the user type, in pixels.
extern int32_t MinBoardSize;
// 1 while a resize waits for the application's logic step.
extern int32_t ResizeBoardPending;

// What both board dialogs show a board's numbers in. A hostile board file
// may hold any dpi and unit: a dpi below 1 counts as 300 and a unit other
// than cm or inch as pixel, so every text stays finite.
int32_t BoardDialogDpi(int32_t dpi);
int32_t BoardDialogUnit(int32_t unit);
// "pixel", "cm", "inch" with `unit` selected.
void FillUnitsCombo(TGadget& combo, int32_t unit);
// 1 for "cm", 2 for "inch", 0 for "pixel", -1 for any other text.
int32_t UnitOfText(const std::string& text);

class TGGresizeBoard : public TGadgetsGroup {
 public:
  // Typed percentages are kept to this range before anything is multiplied.
  static constexpr int32_t MaxScale = 100000;

  TTextFieldBRef TFwidth, TFheight, TFscale;
  TGadgetRef CBunits, Bok, Bcancel;
  int32_t unit = 0;  // 0 pixel, 1 cm, 2 inch; kept between openings
  int32_t widthNew = 0, heightNew = 0;
  double ratio = 1;
  // The board the pending size is for; another board active by the time the
  // resize runs drops it.
  std::weak_ptr<TBoard> ResizedBoard;

  static std::shared_ptr<TGGresizeBoard> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                              TGadget* parent);
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;

 private:
  // The text each field was last given: a field reporting it unchanged (it
  // only lost the focus) leaves the size alone rather than rounding it
  // through the unit again.
  std::map<const TGadget*, std::string> shownTexts_;

  // The leading value clamped, the other derived through the ratio, both
  // kept within MinBoardSize .. PanelMaxSize, the fields shown again.
  void Fit(bool widthLeads);
  void ShowValues();
};

extern std::shared_ptr<TGGresizeBoard> GGresizeBoard;
