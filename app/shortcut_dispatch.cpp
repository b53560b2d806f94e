// TApplication::Logic_ShortCuts: once per logic step, the shortcut keys of
// the selected element's kind become actions. Most of them press the
// control a click would press (a toolbox button, a button of the Elements
// window, a toolbar toggle, a brush-size arrow), so that control's own
// handler does the work; zoom, the selection-line toggle, the quick magic
// wand, the quick eye dropper (left Alt held) and the brush parameter drags
// (O, R, S held) act here. Within one list of alternatives only the first
// key hit acts; the others keep their hits for a later step.
#include "app/shortcut_dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>

#include "app/application.h"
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
#include "panels/elements/elements_window.h"
#include "platform/system.h"
#include "raster/start_up_limits.h"
#include "tools/bezier_ruler.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/brush_engine.h"
#include "tools/direction_constraints.h"
#include "tools/ellipse_ruler.h"
#include "tools/eye_dropper_engine.h"
#include "tools/line_ruler.h"
#include "tools/magic_wand_engine.h"
#include "tools/super_ruler.h"
#include "tools/tool_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/shortcut_table.h"
#include "widgets/color/brush_size_selector.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolbar/canvas_pointer.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"

int32_t LastShortcutTime = 0;
int32_t EyedropperBorrowedSlot = EYEDROPPER_SLOT_NONE;

