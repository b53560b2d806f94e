/*
 * Runs the toolbox for bitmap layers: a row of tool buttons, a preset list with a reset button,
 * and a scrolling area that shows the options of the active tool. The table ToolRows ties each
 * tool's button, icon cell, place and title together, and small lookups lead from a kind to its
 * settings, engine and option group. An event goes through ManageEvent to one handler and then to
 * UpdateGadgets, which sets the engine up again for the selected layer. ActiveTool,
 * ActiveToolEngine and the current brush and eraser are shared globals.
 */
#include "widgets/toolboxes/bitmap_layer_toolbox.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "brushes/brush_data.h"
#include "brushes/other_tool_settings.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/bitmap_layer.h"
#include "document/element_base.h"
#include "document/layer_mask.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/brush_engine.h"
#include "tools/bucket_engine.h"
#include "tools/eye_dropper_engine.h"
#include "tools/gradient_engine.h"
#include "tools/lasso_engine.h"
#include "tools/magic_wand_engine.h"
#include "tools/tool_engine.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/status_text.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolbar/presets_window.h"
#include "widgets/toolbar/toolbar.h"

// Null at start; TGGbitmapLayer::Make returns the new box without storing it here, so that is left
// to its caller.
std::shared_ptr<TGGbitmapLayer> GGbitmapLayer;

