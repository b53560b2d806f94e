// Undo and redo restore layers byte for byte: snapshots kept on disk (saved
// once and twice), transforms confirmed and cancelled, merges, mask
// application, colour adjustments and parameter changes; and what a missing
// or foreign temporary file does.
#include <gtest/gtest.h>

#include "document/records/apply_layer_mask_record.h"
#include "document/records/changed_pixmap_tiles_record.h"
#include "document/records/layer_parameter_records.h"
#include "document/records/merge_layers_record.h"
#include "document/records/restore_layer_mask_record.h"
#include "document/records/restore_merged_layers_record.h"
#include "document/records/transform_bitmap_record.h"
#include "document/temp_data_file.h"
#include "layer_test_setup.h"
#include "platform/files.h"
#include "raster/pixmap_pools.h"

namespace {

class LayerUndo : public LayerTest {
 protected:
  // A 12 x 10 grid painted with a different value in every tile.
  std::shared_ptr<TBitmapLayer> BigPaintedLayer() {
    panel->nTilesX = 12;
    panel->nTilesY = 10;
    auto layer = AddLayer(colour);
    for (int32_t i = 0; i < 12; i++)
      for (int32_t j = 0; j < 10; j++) FillTile(*layer, i, j, 0xFF000000u | (i * 16 + j));
    return layer;
  }
  void Fill(TBaseBitmapLayer& layer, uint32_t rgba, int32_t flags = 0) {
    layer.InitFillArea(3, std::make_shared<TColor>(TColor::CreateFromRGBA(int32_t(rgba))));
    layer.ColorFill(flags);
    layer.FinishFillArea(1);
  }
  // A little stroke that touches only tile (0, 0).
  void Touch(TBaseBitmapLayer& layer) { Dab(layer, Brush(4, 255), 10, 10, 0xFF00FF00u); }
};

}  // namespace

TEST_F(LayerUndo, SnapshotsOnDiskUndoAndRedoByteForByte) {
  auto layer = BigPaintedLayer();
  auto start = Snapshot(*layer);
  Fill(*layer, 0xFF0000FFu);  // 120 tiles: the before-record goes to disk
  auto filled = Snapshot(*layer);
  auto before = std::dynamic_pointer_cast<TUChangedPixmapTiles>(UndoManager->StoredStates.front());
  ASSERT_TRUE(before);
  EXPECT_FALSE(before->saveName.empty());
  EXPECT_EQ(FileType(TempDataFilePath(before->saveName)), FILETYPE_FILE);
  Touch(*layer);  // the first after-record goes to disk too
  auto touched = Snapshot(*layer);
  for (int round = 0; round < 2; round++) {
    UndoManager->Undo();
    EXPECT_TRUE(Snapshot(*layer) == filled);
    UndoManager->Undo();
    EXPECT_TRUE(Snapshot(*layer) == start);
    UndoManager->Redo();
    EXPECT_TRUE(Snapshot(*layer) == filled);
    UndoManager->Redo();
    EXPECT_TRUE(Snapshot(*layer) == touched);
  }
}

TEST_F(LayerUndo, ASecondSaveWritesOneFileWithEveryTile) {
  auto layer = BigPaintedLayer();
  Touch(*layer);
  auto touched = Snapshot(*layer);
  // A fill of columns 0 to 10: the stroke's after-record gathers their other
  // 109 tiles and goes to disk when the fill's record follows.
  TPixmapRef mask = TPixmap::Create(11 * 64, 10 * 64, PF_A8);
  mask->ClearPixels(255);
  Selection->Set(mask, 0, 0, panel.get(), 0, 0);
  Fill(*layer, 0xFF0000FFu, 1);
  Selection->Reset();
  auto after = std::dynamic_pointer_cast<TUChangedPixmapTiles>(
      *std::next(UndoManager->StoredStates.begin()));
  ASSERT_TRUE(after);
  const std::string firstFile = after->saveName;
  ASSERT_FALSE(firstFile.empty());
  UndoManager->Undo();
  EXPECT_TRUE(Snapshot(*layer) == touched);
  // Back at it, a whole fill makes it gather column 11 in memory; the
  // record that follows makes it save again: one new file, the first gone.
  Fill(*layer, 0xFF00FF00u, 0);
  auto filled = Snapshot(*layer);
  EXPECT_FALSE(after->saveName.empty());
  EXPECT_NE(after->saveName, firstFile);
  EXPECT_EQ(FileType(TempDataFilePath(firstFile)), FILETYPE_NONE);
  EXPECT_EQ(after->StoredPixmapTiles.size(), 0u);
  EXPECT_EQ(after->filedCells.size(), 120u);
  UndoManager->Undo();
  EXPECT_TRUE(Snapshot(*layer) == touched);
  UndoManager->Redo();
  EXPECT_TRUE(Snapshot(*layer) == filled);
}

