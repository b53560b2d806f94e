// The bitmap transform: the working layer's selected pixels (or all it
// holds, or a dropped image) are lifted into a floating pixmap, moved,
// scaled, rotated, sheared and mirrored with a fast preview while a drag
// lasts and resampled properly when it ends, then pasted back as one undo
// step (Enter, or before most commands) or put back where they were
// (Escape). Undo and redo are blocked meanwhile.
#pragma once

#include <memory>
#include <string>

#include "platform/canvas_painter.h"
#include "platform/pixmap.h"
#include "tools/tool_engine.h"

class TBitmapTransformTool;

class TBitmapTransformEngine : public TToolEngine {
 public:
  static constexpr int32_t IDLE = 0, TRANSFORMING = 1;

  std::shared_ptr<TBitmapTransformTool> BitmapTransformTool;
  TPixmapRef PixmapIN;           // the floating pixels as the operation began; null: none pending
  TPixmapRef TransformedPixmap;  // the pixels as they will be pasted
  int32_t xPos = 0, yPos = 0;    // their centre, layer pixels
  double widthTransformed = 0, heightTransformed = 0;
  double scaleX = 1, scaleY = 1;
  double angle = 0;
  double shearX = 0, shearY = 0;
  int32_t mirrorHorizontally = 0, mirrorVertically = 0;
  // The last values that could be carried out.
  double widthTransformedStored = 0, heightTransformedStored = 0, scaleXstored = 0,
         scaleYstored = 0, angleStored = 0, shearXstored = 0, shearYstored = 0;
  int32_t xMouse = 0, yMouse = 0;  // the pointer at the drag's previous step, panel pixels
  int32_t translateWithKeys = 0;
  int32_t constrainMoveDirection = 0;  // 0 free, 1 horizontal, 2 vertical
  std::string transformOperationOld;
  TImageRef PreviewImage;
  double previewScale = 1;
  int64_t previewPixmapUpdateTime = 0;
  int32_t previewAsTransparent = 0;
  int32_t state = IDLE;

  int32_t Logic() override;
  int32_t Draw() override;
  // Keeps the settings and the layer, remembers the operation; a pending
  // transform stays. Flushes key hits.
  virtual int32_t Init(const std::shared_ptr<TBitmapTransformTool>& tool,
                       const std::shared_ptr<TBaseBitmapLayer>& layer);
  // Pastes the result as one undo step; a drag under way is completed first.
  virtual int32_t Finish();
  // Puts the lifted pixels back.
  virtual int32_t Cancel();
  virtual int32_t ResetTrasformVariables();
  // Starts a transform, or bakes the last operation into PixmapIN when the
  // operation changed (always with rebuild 1).
  virtual int32_t InitTransform(int32_t rebuild);
  // A transform of the pixmap centred at layer pixel (x, y), without undo
  // record (a dropped image on its new layer).
  virtual int32_t SetCustomPixmapIN(const TPixmapRef& pixmap, int32_t x, int32_t y);
  virtual TPixmapRef GetTransformedPixmapFromBuffer();
  virtual TPixmapRef GetTransformedPixmapFromBufferIfPossible();
  virtual int32_t MakePreviewImage();
  virtual int32_t MakeStartingPreviewImage();
  // 1 left-right, 2 top-bottom.
  virtual int32_t Mirror(int32_t kind);

 private:
  // The operation the drag under way keeps.
  std::string dragOperation;
  void DragStep();
  void ReleaseStep();
  // The settings' operation text ("translate" without settings).
  std::string Operation() const;
  void ClearTransform();
  // Builds PreviewImage from a preview pixmap at the reduction s.
  void SetPreview(const TPixmapRef& preview, double s);
  // Makes PreviewImage of a pixmap already padded in TransformPreviewBufferB.
  void SetPaddedPreview(const TPixmapRef& padded, bool premultiplied = false);
};

extern std::shared_ptr<TBitmapTransformEngine> BitmapTransformEngine;