namespace {

// The values index the array in RowOfTool, so the two orders must be changed together.
enum TToolKind { BRUSH, ERASER, BUCKET, GRADIENT, EYE_DROPPER, LASSO, MAGIC_WAND, TRANSFORM };

// One tool button. Pointing at the field rather than the gadget lets one constant table serve both
// for filling the box in Make and for finding a pressed button.
struct TToolRow {
  TToolKind kind;
  TGadgetRef TGGbitmapLayer::*button;
  const char* tooltip;
  int32_t cell;
  int32_t x;          // from the left edge, or...
  int32_t fromRight;  // ...this far from the right one when not 0
  const char* title;
};

// In the order a tool's class is tested when the option group is picked.
const TToolRow ToolRows[] = {
    {BRUSH, &TGGbitmapLayer::IBbrush, "Brush Tool", 0, 0, 0, "Brush Tool"},
    {ERASER, &TGGbitmapLayer::IBeraser, "Eraser Tool", 1, 24, 0, "Eraser Tool"},
    {BUCKET, &TGGbitmapLayer::IBbucket, "Bucket Tool", 2, 48, 0, "Color Fill Tool"},
    {GRADIENT, &TGGbitmapLayer::IBgradient, "Gradient Fill Tool", 3, 72, 0, "Gradient Fill Tool"},
    {EYE_DROPPER, &TGGbitmapLayer::IBeyeDropper, "Eyedropper Tool", 4, 96, 0, "Select Color Tool"},
    {LASSO, &TGGbitmapLayer::IBlasso, "Lasso Tool", 5, 0, 80, "Lasso selection tool"},
    {MAGIC_WAND, &TGGbitmapLayer::IBmagicWand, "Magic Wand Tool", 6, 0, 56,
     "Magic wand selection tool"},
    {TRANSFORM, &TGGbitmapLayer::IBtransform, "Transform Tool", 7, 0, 32, "Transform tool"},
};

// A null button matches no row; without that test it would match the first field that is still
// null.
const TToolRow* RowOfButton(const TGGbitmapLayer& box, const TGadget* button) {
  for (const TToolRow& row : ToolRows)
    if (button && (box.*row.button).get() == button) return &row;
  return nullptr;
}

// The row of the tool's class, or null for a class the toolbox has no
// button for.
const TToolRow* RowOfTool(const TTool* tool) {
  // Indexed by TToolKind, one entry for each value in the same order. A null tool makes every cast
  // fail and so ends in no row.
  const bool is[] = {
      dynamic_cast<const TBrushTool*>(tool) != nullptr,
      dynamic_cast<const TEraserTool*>(tool) != nullptr,
      dynamic_cast<const TBucketTool*>(tool) != nullptr,
      dynamic_cast<const TGradientTool*>(tool) != nullptr,
      dynamic_cast<const TEyeDropperTool*>(tool) != nullptr,
      dynamic_cast<const TLassoTool*>(tool) != nullptr,
      dynamic_cast<const TMagicWandTool*>(tool) != nullptr,
      dynamic_cast<const TBitmapTransformTool*>(tool) != nullptr,
  };
  // The first match in table order wins, which matters if one tool class derives from another.
  for (const TToolRow& row : ToolRows)
    if (is[row.kind]) return &row;
  return nullptr;
}

// Brush and eraser give the preset that is current now, so the result must be fetched again after
// a preset change. It may be null.
std::shared_ptr<TTool> SettingsOf(TToolKind kind) {
  switch (kind) {
    case BRUSH:
      return CurrentBrushTool;
    case ERASER:
      return CurrentEraserTool;
    case BUCKET:
      return BucketToolSettings;
    case GRADIENT:
      return GradientToolSettings;
    case EYE_DROPPER:
      return EyeDropperToolSettings;
    case LASSO:
      return LassoToolSettings;
    case MAGIC_WAND:
      return MagicWandToolSettings;
    case TRANSFORM:
      return BitmapTransformToolSettings;
  }
  return nullptr;
}

// Brush and eraser share one engine, so changing between them needs InitEngine to load the other
// settings into it.
std::shared_ptr<TToolEngine> EngineOf(TToolKind kind) {
  switch (kind) {
    case BRUSH:
    case ERASER:
      return BrushEngine;
    case BUCKET:
      return BucketEngine;
    case GRADIENT:
      return GradientEngine;
    case EYE_DROPPER:
      return EyeDropperEngine;
    case LASSO:
      return LassoEngine;
    case MAGIC_WAND:
      return MagicWandEngine;
    case TRANSFORM:
      return BitmapTransformEngine;
  }
  return nullptr;
}

// The engine of the kind set to its settings and the layer (null: none).
void InitEngine(TToolKind kind, const std::shared_ptr<TBaseBitmapLayer>& layer) {
  // Generic because each engine takes its own settings type. A missing engine or missing settings
  // skips the call, while a null layer is passed on.
  const auto init = [&](const auto& engine, const auto& settings) {
    if (engine && settings) engine->Init(settings, layer);
  };
  switch (kind) {
    case BRUSH:
      return init(BrushEngine, CurrentBrushTool);
    case ERASER:
      return init(BrushEngine, CurrentEraserTool);
    case BUCKET:
      return init(BucketEngine, BucketToolSettings);
    case GRADIENT:
      return init(GradientEngine, GradientToolSettings);
    case EYE_DROPPER:
      return init(EyeDropperEngine, EyeDropperToolSettings);
    case LASSO:
      return init(LassoEngine, LassoToolSettings);
    case MAGIC_WAND:
      // Written out because this Init takes a third argument, which the lambda above does not
      // pass.
      if (MagicWandEngine && MagicWandToolSettings)
        MagicWandEngine->Init(MagicWandToolSettings, layer, 1);
      return;
    case TRANSFORM:
      return init(BitmapTransformEngine, BitmapTransformToolSettings);
  }
}

// Brush and eraser have separate groups of the same class, each bound to its own current tool in
// Make.
std::shared_ptr<TGadgetsGroup> OptionGroupOf(const TGGbitmapLayer& box, TToolKind kind) {
  switch (kind) {
    case BRUSH:
      return box.GGbrush;
    case ERASER:
      return box.GGeraser;
    case BUCKET:
      return box.GGbucket;
    case GRADIENT:
      return box.GGgradient;
    case EYE_DROPPER:
      return box.GGeyeDropper;
    case LASSO:
      return box.GGlasso;
    case MAGIC_WAND:
      return box.GGmagicWand;
    case TRANSFORM:
      return box.GGtransform;
  }
  return nullptr;
}

// The selected element as the layer a tool works on, or null.
std::shared_ptr<TBaseBitmapLayer> SelectedLayer() {
  // Null covers two cases: nothing is selected, or the selected element is not a bitmap layer.
  return std::dynamic_pointer_cast<TBaseBitmapLayer>(SelectedElement);
}

// A gadget that is null or not an image button counts as not disabled.
bool LookDisabled(const TGadgetRef& gadget) {
  auto button = std::dynamic_pointer_cast<TImageButton>(gadget);
  return button && button->state == TImageButton::DISABLED;
}

// Several tools may share one brush shape, so its dabs are dropped only when BrushShapeInUse finds
// no use for them.
void ReleaseDabs(TSuperBrushTool* tool) {
  if (tool && tool->BrushData && !BrushShapeInUse(tool->BrushData.get(), tool))
    tool->BrushData->DeleteDataDabs();
}

}  // namespace

