/*
 * Paints the board and the aids of the selected element whenever a gadget paint event comes
 * through the emit-event hook. EventHook passes the event to OnEvent, which prepares the graphics
 * state of a canvas, clears it, draws and flips. The pose constructor's canvas goes first and the
 * main canvas last, because both write the shared CanvasWidth and CanvasHeight, which Draw then
 * reads to centre the view.
 */
#include "app/application/application.h"

#include "app/application/panel_resize_engine.h"
#include "app/windows/windows_manager.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layer_mask.h"
#include "document/snap_system.h"
#include "document/view_state.h"
#include "foundation/function_trace.h"
#include "panels/dialogs/pose_constructor.h"
#include "platform/canvas_painter.h"
#include "tools/tool_engine.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/ui_colors.h"
#include "widgets/toolbar/canvas_pointer.h"

std::shared_ptr<TApplication> App;

TApplication::~TApplication() {
  RemoveEmitEventHook(&TApplication::EventHook, this);
}

TEventRef TApplication::EventHook(const TEventRef& event, TObject* context) {
  if (auto* app = dynamic_cast<TApplication*>(context); app && event) app->OnEvent(event);
  return event;
}

TObjectRef TApplication::OnEvent(const TEventRef& event) {
  // Other events are ignored here, but EventHook still passes them on.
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
    // The pose canvas is drawn unrotated from its top left corner, whatever the board's view is.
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

int32_t TApplication::Draw() {
  if (!ActiveBoard) return 0;
  TAFdebugScope marker("TApplication/Draw");
  SetViewRotation(static_cast<float>(ViewRotation));
  // Integer halves: a canvas 1001 wide gets centre 500. The origin is the negated centre and the
  // focus the centre itself.
  ViewCenterX = CanvasWidth / 2;
  ViewCenterY = CanvasHeight / 2;
  SetDrawOrigin(static_cast<float>(-ViewCenterX), static_cast<float>(-ViewCenterY));
  SetViewFocus(static_cast<float>(ViewCenterX), static_cast<float>(ViewCenterY));
  ActiveBoard->Draw();
  TLayerElement* selected = SelectedElement.get();
  if (selected && selected == ActivePanel.get() &&
      (ModeOperation == 1 || ModeOperation == 3 || ModeOperation == 4))
    SnapSystem->Draw();
  if (!selected) return 0;
  // Selected is not null here, so an unset active layer or mask can't match it.
  if (selected == ActiveBitmapLayer.get() || selected == ActiveMask.get()) {
    if (ActiveToolEngine) ActiveToolEngine->Draw();
  } else if ((ActiveSplinesLayer && selected == ActiveSplinesLayer.get()) ||
             (ActiveBorderSplineLayer && selected == ActiveBorderSplineLayer.get())) {
    if (ActiveSplinesEngine) ActiveSplinesEngine->Draw();
  } else if (selected == ActivePanel.get()) {
    PanelResizeEngine->Draw();
  }
  if (LayerThumbnailImage)
    DrawImage(LayerThumbnailImage,
              static_cast<float>((CanvasWidth - LayerThumbnailImage->width) / 2), 10);
  // Drawn last to lie over everything else; reached only with a board and a selected element.
  CustomCursor->Draw();
  return 0;
}
