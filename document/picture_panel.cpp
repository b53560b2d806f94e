/*
 * Builds a panel and keeps its frame geometry, tile grids and element groups in step. The frame
 * points are the source: CalculateFrame derives the box, focus, outer frame and grid position from
 * them, and MakeBitmapGrids builds the full-size tile grid and three coarser ones linked by raw
 * pointers. Make runs these in that order before it creates the border. The remaining code adds
 * element groups with undo records, copies the panel for the clipboard or for undo, and releases
 * memory, clearing the pointer to the drawn grid before the grids go.
 */
#include "document/picture_panel.h"

#include <cmath>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board_parameters.h"
#include "document/border_frame.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/element_kinds.h"
#include "document/layers_group.h"
#include "document/panel_element_group.h"
#include "document/pixmap_tile.h"
#include "document/records/undo_manager.h"
#include "document/temp_data_file.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/geometry.h"
#include "foundation/list_item.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"
#include "raster/pixmap_pools.h"

double ScaledPixmapTileSize = pixmapTileSize;

std::shared_ptr<TBitmapLayer> MakeBorderSplineLayerElement() {
  auto layer =
      std::dynamic_pointer_cast<TBitmapLayer>(MakeElementForTag(BorderSplineLayerSignature));
  // The second check lets callers use Border() without a null test once they know the layer
  // exists.
  return layer && AsBorderFrame(layer.get()) ? layer : nullptr;
}

TBorderFrame* AsBorderFrame(TLayerElement* element) {
  return dynamic_cast<TBorderFrame*>(element);
}

TPanelElementsGroupRef MakePanelElementsGroup(const std::string& tag, TSuperPanel* panel) {
  auto group = std::dynamic_pointer_cast<TPanelElementsGroup>(MakeElementForTag(tag));
  // A group whose Make fails is dropped here, so callers get null and not a half-made group.
  if (!group || !group->Make(panel)) return nullptr;
  return group;
}

TSuperPanel* PanelOfElement(TLayerElement* element) {
  for (TLayerElement* e = element; e; e = e->GetParent())
    if (auto* panel = dynamic_cast<TSuperPanel*>(e)) return panel;
  return nullptr;
}

TPicturePanel::~TPicturePanel() {
  TransformingImageContent = nullptr;
  TransformingImageBorder = nullptr;
  NameImage = nullptr;
  // It points into one of the four grids, so it is cleared before they go. EmptyTile is released
  // after the grids, because coarser tiles at their edge point at it without owning it.
  CompositeTilesDrawn = nullptr;
  AllGridTiles.clear();
  DeleteGrids();
  if (EmptyTile) EmptyTile->DeleteData();
}

TBorderFrame* TPicturePanel::Border() const {
  return AsBorderFrame(BorderSplineLayer.get());
}

TPicturePanel* TPicturePanel::Make(TSuperBoard* board, double px, double py, double pw, double ph) {
  TAFdebugScope af("TPicturePanel/Make");
  // The lock gives null for a board that no shared_ptr owns, and the panel is then left without a
  // board.
  if (board) Board = std::dynamic_pointer_cast<TSuperBoard>(board->weak_from_this().lock());
  x = px;
  y = py;
  w = pw;
  h = ph;
  // The frame comes before the grids: MakeBitmapGrids takes their size from w and h and centres
  // them on the focus computed here.
  ResetFramePoints();
  MakeBitmapGrids(-1, -1);
  Color = std::make_shared<TColor>(TColor::CreateFromRGBA(PanelBackgroundColor));
  // The border layer is made inside this group, so the group has to exist first.
  BorderSplineGroup = std::make_shared<TLayersGroup>();
  BorderSplineGroup->Make(this, 1);
  BorderSplineLayer = MakeBorderSplineLayerElement();
  if (BorderSplineLayer) {
    Border()->MakeBorderSplineLayer(BorderSplineGroup.get());
    BorderSplineLayer->name = TemplateBorder ? TemplateBorder->name : "Border";
  }
  return this;
}

TLayerElement* TPicturePanel::GetParent() {
  return GetBoard();
}

