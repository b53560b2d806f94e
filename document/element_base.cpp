/*
 * Holds the shared behaviour of the element tree: base answers for a plain element, teardown of
 * boards, panels, groups and bitmap layers, stroke and fill setup, and the element templates. The
 * DeleteData overrides here call the base version first and then drop what their own class holds.
 * InitStroke fixes the tool, colour, operation and alpha curve on the layer before a stroke;
 * InitFillArea is its shorter counterpart for fills.
 */
#include "document/element_base.h"

#include "brushes/brush_data.h"
#include "brushes/digitizer.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/stroke_random_seed.h"
#include "brushes/tool_settings.h"
#include "document/board_parameters.h"
#include "document/panel_tile.h"
#include "document/records/undo_state.h"
#include "foundation/color.h"
#include "platform/runtime_error.h"
#include "platform/system.h"
#include "raster/alpha_curves.h"

int32_t StrokeDabCounter = 0;

TLayerElementRef TemplatePanel, TemplateBorder, TemplateLayersGroup, TemplateHiresGroup,
    TemplateLayer, TemplateHiresLayer, TemplateSplinesLayer, TemplateHiresSplinesLayer,
    TemplateMask, TemplateTexts, TemplateText, TemplatePerspectives, TemplatePerspective,
    TemplatePoses, TemplatePose;

std::shared_ptr<std::list<std::shared_ptr<TBoardParameters>>> BoardTemplates;
std::shared_ptr<TBoardParameters> CurrentBoardTemplate;
TLayerElementRef SelectedElement;
TLayerElementRef CPelement;

// ---- TLayerElement ----

TLayerElement* TLayerElement::MakeTemplate(const std::string& templateName, int32_t icon) {
  name = templateName;
  iconID = icon;
  return this;
}
TLayerElement* TLayerElement::GetParent() {
  // The base knows no parent, so callers must be ready for null.
  return nullptr;
}
int32_t TLayerElement::MakeCPelement() {
  return 0;
}
TLayerElementRef TLayerElement::CPpaste(int32_t) {
  return nullptr;
}
int32_t TLayerElement::DeleteNodes() {
  Node = nullptr;
  return 0;
}
int32_t TLayerElement::Mirror(int32_t, int32_t) {
  return 0;
}
int64_t TLayerElement::GetMemoryUsage() {
  return memoryUsage;
}
int32_t TLayerElement::DeletePixmaps() {
  return 0;
}
int32_t TLayerElement::DeleteData() {
  DeletingUndoState.reset();
  return 0;
}

// ---- TSuperBoard ----

TSuperBoard::TSuperBoard() : PP(std::make_shared<TBoardParameters>()) {}

int32_t TSuperBoard::DeleteData() {
  return TLayerElement::DeleteData();
}

// ---- TSuperPanel ----

int32_t TSuperPanel::DeleteNodes() {
  return TLayerElement::DeleteNodes();
}

int32_t TSuperPanel::DeleteData() {
  TLayerElement::DeleteData();
  Board.reset();
  SelectionSourceLayer.reset();
  DeleteGrids();
  return 0;
}

int32_t TSuperPanel::DeleteGrids() {
  for (TPanelTileGrid* grid : {&CompositeTiles100percent, &CompositeTiles50percent,
                               &CompositeTiles25percent, &CompositeTiles12percent}) {
    for (auto& column : *grid) {
      for (auto& tile : column) {
        // A tile's own cleanup runs before the pointer is dropped, so it happens even if something
        // else still holds the tile. Empty grid places are skipped.
        if (tile) tile->DeleteData();
        tile = nullptr;
      }
    }
    // With the grid emptied, a second call finds nothing left to delete.
    grid->clear();
  }
  return 0;
}

// ---- TSuperLayersGroup ----

int32_t TSuperLayersGroup::DeleteData() {
  TLayerElement::DeleteData();
  Panel.reset();
  return 0;
}

// ---- TSuperBitmapLayer ----

int32_t TSuperBitmapLayer::DeleteData() {
  TLayerElement::DeleteData();
  LayersGroup.reset();
  BrushTool = nullptr;
  BrushDab = nullptr;
  OperationColor = nullptr;
  StoredTiles.clear();
  ChangedTiles.clear();
  ClippingLayer.reset();
  return 0;
}