// Makes a brush or eraser preset both the active tool and the current one of its kind, then hands
// it to the engine with the selected layer. A null preset, or one of another class, fails both
// casts and changes nothing.
void MakePresetCurrent(const TSuperBrushToolRef& preset) {
  const bool brush = dynamic_cast<TBrushTool*>(preset.get()) != nullptr;
  if (!brush && !dynamic_cast<TEraserTool*>(preset.get())) return;
  // The preset itself becomes current, not a copy: edits of the current
  // tool go to that preset.
  TSuperBrushToolRef& current = brush ? CurrentBrushTool : CurrentEraserTool;
  // A copy, not a reference: current names the global itself and is overwritten two lines below,
  // while the old preset is still needed for releasing its dabs.
  const TSuperBrushToolRef old = current;
  ActiveTool = preset;
  current = preset;
  preset->LoadBrushDataDabs();
  // Choosing the preset that is already current must not drop the dabs loaded just above.
  if (old != preset) ReleaseDabs(old.get());
  InitEngine(brush ? BRUSH : ERASER, SelectedLayer());
}

// ---- TGGtransform ----

std::shared_ptr<TGGtransform> TGGtransform::Make(int32_t x, int32_t y, TGadget* parent) {
  auto group = std::make_shared<TGGtransform>();
  group->MakeGroupPanel(x, y, parent);
  group->TransformTools = TGGtransformTools::Make(
      10, group->Group.get(),
      {"move", "scale", "rotate", "shearX", "shearY", "flipHorizontal", "flipVertical"});
  group->FitGroupPanel(10 + 24, 7);
  return group;
}

// The group has no handling of its own and hands events to its row of transform tools; without
// that row the answer is 0.
int32_t TGGtransform::ManageEvent(const TEventRef& event) {
  return TransformTools ? TransformTools->ManageEvent(event) : 0;
}

int32_t TGGtransform::UpdateGadgets() {
  return TransformTools ? TransformTools->UpdateGadgets() : 0;
}

// ---- TGGbitmapLayer ----

std::shared_ptr<TGGbitmapLayer> TGGbitmapLayer::Make(TGadget* window) {
  // Without a window both sizes are 0, and the places below are still computed from them.
  const int32_t width = window ? window->ClientWidth() : 0;
  const int32_t height = window ? window->ClientHeight() : 0;
  auto box = MakeFillingGroup<TGGbitmapLayer>(0, 0, width, height, window);
  TGadget* panel = box->Group.get();
  for (const TToolRow& row : ToolRows) {
    // In a window 300 wide, lasso, magic wand and transform land at 220, 244 and 268; the other
    // buttons count from the left edge.
    const int32_t x = row.fromRight ? width - row.fromRight : row.x;
    auto button =
        TImageButton::Make(IconsTools[row.cell], x, 6, 24, 24, panel, 0, box, row.tooltip);
    // Left edge free and right edge aligned, so these buttons follow the right side when the
    // window is resized.
    if (row.fromRight) button->SetLayout(EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);
    box.get()->*row.button = button;
  }
  // Ends at width - 34, five pixels short of the reset button at width - 29.
  box->CBToolsPresets = CreateComboBox(5, 40, width - 39, 18, panel);
  box->CBToolsPresets->extra = box;
  AnchorLeftRightTop(box->CBToolsPresets.get());
  box->IBResetTool = TImageButton::Make(IconsResetTool, width - 29, 40, 24, 24, panel, 0, box,
                                        "Reset Current Tool");
  box->IBResetTool->SetLayout(EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);

  box->PanelGroup = CreatePanel(3, 73, width - 4, height - 73, panel, PANEL_GROUP);
  box->PanelGroup->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  box->ScrollPanel =
      CreateScrollPanel(0, 0, box->PanelGroup->ClientWidth(), box->PanelGroup->ClientHeight(),
                        box->PanelGroup.get(), SCROLLPANEL_VERTICAL);
  box->ScrollPanel->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  box->ScrGroup = box->ScrollPanel->ScrollClient();

  TGadget* client = box->ScrGroup.get();
  // The address of the global is passed, not the tool, because MakePresetCurrent puts another
  // preset into it later. The option groups all sit at the same place, so no two should be visible
  // together.
  box->GGbrush = TGGbrush::Make(0, -2, client, &CurrentBrushTool);
  box->GGeraser = TGGbrush::Make(0, -2, client, &CurrentEraserTool);
  box->GGbucket = TGGbucket::Make(0, -2, client);
  box->GGgradient = TGGgradient::Make(0, -2, client);
  box->GGeyeDropper = TGGeyeDropper::Make(0, -2, client);
  box->GGlasso = TGGlasso::Make(0, -2, client);
  box->GGmagicWand = TGGmagicWand::Make(0, -2, client);
  box->GGtransform = TGGtransform::Make(0, -2, client);
  for (TToolKind kind :
       {BRUSH, ERASER, BUCKET, GRADIENT, EYE_DROPPER, LASSO, MAGIC_WAND, TRANSFORM})
    if (auto group = OptionGroupOf(*box, kind); group && group->Group) group->Group->Hide();

  // Set before the box takes events: ManageEvent compares a pressed button with it, and PressInRow
  // is given it as the row's current button.
  box->IBactiveTool = box->IBbrush;
  SetLook(box->IBbrush, TImageButton::ACTIVE);
  // With 1, only the options inside the box are chosen; the toolbar's brush section and the
  // presets window stay untouched while the box is built.
  box->SetGGActiveTool(1);
  // The finished box starts hidden and is shown by whoever needs it.
  box->Group->Hide();
  return box;
}

