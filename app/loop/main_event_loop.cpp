/*
 * Takes events one at a time, hands each to the handler for its kind and then decides whether the
 * two timers keep running. Canvas input first updates the shared Mouse and key state, then runs a
 * logic step and asks for a repaint without waiting for a tick. Menu, drop and close events pass
 * FilterGuiEvent first, so a pending transform can be finished before the command acts. The logic
 * step follows the windows manager's state, so one window's logic runs at a time. WindowsManager
 * and GGToolbar are used without a test, so both must exist before events are dispatched.
 */
#include "app/loop/main_event_loop.h"

#include <cmath>
#include <string>

#include "app/application/application.h"
#include "app/files/board_activation.h"
#include "app/files/file_manager.h"
#include "app/files/pending_file_operations.h"
#include "app/loop/crash_guard.h"
#include "app/loop/loop_pacing.h"
#include "app/windows/dialog_windows.h"
#include "app/windows/gui_menus.h"
#include "app/windows/side_window_places.h"
#include "app/windows/windows_manager.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/board.h"
#include "document/layers_group.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/input_state.h"
#include "foundation/paths.h"
#include "panels/dialogs/board_setup.h"
#include "panels/dialogs/board_texture_dialog.h"
#include "panels/dialogs/brightness_dialog.h"
#include "panels/dialogs/hsl_dialog.h"
#include "panels/dialogs/pose_constructor.h"
#include "panels/dialogs/text_dialog.h"
#include "panels/elements/elements_window.h"
#include "platform/canvas_painter.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "platform/gadgets.h"
#include "platform/runtime_error.h"
#include "platform/system.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/tool_engine.h"
#include "widgets/base/commands.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/side_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/brushes/brush_editor.h"
#include "widgets/brushes/brush_images_manager.h"
#include "widgets/toolbar/canvas_pointer.h"
#include "widgets/toolbar/colors_window.h"
#include "widgets/toolbar/presets_window.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"

TTimerRef Timer60, Timer10;
int32_t LoopSuspended = 0;

