// What the toolbox, presets and brush editor tests share: the tools' globals
// they change, kept when made and put back after; "Pen" and "Ink" brush
// presets with their erasers; the element toolboxes' globals dropped when a
// test's Tools window goes.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "brushes/brush_data.h"
#include "brushes/other_tool_settings.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/view_state.h"
#include "tools/brush_engine.h"
#include "tools/tools_module.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/toolbar/presets_window.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/splines_toolboxes.h"

// The tools' globals as they were when this was made.
struct TSavedTools {
  TGadgetRef toolsWindow = ToolsWindow, presetsWindow = PresetsWindow;
  std::shared_ptr<TGGToolbar> toolbar = GGToolbar;
  std::shared_ptr<TBrushPresetsList> presetsList = GGbrushPresetsList;
  std::list<TSuperBrushToolRef> brushes = BrushPresets, erasers = EraserPresets;
  TSuperBrushToolRef brush = CurrentBrushTool, eraser = CurrentEraserTool;
  TSuperBrushToolRef pixel = PixelBrushTool;
  std::shared_ptr<TBucketTool> bucket = BucketToolSettings;
  std::shared_ptr<TTool> tool = ActiveTool;
  std::shared_ptr<TToolEngine> engine = ActiveToolEngine;

  void Restore() const {
    ToolsWindow = toolsWindow;
    PresetsWindow = presetsWindow;
    GGToolbar = toolbar;
    GGbrushPresetsList = presetsList;
    BrushPresets = brushes;
    EraserPresets = erasers;
    CurrentBrushTool = brush;
    CurrentEraserTool = eraser;
    PixelBrushTool = pixel;
    BucketToolSettings = bucket;
    ActiveTool = tool;
    ActiveToolEngine = engine;
    TransformMode = "translate";
  }
};

// Brush presets "Pen" and "Ink" drawing with the shape, an eraser of each
// ("Pen eraser", "Ink eraser"), a bucket; the first brush active.
inline void MakePenAndInkPresets(const std::shared_ptr<TBrushData>& shape) {
  for (const char* name : {"Pen", "Ink"}) {
    auto brush = std::make_shared<TBrushTool>();
    brush->Make(name, shape);
    BrushPresets.push_back(brush);
    auto eraser = std::make_shared<TEraserTool>();
    eraser->Make(std::string(name) + " eraser", shape);
    EraserPresets.push_back(eraser);
  }
  CurrentBrushTool = BrushPresets.front();
  CurrentEraserTool = EraserPresets.front();
  BucketToolSettings = std::make_shared<TBucketTool>();
  BucketToolSettings->name = "bucket";
  ActiveTool = CurrentBrushTool;
  ActiveToolEngine = BrushEngine;
}

// Drops what the element toolboxes left in globals, before their window goes.
inline void ForgetElementToolboxes() {
  ClearActiveElements();
  ActiveToolbox = nullptr;
  GGpicturePanel = nullptr;
  GGborderSpline = nullptr;
  GGlayersGroup = nullptr;
  GGbitmapLayer = nullptr;
  GGsplinesLayer = nullptr;
  GGtextsGroup = nullptr;
  GGtext = nullptr;
  GGperspectivesGroup = nullptr;
  GGperspective = nullptr;
  GGposesGroup = nullptr;
  GGpose = nullptr;
}