// Swaps the visible option group for that of ActiveTool. With optionsOnly at 0 it also shows or
// hides the toolbar's brush section and the presets window.
void TGGbitmapLayer::SetGGActiveTool(int32_t optionsOnly) {
  if (GGactiveTool && GGactiveTool->Group) GGactiveTool->Group->Hide();
  // A tool without a row, or no tool, leaves GGactiveTool and the title alone, so the group hidden
  // above is shown again below.
  if (const TToolRow* row = RowOfTool(ActiveTool.get())) {
    GGactiveTool = OptionGroupOf(*this, row->kind);
    if (PanelGroup) PanelGroup->SetText(row->title);
  }
  if (GGactiveTool && GGactiveTool->Group) {
    // The scroll range is exactly the shown group's height.
    if (ScrollPanel) ScrollPanel->SetScrollClientSize(ScrGroup->Width(), GGactiveTool->h);
    GGactiveTool->Group->Show();
  }
  if (optionsOnly != 0) return;
  // The toolbar's brush section is shown or hidden only once it is built.
  const std::shared_ptr<TGGUbrush> section = GGToolbar ? GGToolbar->GGbrush : nullptr;
  TGadget* sectionPanel = section ? section->Group.get() : nullptr;
  // True for brush and eraser alike, the tools that the brush section and the presets serve.
  if (std::dynamic_pointer_cast<TSuperBrushTool>(ActiveTool)) {
    if (sectionPanel && sectionPanel->Hidden()) sectionPanel->Show();
    // The flag keeps the user's choice while another tool is active, so the presets window returns
    // with the brush if it was open before.
    if (section && section->showBrushPresetsWindow == 1) {
      if (PresetsWindow && PresetsWindow->Hidden()) PresetsWindow->Show();
      if (Canvas) Canvas->Activate();
    } else if (PresetsWindow && !PresetsWindow->Hidden()) {
      PresetsWindow->Hide();
    }
  } else {
    if (sectionPanel && !sectionPanel->Hidden()) sectionPanel->Hide();
    // Hides the window but leaves showBrushPresetsWindow as it is, which is what lets the branch
    // above bring it back.
    if (PresetsWindow && !PresetsWindow->Hidden()) PresetsWindow->Hide();
  }
}