TEST_F(LayerUndo, ASnapshotWithNothingNewIsNotWrittenAgain) {
  auto layer = BigPaintedLayer();
  auto start = Snapshot(*layer);
  // The stroke's after-record gathers the fill's other 119 tiles and goes to
  // disk when the fill's record follows.
  Touch(*layer);
  Fill(*layer, 0xFF0000FFu);
  auto first = std::dynamic_pointer_cast<TUChangedPixmapTiles>(
      *std::next(UndoManager->StoredStates.begin()));
  ASSERT_TRUE(first);
  const std::string firstFile = first->saveName;
  ASSERT_FALSE(firstFile.empty());
  // Back at it, another fill finds every cell held: the file stays.
  UndoManager->Undo();
  Fill(*layer, 0xFF00FFFFu);
  EXPECT_EQ(first->saveName, firstFile);
  EXPECT_EQ(FileType(TempDataFilePath(firstFile)), FILETYPE_FILE);
  UndoManager->Undo();
  UndoManager->Undo();
  EXPECT_TRUE(Snapshot(*layer) == start);
}

// A stroke copies each tile's pixels for its undo record when it first
// touches the tile; the record takes the copies over, and a stroke stored
// without undo or taken back leaves none behind.
TEST_F(LayerUndo, StrokeUndoCopiesTakenAtFirstTouch) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0xFF102030u);
  FillTile(*layer, 1, 0, 0xFF405060u);
  const auto start = Snapshot(*layer);
  const int64_t slots = TileBuffer->UsedSlots();
  auto brush = Brush(8, 255);
  Dab(*layer, brush, 64, 10, 0xFF00FF00u, 0);  // across both tiles, no undo
  EXPECT_EQ(TileBuffer->UsedSlots(), slots);
  const auto painted = Snapshot(*layer);
  auto color = std::make_shared<TColor>(TColor::CreateFromRGBA(int32_t(0xFFFF0000u)));
  layer->InitStroke(brush, color, 0);
  TBrushPoint p;
  p.Make(64, 30);
  layer->StrokeBrushPoint(&p);
  layer->RemoveStroke();
  layer->FinishStroke(0);
  EXPECT_TRUE(Snapshot(*layer) == painted);
  EXPECT_EQ(TileBuffer->UsedSlots(), slots);
  Dab(*layer, brush, 64, 50, 0xFFFF0000u);  // across both tiles, with undo
  const auto stroked = Snapshot(*layer);
  // Two copies before the stroke, two after it, and nothing else held.
  EXPECT_EQ(TileBuffer->UsedSlots(), slots + 4);
  UndoManager->Undo();
  EXPECT_TRUE(Snapshot(*layer) == painted);
  UndoManager->Redo();
  EXPECT_TRUE(Snapshot(*layer) == stroked);
  EXPECT_FALSE(stroked == start);
}

TEST_F(LayerUndo, MissingOrForeignFilesEmptyTheHistory) {
  auto layer = BigPaintedLayer();
  Fill(*layer, 0xFF0000FFu);
  auto before = std::dynamic_pointer_cast<TUChangedPixmapTiles>(UndoManager->StoredStates.front());
  DeleteFile(TempDataFilePath(before->saveName));
  auto filled = Snapshot(*layer);
  UndoManager->Undo();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Stream=null for TUChangedPixmapTiles/Action!"});
  EXPECT_TRUE(UndoManager->StoredStates.empty());
  EXPECT_TRUE(Snapshot(*layer) == filled);

  Fill(*layer, 0xFF00FF00u);
  before = std::dynamic_pointer_cast<TUChangedPixmapTiles>(UndoManager->StoredStates.front());
  ASSERT_FALSE(before->saveName.empty());
  ASSERT_TRUE(
      CopyFile(std::string(QUILLORA_FIXTURES_DIR) + "/document/bad/undo_file_other_signature.qlw",
               TempDataFilePath(before->saveName)));
  UndoManager->Undo();
  EXPECT_EQ(Messages().back(), "Wrong signature for TUChangedPixmapTiles/Action!");
  EXPECT_TRUE(UndoManager->StoredStates.empty());
}

