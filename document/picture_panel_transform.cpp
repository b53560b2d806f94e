// TPicturePanel: moving, resizing, rotating and mirroring the frame and the
// vector content (poses, perspective guides, texts). The pixels follow
// through the content transform (picture_panel_content_transform.cpp), which
// reads the pending transform these operations leave in the tr* fields.
#include <cmath>

#include "document/board_parameters.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "document/point_transforms.h"
#include "document/records/panel_transform_mirror_record.h"
#include "document/records/panel_transform_shape_record.h"
#include "document/view_state.h"
#include "foundation/function_trace.h"
#include "foundation/geometry.h"
#include "foundation/run_log.h"

namespace {

// Runs the change with both panel toolbox choices on, then puts them back.
template <class Change>
void WithFrameAndContent(Change change) {
  // Both choices are copied by value before they are forced to 1, so the user's own settings come
  // back once the change, bitmap transform included, has run.
  const int32_t frame = PanelTransformFrame, content = PanelTransformContent;
  PanelTransformFrame = PanelTransformContent = 1;
  change();
  PanelTransformFrame = frame;
  PanelTransformContent = content;
}

// Visits perspectives, then poses, then texts. Layers groups are left out, as their pixels go
// through TransformBitmapContent; an element that is not a TPanelElementsGroup is skipped.
template <class Visit>
void ForEachElementsGroup(TSuperPanel& panel, Visit visit) {
  for (const TElementListRef& list :
       {panel.PerspectivesGroups, panel.PosesGroups, panel.TextsGroups})
    for (const auto& element : *list)
      if (auto* group = dynamic_cast<TPanelElementsGroup*>(element.get())) visit(*group);
}

}  // namespace

// The scale arguments are changes, not factors: 0 keeps the size, and 0.5 stands for one and a
// half times the size.
int32_t TPicturePanel::TransformFrame(double cx, double cy, double dx, double dy, double rotation,
                                      double dScaleX, double dScaleY) {
  TransformPositionListXY(*RectanglePoints, cx, cy, dx, dy, rotation, dScaleX, dScaleY);
  CalculateFrame();
  return 0;
}

// One dScale serves both directions, so content cannot follow a frame that is stretched
// differently in width and height.
int32_t TPicturePanel::TransformVectorContent(double cx, double cy, double dx, double dy,
                                              double rotation, double dScale, int32_t mode) {
  CalculateFrame();
  ForEachElementsGroup(*this, [&](TPanelElementsGroup& group) {
    group.TransformContent(cx, cy, dx, dy, rotation, dScale, mode);
  });
  CalculateFrame();
  return 0;
}

// xFocus and yFocus are read again for the second call, after TransformFrame has recalculated the
// frame. No tr* field is set and no bitmap transform is started here.
int32_t TPicturePanel::Translate(int32_t dx, int32_t dy) {
  TransformFrame(xFocus, yFocus, dx, dy, 0, 0, 0);
  TransformVectorContent(xFocus, yFocus, dx, dy, 0, 0, 0);
  return 0;
}

int32_t TPicturePanel::Resize(double width, double height, int32_t refresh) {
  TAFdebugScope af("TPicturePanel/Resize");
  TSuperBoard* board = GetBoard();
  const double s = board ? board->scale : 1.0;
  // Dividing by the board scale brings the current size into the units of width and height: w =
  // 600 at scale 2 counts as 300.
  const double w0 = w / s, h0 = h / s;
  const double d0 = std::sqrt(w0 * w0 + h0 * h0), d1 = std::sqrt(width * width + height * height);
  // The frame gets a change per side, the vector content one change taken from the diagonals.
  // Going from 300 x 400 to 400 x 300 keeps the diagonal at 500, so ds is 0 while sx is 1/3 and sy
  // is -1/4.
  const double ds = (d1 - d0) / d0, sx = (width - w0) / w0, sy = (height - h0) / h0;
  TransformFrame(xFocus, yFocus, 0, 0, 0, sx, sy);
  TransformVectorContent(xFocus, yFocus, 0, 0, 0, ds, 0);
  WithFrameAndContent([&] {
    // The tr* scales are factors, hence the + 1: a change of 0.5 becomes 1.5.
    trScale = ds + 1;
    trScaleX = sx + 1;
    trScaleY = sy + 1;
    performedTransform = "scale";
    TransformBitmapContent(refresh);
    performedTransform = "none";
  });
  return 0;
}