int32_t TPicturePanel::CalculateFrame() {
  // The box is the upright bounds of the points, so a tilted frame gets the box around its
  // corners. Null points are skipped.
  double minX = 999999, minY = 999999, maxX = -999999, maxY = -999999;
  for (const auto& p : *RectanglePoints) {
    if (!p) continue;
    minX = std::min(minX, p->x);
    maxX = std::max(maxX, p->x);
    minY = std::min(minY, p->y);
    maxY = std::max(maxY, p->y);
  }
  x = minX;
  y = minY;
  w = maxX - minX;
  h = maxY - minY;
  xFocus = x + w / 2;
  yFocus = y + h / 2;
  frameSize = std::sqrt(w * w + h * h);
  TSuperBoard* board = GetBoard();
  if (board) {
    const double s = board->scale;
    const double sH = board->PP ? board->PP->panelsSpacingHorizontal : 0;
    const double sV = board->PP ? board->PP->panelsSpacingVertical : 0;
    // The spacing is scaled and added on both sides: with w 400, spacing 10 and scale 0.5 the
    // outer width is 410, and the outer left edge lies 5 before x.
    wOuterFrame = w + 2 * sH * s;
    hOuterFrame = h + 2 * sV * s;
    xOuterFrame = x - sH * s;
    yOuterFrame = y - sV * s;
  }
  // Values 1 to 4 run clockwise from the top-left corner and 5 is the centre. Another value keeps
  // the previous handle position.
  switch (PanelHandlePoint) {
    case 1:
      xHandle = x, yHandle = y;
      break;
    case 2:
      xHandle = x + w, yHandle = y;
      break;
    case 3:
      xHandle = x + w, yHandle = y + h;
      break;
    case 4:
      xHandle = x, yHandle = y + h;
      break;
    case 5:
      xHandle = xFocus, yHandle = yFocus;
      break;
    default:
      break;
  }
  // Centres the grid on the frame: a focus at 500 with 10 tiles of 64 gives 180. The integer copy
  // below drops the fraction toward zero, so -12.7 becomes -12.
  xBitmapGridFloat = xFocus - nTilesX * ScaledPixmapTileSize / 2;
  yBitmapGridFloat = yFocus - nTilesY * ScaledPixmapTileSize / 2;
  xBitmapGrid = static_cast<int32_t>(xBitmapGridFloat);
  yBitmapGrid = static_cast<int32_t>(yBitmapGridFloat);
  if (board) {
    // Without a board the earlier offset and scale stay as they were.
    dxBoard = x - board->x;
    dyBoard = y - board->y;
    scaleBoard = board->scale;
  }
  return 0;
}

void TPicturePanel::SetFramePointsFromBox() {
  RectanglePoints->clear();
  for (auto [px, py] : {std::pair{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}})
    RectanglePoints->push_back(std::make_shared<TXYFloatPosition>(TXYFloatPosition{px, py}));
}

int32_t TPicturePanel::ResetFramePoints() {
  // Measuring the box again from its own corners turns a negative size positive: x 100 with w -40
  // becomes x 60 with w 40.
  SetFramePointsFromBox();
  CalculateFrame();
  return 0;
}

namespace {

// A grid of columns x rows new tiles sharing the cleared pixmap.
TPanelTileGrid MakeTileGrid(int32_t columns, int32_t rows) {
  TPanelTileGrid grid(static_cast<size_t>(columns));
  for (auto& column : grid) {
    column.resize(static_cast<size_t>(rows));
    for (auto& tile : column) {
      tile = std::make_shared<TPanelTile>();
      // One pool pixmap serves the whole new grid, so making a grid is cheap; a tile gets its own
      // pixmap once it turns private.
      tile->SetSharedColorPixmap(0);
    }
  }
  return grid;
}

// The coarser level over a finer one: ceil(n / 2) each way, each tile
// pointing at the four it covers (the empty tile beyond the finer edge).
TPanelTileGrid MakeCoarserGrid(const TPanelTileGrid& finer, TPanelTile* empty) {
  const int32_t fineColumns = static_cast<int32_t>(finer.size());
  // The row count is read from the first column, so a grid without columns must be caught before
  // finer[0] is touched.
  const int32_t fineRows = fineColumns > 0 ? static_cast<int32_t>(finer[0].size()) : 0;
  // Rounds up so that an odd edge is still covered: 5 x 3 tiles give 3 x 2. There tile [2][1]
  // covers fine tile (4, 2) and gets the empty tile for its other three quadrants.
  const int32_t columns = fineColumns / 2 + fineColumns % 2;
  const int32_t rows = fineRows / 2 + fineRows % 2;
  TPanelTileGrid grid = MakeTileGrid(columns, rows);
  auto sub = [&](int32_t i, int32_t j) {
    return i < fineColumns && j < fineRows
               ? finer[static_cast<size_t>(i)][static_cast<size_t>(j)].get()
               : empty;
  };
  for (int32_t i = 0; i < columns; i++)
    for (int32_t j = 0; j < rows; j++) {
      TPanelTile& t = *grid[static_cast<size_t>(i)][static_cast<size_t>(j)];
      // The pointers survive a move of the grid vectors, since the tiles live on the heap, but
      // they do not keep the finer tiles alive.
      t.SubTileLeftUp = sub(2 * i, 2 * j);
      t.SubTileRightUp = sub(2 * i + 1, 2 * j);
      t.SubTileLeftDown = sub(2 * i, 2 * j + 1);
      t.SubTileRightDown = sub(2 * i + 1, 2 * j + 1);
    }
  return grid;
}

}  // namespace