TEST_F(LayerUndo, CutTransformConfirmedAndCancelled) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0xFF0000FFu);
  FillTile(*layer, 1, 0, 0xFF00FF00u);
  TPixmapRef mask = TPixmap::Create(40, 40, PF_A8);
  mask->ClearPixels(255);
  Selection->Set(mask, 40, 10, panel.get(), 0, 0);
  auto start = Snapshot(*layer);
  for (bool confirm : {false, true}) {
    int32_t x = 0, y = 0;
    TPixmapRef lifted = layer->MakePixmapForTransform(x, y, nullptr, 1 | 2 | 4);
    ASSERT_TRUE(lifted);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(UndoBlocked, 1);
    EXPECT_EQ(Selection->MPixmap, nullptr);
    EXPECT_EQ(Pixel(*layer, 50, 20) >> 24, 0u);  // cut out
    if (!confirm) {
      layer->CancelTransform();
      UndoBlocked = 0;
      EXPECT_TRUE(Snapshot(*layer) == start);
      EXPECT_TRUE(UndoManager->StoredStates.empty());
      ASSERT_TRUE(Selection->MPixmap);
      EXPECT_EQ(Selection->x, 40);
      continue;
    }
    layer->PasteTransformPixmap(lifted, x + 100, y + 30);  // into cells (2, 0) and (2, 1)
    layer->FinishTransform();
    UndoBlocked = 0;
    auto moved = Snapshot(*layer);
    ASSERT_EQ(UndoManager->StoredStates.size(), 2u);
    EXPECT_EQ(UndoManager->StoredStates.front()->TwinState.lock(), UndoManager->LastState);
    UndoManager->Undo();
    EXPECT_TRUE(Visible(Snapshot(*layer)) == start);  // the paste's new cells come back clear
    ASSERT_TRUE(Selection->MPixmap);
    EXPECT_EQ(Selection->x, 40);
    UndoManager->Redo();
    EXPECT_TRUE(Snapshot(*layer) == moved);
  }
}

TEST_F(LayerUndo, TransformOfNothingRestoresAndRecordsNothing) {
  auto layer = AddLayer(colour);
  int32_t x, y;
  EXPECT_EQ(layer->MakePixmapForTransform(x, y, nullptr, 7), nullptr);  // no tiles, no selection
  FillTile(*layer, 0, 0, 0xFF0000FFu);
  TPixmapRef mask = TPixmap::Create(20, 20, PF_A8);
  mask->ClearPixels(255);
  Selection->Set(mask, 100, 70, panel.get(), 0, 0);
  EXPECT_EQ(layer->MakePixmapForTransform(x, y, nullptr, 7), nullptr);
  EXPECT_TRUE(UndoManager->StoredStates.empty());
  EXPECT_TRUE(Selection->MPixmap);
}

TEST_F(LayerUndo, MergeDownAndItsUndo) {
  auto bottom = AddLayer(colour, "Bottom");
  auto top = AddLayer(colour, "Top");
  FillTile(*bottom, 0, 0, 0xFF0000FFu);
  FillTile(*bottom, 1, 0, 0xFF0000FFu);
  FillTile(*top, 0, 0, 0x8000FF00u);
  bottom->opacity = 0.5;
  auto bottomBefore = Snapshot(*bottom);
  auto topBefore = Snapshot(*top);
  auto undo = TURestoreMergedLayers::Make(TUndoState::UNDO_ACTION, top.get(), bottom.get());
  EXPECT_EQ(colour->MergeLayerDown(top.get()), bottom);
  auto redo = TUMergeLayers::Make(TUndoState::REDO_ACTION, bottom.get(), top.get());
  UndoManager->AddActionStates(undo, redo);
  colour->Layers->remove(top);
  top->DeletePixmaps();
  EXPECT_EQ(bottom->opacity, 1.0);
  EXPECT_EQ(Pixel(*bottom, 70, 5) >> 24, 127u);  // half the opacity baked in
  auto merged = Snapshot(*bottom);
  UndoManager->Undo();
  ASSERT_EQ(colour->Layers->size(), 2u);
  EXPECT_EQ(colour->Layers->back(), top);
  EXPECT_EQ(bottom->opacity, 0.5);
  EXPECT_TRUE(Snapshot(*bottom) == bottomBefore);
  EXPECT_TRUE(Snapshot(*top) == topBefore);
  UndoManager->Redo();
  EXPECT_EQ(colour->Layers->size(), 1u);
  EXPECT_TRUE(Snapshot(*bottom) == merged);
  EXPECT_EQ(bottom->opacity, 1.0);
  EXPECT_EQ(selected, bottom.get());
  // The bottom layer cannot merge down.
  EXPECT_EQ(colour->MergeLayerDown(bottom.get()), nullptr);
}

