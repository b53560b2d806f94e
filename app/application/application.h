// TApplication: the one application object (App). It carries the state the
// per-mode logic keeps between logic steps; its methods are the main window's
// logic step, the logic of each element mode, the canvas drawing and the
// emit-event hook that paints the canvas. Make builds everything the running
// program needs before the main loop starts.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/events.h"

class TAFdebug;
class TTool;
class TToolEngine;
class TUndoState;

class TApplication : public TObject {
 public:
  int32_t xMouse = 0, yMouse = 0;
  int32_t eyedropperViaShortcut = 0;
  std::shared_ptr<TTool> UsedToolBeforeEyedropper;
  std::shared_ptr<TToolEngine> UsedEngineBeforeEyedropper;
  int32_t transformed = 0;
  std::shared_ptr<TUndoState> PanelTransformMoveStart;
  std::shared_ptr<TUndoState> PoseTransformStart;
  double xSelectedJoint = 0, ySelectedJoint = 0;
  std::shared_ptr<TUndoState> PerspectiveTransformStart;
  std::shared_ptr<TUndoState> TextTransformStart;
  std::shared_ptr<TUndoState> PanelTransformShapeStart;
  double trScaleStored = 0, trScaleXstored = 0, trScaleYstored = 0, trAngleStored = 0;
  int32_t modifyWithMouse = 0;
  int32_t shortcutActive = 0;
  // 1 from a press of the left button while a parameter key is held until
  // the button is let go: the drag is the key's, never the mode's.
  int32_t parameterDrag = 0;
  int32_t timeClicked = 0;
  // Millisecond time the pending file operation was announced; -1 when none.
  int64_t timeFileOperation = -1;
  int32_t timeShortcut = 0;

  ~TApplication() override;

  // Builds the program; returns the object itself.
  virtual TApplication* Make();
  // One step of the main window's logic; returns 0.
  virtual int32_t Logic();
  virtual int32_t Logic_mode_PANEL();
  virtual int32_t Logic_mode_PERSPECTIVE();
  virtual int32_t Logic_mode_POSE();
  virtual int32_t Logic_mode_BITMAP_LAYER();
  virtual int32_t Logic_mode_SPLINES_LAYER();
  virtual int32_t Logic_mode_TEXT();
  virtual int32_t Logic_NavigatePaper();
  virtual int32_t Logic_ShortCuts();
  virtual int32_t Shortcuts_BrushEngine();
  virtual int32_t Shortcuts_SplineBrushSize();
  // Draws on a canvas-paint event; returns null.
  virtual TObjectRef OnEvent(const TEventRef& event);
  // The emit-event hook Make adds: hands an event to its application's
  // OnEvent and passes it on.
  static TEventRef EventHook(const TEventRef& event, TObject* context);
  // One frame of the canvas into the current graphics; returns 0.
  virtual int32_t Draw();

 private:
  void MakeInterface(TAFdebug& marker);
  void MakeTools();
  int32_t DeferredFileOperation(int64_t now);
};

extern std::shared_ptr<TApplication> App;

// A save, load, import, export or board resize waits for its logic step.
bool DeferredFileOperationPending();
