// The "Export Image" dialog: the format (PNG, optionally with a transparent
// background, or JPEG at a quality) and the size (ratio locked) of a
// flattened export, and the file it goes to. The application writes it as a
// deferred operation.
// Made by the application object as the content of its window; the
// window-state manager opens it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "widgets/base/gadgets_group.h"
#include "widgets/controls/spinner.h"

class TBoard;

// The files a waiting export goes to; a non-empty one is an export to run.
extern std::string ExportPNGPath, ExportJPEGPath;

class TGGexportBoard : public TGadgetsGroup {
 public:
  TGadgetRef Bpng, Bjpg;
  TGadgetRef BpngTransparentBackground;
  TSpinnerRef BjpgLevelSpinner;
  TGadgetRef TFwidth, TFheight, TFscale;
  TGadgetRef Bsave, Bcancel;
  int32_t widthNew = 0, heightNew = 0;
  double ratio = 1;
  // The board the waiting export was asked for; the export is dropped when
  // another board is active by the time it runs.
  std::weak_ptr<TBoard> Board;

  static std::shared_ptr<TGGexportBoard> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                              TGadget* parent);
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;

  // 1 when the export is a PNG with a transparent background.
  int32_t Transparent() const;
  // The spinner's quality, 1..100.
  int32_t JpegQuality() const;

  // Sets widthNew (or heightNew with `byHeight`) clamped to 1..PanelMaxSize
  // and derives the other side from the ratio; false when a side had to be
  // cut to PanelMaxSize.
  bool SetSide(int64_t side, bool byHeight);

 private:
  int32_t boardWidth_ = 1;
  void ShowSizes();
};

extern std::shared_ptr<TGGexportBoard> GGexportBoard;