int32_t TPicturePanel::MakeBitmapGrids(int32_t columns, int32_t rows) {
  TSuperBoard* board = GetBoard();
  // Both counts must be -1 to size from the frame. No board, or a board scale of 0, counts as
  // scale 1.
  if (columns == -1 && rows == -1) {
    const double s = board && board->scale != 0 ? board->scale : 1.0;
    // Measures the frame at full scale and adds a margin of four tiles before dividing. With
    // 64-pixel tiles, w 1000 at scale 0.5 gives 2000 + 256 = 2256, so 35 tiles where 32 would
    // cover the frame.
    nTilesX = static_cast<int32_t>(w / s + 4 * pixmapTileSize) / pixmapTileSize;
    nTilesY = static_cast<int32_t>(h / s + 4 * pixmapTileSize) / pixmapTileSize;
  } else {
    nTilesX = columns;
    nTilesY = rows;
  }
  CompositeTilesDrawn = nullptr;
  DeleteGrids();
  if (EmptyTile) EmptyTile->DeleteData();
  // A new tile has no pixmap and a changed flag of 0, so a rebuild from sub-tiles passes over it.
  EmptyTile = std::make_shared<TPanelTile>();
  // A negative count would become a huge size_t, so it is raised to 0; the position loops below
  // then do not run.
  CompositeTiles100percent = MakeTileGrid(std::max(nTilesX, 0), std::max(nTilesY, 0));
  // Each level is built on the one before it, so the order has to be fine to coarse: 35 columns
  // give 18, 9 and 5.
  CompositeTiles50percent = MakeCoarserGrid(CompositeTiles100percent, EmptyTile.get());
  CompositeTiles25percent = MakeCoarserGrid(CompositeTiles50percent, EmptyTile.get());
  CompositeTiles12percent = MakeCoarserGrid(CompositeTiles25percent, EmptyTile.get());
  AllGridTiles.clear();
  for (int32_t i = 0; i < nTilesX; i++)
    for (int32_t j = 0; j < nTilesY; j++) {
      auto position = std::make_shared<TPixmapTile>();
      position->MakeDummy(i, j);
      AllGridTiles.push_back(position);
    }
  // The tile counts may have changed since CalculateFrame ran, so the centring is repeated here.
  xBitmapGridFloat = xFocus - nTilesX * ScaledPixmapTileSize / 2;
  yBitmapGridFloat = yFocus - nTilesY * ScaledPixmapTileSize / 2;
  xBitmapGrid = static_cast<int32_t>(xBitmapGridFloat);
  yBitmapGrid = static_cast<int32_t>(yBitmapGridFloat);
  return 0;
}

// ---- element groups ----

std::shared_ptr<TLayersGroup> TPicturePanel::AddLayersGroup(int32_t undo, int32_t kind) {
  TAFdebugScope af("TPicturePanel/AddLayersGroup");
  auto group = std::make_shared<TLayersGroup>();
  group->Make(this, kind);
  // Without a board, or for a kind other than 0 and 1, the group keeps the name it was made with.
  if (TSuperBoard* board = GetBoard(); board && (kind == 0 || kind == 1)) {
    const TLayerElementRef& nameTemplate = kind == 0 ? TemplateLayersGroup : TemplateHiresGroup;
    // The counter belongs to the board, so numbers run on across its panels: at 3 this group gets
    // 3 and the next one 4.
    group->name = (nameTemplate ? nameTemplate->name : std::string()) + " " +
                  std::to_string(board->idNameLayerGroup++);
  }
  // The active group may not be in this panel's list; the new group then goes to the end.
  if (ActiveLayersGroup && ListContains(*LayersGroups, ActiveLayersGroup.get())) {
    ListInsertObjectAfter(*LayersGroups, TLayerElementRef(group), ActiveLayersGroup.get());
  } else {
    LayersGroups->push_back(group);
  }
  // The undo record and the selection hook come after the insertion, so both find the group in its
  // list.
  if (undo == 1) SetUndoAddElement(group, LayersGroups);
  ChangeSelectedElementHook(group.get());
  return group;
}