namespace {

// An engine is busy while its ready is 0; with no active engine nothing is busy. Handlers that
// test this drop the event rather than keep it for later.
bool EngineBusy() {
  return ActiveToolEngine && ActiveToolEngine->ready == 0;
}

// Null when the event has no source or its source is not a gadget, a timer for example, so callers
// test the result.
TGadgetRef SourceGadget(const TEventRef& event) {
  return std::dynamic_pointer_cast<TGadget>(event->source);
}

bool FromCanvas(const TEventRef& event) {
  return Canvas && event->source == Canvas;
}

// The two canvases whose input drives the model.
bool FromModelCanvas(const TEventRef& event) {
  return FromCanvas(event) || (GGPoseConstructor && GGPoseConstructor->PECanvas &&
                               event->source == GGPoseConstructor->PECanvas);
}

void RequestCanvasRedraw() {
  if (Canvas) Canvas->Redraw();
}

// Keys and buttons whose release went to another window would stay down.
void ReleaseHeldInput() {
  // Mouse totals are derived from the three buttons, so they are recalculated after the buttons
  // are cleared.
  KeyDownFlags.fill(0);
  Mouse.b1 = Mouse.b2 = Mouse.b3 = 0;
  Mouse.CalcButtonTotals();
}

// Sine and cosine of whole degrees, exact at quarter turns as the painter's,
// so the mapping is the exact inverse of the view's drawing there.
void SinCosDegrees(int32_t degrees, float& s, float& c) {
  // The remainder of a negative number is negative in C++, so 360 is added before the second
  // remainder. For -90 this gives 270, which picks index 3 below: sine -1, cosine 0.
  const int32_t d = ((degrees % 360) + 360) % 360;
  if (d % 90 == 0) {
    static const float kSin[4] = {0, 1, 0, -1};
    static const float kCos[4] = {1, 0, -1, 0};
    s = kSin[d / 90], c = kCos[d / 90];
    return;
  }
  const double r = d * M_PI / 180.0;
  s = static_cast<float>(std::sin(r)), c = static_cast<float>(std::cos(r));
}

void RouteGuiEvent(const TEventRef& event) {
  if (EngineBusy()) return;
  RouteGadgetEvent(event);
  KeepCanvasFocused(event);
}

// The flag is taken by reference, so the toolbar's own record of the window goes to 0 together
// with the window.
void HideToolWindow(const TGadgetRef& window, int32_t& shownFlag) {
  window->Hide();
  shownFlag = 0;
}

// Closing a window never destroys it here: the owner is told to cancel, confirm or reset, and the
// manager's state is then changed. The filter runs before the window is looked up, so a pending
// transform is completed even if the window turns out to be none of those below.
void CloseWindow(const TEventRef& event) {
  if (EngineBusy()) return;
  FilterGuiEvent(event);
  const TGadgetRef window = SourceGadget(event);
  if (!window) return;
  using M = TWindowsManager;
  if (window == MainWindow) {
    // Closing the main window sends the same menu command as EVENT_APP_TERMINATE, so both ways of
    // ending the program share one path.
    EmitEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 110));
  } else if (window == PoseConstructorWindow) {
    WindowsManager->SetState(M::NORMAL);
  } else if (window == BoardSetupWindow) {
    // Cancel comes before the state change, while the dialog is still the manager's current one;
    // the colour dialogs below keep the same order.
    GGBoardSetup->Cancel();
    WindowsManager->SetState(M::NORMAL);
  } else if (window == GridWindow || window == ResizeBoardWindow || window == BoardTextureWindow ||
             window == BrushImagesManagerWindow || window == SettingsWindow ||
             window == ExportImageWindow || window == AboutWindow ||
             window == KeyboardShortcutsWindow) {
    WindowsManager->SetState(M::NORMAL);
  } else if (window == HueSaturationWindow) {
    GGchangeHSL->Cancel();
    WindowsManager->SetState(M::NORMAL);
  } else if (window == BrightnessContrastWindow) {
    GGchangeBrightness->Cancel();
    WindowsManager->SetState(M::NORMAL);
  } else if (window == PresetsManagerWindow) {
    GGbrushPresetsList->Init();
    WindowsManager->SetState(M::NORMAL);
  } else if (window == NewNameWindow || window == ColorPickerWindow) {
    WindowsManager->AutomaticSetState();
  } else if (window == EnterNameWindow) {
    GGsetName->Cancel();
  } else if (window == TextWindow) {
    // Closing the text window confirms it, as closing the brush editor does, while the name window
    // above is cancelled.
    GGenterText->Ok();
  } else if (window == BrushEditorWindow) {
    GGbrushEditor->Ok();
    WindowsManager->SetState(M::NORMAL);
  } else if (window == ColorsWindow) {
    HideToolWindow(window, GGToolbar->GGcolor->showColorsWindow);
  } else if (window == PresetsWindow) {
    HideToolWindow(window, GGToolbar->GGbrush->showBrushPresetsWindow);
  } else if (window == TreeViewWindow) {
    HideToolWindow(window, GGToolbar->GGswitches->showLayersWindow);
  } else if (window == ToolsWindow) {
    HideToolWindow(window, GGToolbar->GGswitches->showToolsWindow);
  }
}

// An image goes into a new layer through the transform tool: the path waits
// for the logic step once the transform tool's move is chosen. Only a colour
// layers group takes it, and not while a transform is pending.
void DropImage(const std::string& path) {
  if (!ActiveLayersGroup || ActiveLayersGroup->format != PF_RGBA8888) return;
  // DropFile has already run the filter, which finishes a pending transform, so this refuses the
  // image only if a pixmap is still held after that.
  if (BitmapTransformEngine && BitmapTransformEngine->PixmapIN) return;
  // A path that is not empty counts as asked work, so the timers keep running for it even while
  // the program is suspended.
  DroppedImagePath = path;
  RunCommand("toolbox.bitmap.move");
}

