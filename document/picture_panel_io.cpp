// TPicturePanel: the "panl" chunk. "cvar" (the panel's variables), "bsla"
// (the border), "lygr", "pogr", "pegr" (each a count, then the groups' own
// chunks) and "txgr" when the panel has texts groups. The same chunk is the
// clipboard file of a copied panel and the file of a panel shape undo record.
#include <cmath>

#include "document/bitmap_layer.h"
#include "document/border_frame.h"
#include "document/chunk_io.h"
#include "document/layers_group.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "foundation/list_item.h"
#include "foundation/run_log.h"

namespace {

// The grid side a stored panel may have: 516 tiles of 64 pixels, a board
// side's cap.
constexpr int32_t kMaxStoredTiles = 516;

// A group's or list's smallest chunk: tag and size.
constexpr int64_t kChunkHeaderBytes = 8;

void SaveList(TChunkWriter& writer, const char* tag, const TElementList& groups) {
  writer.Begin(tag);
  writer.Int(static_cast<int32_t>(groups.size()));
  for (const auto& element : groups)
    if (auto* group = dynamic_cast<TPanelElementsGroup*>(element.get())) group->Save(writer);
  writer.End();
}

}  // namespace

int32_t TPicturePanel::Save(TChunkWriter& writer) {
  writer.Begin("panl");
  writer.Begin(VariablesChunkSignature);
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  writer.Double(x);
  writer.Double(y);
  writer.Double(w);
  writer.Double(h);
  writer.Double(angle);
  writer.Int(nTilesX);
  writer.Int(nTilesY);
  writer.Byte(handlePoint);
  writer.Byte(doTransformFrame);
  writer.Byte(doTransformContent);
  writer.Double(dxBoard);
  writer.Double(dyBoard);
  writer.Double(scaleBoard);
  writer.Int(Color ? Color->RGBA : 0);
  // A selection source that is no longer in the panel's lists is saved as
  // none; saving never stops on it.
  int32_t groupIndex = -1, layerIndex = -1;
  if (auto source = SelectionSourceLayer.lock()) {
    TSuperLayersGroup* group = source->GetLayersGroup();
    if (group && ListContains(*LayersGroups, group) && ListContains(*group->Layers, source.get())) {
      groupIndex = ListGetObjectIndex(*LayersGroups, group);
      layerIndex = ListGetObjectIndex(*group->Layers, source.get());
    }
  }
  writer.Int(groupIndex);
  writer.Int(layerIndex);
  for (int k = 0; k < 10; k++) writer.Int(0);
  writer.End();
  if (BorderSplineLayer) {
    writer.Begin(BorderSplineLayerSignature);
    BorderSplineLayer->Save(writer);
    writer.End();
  }
  writer.Begin("lygr");
  writer.Int(static_cast<int32_t>(LayersGroups->size()));
  for (const auto& element : *LayersGroups)
    if (auto* group = dynamic_cast<TLayersGroup*>(element.get())) group->Save(writer);
  writer.End();
  SaveList(writer, PosesGroupSignature, *PosesGroups);
  SaveList(writer, PerspectivesGroupSignature, *PerspectivesGroups);
  if (!TextsGroups->empty()) SaveList(writer, TextsGroupSignature, *TextsGroups);
  writer.End();
  return 0;
}

