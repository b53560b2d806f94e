/*
 * Repaints the program's canvases when a gadget paint event passes through the emit-event hook.
 * EventHook hands the event to OnEvent and returns it unchanged. OnEvent paints the pose
 * constructor's canvas first if that dialog is open, then the main canvas, so the shared
 * CanvasWidth and CanvasHeight end up describing the main one.
 */
#include "app/application.h"

#include "app/windows_manager.h"
#include "document/view_state.h"
#include "panels/dialogs/pose_constructor.h"
#include "platform/canvas_painter.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/ui_colors.h"

std::shared_ptr<TApplication> App;

TApplication::~TApplication() {
  // The function and context must match the pair Make registered, or the hook would keep a pointer
  // to a destroyed object.
  RemoveEmitEventHook(&TApplication::EventHook, this);
}

TEventRef TApplication::EventHook(const TEventRef& event, TObject* context) {
  if (auto* app = dynamic_cast<TApplication*>(context); app && event) app->OnEvent(event);
  return event;
}

TObjectRef TApplication::OnEvent(const TEventRef& event) {
  if (event->id != EVENT_GADGET_PAINT) return nullptr;
  if (WindowsManager && WindowsManager->state == TWindowsManager::POSE_CONSTRUCTOR &&
      GGPoseConstructor && GGPoseConstructor->PECanvas) {
    SetGraphics(GGPoseConstructor->PECanvas.get());
    CanvasWidth = GraphicsWidth();
    CanvasHeight = GraphicsHeight();
    SetDrawBlend(BLEND_ALPHA);
    SetClearColor(255, 255, 255);
    SetDrawViewport(0, 0, CanvasWidth, CanvasHeight);
    ClearGraphics();
    SetDrawOrigin(0, 0);
    SetViewRotation(0);
    SetViewFocus(0, 0);
    GGPoseConstructor->Draw();
    FlipGraphics();
  }
  if (!Canvas) return nullptr;
  SetGraphics(Canvas.get());
  CanvasWidth = GraphicsWidth();
  CanvasHeight = GraphicsHeight();
  SetDrawBlend(BLEND_ALPHA);
  SetDrawViewport(0, 0, CanvasWidth, CanvasHeight);
  SetClearColor(WorkspaceBackgroundColor->R, WorkspaceBackgroundColor->G,
                WorkspaceBackgroundColor->B);
  ClearGraphics();
  Draw();
  FlipGraphics();
  return nullptr;
}

// Adds nothing to the cleared background; an override can.
int32_t TApplication::Draw() {
  return 0;
}