// A board file is loaded, after the save-first question when the board has
// changes. An untitled board is named first and saved before the load.
void DropBoardFile(const std::string& path) {
  // Starting from ANSWER_NO lets an unchanged board, or none, go straight to the load. An answer
  // other than yes or no matches neither branch below, so nothing is saved or loaded.
  int32_t answer = ANSWER_NO;
  if (ActiveBoard && BoardModified == 1)
    answer = Proceed(
        "The current image has been changed! Do you want to save it before loading a new one?");
  if (answer == ANSWER_NO) {
    LoadPath = path;
    lastAccessedDirectory = EnsureTrailingSlash(ExtractFolder(path));
  } else if (answer == ANSWER_YES) {
    std::string target = ActiveBoard->path;
    if (target.empty()) {
      target = RequestSavePath("Quillora file", NativeFileExtension,
                               ProposedSavePath(ActiveBoard->name));
      // Leaving the file request without a path gives up the load as well, since neither SavePath
      // nor LoadPath has been set yet.
      if (target.empty()) return;
      lastAccessedDirectory = EnsureTrailingSlash(ExtractFolder(target));
    }
    // Both paths are set together and only requested here; the work itself is done later, outside
    // this handler.
    SavePath = target;
    LoadPath = path;
  }
}

// A file dropped on the main window, by its extension (exact, lower case).
void DropFile(const TEventRef& event) {
  if (EngineBusy()) return;
  FilterGuiEvent(event);
  const std::string extension = ExtractExtension(event->text);
  if (extension == "png" || extension == "jpg" || extension == "tga" || extension == "bmp")
    DropImage(event->text);
  else if (extension == NativeFileExtension)
    DropBoardFile(event->text);
}

// Whether the event comes from a gadget of the group (or of a group inside
// it): a gadget's own group is its extra, and its panel lies in the group's.
bool FromGroup(const TEventRef& event, const std::shared_ptr<TGadgetsGroup>& group) {
  // The tests go from cheap to costly: the event's extra, the source's extra, then a walk up the
  // parents from the source's target. A group without a panel ends the walk before it starts, and
  // the answer is false.
  if (!group) return false;
  if (event->extra == group) return true;
  const TGadgetRef source = SourceGadget(event);
  if (!source) return false;
  if (source->extra == group) return true;
  TGadget* panel = group->Group ? group->Group->Target() : nullptr;
  for (TGadget* g = source->Target(); g && panel; g = g->parent)
    if (g == panel) return true;
  return false;
}

// Commands that leave a pending transform alone: its own options, the
// toolbar's view and switches sections, Undo, Redo and the View and Help
// menus.
bool LeavesTransformPending(const TEventRef& event) {
  if (event->id == EVENT_GADGET_ACTION || event->id == EVENT_GADGET_SELECT) {
    // Other gadgets fall through to false, which makes ApplicationFilterGuiEvent finish the
    // transform before their command runs.
    return (GGbitmapLayer && (FromGroup(event, GGbitmapLayer->GGtransform) ||
                              FromGroup(event, GGbitmapLayer->GGtransform->TransformTools))) ||
           (GGToolbar &&
            (FromGroup(event, GGToolbar->GGview) || FromGroup(event, GGToolbar->GGswitches)));
  }
  // By number, 201, 202 and anything from 701 up leave the transform pending. The quit command 110
  // does not, nor does 700 itself.
  if (event->id == EVENT_MENU_ACTION)
    return event->data == 201 || event->data == 202 || event->data > 700;
  // Other kinds of event, such as a dropped file or a window being closed, complete the transform.
  return false;
}

// The position must be stored in Mouse before LogicAndRedraw, because the logic step works from
// that shared state. Routing to the gadgets comes last and happens for moves over canvases and
// other gadgets alike.
void MouseMove(const TEventRef& event) {
  UpdateCanvasPointer(event);
  KeepCanvasFocused(event);
  if (FromModelCanvas(event)) {
    if (FromCanvas(event)) {
      MapPointerToView(event->x, event->y);
    } else {
      // The pose constructor's canvas is drawn unturned and unflipped from
      // its top-left, whatever the board's view does.
      Mouse.x = event->x, Mouse.y = event->y;
      // View and canvas positions are the same here, so no rotation, origin or flip is applied.
      Mouse.xP = static_cast<float>(event->x), Mouse.yP = static_cast<float>(event->y);
    }
    LogicAndRedraw();
  } else {
    ResetBrushImageNameLabels(event);
  }
  RouteGadgetEvent(event);
}