int32_t TPicturePanel::Load(TChunkReader& reader, int32_t showProgress) {
  DebugLine("Start Load panel:", name);
  bool variablesRead = false;
  auto needVariables = [&](TChunkReader& r) {
    if (variablesRead) return true;
    r.Fail("Load panel error! Missing chunk:cvar");
    return false;
  };
  // Reads count groups of a registered kind into the list.
  auto readGroups = [&](TChunkReader& r, const char* tag, const TElementListRef& list) {
    if (!needVariables(r)) return -1;
    int32_t count;
    if (!r.Count(count, kChunkHeaderBytes)) return -1;
    for (int32_t i = 0; i < count; i++) {
      TPanelElementsGroupRef group = MakePanelElementsGroup(tag, this);
      if (!group || group->Load(r) != 1) return -1;
      list->push_back(group);
    }
    return 1;
  };
  TChunkReader::THandlers handlers;
  handlers[VariablesChunkSignature] = [&](TChunkReader& r, int32_t) {
    int32_t lockedByte, hiddenByte, handleByte, frameByte, contentByte, color, groupIndex,
        layerIndex;
    double v[5], board[3];
    if (!r.String(name) || !r.Byte(lockedByte) || !r.Byte(hiddenByte)) return -1;
    for (double& d : v)
      if (!r.Double(d)) return -1;
    int32_t columns, rows;
    if (!r.Int(columns) || !r.Int(rows) || !r.Byte(handleByte) || !r.Byte(frameByte) ||
        !r.Byte(contentByte))
      return -1;
    for (double& d : board)
      if (!r.Double(d)) return -1;
    if (!r.Int(color) || !r.Int(groupIndex) || !r.Int(layerIndex)) return -1;
    bool valid = true;
    for (double d : v) valid = valid && std::isfinite(d);
    for (double d : board) valid = valid && std::isfinite(d);
    for (double d : {v[0], v[1], v[2], v[3], board[0], board[1]})
      valid = valid && std::abs(d) <= MaxStoredCoordinate;
    valid = valid && board[2] >= MinStoredScale && board[2] <= MaxStoredScale;
    if (!valid || v[2] < 0 || v[3] < 0 || columns < 1 || columns > kMaxStoredTiles || rows < 1 ||
        rows > kMaxStoredTiles)
      return r.Fail("Load panel error! Wrong panel variables");
    locked = lockedByte;
    hidden = hiddenByte;
    x = v[0];
    y = v[1];
    w = v[2];
    h = v[3];
    angle = v[4];
    nTilesX = columns;
    nTilesY = rows;
    handlePoint = handleByte;
    doTransformFrame = frameByte;
    doTransformContent = contentByte;
    dxBoard = board[0];
    dyBoard = board[1];
    scaleBoard = board[2];
    Color = std::make_shared<TColor>(TColor::CreateFromRGBA(color));
    posSelectionSourceLayerGroup = groupIndex;
    posSelectionSourceLayer = layerIndex;
    variablesRead = true;
    return 1;
  };
  handlers[BorderSplineLayerSignature] = [&](TChunkReader& r, int32_t) {
    if (!needVariables(r)) return -1;
    if (BorderSplineLayer) return r.Fail("Load panel error! Duplicate chunk:bsla");
    BorderSplineGroup = std::make_shared<TLayersGroup>();
    BorderSplineGroup->Make(this, 1);
    BorderSplineLayer = MakeBorderSplineLayerElement();
    if (!BorderSplineLayer) return -1;
    Border()->MakeBorderSplineLayerForLoadedData(BorderSplineGroup.get());
    BorderSplineLayer->name = TemplateBorder ? TemplateBorder->name : "Border";
    return BorderSplineLayer->Load(r);
  };
  handlers["lygr"] = [&](TChunkReader& r, int32_t) {
    if (!needVariables(r)) return -1;
    int32_t count;
    if (!r.Count(count, kChunkHeaderBytes)) return -1;
    for (int32_t i = 0; i < count; i++) {
      auto group = std::make_shared<TLayersGroup>();
      group->Make(this, 0);
      if (group->Load(r) != 1) return -1;
      LayersGroups->push_back(group);
    }
    return 1;
  };
  handlers[PosesGroupSignature] = [&](TChunkReader& r, int32_t) {
    return readGroups(r, PosesGroupSignature, PosesGroups);
  };
  // Perspectives groups write nothing of their own and making one gives
  // none: only the count is read.
  handlers[PerspectivesGroupSignature] = [&](TChunkReader& r, int32_t) {
    if (!needVariables(r)) return -1;
    int32_t count;
    return r.Int(count) ? 1 : -1;
  };
  handlers[TextsGroupSignature] = [&](TChunkReader& r, int32_t) {
    return readGroups(r, TextsGroupSignature, TextsGroups);
  };
  if (reader.ReadElementChunk("Load panel", "panl", handlers, showProgress == 1) != 1) return -1;
  if (!variablesRead) return reader.Fail("Load panel error! Missing chunk:cvar");
  if (!BorderSplineLayer) return reader.Fail("Load panel error! Missing chunk:bsla");
  DebugLine("A Prepare panel after load! panel:", name);
  // Only the points: the stored board placement (dxBoard, dyBoard,
  // scaleBoard) stays for the caller, which places the frame from it.
  SetFramePointsFromBox();
  MakeBitmapGrids(nTilesX, nTilesY);
  DebugLine("B Prepare panel after load! panel:", name);
  return 1;
}
