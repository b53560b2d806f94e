// TApplication::Logic_ShortCuts: once per logic step, the shortcut keys of
// the selected element's kind run commands, from one table per key list.
// Most commands press the control a click would press (a toolbox button, a
// button of the Elements window, a colour marker's swap, a brush-size arrow); the
// windows that own those controls register them. The quick eye dropper
// (left Alt held) and the brush parameter drags (O, R, S held) act here.
// Within one list only the first key hit acts; the others keep their hits
// for a later step.
#include "app/application/shortcut_dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

#include "app/application/application.h"
#include "brushes/other_tool_settings.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/element_base.h"
#include "document/layer_mask.h"
#include "document/selection.h"
#include "document/view_state.h"
#include "foundation/function_trace.h"
#include "foundation/input_state.h"
#include "platform/system.h"
#include "raster/start_up_limits.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/brush_engine.h"
#include "tools/eye_dropper_engine.h"
#include "tools/magic_wand_engine.h"
#include "tools/tool_engine.h"
#include "widgets/base/commands.h"
#include "widgets/base/shortcut_table.h"
#include "widgets/color/brush_size_selector.h"
#include "widgets/toolbar/canvas_pointer.h"
#include "widgets/toolboxes/brush_options.h"
#include "widgets/toolboxes/splines_toolboxes.h"
#include "widgets/toolboxes/toolboxes_module.h"

int32_t LastShortcutTime = 0;
int32_t EyedropperBorrowedSlot = EYEDROPPER_SLOT_NONE;

