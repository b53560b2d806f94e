// TGGBoardSetup: the content of the "Board Setup" dialog, which makes a new
// board (Init(1)) or edits the page setup of the open one (Init(0)): name,
// template, resolution, unit, size, paper colour, trim and safe areas and the
// panel guides. Every change goes to the board at once so the canvas shows
// the frames while the user types; Ok keeps it (a new board then gets one
// locked "Background Panel" holding a layers group and a selected bitmap
// layer); Cancel puts back what was there before.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "foundation/color.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/spinner.h"
#include "widgets/controls/text_field_b.h"

class TBoard;
class TBoardParameters;

class TGGBoardSetup : public TGadgetsGroup {
 public:
  TTextFieldBRef TFname, TFBoardWidth, TFBoardHeight, TFtrimX, TFtrimY, TFtrimWidth, TFtrimHeight,
      TFsafeX, TFsafeY, TFsafeWidth, TFsafeHeight, TFborderHorizontal, TFborderVertical;
  TGadgetRef CBtemplates, CBunits, CBdpi, SizeInPixelsLabel, SizeInPixelsHiresLabel, BtrimCenter,
      BsafeCenter, BOk, BCancel;
  std::shared_ptr<TSimpleImageButton> BcolorPaper, BtrimColor, BsafeColor, BguidesColor;
  TSpinnerRef SnPanelsHorizontal, SnPanelsVertical;

  int32_t newBoard = 0;
  std::shared_ptr<TBoardParameters> PPstored;
  std::shared_ptr<TBoard> ActiveBoardOld;
  int32_t canceled = 0;
  int32_t showBoardAreasFramesStored = 0, showBoardGuidesForPanelsStored = 0;
  // What Cancel puts back besides the parameters.
  std::shared_ptr<TBoardParameters> CurrentBoardTemplateStored;
  std::string nameStored;
  // 1 once the open board was changed since Init.
  int32_t edited = 0;

  static std::shared_ptr<TGGBoardSetup> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                             TGadget* parent);
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
  virtual int32_t Init(int32_t forNewBoard);
  virtual int32_t Cancel();

 private:
  // The text each field was last given. A field reports whenever it loses
  // the focus; taking back a text it was only shown would round a length
  // through the unit again (1000 pixels shown as 8.46 cm come back as 999).
  std::map<const TGadget*, std::string> shownTexts_;

  void Ok();
  void RestoreViewToggles();
  // False when the event's source is none of the controls that edit the board.
  bool EditBoard(const TEventRef& event);
  void ChangeDpi(int32_t newDpi);
  void PickColor(TColor& color);
};

extern std::shared_ptr<TGGBoardSetup> GGBoardSetup;
