// The document element bases: TLayerElement (every element of the tree) and
// the four abstract bases the concrete board, panel, layers group and raster
// layer build on. Also the element templates (default names and tree icons)
// and the module's shared globals. The hooks through which the model reaches
// the application are in document_hooks.h.
//
// Ownership: parents own their children through the shared lists below;
// children point back through weak references, so an element kept alive by an
// undo record never holds its old parent up and never dangles into it.
// DeleteData breaks what is left of the cycles.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/color.h"
#include "foundation/list_item.h"

class TUndoState;
class TColor;
class TBoardParameters;
class TPanelTile;
class TPixmapTile;
class TSuperBrushTool;
class TBrushDab;
class TBrushPoint;
class TXYFloatPosition;
class TLayerElement;
class TSuperBoard;
class TSuperPanel;
class TSuperLayersGroup;
class TSuperBitmapLayer;

using TLayerElementRef = std::shared_ptr<TLayerElement>;
using TElementList = std::list<TLayerElementRef>;
using TElementListRef = std::shared_ptr<TElementList>;
using TTileList = std::list<std::shared_ptr<TPixmapTile>>;
using TPanelTileGrid = std::vector<std::vector<std::shared_ptr<TPanelTile>>>;

// What the element tree keeps for one element (its row, defined with the
// tree). The model only holds it and lets it go.
class TElementNode {
 public:
  virtual ~TElementNode() = default;
};

class TLayerElement : public TListItem, public std::enable_shared_from_this<TLayerElement> {
 public:
  int32_t hidden = 0;
  int32_t locked = 0;
  int32_t iconID = 0;
  std::shared_ptr<TElementNode> Node;
  int32_t nodeExpanded = 0;
  // The removal record that keeps this element alive while it is out of the
  // tree; empty while it is in the tree.
  std::weak_ptr<TUndoState> DeletingUndoState;
  int64_t memoryUsage = 0;

  TLayerElement() = default;
  TLayerElement(const TLayerElement&) = delete;
  TLayerElement& operator=(const TLayerElement&) = delete;

  virtual TLayerElement* MakeTemplate(const std::string& templateName, int32_t icon);
  virtual TLayerElement* GetParent();
  virtual int32_t MakeCPelement();
  virtual TLayerElementRef CPpaste(int32_t flag);
  virtual int32_t DeleteNodes();
  virtual int32_t Mirror(int32_t a, int32_t b);
  virtual int64_t GetMemoryUsage();
  virtual int32_t DeletePixmaps();
  virtual int32_t DeleteData();
};

class TSuperBoard : public TLayerElement {
 public:
  double x = 0, y = 0, w = 0, h = 0;
  double scale = 1.0;
  int32_t zoom = 100;
  TElementListRef Panels = std::make_shared<TElementList>();
  std::weak_ptr<TLayerElement> ElementSelectedStored;
  std::shared_ptr<TBoardParameters> PP;
  int32_t idNamePanel = 1, idNameLayerGroup = 1, idNameBitmapLayer = 1, idNameSplinesLayer = 1,
          idNamePose = 1, idNamePerspective = 1, idNameText = 1;

  TSuperBoard();
  int32_t DeleteData() override;
};

class TSuperPanel : public TLayerElement {
 public:
  std::weak_ptr<TSuperBoard> Board;
  double x = 0, y = 0, w = 0, h = 0;
  double xFocus = 0, yFocus = 0;
  double frameSize = 0;
  int32_t xBitmapGrid = 0, yBitmapGrid = 0;
  double xBitmapGridFloat = 0, yBitmapGridFloat = 0;
  int32_t nTilesX = 0, nTilesY = 0;
  TPanelTileGrid CompositeTiles100percent, CompositeTiles50percent, CompositeTiles25percent,
      CompositeTiles12percent;
  TColorRef Color;
  std::weak_ptr<TSuperBitmapLayer> SelectionSourceLayer;
  int32_t posSelectionSourceLayerGroup = 0, posSelectionSourceLayer = 0;
  std::shared_ptr<std::list<std::shared_ptr<TXYFloatPosition>>> RectanglePoints =
      std::make_shared<std::list<std::shared_ptr<TXYFloatPosition>>>();
  TElementListRef LayersGroups = std::make_shared<TElementList>();
  TElementListRef PosesGroups = std::make_shared<TElementList>();
  TElementListRef PerspectivesGroups = std::make_shared<TElementList>();
  TElementListRef TextsGroups = std::make_shared<TElementList>();

