// The option groups of the spline editing tools: TGGmodifySpline (the task a
// click on a splines layer performs, with its help line, the pen width and
// the fill colour), TGGmodifyBorderSpline (a panel frame's point tasks, its
// reset and the making of a new oval or rectangle frame) and
// TGGtransformSpline (whether scaling a whole layer scales line widths).
// The toolboxes of splines_toolboxes.h make and show them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "widgets/base/gadgets_group.h"
#include "widgets/brushes/brush_preview.h"
#include "widgets/color/brush_size_selector.h"
#include "widgets/controls/image_button.h"

// One task toggle: the engine's task number and the help line it shows.
struct TSplineTask {
  TGadgetRef button;
  int32_t task;
  const char* help;
};

class TGGmodifySpline : public TGadgetsGroup {
 public:
  std::shared_ptr<TBrushSizeSelector> BrushSizeSelector;
  TGadgetRef BbrushEditor, BpointCommonEdit, BpointTension, BpointSize, BpointOpacity,
      BsplineContinue, BsplineBrush, BsplineColor, BsplineMove, BsplineScale, BsplineRotate,
      BsplineJoin, BsplineCopy, BsplineDelete;
  std::shared_ptr<TSimpleImageButton> Bcolor;
  TGadgetRef BsplineColorFill, BscaleWidth, BsegmentDelete;
  TGadgetRef BactiveTask;

  static std::shared_ptr<TGGmodifySpline> Make(int32_t x, int32_t y, TGadget* parent);
  // Every refresh returns to "Edit Points".
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
  // The help of the first checked task; the status stays when none is.
  virtual int32_t _SetStatusTextCenter();
  // The button becomes the one pressed task (a click on the pressed toggle
  // cannot release it).
  virtual int32_t SetButton(const TGadgetRef& button);
  // The fifteen tasks in the order their help is looked up.
  std::vector<TSplineTask> Tasks() const;
};

class TGGmodifyBorderSpline : public TGadgetsGroup {
 public:
  TGadgetRef BpointCommonEdit, BpointTension, BactiveTask, BresetShape, BmodifySpline,
      BsplineShapeOval, OvalPreviewPanel, RoundnessSlider;
  std::shared_ptr<TPreviewOvalPanel> PreviewOvalPanel;
  TGadgetRef BsplineShapeRectangle;

  // "Modify" starts checked, so the frame's points are edited until a new
  // shape is asked for.
  static std::shared_ptr<TGGmodifyBorderSpline> Make(int32_t x, int32_t y, TGadget* parent);
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
  virtual int32_t _SetStatusTextCenter();
  virtual int32_t SetButton(const TGadgetRef& button);
  // editMode, and the shape's constructor, from the checked radio.
  void ApplyEditMode();
};

class TGGtransformSpline : public TGadgetsGroup {
 public:
  TGadgetRef BscaleWidth;

  static std::shared_ptr<TGGtransformSpline> Make(int32_t x, int32_t y, TGadget* parent);
  // Greyed while a panel frame is selected: a frame's width is its own.
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
};