namespace {

constexpr int32_t SelectionLineGateMs = 200, BracketRepeatMs = 1000;
constexpr int32_t KeyLeftAlt = 164, KeyHome = 36, KeyOpenBracket = 219, KeyCloseBracket = 221;

int32_t Now() {
  return static_cast<int32_t>(Millisecs());
}

bool Hit(const TShortCutRef& shortcut) {
  return shortcut && shortcut->IsHit() == 1;
}

bool Down(const TShortCutRef& shortcut) {
  return shortcut && shortcut->IsDown() == 1;
}

// After the command the buffered keys are flushed, so the key's character
// does not reach a text field as well.
constexpr int32_t FLUSH = 1;

// One key of a list and the command it runs. A null command would take the
// key and do nothing; every row names one.
struct TKeyCommand {
  const TShortCutRef& shortcut;
  const char* command;
  int32_t flags = 0;
  // A hit this soon after LastShortcutTime is taken without effect; an
  // effect sets LastShortcutTime.
  int32_t gateMs = 0;
};

void Run(const TKeyCommand& key) {
  if (key.command) {
    const int32_t now = Now();
    if (key.gateMs == 0) {
      RunCommand(key.command);
    } else if (now - LastShortcutTime > key.gateMs) {
      RunCommand(key.command);
      LastShortcutTime = now;
    }
  }
  if (key.flags & FLUSH) FlushKeysBuffered();
}

// The first key of the list that reports a hit runs; the others keep their
// hits for a later step. True when one did.
template <size_t N>
bool FirstHit(const TKeyCommand (&keys)[N]) {
  for (const TKeyCommand& key : keys)
    if (Hit(key.shortcut)) {
      Run(key);
      return true;
    }
  return false;
}

// A function key (by its key code) and its command.
struct TFunctionKey {
  int32_t key;
  const char* command;
};

template <size_t N>
bool FirstFunctionKey(const TFunctionKey (&keys)[N]) {
  for (const TFunctionKey& key : keys)
    if (KeyHitBuffered(key.key) == 1) {
      RunCommand(key.command);
      return true;
    }
  return false;
}

const TKeyCommand ZoomKeys[] = {
    {ZoomInShortcut, "view.zoom-in"},
    {ZoomOutShortcut, "view.zoom-out"},
};

// The element toolboxes' transform rows.
const TKeyCommand PanelKeys[] = {
    {TranslateShortcut, "toolbox.panel.move"},
    {ScaleShortcut, "toolbox.panel.scale"},
    {RotateShortcut, "toolbox.panel.rotate"},
    {PointerShortcut, "toolbox.panel.pointer"},
};
const TKeyCommand PerspectiveKeys[] = {
    {TranslateShortcut, "toolbox.perspective.move"},
    {RotateShortcut, "toolbox.perspective.rotate"},
};
const TKeyCommand PoseKeys[] = {
    {TranslateShortcut, "toolbox.pose.move"},
    {ScaleShortcut, "toolbox.pose.scale"},
    {RotateShortcut, "toolbox.pose.rotate"},
    {PointerShortcut, "toolbox.pose.pointer"},
};

// A selected bitmap layer or mask, while no transform is pending.
const TKeyCommand BitmapLayerKeys[] = {
    {ClipToLayerBellowShortcut, "elements.clip-bitmap-layer", FLUSH},
    {MergeShortcut, "elements.merge", FLUSH},
    {ShowSelectionToggleShortcut, "select.toggle-line", FLUSH, SelectionLineGateMs},
    {CopyBitmapAreaAsLayerShortcut, "select.copy-as-layer", FLUSH},
    {CutBitmapAreaAsLayerShortcut, "select.cut-as-layer", FLUSH},
    {PasteBitmapAreaAsLayerShortcut, "select.paste-as-layer", FLUSH},
    {BrushEditorShortcut, "toolbox.bitmap.brush-editor", FLUSH},
    {QuickWandShortcut, "select.quick-wand"},
};

// The bitmap toolbox's tools and its transform's operations.
const TKeyCommand BitmapToolKeys[] = {
    {SwapColorsShortcut, "colors.swap-for-layer"},
    {SelectBrushShortcut, "toolbox.bitmap.brush"},
    {SelectEraserShortcut, "toolbox.bitmap.eraser"},
    {SelectBucketShortcut, "toolbox.bitmap.bucket"},
    {SelectGradientShortcut, "toolbox.bitmap.gradient"},
    {SelectEyedropperShortcut, "toolbox.bitmap.eye-dropper"},
    {SelectLassoShortcut, "toolbox.bitmap.lasso"},
    {SelectMagicWandShortcut, "toolbox.bitmap.magic-wand"},
    {TranslateShortcut, "toolbox.bitmap.move"},
    {ScaleShortcut, "toolbox.bitmap.scale"},
    {RotateShortcut, "toolbox.bitmap.rotate"},
    {ShearXShortcut, "toolbox.bitmap.shear-x"},
    {ShearYShortcut, "toolbox.bitmap.shear-y"},
};

// A selected splines layer.
const TKeyCommand SplinesLayerKeys[] = {
    {ClipToLayerBellowShortcut, "elements.clip-splines-layer", FLUSH},
    {MergeShortcut, "elements.merge", FLUSH},
    {ShowSelectionToggleShortcut, "select.toggle-line"},
    {DeselectShortcut, "select.reset", FLUSH},
    {SwapColorsShortcut, "colors.swap-for-layer"},
    {MakeSplineShortcut, "toolbox.splines.make-spline"},
    {SelectEyedropperShortcut, "toolbox.splines.eye-dropper"},
    {ModifySplineShortcut, "toolbox.splines.modify"},
    {TranslateShortcut, "toolbox.splines.move"},
    {ScaleShortcut, "toolbox.splines.scale"},
    {RotateShortcut, "toolbox.splines.rotate"},
};

// The modify tool's tasks, and the size arrows of the chosen spline tool's
// options (making or modifying).
const TKeyCommand SplineEditKeys[] = {
    {EditPointsShortcut, "toolbox.splines.edit-points"},
    {MoveSplineShortcut, "toolbox.splines.move-spline"},
};
const TKeyCommand SplineSizeKeys[] = {
    {BrushSizeUp1Shortcut, "toolbox.spline-size.up-1"},
    {BrushSizeDown1Shortcut, "toolbox.spline-size.down-1"},
    {BrushSizeUp5Shortcut, "toolbox.spline-size.up-5"},
    {BrushSizeDown5Shortcut, "toolbox.spline-size.down-5"},
};
const TFunctionKey SplineBracketKeys[] = {
    {KeyCloseBracket, "toolbox.spline-size.up-1"},
    {KeyOpenBracket, "toolbox.spline-size.down-1"},
};

const TKeyCommand BorderSplineKeys[] = {
    {ModifySplineShortcut, "toolbox.frame.modify"},
    {TranslateShortcut, "toolbox.frame.move"},
    {ScaleShortcut, "toolbox.frame.scale"},
    {RotateShortcut, "toolbox.frame.rotate"},
};

const TKeyCommand BrushSizeKeys[] = {
    {BrushSizeUp1Shortcut, "toolbox.brush-size.up-1"},
    {BrushSizeDown1Shortcut, "toolbox.brush-size.down-1"},
    {BrushSizeUp5Shortcut, "toolbox.brush-size.up-5"},
    {BrushSizeDown5Shortcut, "toolbox.brush-size.down-5"},
};

void ShowBrushChange(TSuperBrushTool& tool, bool pointer) {
  if (auto panel = ActiveBrushPanel())
    SetSpinnerValue(panel->OpacitySpinner, tool.opacityDefault * 100);
  if (auto selector = ActiveBrushSizeSelector()) selector->SetDabPixmap(tool);
  if (pointer && CustomCursor) CustomCursor->UpdateBrushPointerShape(&tool);
}

// The next multiple of five in the direction of the motion.
int32_t SnapSizeToFive(int32_t size, int32_t dx) {
  if (dx > 0) return size / 5 * 5 + 5;
  if (size % 5 == 0) size -= 5;
  return size / 5 * 5;
}

// The layer the bitmap branch works on: the selected bitmap layer, or the
// owner of the selected mask.
std::shared_ptr<TBitmapLayer> BranchLayer() {
  if (ActiveBitmapLayer && SelectedElement.get() == ActiveBitmapLayer.get())
    return ActiveBitmapLayer;
  if (ActiveMask) return ActiveMask->BitmapLayer.lock();
  return nullptr;
}

// The selection lies on the panel of the layer's layers group.
bool SelectionOnLayerPanel(const TBitmapLayer& layer) {
  if (!Selection || Selection->Tiles.empty()) return false;
  TSuperLayersGroup* group = layer.GetLayersGroup();
  return group && Selection->GetPanel() == group->GetPanel();
}

// Copy or cut of the selection into a new layer: the Elements window's
// button, when the selection lies on the layer's panel.
void SelectionAsLayer(const char* button) {
  const std::shared_ptr<TBitmapLayer> layer = BranchLayer();
  if (layer && SelectionOnLayerPanel(*layer)) RunCommand(button);
}

// X: the swap of the Colors window's marker on a colour layer, of the
// toolbar's marker on an alpha one (whose colours the toolbar put aside).
void SwapColorsForLayer() {
  const TBitmapLayer* layer = nullptr;
  if (ActiveSplinesLayer && SelectedElement.get() == ActiveSplinesLayer.get())
    layer = ActiveSplinesLayer.get();
  else if (const std::shared_ptr<TBitmapLayer> branch = BranchLayer())
    layer = branch.get();
  if (!layer) return;
  if (layer->format == PF_RGBA8888)
    RunCommand("colors.swap");
  else if (layer->format == PF_A8)
    RunCommand("toolbar.color.swap");
}

// The quick magic wand: one click of the wand at the pointer on the
// selected bitmap layer, with its own settings.
void QuickWand() {
  const std::shared_ptr<TBitmapLayer> layer = BranchLayer();
  if (!layer || layer != ActiveBitmapLayer || !ActiveToolEngine || ActiveToolEngine->ready != 1 ||
      !MagicWandEngine)
    return;
  MagicWandEngine->Init(MagicWandToolSettings, layer, 0);
  Mouse.h1 = 1;
  MagicWandEngine->Logic();
  Mouse.h1 = 0;
}

bool QuickEyedropperTool() {
  return ActiveTool && (ActiveTool == CurrentBrushTool || ActiveTool == CurrentEraserTool ||
                        ActiveTool == BucketToolSettings || ActiveTool == GradientToolSettings ||
                        ActiveTool == EyeDropperToolSettings);
}

// The bitmap-layer branch; 1 when the step ends at once (left Alt held
// with the eye dropper already chosen).
int32_t BitmapLayerBranch(TApplication& app) {
  const std::shared_ptr<TBitmapLayer> layer = BranchLayer();
  if (!layer) return 0;
  const bool transformPending = BitmapTransformEngine && BitmapTransformEngine->PixmapIN;
  if (!transformPending) FirstHit(BitmapLayerKeys);

  if (BrushEngine && ActiveToolEngine == BrushEngine) app.Shortcuts_BrushEngine();

  if (CommandEnabled("toolbox.bitmap.brush")) FirstHit(BitmapToolKeys);

  // The quick eye dropper takes the bitmap slot while left Alt is held.
  if (QuickEyedropperTool() && Down(QuickEyeDropperShortcut) && app.eyedropperViaShortcut == 0) {
    if (BitmapToolChosen("toolbox.bitmap.eye-dropper")) return 1;
    app.UsedToolBeforeEyedropper = ActiveTool;
    app.UsedEngineBeforeEyedropper = ActiveToolEngine;
    ActiveTool = EyeDropperToolSettings;
    ActiveToolEngine = EyeDropperEngine;
    if (EyeDropperEngine) EyeDropperEngine->Init(EyeDropperToolSettings, layer);
    app.eyedropperViaShortcut = 1;
    EyedropperBorrowedSlot = EYEDROPPER_SLOT_BITMAP;
  }
  return 0;
}

void SplinesLayerBranch(TApplication& app) {
  // F9 to F11 and Escape would press the direction constraints' toggles,
  // which the toolbar does not have: they do nothing.
  if (!FirstHit(SplinesLayerKeys)) {
    const int32_t tool = ChosenSplineOptions();
    if (tool != 0) {
      const bool editKey = tool == 2 && FirstHit(SplineEditKeys);
      if (!editKey && !FirstHit(SplineSizeKeys)) FirstFunctionKey(SplineBracketKeys);
      app.Shortcuts_SplineBrushSize();
    }
  }

  // The quick eye dropper takes the splines slot while left Alt is held.
  if (ChosenSplineOptions() != 0 && Down(QuickEyeDropperShortcut) &&
      app.eyedropperViaShortcut == 0) {
    app.UsedToolBeforeEyedropper = ActiveTool;
    app.UsedEngineBeforeEyedropper = ActiveSplinesEngine;
    ActiveTool = EyeDropperToolSettings;
    ActiveSplinesEngine = EyeDropperEngine;
    if (EyeDropperEngine) EyeDropperEngine->Init(EyeDropperToolSettings, ActiveSplinesLayer);
    app.eyedropperViaShortcut = 1;
    EyedropperBorrowedSlot = EYEDROPPER_SLOT_SPLINES;
  }
}

TCommand KeyRow(const char* name, std::function<void()> run) {
  TCommand command;
  command.name = name;
  command.run = std::move(run);
  return command;
}

}  // namespace

