// TGGbrushEditor: the content of the modal "Brush Editor" dialog. It edits
// the brush in use in place, live: its shape (an image of a brush set), the
// coloring kind, size, opacity, spacing, angle, mirrors, pressure response,
// anti-aliasing and jitters. A dab preview and a stroke preview follow 350 ms
// after the last edit (Logic). There is no Cancel: Ok, and the window's close
// box, keep the edits. The main loop clears the hovered brush-image name
// when the pointer moves over its background with no swatch chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "brushes/brush_data.h"
#include "brushes/tool_settings.h"
#include "raster/pixmap_pools.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/brushes/brush_preview.h"
#include "widgets/color/swatches_group.h"
#include "widgets/controls/spinner.h"

class TGGbrushEditor : public TGadgetsGroup {
 public:
  TGadgetRef CBbrushesSets;
  TGadgetRef BrushImageNameLabel;
  // The grid lives in a scroll panel whose client follows the grid's rows,
  // so a set larger than the seven visible rows is listed whole.
  TGadgetRef SwatchesFrame, SwatchesScroll;
  std::shared_ptr<TSwatchesGroup> SwatchesGroup;
  std::shared_ptr<TBrushSwatch> SelectedSwatch;

  TGadgetRef TypeGroup, ColoringLabel, BcoloringCover, BcoloringBlend, BtransparencyAdd, BoneTone;

  TGadgetRef CommonGroup;
  TSpinnerRef SizeSpinner, MinSizeSpinner, OpacitySpinner, SpacingSpinner, BliftColorSpinner,
      AngleSpinner;
  TGadgetRef SizeLabel, MinSizeLabel, OpacityLabel, SpacingLabel, LiftColorLabel, AngleLabel;
  TGadgetRef MirrorLabel, BmirrorX, BmirrorY;
  TGadgetRef PressureLabel, BpressureSize, BpressureOpacity;
  TGadgetRef Bantialiasing;

  TGadgetRef JitterGroup;
  TSpinnerRef PositionJitterSpinner, SizeJitterSpinner, AngleJitterSpinner;
  TGadgetRef PositionJitterLabel, SizeJitterLabel, AngleJitterLabel;
  TGadgetRef MirrorJitterLabel, BmirrorXjitter, BmirrorYjitter;

  TGadgetRef DabPreviewPanel, StrokePreviewPanel;
  TGadgetRef Bok;

  TSuperBrushToolRef EditedBrush;
  TBrushDataSetRef ActiveBrushDataSet;
  // The largest dab the dab preview shows; its arena has room for one and a
  // half of it on each side (a turned dab).
  int32_t dabPreviewMaxSize = 60;
  TPixmapBufferRef DabRGBABuffer;
  // The stroke preview's private document, made at the first preview.
  std::shared_ptr<TPreviewBrushPanel> PreviewBrushPanel;
  // 1 while an edit waits for the previews.
  int32_t updatePreviewPanel = 0;
  // The image name the grid reported while hovering; empty over no image.
  std::string brushImageName;

  static std::shared_ptr<TGGbrushEditor> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                              TGadget* parent);
  // The brush the editor would edit now: the spline pen while the Tools
  // window shows the splines layer's toolbox, else the active tool of the
  // bitmap layer's toolbox when it is a brush or an eraser; null otherwise.
  static TSuperBrushToolRef BrushToEdit();

  int32_t ManageEvent(const TEventRef& event) override;
  // Takes BrushToEdit and loads every control from it; with no brush to
  // edit nothing changes.
  int32_t UpdateGadgets() override;
  // Which controls the brush's kind allows, and the size range of the brush
  // or of the spline pen.
  virtual int32_t PrepareGadgets();
  // A dab that follows pressure can not be anti-aliased once it is turned
  // or mirrored.
  virtual int32_t PrepareAntialiasingButton();
  // The previews, once 350 ms passed since the last edit.
  virtual int32_t Logic();
  // Gives the brush back the size of its spinner (the previews hold it at
  // most PreviewMaxBrushSize), rebuilds the pointer outline, refreshes the
  // tool's option group and returns to the normal window state.
  virtual int32_t Ok();
  // The grid's hover question: a non-empty text is the hovered image's name
  // (a single blank: none) and is answered "ok"; anything else gets "".
  std::string SendMessage(const std::string& message, TObject* context) override;

 private:
  void Build(int32_t x, int32_t y, int32_t width, int32_t height, TGadget* parent);
  // The grid shows ActiveBrushDataSet, the brush's shape marked when listed.
  void ShowActiveSet();
  void ShowBrushImageName();
  void UpdatePreviews();
  // An edit that changes what the brush paints: the previews follow later.
  void MarkChanged();
  void ClickSwatch();
};

extern std::shared_ptr<TGGbrushEditor> GGbrushEditor;