int32_t TPicturePanel::ResizeFrame(double delta, int32_t edge) {
  TAFdebugScope af("TPicturePanel/ResizeFrame");
  // Leaving here keeps a zero delta from adding an undo step. The record below is taken before x,
  // y, w or h change.
  if (delta == 0) return 0;
  SetUndoPanelTransformShape(this);
  // The content offset is half of delta, opposite to the shift of the frame's middle. Edge 2 with
  // delta 10 turns x 100, w 200 into x 90, w 210: x + w stays 300, the middle goes from 200 to 195
  // and trDX is 5.
  switch (edge) {
    case 1:
      w += delta;
      trDX = -delta / 2;
      break;
    case 2:
      x -= delta;
      w += delta;
      trDX = delta / 2;
      break;
    case 3:
      y -= delta;
      h += delta;
      trDY = delta / 2;
      break;
    case 4:
      h += delta;
      trDY = -delta / 2;
      break;
    default:
      break;
  }
  resizeFrm = 1;
  ResetFramePoints();
  angle = 0;
  TransformVectorContent(xFocus, yFocus, 0, 0, 0, 0, 0);
  WithFrameAndContent([&] {
    TransformBitmapContent(1);
    // Cleared only after the bitmap transform, which has to run with resizeFrm still set.
    resizeFrm = 0;
  });
  return 0;
}

int32_t TPicturePanel::Mirror(int32_t kind, int32_t undo) {
  if (hidden == 1 || locked == 1) return 0;
  TAFdebugScope af("TPicturePanel/Mirror");
  if (PanelTransformFrame == 1) {
    std::list<std::shared_ptr<TXYFloatPosition>> none;
    MirrorPositionList(RectanglePoints.get(), none, xFocus, yFocus, kind);
    CalculateFrame();
  }
  if (PanelTransformContent == 1)
    ForEachElementsGroup(
        *this, [&](TPanelElementsGroup& group) { group.MirrorContent(xFocus, yFocus, kind); });
  // Kind 1 turns 30 degrees into 150, kind 2 into -30; applying the same kind twice gives the
  // first angle back.
  if (kind == 1) {
    angle = 180 - angle;
    trMirror = 1;
  } else if (kind == 2) {
    angle = -angle;
    trMirror = 2;
  }
  TransformBitmapContent(1);
  // The record is given the kind and both toolbox choices, and a caller that passes undo other
  // than 1 gets none.
  if (undo == 1) {
    DebugLine("undo mirror made");
    SetUndoPanelTransformMirror(this, kind, PanelTransformFrame, PanelTransformContent);
  }
  return 0;
}

int32_t TPicturePanel::ResetRotation() {
  if (hidden == 1 || locked == 1) return 0;
  TAFdebugScope af("TPicturePanel/ResetRotation");
  // d is the turn still to be made, not the target angle: it is added to angle and also passed on
  // as the rotation. When it is 0, no undo record is made.
  const double d = AngleToNearestRightAngle(angle);
  if (d == 0) return 0;
  SetUndoPanelTransformShape(this);
  angle += d;
  if (PanelTransformFrame == 1) TransformFrame(xFocus, yFocus, 0, 0, d, 0, 0);
  if (PanelTransformContent == 1) {
    TransformVectorContent(xFocus, yFocus, 0, 0, d, 0, 0);
    trAngle = d;
    performedTransform = "rotate";
    TransformBitmapContent(1);
  }
  ResetFramePoints();
  return 0;
}

// Puts the panel at its stored offset from the board, rescaled to the present board scale. With
// dxBoard 40, scaleBoard 1, board scale 2, board x 10 and panel x 25, dx is 80 - 15 = 65, which
// leads to 90, or 80 from the board.
int32_t TPicturePanel::TransformToStoredBoardPosition() {
  TSuperBoard* board = GetBoard();
  if (!board || !(scaleBoard > 0)) return 0;
  const double f = board->scale / scaleBoard;
  const double dx = dxBoard * f + (board->x - x), dy = dyBoard * f + (board->y - y);
  TransformFrame(0, 0, dx, dy, 0, 0, 0);
  TransformVectorContent(0, 0, dx, dy, 0, 0, 0);
  return 0;
}

int32_t TPicturePanel::ScaleToStoredBoardScale(int32_t withPosition) {
  TSuperBoard* board = GetBoard();
  // Written as a negated test so that a NaN scale is refused along with zero and negative ones.
  if (!board || !(scaleBoard > 0)) return 0;
  const double f = board->scale / scaleBoard;
  // A frame of no width or height scales by f - 1 like any other.
  const double sx = w != 0 ? (w * f - w) / w : f - 1;
  const double sy = h != 0 ? (h * f - h) / h : f - 1;
  if (withPosition == 1)
    TransformFrame(0, 0, dxBoard * f + (board->x - x), dyBoard * f + (board->y - y), 0, 0, 0);
  // Scales about x, y as they are after the optional move, so that corner stays in place while the
  // frame grows or shrinks.
  TransformFrame(x, y, 0, 0, 0, sx, sy);
  // The groups are not given sx and sy; each one places itself from its own stored position, after
  // the frame is final.
  ForEachElementsGroup(*this,
                       [](TPanelElementsGroup& group) { group.TransformToStoredPanelPosition(); });
  return 0;
}

// Touches texts groups only; the frame and the pending transform stay as they are.
int32_t TPicturePanel::ResizeTextFonts(double factor, TPixmapBuffer* buffer) {
  for (const auto& element : *TextsGroups)
    if (auto* group = dynamic_cast<TPanelElementsGroup*>(element.get()))
      group->ResizeTexts(factor, buffer);
  return 0;
}