// Fits the tool buttons to the selected element: on the active mask the eyedropper and the
// transform tool are disabled, on the active bitmap layer they are enabled again. With any other
// selection the buttons keep their state.
void TGGbitmapLayer::ModifyGadgetsGroup() {
  TLayerElement* selected = SelectedElement.get();
  if (selected && ActiveMask && selected == ActiveMask.get()) {
    // A tool about to be disabled cannot stay active, so the brush takes over before the buttons
    // change their look.
    if (GGactiveTool && (GGactiveTool == GGeyeDropper || GGactiveTool == GGtransform)) {
      PressInRow(IBactiveTool, IBbrush);
      ActiveTool = CurrentBrushTool;
      if (CurrentBrushTool) CurrentBrushTool->LoadBrushDataDabs();
      // No engine setup here: UpdateGadgets, which calls this method first, does it right
      // afterwards with the brush as active tool.
      ActiveToolEngine = BrushEngine;
      SetGGActiveTool(0);
    }
    SetLook(IBeyeDropper, TImageButton::DISABLED);
    SetLook(IBtransform, TImageButton::DISABLED);
  } else if (selected && ActiveBitmapLayer && selected == ActiveBitmapLayer.get()) {
    // Only a disabled button goes back to normal; setting both would wipe the pressed look of the
    // one in use.
    for (const TGadgetRef& button : {IBeyeDropper, IBtransform})
      if (LookDisabled(button)) SetLook(button, TImageButton::NORMAL);
  }
}

// Brings engine, preset list and option group in line with the active tool and the selected layer.
// ModifyGadgetsGroup has to come first, because it may replace the active tool that everything
// below reads.
int32_t TGGbitmapLayer::UpdateGadgets() {
  ModifyGadgetsGroup();
  const std::shared_ptr<TBaseBitmapLayer> layer = SelectedLayer();
  // Compared by identity: InitEngine loads the current brush or eraser, not ActiveTool, so it runs
  // for these two kinds only when both are the same object.
  if (ActiveTool && ActiveTool == CurrentBrushTool)
    InitEngine(BRUSH, layer);
  else if (ActiveTool && ActiveTool == CurrentEraserTool)
    InitEngine(ERASER, layer);
  else if (const TToolRow* row = RowOfTool(ActiveTool.get());
           row && row->kind != BRUSH && row->kind != ERASER)
    InitEngine(row->kind, layer);

  if (CBToolsPresets) {
    // Enabled first and disabled again at the end if the tool has no presets; in that case the
    // cleared list also stays empty.
    CBToolsPresets->Enable();
    CBToolsPresets->ClearItems();
    // The second parameter carries a type and no object: callers pass a null pointer, and
    // decltype(kind) names the class that a preset must have to be listed.
    const auto fill = [&](const std::list<TSuperBrushToolRef>& presets, const auto* kind,
                          const TSuperBrushToolRef& current) {
      for (const TSuperBrushToolRef& preset : presets) {
        if (!dynamic_cast<decltype(kind)>(preset.get())) continue;
        // The item holds the preset itself, so ChoosePreset can use it without looking up the
        // name, and two presets of the same name remain distinct.
        CBToolsPresets->AddItem(preset->name,
                                preset == current ? GADGETITEM_SELECTED : GADGETITEM_NORMAL, -1, {},
                                std::make_shared<TPresetItem>(preset));
      }
      if (GGbrushPresetsList) GGbrushPresetsList->UpdateGadgets();
    };
    if (ActiveTool && dynamic_cast<TEraserTool*>(ActiveTool.get()))
      fill(EraserPresets, static_cast<const TEraserTool*>(nullptr), CurrentEraserTool);
    else if (ActiveTool && dynamic_cast<TBrushTool*>(ActiveTool.get()))
      fill(BrushPresets, static_cast<const TBrushTool*>(nullptr), CurrentBrushTool);
    else
      CBToolsPresets->Disable();
  }

  // Needed when no group has been picked so far, for instance because ActiveTool was null while
  // the box was built.
  if (!GGactiveTool) SetGGActiveTool(0);
  if (GGactiveTool) GGactiveTool->UpdateGadgets();
  SetStatusTextCenter("");
  return 0;
}