void RegisterShortcutCommands() {
  RegisterCommand(
      KeyRow("select.toggle-line", [] { ShowSelectionLine = ShowSelectionLine == 1 ? 0 : 1; }));
  RegisterCommand(KeyRow("select.reset", [] {
    if (Selection) Selection->Reset();
  }));
  RegisterCommand(KeyRow("select.copy-as-layer", [] { SelectionAsLayer("elements.copy"); }));
  RegisterCommand(KeyRow("select.cut-as-layer", [] { SelectionAsLayer("elements.cut"); }));
  RegisterCommand(KeyRow("select.paste-as-layer", [] {
    if (dynamic_cast<TBitmapLayer*>(CPelement.get())) RunCommand("elements.paste");
  }));
  RegisterCommand(KeyRow("select.quick-wand", QuickWand));
  RegisterCommand(KeyRow("colors.swap-for-layer", SwapColorsForLayer));
}

int32_t TApplication::Logic_ShortCuts() {
  TAFdebugScope marker("TApplication/Logic_ShortCuts");
  // The zoom commands share the menu's 100 ms gate.
  if (ActiveBoard) FirstHit(ZoomKeys);

  // A toolbox's keys count only while its window is made.
  TLayerElement* selected = SelectedElement.get();
  if (selected == ActivePanel.get()) {
    if (CommandEnabled("toolbox.panel.move")) FirstHit(PanelKeys);
  } else if (selected == ActivePerspective.get()) {
    if (CommandEnabled("toolbox.perspective.move")) FirstHit(PerspectiveKeys);
  } else if (selected == ActivePose.get()) {
    if (CommandEnabled("toolbox.pose.move")) FirstHit(PoseKeys);
  } else if ((ActiveBitmapLayer && selected == ActiveBitmapLayer.get()) ||
             (ActiveMask && selected == ActiveMask.get())) {
    if (BitmapLayerBranch(*this) == 1) return 0;
  } else if (ActiveSplinesLayer && selected == ActiveSplinesLayer.get()) {
    SplinesLayerBranch(*this);
  } else if (ActiveBorderSplineLayer && selected == ActiveBorderSplineLayer.get()) {
    FirstHit(BorderSplineKeys);
  }

  // Left Alt let go: the quick eye dropper gives back the slot it took,
  // whatever is selected now.
  if (eyedropperViaShortcut == 1 && !Down(QuickEyeDropperShortcut)) {
    ActiveTool = UsedToolBeforeEyedropper;
    if (EyedropperBorrowedSlot == EYEDROPPER_SLOT_SPLINES)
      ActiveSplinesEngine = UsedEngineBeforeEyedropper;
    else
      ActiveToolEngine = UsedEngineBeforeEyedropper;
    UsedToolBeforeEyedropper = nullptr;
    UsedEngineBeforeEyedropper = nullptr;
    eyedropperViaShortcut = 0;
    if (EyedropperBorrowedSlot == EYEDROPPER_SLOT_BITMAP) FlushKeysBuffered();
    EyedropperBorrowedSlot = EYEDROPPER_SLOT_NONE;
  }
  return 0;
}