void MouseButton(const TEventRef& event, bool down) {
  KeepCanvasFocused(event);
  // Buttons pressed on other gadgets never reach the Mouse state; those gadgets report through
  // their own action events.
  if (!FromModelCanvas(event)) return;
  if (down) {
    InputMouseDown(event->data);
  } else {
    InputMouseUp(event->data);
  }
  LogicAndRedraw();
}

// A key that goes down in a text field (a modifier: the rest is typing) is
// held from now on but no key hit, so typing there fires no shortcut.
bool FromTextEntry(const TEventRef& event) {
  const TGadgetRef source = SourceGadget(event);
  TGadget* target = source ? source->Target() : nullptr;
  return target && (target->kind == GADGET_TEXTFIELD || target->kind == GADGET_TEXTAREA);
}

// Key state is recorded whatever gadget the event came from, but only a model canvas gets an
// immediate logic step. Keys from elsewhere wait for the next step to be seen.
void Key(const TEventRef& event, bool down) {
  if (down && FromTextEntry(event)) {
    InputKeyHeld(event->data);
  } else if (down) {
    InputKeyDown(event->data);
  } else {
    InputKeyUp(event->data);
  }
  if (FromModelCanvas(event)) LogicAndRedraw();
}

// Each key and pointer event of the window system tells which of Shift,
// Ctrl and Alt are held, even when their key events went to another program
// or never came after a grab.
void TakeReportedModifiers(const TEventRef& event) {
  // Without reported modifiers event->mods says nothing, and using it could release keys that are
  // really held.
  if (!event->modsReported) return;
  switch (event->id) {
    case EVENT_KEY_DOWN:
    case EVENT_KEY_UP:
      // A key event may itself be the modifier changing, so the key, its direction and the repeat
      // flag go along with the reported set.
      InputKeyEventModifiers(event->data, event->id == EVENT_KEY_DOWN, event->mods,
                             event->autoRepeat);
      break;
    case EVENT_KEY_CHAR:
    case EVENT_MOUSE_DOWN:
    case EVENT_MOUSE_UP:
    case EVENT_MOUSE_MOVE:
    case EVENT_MOUSE_WHEEL:
      InputEventModifiers(event->mods);
      break;
    default:
      break;
  }
}

}  // namespace

// Runs the logic of the window named by the manager's state, then clears the hits so that one
// click or key press is acted on once. The marker's pos records which branch was entered, for the
// function trace.
void RunLogicStep() {
  {
    // The marker lives in this inner block so that it is gone before the trace is checked below;
    // without the block it would count itself as a function left open.
    TAFdebugScope marker("Root:F:Logic");
    using M = TWindowsManager;
    switch (WindowsManager->state) {
      case M::NORMAL:
        marker->pos = 10;
        App->Logic();
        Mouse.ClearMouseHit();
        break;
      case M::BOARD_SETUP:
        marker->pos = 20;
        break;
      case M::COLOR_PICKER:
        marker->pos = 30;
        break;
      case M::POSE_CONSTRUCTOR:
        marker->pos = 40;
        // While the pose canvas is missing or disabled, its logic is skipped and the mouse hits
        // are left uncleared.
        if (GGPoseConstructor->PECanvas && !GGPoseConstructor->PECanvas->Disabled()) {
          GGPoseConstructor->Logic();
          Mouse.ClearMouseHit();
        }
        break;
      case M::CHANGE_HSL:
        marker->pos = 50;
        GGchangeHSL->Logic();
        Mouse.ClearMouseHit();
        break;
      case M::CHANGE_BRIGHTNESS:
        marker->pos = 60;
        GGchangeBrightness->Logic();
        Mouse.ClearMouseHit();
        break;
      case M::BRUSH_EDITOR:
        marker->pos = 70;
        GGbrushEditor->Logic();
        Mouse.ClearMouseHit();
        break;
      case M::BOARD_TEXTURE:
        marker->pos = 80;
        GGboardTexture->Logic();
        Mouse.ClearMouseHit();
        break;
      default:
        break;
    }
    // Buffered key hits go in each state, including those without logic, so a key pressed during
    // board setup does not fire once the normal state returns.
    ClearKeyHitsBuffered();
  }
  const auto& left = ActiveFunctionsDebug.ActiveFunctions;
  // A marker left over means that some function entered the trace without leaving it. The names
  // are joined into the error so the culprit can be found.
  if (left.empty()) return;
  Notify("ActiveFunctionsDebug.ActiveFunctions.Count()=" + std::to_string(left.size()));
  std::string names;
  for (const TAFdebugRef& marker : left) names += marker->name + ", ";
  RuntimeError("ActiveFunctionsDebug error:" + names);
}

