// TGGmakeSpline: the options of "Create spline" in the splines-layer
// toolbox: the pen width, the fill colour and "Auto Fill" of new splines,
// and how they are made: point to point, an oval of chosen roundness or a
// rectangle. The values live in the spline pen, SplinesFillColor and the
// spline editing engine; the fill swatch helpers serve the editing options
// too.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"
#include "widgets/brushes/brush_preview.h"
#include "widgets/color/brush_size_selector.h"
#include "widgets/controls/image_button.h"

class TGGmakeSpline : public TGadgetsGroup {
 public:
  std::shared_ptr<TBrushSizeSelector> BrushSizeSelector;
  std::shared_ptr<TSimpleImageButton> Bcolor;
  TGadgetRef BautoColorFill, BbrushEditor, BdrawSpline, BsplineShapeOval, OvalPreviewPanel,
      RoundnessSlider;
  std::shared_ptr<TPreviewOvalPanel> PreviewOvalPanel;
  TGadgetRef BsplineShapeRectangle;

  static std::shared_ptr<TGGmakeSpline> Make(int32_t x, int32_t y, TGadget* parent);
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
};

// The oval radio's row: the preview panel and the roundness slider (20 at
// the bottom, 100 at the top) beside a radio at (x, y). Both option groups
// that make shapes share it.
struct TRoundnessRow {
  TGadgetRef OvalPreviewPanel, RoundnessSlider;
};
TRoundnessRow MakeRoundnessRow(TGadget* panel, int32_t x, int32_t y, const TObjectRef& owner);
// The slider shows the exponent x 10; the preview is drawn again. The
// preview's document is made at its first drawing, not with the toolbox:
// its tiles come from the pools as they are when it first draws.
void ShowRoundness(const TGadgetRef& slider, const TGadgetRef& previewPanel,
                   std::shared_ptr<TPreviewOvalPanel>& preview);
// The slider's value / 10 becomes the super-ellipse exponent; the preview
// follows.
void TakeRoundness(const TGadgetRef& slider, const TGadgetRef& previewPanel,
                   std::shared_ptr<TPreviewOvalPanel>& preview);

// The fill colour swatch: SplinesFillColor, or white while the selected
// splines layer holds alpha only (no colour can be given there).
void ShowSplinesFillColor(TSimpleImageButton& swatch);
// The colour picker on SplinesFillColor itself, owned by the group; nothing
// unless the selected splines layer has colour pixels.
void PickSplinesFillColor(const std::shared_ptr<TGadgetsGroup>& owner);