namespace {

constexpr int32_t ZoomGateMs = 100, SelectionLineGateMs = 200, BracketRepeatMs = 1000;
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

// One alternative of a list: its shortcut and what a hit does.
struct TAlternative {
  const TShortCutRef& shortcut;
  std::function<void()> action;
};

// The first alternative whose shortcut reports a hit acts; true when one
// did.
bool FirstHit(std::initializer_list<TAlternative> alternatives) {
  for (const TAlternative& alternative : alternatives)
    if (Hit(alternative.shortcut)) {
      if (alternative.action) alternative.action();
      return true;
    }
  return false;
}

template <class Group>
void Press(const TGadgetRef& control, const std::shared_ptr<Group>& group) {
  PressControl(control, group);
}

// A button of the Elements window that is neither pressed nor disabled.
bool ButtonNormal(const TGadgetRef& button) {
  if (!button) return false;
  if (auto* image = dynamic_cast<TImageButton*>(button.get()))
    return image->state == TImageButton::NORMAL;
  return !button->Disabled();
}

// The Elements window's merge button when it takes presses; the keys are
// flushed either way.
void PressMerge() {
  if (GGtreeView && ButtonNormal(GGtreeView->BMergeElement))
    Press(GGtreeView->BMergeElement, GGtreeView);
  FlushKeysBuffered();
}

// The transform row of a toolbox, or null.
std::shared_ptr<TGGtransformTools> RowOf(const std::shared_ptr<TGGtransformToolbox>& toolbox) {
  return toolbox ? toolbox->TransformTools : nullptr;
}

// Move, scale, rotate and (where it has one) pointer of a toolbox's row.
void TransformRowShortcuts(const std::shared_ptr<TGGtransformTools>& row, bool withScale,
                           bool withPointer) {
  if (!row) return;
  const TShortCutRef none;
  FirstHit({{TranslateShortcut, [&] { Press(row->IBmove, row); }},
            {withScale ? ScaleShortcut : none, [&] { Press(row->IBscale, row); }},
            {RotateShortcut, [&] { Press(row->IBrotate, row); }},
            {withPointer ? PointerShortcut : none, [&] { Press(row->IBpointer, row); }}});
}

// The brush or eraser option panel of the active tool, or null.
std::shared_ptr<TGGbrush> ActiveBrushPanel() {
  if (!GGbitmapLayer || !ActiveTool) return nullptr;
  if (ActiveTool == CurrentBrushTool) return GGbitmapLayer->GGbrush;
  if (ActiveTool == CurrentEraserTool) return GGbitmapLayer->GGeraser;
  return nullptr;
}

std::shared_ptr<TBrushSizeSelector> SizeSelectorOf(const std::shared_ptr<TGGbrush>& panel) {
  return panel ? std::dynamic_pointer_cast<TBrushSizeSelector>(panel->BrushSizeSelector) : nullptr;
}

// Presses one of the size selector's arrows (they carry no group).
void PressSizeArrow(const std::shared_ptr<TGGbrush>& panel,
                    std::shared_ptr<TImageButton> TBrushSizeSelector::*arrow) {
  if (auto selector = SizeSelectorOf(panel)) PressControl(selector.get()->*arrow, nullptr);
}

void ShowBrushChange(const std::shared_ptr<TGGbrush>& panel, TSuperBrushTool& tool, bool pointer) {
  if (auto selector = SizeSelectorOf(panel)) selector->SetDabPixmap(tool);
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

// A tool of the bitmap toolbox's tool row and its transform operations.
void BitmapToolShortcuts() {
  const std::shared_ptr<TGGbitmapLayer>& box = GGbitmapLayer;
  if (!box) return;
  auto transform = [&](TGadgetRef TGGtransformTools::*button) {
    if (box->IBactiveTool != box->IBtransform) Press(box->IBtransform, box);
    const std::shared_ptr<TGGtransformTools>& row = box->GGtransform->TransformTools;
    if (row) Press(row.get()->*button, row);
  };
  FirstHit({
      // The painting colours' markers have no swap control yet.
      {SwapColorsShortcut, nullptr},
      {SelectBrushShortcut, [&] { Press(box->IBbrush, box); }},
      {SelectEraserShortcut, [&] { Press(box->IBeraser, box); }},
      {SelectBucketShortcut, [&] { Press(box->IBbucket, box); }},
      {SelectGradientShortcut, [&] { Press(box->IBgradient, box); }},
      {SelectEyedropperShortcut, [&] { Press(box->IBeyeDropper, box); }},
      {SelectLassoShortcut, [&] { Press(box->IBlasso, box); }},
      {SelectMagicWandShortcut, [&] { Press(box->IBmagicWand, box); }},
      {TranslateShortcut, [&] { transform(&TGGtransformTools::IBmove); }},
      {ScaleShortcut, [&] { transform(&TGGtransformTools::IBscale); }},
      {RotateShortcut, [&] { transform(&TGGtransformTools::IBrotate); }},
      {ShearXShortcut, [&] { transform(&TGGtransformTools::IBshearX); }},
      {ShearYShortcut, [&] { transform(&TGGtransformTools::IBshearY); }},
  });
}

bool QuickEyedropperTool() {
  return ActiveTool && (ActiveTool == CurrentBrushTool || ActiveTool == CurrentEraserTool ||
                        ActiveTool == BucketToolSettings || ActiveTool == GradientToolSettings ||
                        ActiveTool == EyeDropperToolSettings);
}

// The spline tool chosen in the splines toolbox: 1 making splines, 2
// editing them, 0 another (the engine's edit mode tells them apart).
int32_t ChosenSplineTool() {
  if (!ModifySplinesEngine || ActiveSplinesEngine != ModifySplinesEngine) return 0;
  return ModifySplinesEngine->editMode == 0 ? 1 : 2;
}

// The direction-constraint toggle of a toolbar section for a mode (1, 2,
// 3), or null.
template <class Section>
TGadgetRef ConstraintToggle(const Section& section, int32_t mode) {
  switch (mode) {
    case 1:
      return section.IBstraightLines;
    case 2:
      return section.IBangleConstraint;
    case 3:
      return section.IBperspectiveConstraint;
    default:
      return nullptr;
  }
}

// The bitmap-layer branch; 1 when the step ends at once (left Alt held
// with the eye dropper already chosen).
int32_t BitmapLayerBranch(TApplication& app) {
  const std::shared_ptr<TBitmapLayer> layer = BranchLayer();
  if (!layer) return 0;
  const bool transformPending = BitmapTransformEngine && BitmapTransformEngine->PixmapIN;
  if (!transformPending) {
    auto copyOrCut = [&](const TGadgetRef& button) {
      if (SelectionOnLayerPanel(*layer) && GGtreeView && ButtonNormal(button))
        Press(button, GGtreeView);
      FlushKeysBuffered();
    };
    FirstHit({
        // The layer parameters panel has no clipping button yet.
        {ClipToLayerBellowShortcut, [] { FlushKeysBuffered(); }},
        {MergeShortcut, PressMerge},
        {ShowSelectionToggleShortcut,
         [] {
           const int32_t now = Now();
           if (now - LastShortcutTime > SelectionLineGateMs) {
             ShowSelectionLine = ShowSelectionLine == 1 ? 0 : 1;
             LastShortcutTime = now;
           }
           FlushKeysBuffered();
         }},
        {CopyBitmapAreaAsLayerShortcut,
         [&] { copyOrCut(GGtreeView ? GGtreeView->BCopyElement : nullptr); }},
        {CutBitmapAreaAsLayerShortcut,
         [&] { copyOrCut(GGtreeView ? GGtreeView->BCutElement : nullptr); }},
        {PasteBitmapAreaAsLayerShortcut,
         [] {
           if (dynamic_cast<TBitmapLayer*>(CPelement.get()) && GGtreeView &&
               ButtonNormal(GGtreeView->BPasteElement))
             Press(GGtreeView->BPasteElement, GGtreeView);
           FlushKeysBuffered();
         }},
        {BrushEditorShortcut,
         [] {
           if (GGbitmapLayer && ActiveTool &&
               (ActiveTool == CurrentBrushTool || ActiveTool == CurrentEraserTool))
             PressControl(GGbitmapLayer->GGbrush->BbrushEditor, nullptr);
           FlushKeysBuffered();
         }},
        {QuickWandShortcut,
         [&] {
           if (layer != ActiveBitmapLayer || !ActiveToolEngine || ActiveToolEngine->ready != 1 ||
               !MagicWandEngine)
             return;
           MagicWandEngine->Init(MagicWandToolSettings, layer, 0);
           Mouse.h1 = 1;
           MagicWandEngine->Logic();
           Mouse.h1 = 0;
         }},
    });
  }

  if (BrushEngine && ActiveToolEngine == BrushEngine) app.Shortcuts_BrushEngine();

  BitmapToolShortcuts();

  // The quick eye dropper takes the bitmap slot while left Alt is held.
  if (QuickEyedropperTool() && Down(QuickEyeDropperShortcut) && app.eyedropperViaShortcut == 0) {
    if (GGbitmapLayer && GGbitmapLayer->IBactiveTool &&
        GGbitmapLayer->IBactiveTool == GGbitmapLayer->IBeyeDropper)
      return 1;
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
  const std::shared_ptr<TGGUspline> toolbar = GGToolbar ? GGToolbar->GGspline : nullptr;
  auto toggle = [&](int32_t mode) {
    if (toolbar) Press(ConstraintToggle(*toolbar, mode), toolbar);
  };
  const bool acted = FirstHit({
      // The splines layer parameters panel has no clipping button yet.
      {ClipToLayerBellowShortcut, [] { FlushKeysBuffered(); }},
      {MergeShortcut, PressMerge},
      {ShowSelectionToggleShortcut, [] { ShowSelectionLine = ShowSelectionLine == 1 ? 0 : 1; }},
      {DeselectShortcut,
       [] {
         if (Selection) Selection->Reset();
         FlushKeysBuffered();
       }},
      // The painting colours' markers have no swap control yet; the splines
      // toolbox has no tool buttons yet.
      {SwapColorsShortcut, nullptr},
      {MakeSplineShortcut, nullptr},
      {SelectEyedropperShortcut, nullptr},
      {ModifySplineShortcut, nullptr},
      {TranslateShortcut, nullptr},
      {ScaleShortcut, nullptr},
      {RotateShortcut, nullptr},
  });
  bool keyActed = acted;
  if (!keyActed) {
    for (int32_t mode = 1; mode <= 3 && !keyActed; mode++)
      if (KeyHitBuffered(119 + mode) == 1) {  // F9, F10, F11
        toggle(mode);
        keyActed = true;
      }
  }
  if (!keyActed && EscapeKeyHit == 1) {
    if (ModifySplinesEngine && ModifySplinesEngine->state == 0 && DirectionConstraintMode >= 1 &&
        DirectionConstraintMode <= 3)
      toggle(DirectionConstraintMode);
    keyActed = true;
  }
  if (!keyActed) {
    const int32_t tool = ChosenSplineTool();
    if (tool != 0) {
      // The spline tools' own size selectors and edit buttons come with
      // their option panels; until then their keys are consumed here.
      const bool editKey =
          tool == 2 && FirstHit({{EditPointsShortcut, nullptr}, {MoveSplineShortcut, nullptr}});
      if (!editKey && !FirstHit({{BrushSizeUp1Shortcut, nullptr},
                                 {BrushSizeDown1Shortcut, nullptr},
                                 {BrushSizeUp5Shortcut, nullptr},
                                 {BrushSizeDown5Shortcut, nullptr}})) {
        if (KeyHitBuffered(KeyCloseBracket) == 0) KeyHitBuffered(KeyOpenBracket);
      }
      app.Shortcuts_SplineBrushSize();
    }
  }

  // The quick eye dropper takes the splines slot while left Alt is held.
  if (ChosenSplineTool() != 0 && Down(QuickEyeDropperShortcut) && app.eyedropperViaShortcut == 0) {
    app.UsedToolBeforeEyedropper = ActiveTool;
    app.UsedEngineBeforeEyedropper = ActiveSplinesEngine;
    ActiveTool = EyeDropperToolSettings;
    ActiveSplinesEngine = EyeDropperEngine;
    if (EyeDropperEngine) EyeDropperEngine->Init(EyeDropperToolSettings, ActiveSplinesLayer);
    app.eyedropperViaShortcut = 1;
    EyedropperBorrowedSlot = EYEDROPPER_SLOT_SPLINES;
  }
}

}  // namespace

int32_t TApplication::Logic_ShortCuts() {
  TAFdebugScope marker("TApplication/Logic_ShortCuts");
  if (ActiveBoard) {
    auto zoom = [&](int32_t (TBoard::*step)()) {
      const int32_t now = Now();
      if (now - LastShortcutTime <= ZoomGateMs) return;
      (ActiveBoard.get()->*step)();
      if (GGToolbar) GGToolbar->UpdateGadgets();
      LastShortcutTime = now;
    };
    FirstHit({{ZoomInShortcut, [&] { zoom(&TBoard::ZoomIn); }},
              {ZoomOutShortcut, [&] { zoom(&TBoard::ZoomOut); }}});
  }

  TLayerElement* selected = SelectedElement.get();
  if (selected == ActivePanel.get()) {
    TransformRowShortcuts(RowOf(GGpicturePanel), true, true);
  } else if (selected == ActivePerspective.get()) {
    TransformRowShortcuts(RowOf(GGperspective), false, false);
  } else if (selected == ActivePose.get()) {
    TransformRowShortcuts(RowOf(GGpose), true, true);
  } else if ((ActiveBitmapLayer && selected == ActiveBitmapLayer.get()) ||
             (ActiveMask && selected == ActiveMask.get())) {
    if (BitmapLayerBranch(*this) == 1) return 0;
  } else if (ActiveSplinesLayer && selected == ActiveSplinesLayer.get()) {
    SplinesLayerBranch(*this);
  } else if (ActiveBorderSplineLayer && selected == ActiveBorderSplineLayer.get()) {
    // The frame toolbox has no tool buttons yet: the keys are consumed.
    FirstHit({{ModifySplineShortcut, nullptr},
              {TranslateShortcut, nullptr},
              {ScaleShortcut, nullptr},
              {RotateShortcut, nullptr}});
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
  const std::shared_ptr<TGGbrush> panel = ActiveBrushPanel();
  auto tool = std::dynamic_pointer_cast<TSuperBrushTool>(ActiveTool);
  if (!panel) tool = nullptr;

  // 1, 2: the rulers' and direction constraints' toolbar toggles.
  const std::shared_ptr<TGGUbrush> toolbar = GGToolbar ? GGToolbar->GGbrush : nullptr;
  if (toolbar) {
    auto ruler = [](const auto& made) {
      return made && ActiveRuler.get() == static_cast<TSuperRuler*>(made.get());
    };
    if (BrushEngine->state == 0 && EscapeKeyHit == 1) {
      if (ruler(LineRuler))
        Press(toolbar->IBlinearRuler, toolbar);
      else if (ruler(EllipseRuler))
        Press(toolbar->IBellipseRuler, toolbar);
      else if (ruler(BezierRuler))
        Press(toolbar->IBbezierRuler, toolbar);
      else if (!ActiveRuler)
        Press(ConstraintToggle(*toolbar, DirectionConstraintMode), toolbar);
    }
    const std::pair<int32_t, TGadgetRef TGGUbrush::*> functionKeys[] = {
        {116, &TGGUbrush::IBlinearRuler},     {117, &TGGUbrush::IBbezierRuler},
        {118, &TGGUbrush::IBellipseRuler},    {120, &TGGUbrush::IBstraightLines},
        {121, &TGGUbrush::IBangleConstraint}, {122, &TGGUbrush::IBperspectiveConstraint}};
    for (const auto& [key, toggle] : functionKeys)
      if (KeyHitBuffered(key) == 1) {
        Press(toolbar.get()->*toggle, toolbar);
        break;
      }
  }

  // 3: dragging the opacity, rotation or size with a key held.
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
          ShowBrushChange(panel, *tool, false);
        }
      }
      if (KeyHitBuffered(KeyHome) == 1) {
        tool->opacityDefault = 1;
        ShowBrushChange(panel, *tool, false);
      }
    } else if (tool && parameter == &BrushRotationShortcut) {
      if (dragging) {
        xMouse = px;
        if (std::abs(dx) > 0.001) {
          double angle = std::fmod(tool->angle - 10.0 * dx, 360.0);
          if (angle < 0) angle += 360;
          if (angle > 360) angle -= 360;
          tool->angle = angle;
          ShowBrushChange(panel, *tool, true);
        }
      }
      if (KeyHitBuffered(KeyHome) == 1) {
        tool->angle = 0;
        ShowBrushChange(panel, *tool, true);
      }
    } else if (tool && parameter == &BrushSizeShortcut && dragging && std::abs(dx) >= 1) {
      xMouse = px;
      int32_t size = KeyDownBuffered(KeyLeftAlt) == 1 ? SnapSizeToFive(tool->sizeDefault, dx)
                                                      : tool->sizeDefault + dx;
      size = std::clamp(size, 1, std::max(1, BrushMaxSize));
      tool->sizeDefault = size;
      if (auto selector = SizeSelectorOf(panel)) selector->SetSize(size);
      ShowBrushChange(panel, *tool, true);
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
  const std::shared_ptr<TGGbrush> panel = ActiveBrushPanel();
  auto bracket = [&](std::shared_ptr<TImageButton> TBrushSizeSelector::*arrow) {
    const int32_t now = Now();
    bool first = false;
    if (timeShortcut == 0) {
      timeShortcut = now;
      first = true;
    }
    if (first || now - timeShortcut > BracketRepeatMs) PressSizeArrow(panel, arrow);
  };
  if (KeyDownBuffered(KeyCloseBracket) == 1) {
    bracket(&TBrushSizeSelector::IBrightA);
  } else if (KeyDownBuffered(KeyOpenBracket) == 1) {
    bracket(&TBrushSizeSelector::IBleftA);
  } else {
    timeShortcut = 0;
  }
  FirstHit(
      {{BrushSizeUp1Shortcut, [&] { PressSizeArrow(panel, &TBrushSizeSelector::IBrightA); }},
       {BrushSizeDown1Shortcut, [&] { PressSizeArrow(panel, &TBrushSizeSelector::IBleftA); }},
       {BrushSizeUp5Shortcut, [&] { PressSizeArrow(panel, &TBrushSizeSelector::IBrightB); }},
       {BrushSizeDown5Shortcut, [&] { PressSizeArrow(panel, &TBrushSizeSelector::IBleftB); }}});
  return 0;
}