void LogicAndRedraw() {
  RunLogicStep();
  RequestCanvasRedraw();
}

void MapPointerToView(int32_t x, int32_t y) {
  Mouse.x = x;
  Mouse.y = y;
  float ox = 0, oy = 0;
  // With no canvas or no graphics the origin stays at 0, 0.
  if (TGraphicsRef graphics = Canvas ? CanvasGraphics(Canvas.get()) : nullptr) {
    ox = graphics->state.xOrigin;
    oy = graphics->state.yOrigin;
  }
  float s, c;
  SinCosDegrees(ViewRotation, s, c);
  const float dx = static_cast<float>(x - ViewCenterX), dy = static_cast<float>(y - ViewCenterY);
  // Turns the offset from the view centre by ViewRotation, then subtracts the canvas origin. At 90
  // degrees s is 1 and c is 0, so an offset of (10, 0) gives xP = -ox and yP = 10 - oy.
  Mouse.xP = dx * c - dy * s - ox;
  Mouse.yP = dx * s + dy * c - oy;
  // Flips follow the rotation and mirror about the centre: with ViewCenterX at 400, an xP of 300
  // becomes 500. Mouse.x then takes the mirrored value cut to a whole number, so it is no longer
  // the raw canvas pixel.
  if (ViewFlippedHorizontally == 1) {
    Mouse.xP = 2.0f * ViewCenterX - Mouse.xP;
    Mouse.x = static_cast<int32_t>(Mouse.xP);
  }
  if (ViewFlippedVertically == 1) {
    Mouse.yP = 2.0f * ViewCenterY - Mouse.yP;
    Mouse.y = static_cast<int32_t>(Mouse.yP);
  }
}

void KeepCanvasFocused(const TEventRef& event) {
  const TGadgetRef focused = FocusedGadget();
  if (!focused) return;
  if (!FromCanvas(event)) return;
  // A focused gadget may stand for an inner one, so the kind is read from its target when it has
  // one.
  const int32_t kind = focused->Target() ? focused->Target()->kind : focused->kind;
  if (focused != Canvas && kind != GADGET_TEXTFIELD && kind != GADGET_TEXTAREA) Canvas->Activate();
  LayerThumbnailImage = nullptr;
}

void ResetBrushImageNameLabels(const TEventRef& event) {
  if (!event->source) return;
  // The name must be non-empty, so the label is set once and not again on each further move over
  // the panel.
  if (GGbrushManager && GGbrushManager->Group && event->source == GGbrushManager->Group &&
      !GGbrushManager->brushImageName.empty() && !GGbrushManager->SelectedSwatch) {
    GGbrushManager->brushImageName.clear();
    if (GGbrushManager->BrushImageNameLabel) GGbrushManager->BrushImageNameLabel->SetText("");
  }
  if (GGbrushEditor && GGbrushEditor->Group && event->source == GGbrushEditor->Group &&
      !GGbrushEditor->brushImageName.empty() && !GGbrushEditor->SelectedSwatch) {
    GGbrushEditor->brushImageName.clear();
    if (GGbrushEditor->BrushImageNameLabel)
      GGbrushEditor->BrushImageNameLabel->SetText("Brush Image:");
  }
}

void ApplicationFilterGuiEvent(const TEventRef& event) {
  // PixmapIN marks a pending transform; without one the filter costs nothing and the command goes
  // on.
  if (!event || !BitmapTransformEngine || !BitmapTransformEngine->PixmapIN) return;
  if (LeavesTransformPending(event)) return;
  // The busy pointer has to be set before Finish and put back after it, since Finish runs to its
  // end within this call.
  PointerShapeCallback(3);
  BitmapTransformEngine->Finish();
  PointerShapeCallback(0);
}

