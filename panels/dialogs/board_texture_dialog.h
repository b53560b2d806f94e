// The "Board Texture" dialog: the paper texture, its scale and intensity,
// with a preview. A new texture shows on the board at once; scale and
// intensity recomposite the board once the user pauses (Logic, each step).
// Made by the application object as the content of its window; the
// window-state manager opens it (BOARD_TEXTURE).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixmap.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/controls/spinner.h"

class TGGboardTexture : public TGadgetsGroup {
 public:
  // The board is recomposited this long after the last scale or intensity
  // change.
  static constexpr int64_t RefreshDelayMs = 350;

  TGadgetRef CBtextures;
  TSpinnerRef ScaleSpinner, IntensitySpinner;  // percent
  TGadgetRef GpreviewPanel;
  TGadgetRef Bok;
  TPixmapRef PreviewPixmap;
  int32_t updateTextureImage = 0;
  double scaleTextureMin = 50.0, scaleTextureMax = 200.0;

  static std::shared_ptr<TGGboardTexture> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent);
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
  // The due refresh of preview and board, once the user paused.
  virtual int32_t Logic();

 private:
  // The file name of each item of CBtextures, in item order: the items show
  // names without their extension.
  std::vector<std::string> itemFiles_;
  void ShowPreview();
  void ScheduleRefresh();
};

extern std::shared_ptr<TGGboardTexture> GGboardTexture;