int32_t TApplication::Shortcuts_BrushEngine() {
  auto tool = std::dynamic_pointer_cast<TSuperBrushTool>(ActiveTool);
  if (!ActiveBrushPanel()) tool = nullptr;

  // Escape and F5 to F7, F9 to F11 would press the rulers' and direction
  // constraints' toggles, which the toolbar does not have: they do nothing.

  // Dragging the opacity, rotation or size with a key held.
  const TShortCutRef* parameter = nullptr;
  for (const TShortCutRef* candidate :
       {&BrushOpacityShortcut, &BrushRotationShortcut, &BrushSizeShortcut})
    if (Down(*candidate)) {
      parameter = candidate;
      break;
    }
  if (parameter) {
    shortcutActive = 1;
    const int32_t px = static_cast<int32_t>(Mouse.xP), py = static_cast<int32_t>(Mouse.yP);
    if (modifyWithMouse == 0 && Mouse.b1 == 1) {
      xMouse = px;
      yMouse = py;
      modifyWithMouse = 1;
    } else if (modifyWithMouse == 1 && Mouse.b1 != 1) {
      modifyWithMouse = 0;
    }
    int32_t dx = px - xMouse;
    if (ViewFlippedHorizontally == 1) dx = -dx;
    const bool dragging = modifyWithMouse == 1 && Mouse.b1 == 1;
    if (tool && parameter == &BrushOpacityShortcut) {
      if (dragging) {
        xMouse = px;
        if (std::abs(dx) > 0.001) {
          tool->opacityDefault = std::clamp(tool->opacityDefault + 0.01 * dx, 0.0, 1.0);
          ShowBrushChange(*tool, false);
        }
      }
      if (KeyHitBuffered(KeyHome) == 1) {
        tool->opacityDefault = 1;
        ShowBrushChange(*tool, false);
      }
    } else if (tool && parameter == &BrushRotationShortcut) {
      if (dragging) {
        xMouse = px;
        if (std::abs(dx) > 0.001) {
          double angle = std::fmod(tool->angle - 10.0 * dx, 360.0);
          if (angle < 0) angle += 360;
          if (angle > 360) angle -= 360;
          tool->angle = angle;
          ShowBrushChange(*tool, true);
        }
      }
      if (KeyHitBuffered(KeyHome) == 1) {
        tool->angle = 0;
        ShowBrushChange(*tool, true);
      }
    } else if (tool && parameter == &BrushSizeShortcut && dragging && std::abs(dx) >= 1) {
      xMouse = px;
      int32_t size = KeyDownBuffered(KeyLeftAlt) == 1 ? SnapSizeToFive(tool->sizeDefault, dx)
                                                      : tool->sizeDefault + dx;
      size = std::clamp(size, 1, std::max(1, BrushMaxSize));
      tool->sizeDefault = size;
      if (auto selector = ActiveBrushSizeSelector()) selector->SetSize(size);
      ShowBrushChange(*tool, true);
    }
  } else if (shortcutActive == 1) {
    modifyWithMouse = 0;
    shortcutActive = 0;
  }

  Shortcuts_SplineBrushSize();
  return 0;
}

// The bracket keys' repeat and the four size keys on the size selector of
// the brush or eraser panel that ActiveTool chooses.
int32_t TApplication::Shortcuts_SplineBrushSize() {
  auto bracket = [&](const char* arrow) {
    const int32_t now = Now();
    bool first = false;
    if (timeShortcut == 0) {
      timeShortcut = now;
      first = true;
    }
    if (first || now - timeShortcut > BracketRepeatMs) RunCommand(arrow);
  };
  if (KeyDownBuffered(KeyCloseBracket) == 1) {
    bracket("toolbox.brush-size.up-1");
  } else if (KeyDownBuffered(KeyOpenBracket) == 1) {
    bracket("toolbox.brush-size.down-1");
  } else {
    timeShortcut = 0;
  }
  FirstHit(BrushSizeKeys);
  return 0;
}