void DispatchEvent(const TEventRef& event) {
  if (!event) return;
  // Read before the switch, because the handler may clear the very need that should keep the
  // timers going.
  const bool needed = LoopNeedsTimers();
  // Modifiers are corrected before the handlers run, so a click already sees the right Shift, Ctrl
  // and Alt.
  TakeReportedModifiers(event);
  switch (event->id) {
    case EVENT_TIMER_TICK:
      // This break leaves only the switch, so PaceLoopTimers below still runs and can stop the
      // timers.
      if (LoopSuspended == 1 && !AskedWorkPending()) break;
      if (event->source == Timer60)
        RunLogicStep();
      else if (event->source == Timer10)
        RequestCanvasRedraw();
      break;
    case EVENT_MOUSE_MOVE:
      MouseMove(event);
      break;
    case EVENT_MOUSE_WHEEL:
      if (!FromCanvas(event) || !ActiveBoard) break;
      // Only 1 zooms out; any other wheel value zooms in.
      if (event->data == 1)
        ActiveBoard->ZoomOut();
      else
        ActiveBoard->ZoomIn();
      GGToolbar->UpdateGadgets();
      break;
    case EVENT_MOUSE_LEAVE:
      // The program's own pointer leaves the canvas with the mouse, even
      // when no move over another window follows.
      if (event->source == Canvas && CustomCursor && CustomCursor->systemPointer == 0) {
        CustomCursor->SetSystemPointer();
        // The canvas is asked to paint again so that the program's own pointer does not stay drawn
        // on it.
        EmitEvent(TEvent::Make(EVENT_GADGET_PAINT, Canvas));
      }
      RouteGadgetEvent(event);
      break;
    case EVENT_MOUSE_DOWN:
      MouseButton(event, true);
      break;
    case EVENT_MOUSE_UP:
      MouseButton(event, false);
      break;
    case EVENT_KEY_DOWN:
      Key(event, true);
      break;
    case EVENT_KEY_UP:
      Key(event, false);
      break;
    case EVENT_KEY_CHAR:
      InputCharacter(event->data);
      break;
    case EVENT_GADGET_ACTION:
    case EVENT_GADGET_SELECT:
      RouteGuiEvent(event);
      break;
    case EVENT_GADGET_LOST_FOCUS:
      // Only the canvas losing focus releases the held input; focus moving between other gadgets
      // leaves it as it is.
      if (FromCanvas(event)) ReleaseHeldInput();
      break;
    case EVENT_APP_SUSPEND:
      LoopSuspended = 1;
      ReleaseHeldInput();
      break;
    case EVENT_APP_RESUME:
      LoopSuspended = 0;
      // A modifier held through the focus coming back sends no key event.
      InputEventModifiers(QueryKeyboardModifiers());
      RefreshSideWindows();
      break;
    case EVENT_MENU_ACTION:
      if (EngineBusy()) break;
      FilterGuiEvent(event);
      GuiMenus->ManageEvent(event->data);
      break;
    case EVENT_WINDOW_ACCEPT:
      DropFile(event);
      break;
    case EVENT_WINDOW_CLOSE:
      CloseWindow(event);
      break;
    case EVENT_WINDOW_MOVE:
    case EVENT_WINDOW_SIZE:
      FollowMainWindowArea();
      break;
    case EVENT_APP_TERMINATE:
      if (EngineBusy()) break;
      FilterGuiEvent(event);
      EmitEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 110));
      break;
    default:
      if (event->id == EventColorChanged) {
        GGToolbar->GGcolor->UpdateGadgets();
        GGcolors->UpdateGadgets();
      }
      break;
  }
  // Events dropped by a busy engine get here too, and they count as input that keeps the timers
  // awake.
  PaceLoopTimers(event, Millisecs(), needed);
}

int32_t MainEventLoop() {
  EmitEvent(TEvent::Make(EVENT_GADGET_PAINT, Canvas));
  LoopSuspended = 0;
  StartLoopTimers(Millisecs());
  for (;;) {
    TEventRef event = WaitEvent();
    // Tested before the event is, so a pending crash is raised even when the wait returned
    // nothing.
    RaisePendingCrash();
    if (!event) break;
    DispatchEvent(event);
  }
  return 0;
}