namespace {

// Shared body of the three methods below, for lists meant to hold a single group; a list that
// already has one is reported through RuntimeError. If the group can't be made, null is returned
// before the list, the undo records or the selection are touched.
TLayerElementRef AddElementsGroup(TPicturePanel& panel, const char* tag,
                                  const TElementListRef& list, const char* marker,
                                  const char* existsError, const TLayerElementRef& nameTemplate,
                                  int32_t undo) {
  TAFdebugScope af(marker);
  if (!list->empty()) RuntimeError(existsError);
  TPanelElementsGroupRef group = MakePanelElementsGroup(tag, &panel);
  if (!group) return nullptr;
  // Perspectives and texts pass no template, so they keep the name the group was made with.
  if (nameTemplate) group->name = nameTemplate->name;
  list->push_back(group);
  if (undo == 1) SetUndoAddElement(group, list);
  ChangeSelectedElementHook(group.get());
  return group;
}

}  // namespace

TLayerElementRef TPicturePanel::AddPosesGroup(int32_t undo) {
  return AddElementsGroup(*this, PosesGroupSignature, PosesGroups, "TPicturePanel/AddPosesGroup",
                          "TPicturePanel/AddPosesGroup PosesGroup already exists!", TemplatePoses,
                          undo);
}

TLayerElementRef TPicturePanel::AddPerspectivesGroup(int32_t undo) {
  return AddElementsGroup(
      *this, PerspectivesGroupSignature, PerspectivesGroups, "TPicturePanel/AddPerspectivesGroup",
      "TPicturePanel/AddPerspectivesGroup PerspectivesGroup already exists!", nullptr, undo);
}

TLayerElementRef TPicturePanel::AddTextsGroup(int32_t undo) {
  return AddElementsGroup(*this, TextsGroupSignature, TextsGroups, "TPicturePanel/AddTextsGroup",
                          "TPicturePanel/AddTextsGroup TextsGroup already exists!", nullptr, undo);
}

// ---- clipboard ----

int32_t TPicturePanel::MakeCPelement() {
  TAFdebugScope af("TPicturePanel/MakeCPelement");
  PointerShapeCallback(3);
  // The full content goes to the temp data file through Save. The panel kept in memory as
  // CPelement is a light one, without layers groups or texts.
  const bool written = WriteTempDataFile(
      "cp", "",
      [this](TStream& stream) {
        TChunkWriter writer(stream);
        Save(writer);
        return writer.Finish();
      },
      true);
  if (!written) {
    // The clipboard keeps what it held.
    Notify("Save CP Data error for TPicturePanel/MakeCPelement!");
    PointerShapeCallback(0);
    return 0;
  }
  DebugLine("MakeCPelement before delete");
  // The previous clipboard panel is released after the write has succeeded; a failed write has
  // already returned and left it untouched.
  if (CPelement) CPelement->DeleteData();
  DebugLine("MakeCPelement after delete");
  auto stub = std::make_shared<TPicturePanel>();
  stub->BorderSplineGroup = std::make_shared<TLayersGroup>();
  stub->BorderSplineGroup->Make(nullptr, 1);
  stub->BorderSplineLayer = MakeBorderSplineLayerElement();
  if (stub->BorderSplineLayer) stub->Border()->MakeBorderSplineLayer(BorderSplineGroup.get());
  // The stub has no board of its own to ask, so the scale at the time of copying is stored in it.
  if (TSuperBoard* board = GetBoard()) stub->scaleBoard = board->scale;
  CPelement = stub;
  PointerShapeCallback(0);
  return 0;
}

// ---- memory and release ----