  TSuperBoard* GetBoard() const { return Board.lock().get(); }

  int32_t DeleteNodes() override;
  int32_t DeleteData() override;
  virtual int32_t UpdateCompositeTiles(TTileList* tiles, int32_t flags) = 0;
  virtual int32_t DeleteGrids();
};

class TSuperLayersGroup : public TLayerElement {
 public:
  std::weak_ptr<TSuperPanel> Panel;
  TElementListRef Layers = std::make_shared<TElementList>();
  int32_t kind = 0;  // 0 colour layers, 1 hi-res
  int32_t tileSize = 0;
  int32_t format = 0;

  TSuperPanel* GetPanel() const { return Panel.lock().get(); }

  int32_t DeleteData() override;
};

class TSuperBitmapLayer : public TLayerElement {
 public:
  std::weak_ptr<TSuperLayersGroup> LayersGroup;
  double opacity = 1.0;
  int32_t blend = 0;
  int32_t lockedTransparency = 0, clippedTransparency = 0;
  std::weak_ptr<TSuperBitmapLayer> ClippingLayer;
  std::shared_ptr<TSuperBrushTool> BrushTool;
  std::shared_ptr<TBrushDab> BrushDab;
  TColorRef OperationColor;
  int32_t operation = 0;  // 1 paint, 2 erase
  int32_t strokeBlocking = 0, strokeBlockingActive = 0;
  double strokeDistanceFromStart = 0;
  int32_t strokeBlocked = 0;
  double strokeOpacityMax = 0;
  int32_t strokeStarted = 0;
  double xStrokeStart = 0, yStrokeStart = 0;
  TTileList StoredTiles;
  TTileList ChangedTiles;

  TSuperLayersGroup* GetLayersGroup() const { return LayersGroup.lock().get(); }

  int32_t DeleteData() override;
  virtual int32_t Reset();
  virtual int32_t InitStroke(const std::shared_ptr<TSuperBrushTool>& brushTool,
                             const TColorRef& color, int32_t blocking);
  virtual int32_t StrokeBrushPoint(TBrushPoint* sample) = 0;
  virtual int32_t FinishStroke(int32_t flag) = 0;
  virtual int32_t InitFillArea(int32_t operation, const TColorRef& color);
  virtual int32_t Draw(int32_t* target, int32_t flags) = 0;
};

// The dab counter StrokeBrushPoint counts up; reset at each stroke start.
extern int32_t StrokeDabCounter;

// ---- templates: default names and tree icons of new elements ----
extern TLayerElementRef TemplatePanel, TemplateBorder, TemplateLayersGroup, TemplateHiresGroup,
    TemplateLayer, TemplateHiresLayer, TemplateSplinesLayer, TemplateHiresSplinesLayer,
    TemplateMask, TemplateTexts, TemplateText, TemplatePerspectives, TemplatePerspective,
    TemplatePoses, TemplatePose;

extern std::shared_ptr<std::list<std::shared_ptr<TBoardParameters>>> BoardTemplates;
extern std::shared_ptr<TBoardParameters> CurrentBoardTemplate;
extern TLayerElementRef SelectedElement;
extern TLayerElementRef CPelement;

// Run-once, by InitDocumentModule: the templates and the board presets' list.
void InitElementTemplates();
