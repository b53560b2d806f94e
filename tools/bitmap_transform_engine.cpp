/*
 * Floats pixels lifted from a layer, lets the pen or arrow keys move, scale, turn or shear them,
 * and stamps them back. Logic drives it: a press calls InitTransform, timed steps then call
 * DragStep or, with the button up, ReleaseStep; Enter and Escape lead to Finish and Cancel.
 * PixmapIN is the source, TransformedPixmap the last finished result, PreviewImage a quick,
 * perhaps smaller picture of the current values. Working pixmaps come from shared arenas rewound
 * right after the request, so the next request to the same arena reuses the memory.
 */
#include "tools/bitmap_transform_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "brushes/other_tool_settings.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/records/transform_bitmap_record.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/input_state.h"
#include "foundation/run_log.h"
#include "foundation/shortcuts.h"
#include "platform/system.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_transforms.h"
#include "raster/pixmap_utilities.h"
#include "tools/fill_source.h"

std::shared_ptr<TBitmapTransformEngine> BitmapTransformEngine;

namespace {

bool Held(const TShortCutRef& shortcut) {
  return shortcut && shortcut->IsDown() == 1;
}

int32_t Sign(double v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

}  // namespace

std::string TBitmapTransformEngine::Operation() const {
  return BitmapTransformTool ? BitmapTransformTool->operation : "translate";
}

int32_t TBitmapTransformEngine::Init(const std::shared_ptr<TBitmapTransformTool>& tool,
                                     const std::shared_ptr<TBaseBitmapLayer>& layer) {
  BitmapTransformTool = tool;
  WorkingLayer = layer;
  previewAsTransparent = 0;
  transformOperationOld = Operation();
  FlushKeysBuffered();
  return 0;
}

// Declares the current TransformedPixmap the unchanged state, so that must be set first. The
// stored copies get the same values, since DragStep falls back on them if the very first step is
// refused. xPos and yPos stay as they are.
int32_t TBitmapTransformEngine::ResetTrasformVariables() {
  widthTransformed = widthTransformedStored = TransformedPixmap ? TransformedPixmap->width : 0;
  heightTransformed = heightTransformedStored = TransformedPixmap ? TransformedPixmap->height : 0;
  scaleX = scaleY = scaleXstored = scaleYstored = 1;
  shearX = shearY = shearXstored = shearYstored = 0;
  angle = angleStored = 0;
  mirrorHorizontally = mirrorVertically = 0;
  translateWithKeys = 0;
  return 0;
}

// x, y is the centre, not the corner. Nothing is lifted from the layer here: the given pixmap
// floats until Finish pastes it or Cancel drops it.
int32_t TBitmapTransformEngine::SetCustomPixmapIN(const TPixmapRef& pixmap, int32_t x, int32_t y) {
  PixmapIN = TransformedPixmap = pixmap;
  xPos = x;
  yPos = y;
  MakeStartingPreviewImage();
  UndoBlocked = 1;
  ResetTrasformVariables();
  return 0;
}

// The first call lifts the pixels; later calls keep what floats and bake it into a new source only
// when needed. Callers must look at PixmapIN afterwards, as the return value is 0 even when
// nothing was lifted.
int32_t TBitmapTransformEngine::InitTransform(int32_t rebuild) {
  if (!WorkingLayer) return 0;
  const std::string operation = Operation();
  const bool copy = operation == "translate" && Held(ControlKeyShortcut);
  if (!PixmapIN) {
    int32_t x = 0, y = 0;
    PixmapIN = WorkingLayer->MakePixmapForTransform(x, y, PanelBuffer.get(), copy ? 3 : 7);
    if (!PixmapIN) return 0;
    // xPos, yPos hold the centre, with the half rounded down. Pasting subtracts the same half, so
    // an unmoved piece returns to its pixel: x 10 and width 5 give 12, and 12 - 2 is 10.
    xPos = x + PixmapIN->width / 2;
    yPos = y + PixmapIN->height / 2;
    TransformedPixmap = PixmapIN;
    MakeStartingPreviewImage();
    UndoBlocked = 1;
    WorkingLayer->UpdatePanel(&WorkingLayer->StoredTiles, 1);
    ResetTrasformVariables();
    // The selection went with the lifted pixels (its undo record keeps it):
    // the transform arena is free from its start.
    if (TransformBuffer && Selection && !Selection->MPixmap) TransformBuffer->ResetPosition();
  } else {
    if (copy && TransformedPixmap) {
      // A copy floating over the layer is stamped first and floats on.
      WorkingLayer->PasteTransformPixmap(TransformedPixmap, xPos - TransformedPixmap->width / 2,
                                         yPos - TransformedPixmap->height / 2);
      WorkingLayer->FinishTransform();
      if (UndoManager)
        UndoManager->AddStoredState(
            TUtransformBitmap::Make(TUndoState::UNDO_ACTION, WorkingLayer.get(), {}));
    }
    // Repeating one operation goes on from the same source with the values so far, so the pixels
    // are resampled only once. Changing from scale to rotate first makes the scaled result the
    // source and resets the values. Translate changes no pixels and is not remembered as the old
    // operation, so scale, translate, scale still counts as one scaling.
    if ((operation != "translate" && operation != transformOperationOld) || rebuild == 1) {
      DebugLine("A TransformedPixmap.width:", TransformedPixmap->width);
      // Turning and shearing leave empty margins, which would enlarge the next result. The centre
      // moves with the crop: in a width of 100, content 40 wide that begins at 20 has its middle
      // at 40, so xPos drops by 10.
      if (transformOperationOld == "rotate" || transformOperationOld == "shearX" ||
          transformOperationOld == "shearY") {
        int32_t cx = 0, cy = 0;
        if (TPixmapRef cropped = CropPixmapToContent(TransformedPixmap, cx, cy)) {
          xPos -= TransformedPixmap->width / 2 - (cx + cropped->width / 2);
          yPos -= TransformedPixmap->height / 2 - (cy + cropped->height / 2);
          TransformedPixmap = cropped;
        }
      }
      // The result usually lies in the transform arena, which the next step writes over, so it
      // moves to the panel arena. The new pixmap may be the very memory the old one uses; then
      // there is nothing to copy.
      const TPixmapRef baked = PanelBuffer->GetPixmap(
          TransformedPixmap->width, TransformedPixmap->height, TransformedPixmap->format);
      PanelBuffer->ResetPosition();
      if (baked->pixels != TransformedPixmap->pixels) CopyPixmapPixels(TransformedPixmap, baked);
      PixmapIN = TransformedPixmap = baked;
      MakeStartingPreviewImage();
      ResetTrasformVariables();
      DebugLine("B TransformedPixmap.width:", TransformedPixmap->width);
    }
  }
  if (operation != "translate") transformOperationOld = operation;
  constrainMoveDirection = 0;
  return 0;
}

// Gives room for the result of the current values, not its pixels: the caller fills them in. Null
// means that it does not fit. A plain move needs no new pixels and gets the present result.
TPixmapRef TBitmapTransformEngine::GetTransformedPixmapFromBuffer() {
  const std::string& operation = dragOperation;
  if (operation == "translate" || translateWithKeys == 1 || !PixmapIN) return TransformedPixmap;
  const int32_t w = PixmapIN->width, h = PixmapIN->height;
  if (operation == "scale")
    RGBATransform->PrepareScale(w, h, scaleX, scaleY);
  else if (operation == "shearX" || operation == "shearY")
    RGBATransform->PrepareShear(w, h, shearX, shearY);
  else
    RGBATransform->PrepareRotateScale(w, h, angle, 1.0);
  // The space is given back at once, but the pixmap stays usable until the next request, so a long
  // drag takes no more room than one result. What lies before the mark is kept.
  const TArenaMark mark(TransformBuffer.get());
  TPixmapRef result = GetTransformedPixmapFromBufferIfPossible();
  mark.Rewind();
  return result;
}

TPixmapRef TBitmapTransformEngine::GetTransformedPixmapFromBufferIfPossible() {
  if (!PixmapIN || !TransformBuffer) return nullptr;
  const int64_t w = RGBATransform->widthOut, h = RGBATransform->heightOut;
  if (w < 1 || h < 1) return nullptr;
  // Formats other than RGBA count one byte a pixel with rows padded to 4 bytes: width 5 takes 8.
  // The 64-bit product holds sizes such as 50000 x 50000 x 4, which 32 bits could not.
  const int64_t bytes = PixmapIN->format == PF_RGBA8888 ? w * h * 4 : (w + 3) / 4 * 4 * h;
  if (TransformBuffer->size - TransformBuffer->used < bytes) return nullptr;
  return TransformBuffer->GetPixmap(int32_t(w), int32_t(h), PixmapIN->format);
}

void TBitmapTransformEngine::SetPreview(const TPixmapRef& preview, double s) {
  // Draw multiplies by this inverse: a preview made at 0.5 is drawn at 2 to cover the true size.
  previewScale = 1 / s;
  if (!preview || !preview->pixels || !TransformPreviewBufferB) return;
  SetPaddedPreview(PadPixmapToPowerOfTwo(preview, *TransformPreviewBufferB));
}

void TBitmapTransformEngine::SetPaddedPreview(const TPixmapRef& padded, bool premultiplied) {
  TransformPreviewBufferB->ResetPosition();
  if (!padded || !padded->pixels) return;
  // A new image each time, so its frame may draw from the arena's bytes.
  PreviewImage = TImage::Create(padded, IMAGE_MASKED | IMAGE_FILTERED | IMAGE_SHARED |
                                            (premultiplied ? IMAGE_PREMULTIPLIED : 0));
}

int32_t TBitmapTransformEngine::MakeStartingPreviewImage() {
  if (!TransformedPixmap || !TransformPreviewBufferA) return 0;
  float s = 1;
  const int32_t larger = std::max(TransformedPixmap->width, TransformedPixmap->height);
  // Aims 2% under the limit, which leaves room for rounding: if the limit were 1000, a side of
  // 4000 would get s = 0.245 and become 980.
  if (larger > TransformPreviewSize) s = 0.98f * float(TransformPreviewSize) / float(larger);
  RGBATransform->PrepareScale(TransformedPixmap->width, TransformedPixmap->height, s, s);
  TPixmapRef preview = TransformPreviewBufferA->GetPixmap(
      RGBATransform->widthOut, RGBATransform->heightOut, TransformedPixmap->format);
  TransformPreviewBufferA->ResetPosition();
  preview = FastScalePixmap(TransformedPixmap, s, s, preview);
  SetPreview(preview, s);
  previewPixmapUpdateTime = Millisecs();
  return 0;
}

int32_t TBitmapTransformEngine::MakePreviewImage() {
  const std::string& operation = dragOperation;
  if (!PixmapIN || !TransformPreviewBufferA) return 0;
  const int32_t w = PixmapIN->width, h = PixmapIN->height;
  const int32_t format = PixmapIN->format;
  double s = 1;
  TPixmapRef preview;
  // The output size is known only after a prepare, so a result over the limit is prepared twice,
  // first at 1 and then smaller. s is captured by reference, and the resampling calls below use
  // the reduced value.
  auto fitted = [&](auto prepare) {
    prepare(s);
    const int32_t larger = std::max(RGBATransform->widthOut, RGBATransform->heightOut);
    if (larger > TransformPreviewSize) {
      s = 0.98 * TransformPreviewSize / larger;
      prepare(s);
    }
    TPixmapRef p = TransformPreviewBufferA->GetPixmap(RGBATransform->widthOut,
                                                      RGBATransform->heightOut, format);
    TransformPreviewBufferA->ResetPosition();
    return p;
  };
  if (operation == "scale") {
    preview = fitted([&](double k) { RGBATransform->PrepareScale(w, h, scaleX * k, scaleY * k); });
    preview = FastScalePixmap(PixmapIN, scaleX * s, scaleY * s, preview);
  } else if (operation == "rotate" && format == PF_RGBA8888 && TransformPreviewBufferB) {
    // Turned straight into the padded pixmap the image is made of.
    RGBATransform->PrepareRotateScale(w, h, angle, s);
    // Only s is taken from this prepare. The rotation draws into arena B itself and SetPreview is
    // not called, so previewScale has to be set here.
    const int32_t larger = std::max(RGBATransform->widthOut, RGBATransform->heightOut);
    if (larger > TransformPreviewSize) s = 0.98 * TransformPreviewSize / larger;
    previewScale = 1 / s;
    bool premultiplied = false;
    const TPixmapRef padded =
        FastRotateScalePaddedPixmap(PixmapIN, angle, s, *TransformPreviewBufferB, &premultiplied);
    SetPaddedPreview(padded, premultiplied);
    return 0;
  } else if (operation == "rotate") {
    preview = fitted([&](double k) { RGBATransform->PrepareRotateScale(w, h, angle, k); });
    preview = FastRotateScalePixmap(PixmapIN, angle, s, preview);
  } else if (operation == "shearX" || operation == "shearY") {
    // Shearing runs at full size in the transform arena and is shrunk afterwards, since the shear
    // call takes no scale.
    TPixmapRef sheared = GetTransformedPixmapFromBuffer();
    if (!sheared) return 0;
    sheared = FastShearPixmap(PixmapIN, shearX, shearY, sheared);
    const double larger = std::max(widthTransformed, heightTransformed);
    if (larger > TransformPreviewSize) {
      s = 0.98 * TransformPreviewSize / larger;
      RGBATransform->PrepareScale(sheared->width, sheared->height, s, s);
      preview = TransformPreviewBufferA->GetPixmap(RGBATransform->widthOut,
                                                   RGBATransform->heightOut, format);
      TransformPreviewBufferA->ResetPosition();
      preview = FastScalePixmap(sheared, s, s, preview);
    } else {
      preview = sheared;
    }
  } else {
    return 0;
  }
  SetPreview(preview, s);
  return 0;
}

int32_t TBitmapTransformEngine::Mirror(int32_t kind) {
  // Rebuild 1 bakes the scaling or turning so far into PixmapIN, so the flip acts on the present
  // result. This happens for an unknown kind too.
  InitTransform(1);
  if (!PixmapIN || !TransformBuffer) return 0;
  const TArenaMark mark(TransformBuffer.get());
  TPixmapRef flipped =
      TransformBuffer->GetPixmap(PixmapIN->width, PixmapIN->height, PixmapIN->format);
  mark.Rewind();
  if (kind == 1) {
    mirrorHorizontally ^= 1;
    flipped = XFlipPixmap(PixmapIN, flipped);
  } else if (kind == 2) {
    mirrorVertically ^= 1;
    flipped = YFlipPixmap(PixmapIN, flipped);
  } else {
    return 0;
  }
  CopyPixmapPixels(flipped, PixmapIN);
  // The flipped pixels are PixmapIN's now; the scratch copy is let go.
  TransformedPixmap = PixmapIN;
  MakeStartingPreviewImage();
  return 0;
}

// Does not touch the layer, so pasting or cancelling there must come first. The pixmaps are
// dropped before the reset, which thereby sets the sizes to 0.
void TBitmapTransformEngine::ClearTransform() {
  UndoBlocked = 0;
  PixmapIN = TransformedPixmap = nullptr;
  PreviewImage = nullptr;
  ResetTrasformVariables();
  previewAsTransparent = 0;
  state = IDLE;
}

int32_t TBitmapTransformEngine::Finish() {
  // In mid-drag a scale, turn or shear exists only as a preview; ReleaseStep makes the real pixels
  // from the last values before they are pasted.
  if (state == TRANSFORMING && PixmapIN) ReleaseStep();
  if (TransformedPixmap && WorkingLayer) {
    WorkingLayer->PasteTransformPixmap(TransformedPixmap, xPos - TransformedPixmap->width / 2,
                                       yPos - TransformedPixmap->height / 2);
    WorkingLayer->FinishTransform();
  }
  ClearTransform();
  return 0;
}

int32_t TBitmapTransformEngine::Cancel() {
  if (WorkingLayer) WorkingLayer->CancelTransform();
  ClearTransform();
  return 0;
}

int32_t TBitmapTransformEngine::Logic() {
  TSuperBoard* board = EditedBoard();
  if (!WorkingLayer || !ActivePanel || !board || board->scale == 0) return 0;
  PenInPanelPixels(xDigitazer, yDigitazer);
  if (KeyHitBuffered(48)) previewAsTransparent ^= 1;
  const int32_t f = WorkingLayer->tileSizeFactor;
  if (state == IDLE) {
    if (Mouse.h1 != 0) {
      xMouse = xDigitazer;
      yMouse = yDigitazer;
      InitTransform(0);
      if (!PixmapIN) return 0;
      // A key move is already in xPos, yPos: the drag resamples from there.
      translateWithKeys = 0;
      // Fixed for the whole drag, so a tool change halfway does not alter what the steps do.
      dragOperation = Operation();
      state = TRANSFORMING;
      return 0;
    }
    const int32_t left = KeyHitBuffered(37), right = KeyHitBuffered(39);
    const int32_t up = KeyHitBuffered(38), down = KeyHitBuffered(40);
    int32_t dx = right ? 1 : (left ? -1 : 0), dy = down ? 1 : (up ? -1 : 0);
    if (dx != 0 || dy != 0) {
      // Arrow steps count in layer pixels: with f = 2, Shift gives 20. The signs turn in a flipped
      // view so that the piece moves the way the arrow points on screen.
      const int32_t step = f * (Held(ShiftKeyShortcut) ? 10 : 1);
      dx = int32_t(dx * step * (ViewFlippedHorizontally == 1 ? -1 : 1));
      dy = int32_t(dy * step * (ViewFlippedVertically == 1 ? -1 : 1));
      InitTransform(0);
      if (!PixmapIN) return 0;
      xPos += dx;
      yPos += dy;
      // The next timed step finds the button up and ends the move; this flag makes ReleaseStep
      // keep the present pixels even if the tool's operation is, say, scale.
      translateWithKeys = 1;
      dragOperation = Operation();
      state = TRANSFORMING;
    }
    if (PixmapIN) {
      if (EnterKeyHit != 0) {
        TBusyPointer busy;
        Finish();
      } else if (EscapeKeyHit != 0) {
        TBusyPointer busy;
        Cancel();
      }
    }
    return 0;
  }
  const int64_t now = Millisecs();
  // Limits the steps to one every 150 ms. Drag steps measure from xMouse, yMouse, so the next one
  // also covers the pen's way in between; a release may be noticed that much later.
  if (now - previewPixmapUpdateTime < 150) return 0;
  previewPixmapUpdateTime = now;
  if (!PixmapIN) {
    state = IDLE;
    return 0;
  }
  if (Mouse.b1 == 1)
    DragStep();
  else
    ReleaseStep();
  return 0;
}

void TBitmapTransformEngine::DragStep() {
  const std::string& operation = dragOperation;
  const int32_t m = WorkingLayer->tileSizeFactor;
  const double w = PixmapIN->width, h = PixmapIN->height;
  enum { NONE, SCALE, ROTATE, SHEAR_X, SHEAR_Y } changed = NONE;
  if (operation == "translate") {
    const int32_t dx = (xDigitazer - xMouse) * m, dy = (yDigitazer - yMouse) * m;
    xMouse = xDigitazer;
    yMouse = yDigitazer;
    // Shift locks the axis of the first step that is longer one way, 1 for sideways and 2 for up
    // or down. An exactly diagonal step leaves the choice open, and letting go of Shift clears it.
    if (!Held(ShiftKeyShortcut))
      constrainMoveDirection = 0;
    else if (constrainMoveDirection == 0 && std::abs(dx) != std::abs(dy))
      constrainMoveDirection = std::abs(dx) > std::abs(dy) ? 1 : 2;
    if (constrainMoveDirection != 2) xPos += dx;
    if (constrainMoveDirection != 1) yPos += dy;
  } else if (operation == "scale") {
    double dx = double(xDigitazer - xMouse) * m, dy = double(yMouse - yDigitazer) * m;
    if (ViewFlippedHorizontally == 1) dx = -dx;
    if (ViewFlippedVertically == 1) dy = -dy;
    xMouse = xDigitazer;
    yMouse = yDigitazer;
    // Proportional scaling: the length of the pen's way, signed by its sideways direction, so that
    // fx equals fy. With w 100 and h 50, a way of 3, 4 gives 5 and 2.5, both 0.05. Straight up or
    // down has sign 0 and changes nothing.
    if (Held(ControlKeyShortcut)) {
      const double d = std::sqrt(dx * dx + dy * dy);
      const int32_t sign = Sign(dx);
      dx = sign * d;
      dy = sign * d * h / w;
    }
    const double fx = dx / w, fy = dy / h;
    if (fx == 0 && fy == 0) return;
    // Steps compound: at w = 200, two steps of 20 give 220 and then 242, so scaleX is 1.21.
    widthTransformed *= 1 + fx;
    heightTransformed *= 1 + fy;
    scaleX = widthTransformed / w;
    scaleY = heightTransformed / h;
    changed = SCALE;
  } else if (operation == "rotate") {
    const double da = (xDigitazer - xMouse) * 200.0 / 360.0;
    xMouse = xDigitazer;
    if (da == 0) return;
    angle -= da;
    changed = ROTATE;
  } else if (operation == "shearX") {
    const double g = double(xDigitazer - xMouse) * m / w;
    xMouse = xDigitazer;
    if (g == 0) return;
    // The width serves as a running measure here: 200 grown to 220 means a shear of 0.1, and below
    // 200 the shear turns negative.
    widthTransformed *= 1 + g;
    shearX = (widthTransformed - w) / w;
    changed = SHEAR_X;
  } else if (operation == "shearY") {
    const double g = double(yMouse - yDigitazer) * m / h;
    yMouse = yDigitazer;
    if (g == 0) return;
    heightTransformed *= 1 + g;
    shearY = (heightTransformed - h) / h;
    changed = SHEAR_Y;
  }
  if (changed == NONE) return;
  // A step that would leave a side under a pixel, or a result the transform
  // arena cannot hold, is refused: the last values that worked stay.
  const bool sideLeft = widthTransformed >= 1 && heightTransformed >= 1;
  if (sideLeft && GetTransformedPixmapFromBuffer()) {
    MakePreviewImage();
    widthTransformedStored = widthTransformed;
    heightTransformedStored = heightTransformed;
    scaleXstored = scaleX;
    scaleYstored = scaleY;
    angleStored = angle;
    shearXstored = shearX;
    shearYstored = shearY;
    return;
  }
  if (changed == SCALE || changed == SHEAR_X) widthTransformed = widthTransformedStored;
  if (changed == SCALE || changed == SHEAR_Y) heightTransformed = heightTransformedStored;
  if (changed == SCALE) scaleX = scaleXstored, scaleY = scaleYstored;
  if (changed == ROTATE) angle = angleStored;
  if (changed == SHEAR_X) shearX = shearXstored;
  if (changed == SHEAR_Y) shearY = shearYstored;
  SetStatusTextLeft("Transforming not possible!");
  StatusTextTime = Millisecs();
}

void TBitmapTransformEngine::ReleaseStep() {
  const std::string& operation = dragOperation;
  // Set first, so that each early return below leaves the engine idle, with the former
  // TransformedPixmap still in place.
  state = IDLE;
  const bool known = operation == "translate" || operation == "scale" || operation == "rotate" ||
                     operation == "shearX" || operation == "shearY";
  if (!known) return;
  TPixmapRef result = GetTransformedPixmapFromBuffer();
  if (!result) return;
  TransformedPixmap = result;
  if (translateWithKeys == 1 || operation == "translate") return;
  TBusyPointer busy;
  if (operation == "scale")
    TransformedPixmap = BilinearScalePixmap(PixmapIN, scaleX, scaleY, TransformedPixmap);
  else if (operation == "rotate")
    TransformedPixmap = BilinearRotateScalePixmap(PixmapIN, angle, 1.0, TransformedPixmap);
  else if (operation == "shearX")
    TransformedPixmap = BilinearShearPixmap(PixmapIN, shearX, 0, TransformedPixmap);
  else
    TransformedPixmap = BilinearShearPixmap(PixmapIN, 0, shearY, TransformedPixmap);
}

int32_t TBitmapTransformEngine::Draw() {
  TSuperBoard* board = EditedBoard();
  if (!TransformedPixmap || !WorkingLayer || !board) return 0;
  TSuperPanel* panel = WorkingLayer->GetPanel();
  if (!panel) return 0;
  const int32_t f = WorkingLayer->tileSizeFactor;
  const double k = board->scale / f;
  // Half sides of the last finished result: during a drag the corner marks keep its size while the
  // image already shows the new one. At scale 2 and f 4, a width of 400 gives 100.
  const int32_t hw = int32_t(TransformedPixmap->width / 2 * board->scale / f);
  const int32_t hh = int32_t(TransformedPixmap->height / 2 * board->scale / f);
  const double cx = panel->xBitmapGrid + k * xPos, cy = panel->yBitmapGrid + k * yPos;
  if (PreviewImage) {
    SetDrawScale(float(k * previewScale * ViewMirrorFactorX),
                 float(k * previewScale * ViewMirrorFactorY));
    PreviewImage->MidHandle();
    if (previewAsTransparent == 1) SetDrawAlpha(0.65f);
    MirroredDrawImage(PreviewImage, float(cx), float(cy), 0);
    SetDrawScale(1, 1);
    SetDrawAlpha(1);
  }
  // Corner marks along both edges, black and then white one pixel inside.
  const int32_t u = std::min({40, 2 * hw / 5, 2 * hh / 5});
  const int32_t left = int32_t(std::lround(cx - hw)), right = int32_t(std::lround(cx + hw));
  const int32_t top = int32_t(std::lround(cy - hh)), bottom = int32_t(std::lround(cy + hh));
  for (int32_t inset = 0; inset < 2; inset++) {
    if (inset == 0)
      SetDrawColor(0, 0, 0);
    else
      SetDrawColor(255, 255, 255);
    const int32_t x0 = left + inset, x1 = right - inset, y0 = top + inset, y1 = bottom - inset;
    for (const auto& [x, y, sx, sy] : {std::array<int32_t, 4>{x0, y0, 1, 1},
                                       {x1, y0, -1, 1},
                                       {x1, y1, -1, -1},
                                       {x0, y1, 1, -1}}) {
      MirroredDrawLine(float(x), float(y), float(x + sx * u), float(y));
      MirroredDrawLine(float(x), float(y), float(x), float(y + sy * u));
    }
  }
  SetDrawColor(255, 255, 255);
  return 0;
}