int64_t TPicturePanel::GetMemoryUsage() {
  int64_t total = 0;
  for (TPanelTileGrid* grid : {&CompositeTiles100percent, &CompositeTiles50percent,
                               &CompositeTiles25percent, &CompositeTiles12percent})
    for (const auto& column : *grid)
      for (const auto& tile : column)
        if (tile) total += tile->GetMemoryUsage();
  for (const auto& group : *LayersGroups) total += group->GetMemoryUsage();
  for (const auto& group : *TextsGroups) total += group->GetMemoryUsage();
  if (BorderSplineLayer) total += BorderSplineLayer->GetMemoryUsage();
  // The total is kept in the panel as well as returned, so memoryUsage is as fresh as the last
  // call.
  memoryUsage = total;
  return total;
}

int32_t TPicturePanel::DeletePixmaps() {
  for (const auto& group : *LayersGroups) group->DeletePixmaps();
  if (BorderSplineLayer) BorderSplineLayer->DeletePixmaps();
  // Cleared before DeleteGrids, as it may point at one of the grids. MakeBitmapGrids is what
  // builds them anew.
  CompositeTilesDrawn = nullptr;
  DeleteGrids();
  return 0;
}

int32_t TPicturePanel::DeleteData() {
  DebugLine("PANEL:", name, " DeleteData!");
  CompositeTilesDrawn = nullptr;
  TSuperPanel::DeleteData();
  // The loops release what the groups hold but take no group out of its list.
  for (const auto& group : *LayersGroups) group->DeleteData();
  for (const auto& group : *PerspectivesGroups) group->DeleteData();
  for (const auto& group : *PosesGroups) group->DeleteData();
  for (const auto& group : *TextsGroups) group->DeleteData();
  if (BorderSplineGroup) BorderSplineGroup->DeleteData();
  if (BorderSplineLayer) BorderSplineLayer->DeleteData();
  SelectionSourceLayer.reset();
  return 0;
}

int32_t TPicturePanel::DeleteNodes() {
  TSuperPanel::DeleteNodes();
  for (const auto& group : *LayersGroups) group->DeleteNodes();
  for (const auto& group : *PerspectivesGroups) group->DeleteNodes();
  for (const auto& group : *PosesGroups) group->DeleteNodes();
  for (const auto& group : *TextsGroups) group->DeleteNodes();
  if (BorderSplineLayer) BorderSplineLayer->DeleteNodes();
  return 0;
}

// ---- the copy a shape undo record saves ----

TPicturePanelRef TPicturePanel::CopyForUndoTransform(TSuperBoard* board) {
  // Builds a separate panel from the frame, the colour and the poses, perspectives and texts
  // groups. Layers groups and the border are not copied, so their pixels are not part of the
  // result.
  TAFdebugScope af("TPicturePanel/CopyForUndoTransform");
  auto copy = std::make_shared<TPicturePanel>();
  if (board) copy->Board = std::dynamic_pointer_cast<TSuperBoard>(board->weak_from_this().lock());
  copy->name = name;
  copy->x = x;
  copy->y = y;
  copy->w = w;
  copy->h = h;
  // The copy gets new point objects, so moving this panel's points later does not shift it.
  for (const auto& p : *RectanglePoints)
    if (p) copy->RectanglePoints->push_back(std::make_shared<TXYFloatPosition>(p->x, p->y));
  if (Color) copy->Color = std::make_shared<TColor>(*Color);
  // Passing the counts keeps the source's grid size, where sizing from the frame could give
  // another one. CalculateFrame follows, since it needs both the counts and the copied points to
  // place the grid.
  copy->MakeBitmapGrids(nTilesX, nTilesY);
  copy->CalculateFrame();
  copy->angle = angle;
  // The pairs hold references to the lists, so push_back reaches the copy's own lists. A group
  // whose Copy gives null is left out.
  for (auto [from, to] : {std::pair{PosesGroups, copy->PosesGroups},
                          {PerspectivesGroups, copy->PerspectivesGroups},
                          {TextsGroups, copy->TextsGroups}})
    for (const auto& element : *from)
      if (auto* group = dynamic_cast<TPanelElementsGroup*>(element.get()))
        if (TPanelElementsGroupRef copied = group->Copy(copy.get())) to->push_back(copied);
  // Set after CalculateFrame, which, given a board, has just derived these three from the board's
  // present position and scale. The copy has to carry the values stored in the source instead.
  copy->dxBoard = dxBoard;
  copy->dyBoard = dyBoard;
  copy->scaleBoard = scaleBoard;
  return copy;
}