TEST_F(LayerUndo, ApplyMaskAndItsUndo) {
  auto layer = AddLayer(colour, "Masked");
  FillTile(*layer, 0, 0, 0xFF0000FFu);
  layer->AddMaskLayer(0);
  FillTile(*layer->Mask, 0, 0, 200);
  auto mask = layer->Mask;
  auto before = Snapshot(*layer);
  auto maskBefore = Snapshot(*mask);
  auto undo = TURestoreLayerMask::Make(TUndoState::UNDO_ACTION, layer.get(), mask);
  layer->ApplyMask();
  mask->DeletePixmaps();
  layer->Mask = nullptr;
  auto redo = TUApplyLayerMask::Make(TUndoState::REDO_ACTION, layer.get(), mask);
  UndoManager->AddActionStates(undo, redo);
  EXPECT_EQ(Pixel(*layer, 5, 5) >> 24, 55u);  // 255 under mask 200
  auto applied = Snapshot(*layer);
  UndoManager->Undo();
  EXPECT_EQ(layer->Mask, mask);
  EXPECT_TRUE(Snapshot(*layer) == before);
  EXPECT_TRUE(Snapshot(*mask) == maskBefore);
  UndoManager->Redo();
  EXPECT_EQ(layer->Mask, nullptr);
  EXPECT_TRUE(Snapshot(*layer) == applied);
  EXPECT_EQ(layer->name, "Masked");
  EXPECT_EQ(panel->lastFlags, 0);  // the panel was refreshed
}

TEST_F(LayerUndo, ColourAdjustmentUndoes) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0xFF3070B0u);
  FillTile(*layer, 2, 1, 0x80102030u);
  auto start = Snapshot(*layer);
  layer->InitColorAdjustment();
  layer->AdjustColor_HueSaturation(90, 10, 0, 1);
  layer->RevertColorAdjustement();
  EXPECT_TRUE(Snapshot(*layer) == start);
  layer->AdjustColor_BrightnessContrast(40, 0.5, 2);
  auto adjusted = Snapshot(*layer);
  EXPECT_NE(adjusted, start);
  layer->FinishColorAdjustment(1);
  UndoManager->Undo();
  EXPECT_TRUE(Snapshot(*layer) == start);
  UndoManager->Redo();
  EXPECT_TRUE(Snapshot(*layer) == adjusted);
  layer->InitColorAdjustment();
  layer->AdjustColor_HueSaturation(90, 10, 0, 2);
  layer->CancelColorAdjustment();
  EXPECT_TRUE(Snapshot(*layer) == adjusted);
}

TEST_F(LayerUndo, ParameterChangesMakeOneStepPerRun) {
  auto a = AddLayer(colour, "A");
  auto b = AddLayer(colour, "B");
  for (double v : {0.9, 0.7, 0.4}) {
    SetUndoLayerOpacity(a.get(), v);
    a->opacity = v;
  }
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
  UndoManager->Undo();
  EXPECT_EQ(a->opacity, 1.0);
  UndoManager->Redo();
  EXPECT_EQ(a->opacity, 0.4);
  // A, then B, then A again: three steps; then the blend of A: a fourth.
  SetUndoLayerOpacity(b.get(), 0.3);
  b->opacity = 0.3;
  SetUndoLayerOpacity(a.get(), 0.2);
  a->opacity = 0.2;
  SetUndoLayerBlend(a.get(), 6);
  a->blend = 6;
  EXPECT_EQ(UndoManager->StoredStates.size(), 8u);
  // After an undo the next change is a step of its own, still undoable.
  UndoManager->Undo();
  EXPECT_EQ(a->blend, 0);
  SetUndoLayerBlend(a.get(), 7);
  a->blend = 7;
  UndoManager->Undo();
  EXPECT_EQ(a->blend, 0);
  SetUndoLayerClippedTransparency(b.get(), 1);
  b->clippedTransparency = 1;
  UndoManager->Undo();
  EXPECT_EQ(b->clippedTransparency, 0);
  EXPECT_TRUE(LastParameterUndoState);
}