// Makes the tool of the pressed button active: its settings, its dabs for a brush or eraser, its
// engine, then its options. Looking up the row first means that a foreign button changes nothing.
void TGGbitmapLayer::ChooseTool(const TGadgetRef& button) {
  const TToolRow* row = RowOfButton(*this, button.get());
  if (!row) return;
  PressInRow(IBactiveTool, button);
  ActiveTool = SettingsOf(row->kind);
  // Loaded before InitEngine, so the engine gets a tool whose shape is ready to draw with.
  if (auto brush = std::dynamic_pointer_cast<TSuperBrushTool>(ActiveTool))
    brush->LoadBrushDataDabs();
  ActiveToolEngine = EngineOf(row->kind);
  InitEngine(row->kind, SelectedLayer());
  SetGGActiveTool(0);
  if (CBToolsPresets) {
    // Sets only whether the list can be used; its items are filled by UpdateGadgets, which
    // ManageEvent calls next.
    if (row->kind == BRUSH || row->kind == ERASER)
      CBToolsPresets->Enable();
    else
      CBToolsPresets->Disable();
  }
}

// Takes the preset from the selected item's extra. With no selection, or an extra of another type,
// the preset is null, both tests below fail and the current tool stays.
void TGGbitmapLayer::ChoosePreset() {
  const int32_t index = CBToolsPresets->SelectedItem();
  auto item = std::dynamic_pointer_cast<TPresetItem>(index >= 0 ? CBToolsPresets->ItemExtra(index)
                                                                : nullptr);
  const TSuperBrushToolRef preset = item ? item->preset : nullptr;
  // Only a preset of the chosen tool's kind may take its place.
  const bool brush =
      ActiveTool && ActiveTool == CurrentBrushTool && dynamic_cast<TBrushTool*>(preset.get());
  const bool eraser =
      ActiveTool && ActiveTool == CurrentEraserTool && dynamic_cast<TEraserTool*>(preset.get());
  if (!brush && !eraser) return;
  MakePresetCurrent(preset);
  // The presets list shows the same presets, so it has to follow a choice made in this box.
  if (GGbrushPresetsList) GGbrushPresetsList->UpdateGadgets();
}

// Loads the active tool's parameters again through LoadParameters(nullptr). For a brush or eraser,
// the old shape and its dabs are held meanwhile, because other tools may share them.
void TGGbitmapLayer::ResetTool() {
  if (!ActiveTool) return;
  auto brush = std::dynamic_pointer_cast<TSuperBrushTool>(ActiveTool);
  // This second owner keeps the old shape alive even if loading gives the tool another one.
  const std::shared_ptr<TBrushData> shape = brush ? brush->BrushData : nullptr;
  // The reader unloads the old shape's dabs before it reads: they are kept
  // for the tools that still draw with it.
  const std::vector<TBrushDabRef> dabs = shape ? shape->TemplateDabs : std::vector<TBrushDabRef>{};
  ActiveTool->LoadParameters(nullptr);
  if (!brush || !shape) return;
  // A file naming no shape that loads would leave the tool without one; it
  // keeps the one it had (the reader has said what was missing).
  const bool kept = !brush->BrushData;
  if (kept) brush->BrushData = shape;
  // Dabs go back only if the reader emptied them and someone still needs them: this tool, when it
  // kept the shape, or another tool sharing it. If the tool moved to a new shape and nobody else
  // uses the old one, they stay unloaded.
  if (shape->TemplateDabs.empty() && (kept || BrushShapeInUse(shape.get(), brush.get())))
    shape->TemplateDabs = dabs;
}

// Sorts events by source: a tool button, the preset list or the reset button. An event without a
// gadget as its source is ignored.
int32_t TGGbitmapLayer::ManageEvent(const TEventRef& event) {
  auto source = std::dynamic_pointer_cast<TGadget>(event ? event->source : nullptr);
  if (!source) return 0;
  if (RowOfButton(*this, source.get())) {
    // A disabled button stays out of reach of keys too.
    if (source == IBactiveTool || LookDisabled(source)) return 0;
    ChooseTool(source);
  } else if (source == CBToolsPresets) {
    ChoosePreset();
  } else if (source == IBResetTool) {
    ResetTool();
  } else {
    // A source the box does not know returns without a refresh, so the engine is not set up again
    // for nothing.
    return 0;
  }
  // Runs after each handled event, so the engine also takes over parameters that a reset has just
  // changed.
  return UpdateGadgets();
}