int32_t TSuperBitmapLayer::Reset() {
  // Clears the stroke's tool, colour and flags but leaves StoredTiles and ChangedTiles alone;
  // InitStroke, InitFillArea and DeleteData are what clear those.
  BrushTool = nullptr;
  BrushDab = nullptr;
  OperationColor = nullptr;
  strokeStarted = 0;
  strokeBlockingActive = 0;
  operation = 0;
  strokeOpacityMax = 0.0;
  return 0;
}

int32_t TSuperBitmapLayer::InitStroke(const std::shared_ptr<TSuperBrushTool>& brushTool,
                                      const TColorRef& color, int32_t blocking) {
  BrushTool = brushTool;
  OperationColor = color;
  // The tool's operation is only the starting value, 0 without a tool; the two tests below may
  // replace it.
  operation = brushTool ? brushTool->operation : 0;
  bool splinePen = IsSplinePen(brushTool.get());
  // A tool with operation 0 and a colour of alpha 0 ends up with operation 2, while alpha 0.01
  // leaves it at 0. A spline pen keeps its own operation here and in the next test.
  if (color && color->alpha == 0.0f && !splinePen) operation = 2;
  if (Digitazer && Digitazer->cursor == 2 && !splinePen) operation = 2;
  strokeBlocking = blocking;
  strokeStarted = 0;
  strokeBlockingActive = 0;
  strokeOpacityMax = 0.0;
  // Tiles recorded by an earlier stroke or fill must not be taken for part of this one.
  ChangedTiles.clear();
  StoredTiles.clear();
  // oneTone is tested first, so it wins when gammaSharpen is 1 as well. A missing tool or missing
  // BrushData falls through to the linear curve.
  if (brushTool && brushTool->oneTone == 1) {
    StrokeAlphaCurve = StepAlphaCurve;
  } else if (brushTool && brushTool->BrushData && brushTool->BrushData->gammaSharpen == 1) {
    StrokeAlphaCurve = SmoothAlphaCurve;
  } else {
    StrokeAlphaCurve = LinearAlphaCurve;
  }
  // Reseeding at each start means a stroke repeated with an unchanged StrokeRandomSeed draws the
  // same random sequence, with its dabs counted from 0 again.
  SeedRnd(StrokeRandomSeed);
  StrokeDabCounter = 0;
  return 0;
}

int32_t TSuperBitmapLayer::InitFillArea(int32_t fillOperation, const TColorRef& color) {
  // The operation is taken as given: unlike in InitStroke, a colour of alpha 0 does not change it.
  // BrushTool and the stroke flags keep their values.
  operation = fillOperation;
  OperationColor = color;
  ChangedTiles.clear();
  StoredTiles.clear();
  return 0;
}

// ---- templates ----

static TLayerElementRef MakeTemplateElement(const char* name, int32_t icon) {
  // Templates are plain TLayerElement objects whatever kind they name, so they cannot be cast to a
  // panel or layer class; name and icon tell them apart.
  auto element = std::make_shared<TLayerElement>();
  element->MakeTemplate(name, icon);
  return element;
}

void InitElementTemplates() {
  static bool done = false;
  // Running again would replace the template objects, so pointers taken earlier would no longer
  // match, and would swap BoardTemplates for an empty list.
  if (done) return;
  done = true;
  TemplatePanel = MakeTemplateElement("Panel", 0);
  TemplateBorder = MakeTemplateElement("Border", 0);
  TemplateLayersGroup = MakeTemplateElement("Layers Group", 1);
  TemplateHiresGroup = MakeTemplateElement("Hi-res Group", 1);
  TemplateLayer = MakeTemplateElement("Layer", 5);
  TemplateHiresLayer = MakeTemplateElement("Hi-res Layer", 5);
  TemplateSplinesLayer = MakeTemplateElement("Splines Layer", 6);
  TemplateHiresSplinesLayer = MakeTemplateElement("Hi-res Splines Layer", 6);
  TemplateMask = MakeTemplateElement("Mask", 9);
  TemplateTexts = MakeTemplateElement("Texts", 8);
  TemplateText = MakeTemplateElement("Text", 8);
  TemplatePerspectives = MakeTemplateElement("Perspectives", 3);
  TemplatePerspective = MakeTemplateElement("Perspective", 3);
  TemplatePoses = MakeTemplateElement("Poses", 4);
  TemplatePose = MakeTemplateElement("Pose", 4);
  // The list starts empty, and CurrentBoardTemplate is not set here.
  BoardTemplates = std::make_shared<std::list<std::shared_ptr<TBoardParameters>>>();
}
