/*
 * Builds and maintains a panel's stack of layers, listed from bottom to top. A new layer is made
 * from its chunk tag, attached to the group and numbered; it then enters the list, takes its
 * clipping flag from the layer above, gets its undo record and becomes the selection. InitLayers
 * has to run first, since it registers the "laye" tag that plain layers are made from.
 */
#include "document/layers_group.h"

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/document_hooks.h"
#include "document/element_kinds.h"
#include "document/layer_mask.h"
#include "document/rasterizer.h"
#include "document/records/undo_manager.h"
#include "document/saved_bitmap.h"
#include "document/selection.h"
#include "foundation/function_trace.h"
#include "foundation/list_item.h"
#include "foundation/run_log.h"
#include "raster/pixmap_pools.h"

TColorRef MaskOverlayColor;

// A second call returns at the flag, so the shared one-colour pixmaps are not cleared while layers
// use them.
void InitLayers() {
  static bool done = false;
  if (done) return;
  done = true;
  InitElementTemplates();
  InitRasterizerGlobals();
  InitUndoGlobals();
  InitBitmapCodecGlobals();
  RegisterElementKind("lygr", [] { return std::make_shared<TLayersGroup>(); });
  RegisterElementKind("laye", [] { return std::make_shared<TBitmapLayer>(); });
  if (!Selection) Selection = std::make_shared<TSelection>();
  MaskOverlayColor = std::make_shared<TColor>(TColor::Create(0, 0, 170, 1.0f));
  SharedOneColorPixmaps.clear();
}

// The panel is reached through its shared owner; one that no shared_ptr owns leaves Panel empty.
// The kind is set before SetTileSizeAndFormat, which chooses by it.
TLayersGroup* TLayersGroup::Make(TSuperPanel* panel, int32_t groupKind) {
  if (panel) Panel = std::dynamic_pointer_cast<TSuperPanel>(panel->weak_from_this().lock());
  kind = groupKind;
  SetTileSizeAndFormat();
  return this;
}

// A kind other than 0 or 1 leaves both fields as they were.
int32_t TLayersGroup::SetTileSizeAndFormat() {
  if (kind == 0) {
    tileSize = pixmapTileSize;
    format = PF_RGBA8888;
  } else if (kind == 1) {
    tileSize = pixmapTileSizeHires;
    format = PF_A8;
  }
  return 0;
}

TLayerElement* TLayersGroup::GetParent() {
  return GetPanel();
}

// The layer enters the list before the clipping test, which looks for its neighbour there. Without
// an active layer it goes on top.
void TLayersGroup::InsertNewLayer(const std::shared_ptr<TBitmapLayer>& layer, int32_t storeUndo) {
  if (ActiveLayer) {
    ListInsertObjectAfter(*Layers, TLayerElementRef(layer), ActiveLayer.get());
  } else {
    Layers->push_back(layer);
  }
  SetClippingLayerIfNeeded(layer.get());
  if (storeUndo == 1) SetUndoAddElement(layer, Layers);
  ChangeSelectedElementHook(layer.get());
}

std::shared_ptr<TBitmapLayer> TLayersGroup::AddLayerOfKind(const char* tag,
                                                           const TLayerElementRef& colourName,
                                                           const TLayerElementRef& hiresName,
                                                           int32_t TSuperBoard::*counter,
                                                           int32_t storeUndo) {
  auto layer = std::dynamic_pointer_cast<TBitmapLayer>(MakeElementForTag(tag));
  if (!layer) return nullptr;
  layer->Make(this);
  // Layers are numbered in order of creation over the whole board.
  TSuperPanel* panel = GetPanel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  // The layer takes the old count and the board moves on: a counter at 4 names this layer 4 and
  // becomes 5. Without a board the number is 1.
  const int32_t number = board ? (board->*counter)++ : 1;
  const TLayerElementRef& nameTemplate = kind == 1 ? hiresName : colourName;
  layer->name = (nameTemplate ? nameTemplate->name : std::string()) + " " + std::to_string(number);
  InsertNewLayer(layer, storeUndo);
  return layer;
}

std::shared_ptr<TBitmapLayer> TLayersGroup::AddNewBitmapLayer(int32_t storeUndo) {
  TAFdebugScope af("TBitmapLayer/AddNewBitmapLayer");
  return AddLayerOfKind("laye", TemplateLayer, TemplateHiresLayer, &TSuperBoard::idNameBitmapLayer,
                        storeUndo);
}

std::shared_ptr<TBitmapLayer> TLayersGroup::AddNewSplinesLayer(int32_t storeUndo) {
  TAFdebugScope af("TBitmapLayer/AddNewSplinesLayer");
  return AddLayerOfKind("spla", TemplateSplinesLayer, TemplateHiresSplinesLayer,
                        &TSuperBoard::idNameSplinesLayer, storeUndo);
}

// A colour layer put directly under a clipped one becomes clipped too, so the clipped run is not
// split: between A and a clipped B, the new layer gets the flag. With nothing above it, the flag
// stays as it was.
int32_t TLayersGroup::SetClippingLayerIfNeeded(TBitmapLayer* layer) {
  if (kind != 0 || !layer) return 0;
  auto link = ListFindLink(*Layers, layer);
  if (link == Layers->end() || ++link == Layers->end()) return 0;
  auto* above = dynamic_cast<TBitmapLayer*>(link->get());
  if (above && above->clippedTransparency == 1) layer->clippedTransparency = 1;
  return 0;
}

// Elements that are not bitmap layers do not count, and an empty list gives 1.
int32_t TLayersGroup::IsEmpty() {
  for (const auto& element : *Layers)
    if (auto* layer = dynamic_cast<TBaseBitmapLayer*>(element.get()))
      if (layer->IsEmpty() == 0) return 0;
  return 1;
}

int32_t TLayersGroup::ContainsSplinesFillLayer() {
  for (const auto& element : *Layers)
    if (auto* layer = dynamic_cast<TBitmapLayer*>(element.get()))
      if (TBaseBitmapLayer* fill = layer->GetFillLayer())
        if (fill->IsEmpty() == 0) return 1;
  return 0;
}

int64_t TLayersGroup::GetMemoryUsage() {
  // Only the selected element is measured afresh; the others give their stored figure. Masks are
  // asked separately because a mask can be selected while its layer is not.
  auto measure = [](TLayerElement* element) {
    return element == SelectedElement.get() ? element->GetMemoryUsage() : element->memoryUsage;
  };
  int64_t total = 0;
  for (const auto& element : *Layers) {
    total += measure(element.get());
    if (auto* layer = dynamic_cast<TBitmapLayer*>(element.get()))
      if (layer->Mask) total += measure(layer->Mask.get());
  }
  memoryUsage = total;
  return total;
}

int32_t TLayersGroup::DeletePixmaps() {
  for (const auto& element : *Layers) element->DeletePixmaps();
  return 0;
}

int32_t TLayersGroup::DeleteData() {
  DebugLine("  delete data for layers group:", name);
  TSuperLayersGroup::DeleteData();
  // The layers release their data while the list still holds them; clearing first could destroy a
  // layer before its DeleteData ran.
  for (const auto& element : *Layers) element->DeleteData();
  Layers->clear();
  return 0;
}

int32_t TLayersGroup::DeleteNodes() {
  for (const auto& element : *Layers) element->DeleteNodes();
  Node = nullptr;
  return 0;
}
