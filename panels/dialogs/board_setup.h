// TGGBoardSetup: the content of the "Board Setup" dialog, which makes a new
// board (Init(1)) or edits the page setup of the open one (Init(0)). A new
// board is shown on the canvas while the dialog is open; Ok keeps it, with
// one locked "Background Panel" holding a layers group and a selected
// bitmap layer; Cancel puts back what was there before.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TBoard;
class TBoardParameters;

class TGGBoardSetup : public TGadgetsGroup {
 public:
  TGadgetRef BOk, BCancel;
  int32_t newBoard = 0;
  std::shared_ptr<TBoardParameters> PPstored;
  std::shared_ptr<TBoard> ActiveBoardOld;
  int32_t canceled = 0;
  int32_t showBoardAreasFramesStored = 0, showBoardGuidesForPanelsStored = 0;

  static std::shared_ptr<TGGBoardSetup> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                             TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  virtual int32_t Init(int32_t forNewBoard);
  virtual int32_t Cancel();

 private:
  void Ok();
  void RestoreViewToggles();
};

extern std::shared_ptr<TGGBoardSetup> GGBoardSetup;
