// Rasterising a splines layer: the bitmap layer takes its place with its
// pixels (and mask), undo brings the splines back and redo the pixels,
// through the two temporary files; a missing file, one without the mask or
// a failed write changes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "document/records/merge_layers_record.h"
#include "document/records/restore_merged_layers_record.h"
#include "document/temp_data_file.h"
#include "foundation/framework/game_common.h"
#include "vector/splines/rasterize_splines_layer_record.h"
#include "vector/splines_test_setup.h"

class RasterizeTest : public SplinesTest {
 protected:
  // Adds a layer with one circle and renders it at once, because the tests compare pixels and the
  // tiles have to be filled before a snapshot is taken.
  std::shared_ptr<TSplinesLayer> Filled(const std::shared_ptr<TLayersGroup>& group) {
    auto layer = NewLayer(group);
    AddSpline(*layer, Circle(150, 150, 60, 16, 8), 1);
    layer->UpdatePixmapTiles(nullptr, 0);
    layer->SetOneColorPixmapsAndDeleteEmptyTiles();
    return layer;
  }
  static std::vector<std::string> Cells(const TBaseBitmapLayer& layer) { return Snapshot(layer); }
};

TEST_F(RasterizeTest, TheBitmapLayerTakesThePlaceAndUndoRedoSwapBack) {
  auto layer = Filled(colour);
  // The snapshot is taken before rasterising and serves as the reference for the bitmap layer, the
  // undo and the redo alike.
  const std::vector<std::string> pixels = Cells(*layer);
  UndoManager->Reset();
  ASSERT_EQ(layer->Rasterize(), 1);
  ASSERT_EQ(colour->Layers->size(), 1u);
  auto bitmap = std::dynamic_pointer_cast<TBitmapLayer>(colour->Layers->front());
  ASSERT_TRUE(bitmap);
  EXPECT_FALSE(bitmap->HoldsSplines());
  EXPECT_EQ(Cells(*bitmap), pixels);
  UndoManager->Undo();
  // Undo brings back the same layer object, not a copy, with its spline and its pixels. Redo
  // likewise returns the same bitmap layer.
  ASSERT_EQ(colour->Layers->front(), layer);
  EXPECT_EQ(layer->Splines.size(), 1u);
  EXPECT_EQ(Cells(*layer), pixels);
  UndoManager->Redo();
  ASSERT_EQ(colour->Layers->front(), bitmap);
  EXPECT_EQ(Cells(*bitmap), pixels);
}

TEST_F(RasterizeTest, AMissingFileEmptiesTheHistoryAndAFailedWriteChangesNothing) {
  auto layer = Filled(colour);
  UndoManager->Reset();
  ASSERT_EQ(layer->Rasterize(), 1);
  // Rasterising stores the undo record first and the redo record last, so front() is the one whose
  // file Undo reads.
  auto undo =
      std::dynamic_pointer_cast<TURestoreRasterizedSplinesLayer>(UndoManager->StoredStates.front());
  ASSERT_TRUE(undo);
  // With its file gone, the undo record can only report the error. The history is emptied and the
  // bitmap layer stays in the group.
  std::filesystem::remove(TempDataFilePath(undo->saveName));
  UndoManager->Undo();
  EXPECT_EQ(Messages().back(), "Stream=null for TURestoreRasterizedSplinesLayer/Action!");
  EXPECT_TRUE(UndoManager->StoredStates.empty());
  EXPECT_FALSE(colour->Layers->front()->weak_from_this().expired());
  EXPECT_NE(colour->Layers->front(), layer);

  auto other = Filled(hires);
  const std::string folder = GameCustom->pathTemporaryFiles;
  // The temporary folder is pointed at a path that does not exist, so writing the undo data fails
  // before the layer is replaced.
  GameCustom->pathTemporaryFiles = folder + "missing/";
  EXPECT_EQ(other->Rasterize(), -1);
  // The real folder is put back before the checks, so nothing that follows works with the broken
  // path.
  GameCustom->pathTemporaryFiles = folder;
  EXPECT_EQ(Messages().back(), "Save Undo Data error for TURasterizeSplinesLayer!");
  EXPECT_EQ(hires->Layers->back(), other);
  EXPECT_TRUE(UndoManager->StoredStates.empty());
}

TEST_F(RasterizeTest, AFileOfAnotherRecordIsRefused) {
  auto layer = Filled(colour);
  UndoManager->Reset();
  ASSERT_EQ(layer->Rasterize(), 1);
  auto undo =
      std::dynamic_pointer_cast<TURestoreRasterizedSplinesLayer>(UndoManager->StoredStates.front());
  auto redo = std::dynamic_pointer_cast<TURasterizeSplinesLayer>(UndoManager->StoredStates.back());
  // The redo record's file in the undo record's place.
  std::filesystem::copy_file(TempDataFilePath(redo->saveName), TempDataFilePath(undo->saveName),
                             std::filesystem::copy_options::overwrite_existing);
  // The file exists and is complete but belongs to the other kind of record, so it is the
  // signature check that has to refuse it.
  UndoManager->Undo();
  EXPECT_EQ(Messages().back(), "Wrong signature for TURestoreRasterizedSplinesLayer/Action!");
  EXPECT_TRUE(UndoManager->StoredStates.empty());
}

TEST_F(RasterizeTest, TheMaskGoesBothWaysAndAFileWithoutItIsRefused) {
  auto layer = Filled(colour);
  layer->AddMaskLayer(0);
  // One mask tile gets a value of its own, so a mask that was lost or made anew would differ from
  // the snapshot.
  layer->Mask->WritableTile(1, 1).Pixmap->ClearPixels(200);
  const std::vector<std::string> mask = Cells(*layer->Mask);
  UndoManager->Reset();
  ASSERT_EQ(layer->Rasterize(), 1);
  auto bitmap = std::dynamic_pointer_cast<TBitmapLayer>(colour->Layers->front());
  ASSERT_TRUE(bitmap && bitmap->Mask);
  UndoManager->Undo();
  ASSERT_TRUE(colour->Layers->front() == layer && layer->Mask);
  EXPECT_EQ(Cells(*layer->Mask), mask);
  UndoManager->Redo();
  ASSERT_TRUE(colour->Layers->front() == bitmap && bitmap->Mask);
  EXPECT_EQ(Cells(*bitmap->Mask), mask);
  // The redo record's file holding the bitmap layer without its mask: the
  // mask would be left with the grid the undo emptied.
  ASSERT_EQ(UndoManager->StoredStates.size(), 2u);
  auto redo = std::dynamic_pointer_cast<TURasterizeSplinesLayer>(UndoManager->StoredStates.back());
  ASSERT_TRUE(redo);
  // Writing the record's file again gives it another saveName, so the old name is kept here to
  // delete the first file afterwards.
  const std::string written = redo->saveName;
  auto kept = bitmap->Mask;
  // The mask is taken off only while the file is written and then put back, so the file lacks it
  // while the layer in memory still has one.
  bitmap->Mask = nullptr;
  ASSERT_TRUE(WriteRecordLayerFile(*redo, *bitmap));
  bitmap->Mask = kept;
  DeleteTempDataFile(written);
  UndoManager->Undo();
  // Earlier messages are dropped so that the comparison below sees only what the redo reports.
  responder->records.clear();
  UndoManager->Redo();
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Load Undo Data error for TURasterizeSplinesLayer/Action!"});
  EXPECT_TRUE(UndoManager->StoredStates.empty());
  // The refused redo leaves the splines layer in its place, although the history is gone.
  EXPECT_TRUE(colour->Layers->front() == layer);
}

TEST_F(RasterizeTest, MergingASplinesLayerDownTakesItsRenderedPixels) {
  // The bitmap layer is added first, so the splines layer lies directly above it and merges down
  // into it.
  auto below = colour->AddNewBitmapLayer(0);
  auto layer = Filled(colour);
  ASSERT_EQ(colour->Layers->back(), layer);
  const std::vector<std::string> splinePixels = Cells(*layer), belowPixels = Cells(*below);
  // As the merge command records it: undo record, merge, redo record.
  UndoManager->Reset();
  // The undo record has to be made while both layers are still unmerged, the redo record only once
  // the lower one holds the merged pixels.
  auto undo = TURestoreMergedLayers::Make(TUndoState::UNDO_ACTION, layer.get(), below.get());
  ASSERT_EQ(colour->MergeLayerDown(layer.get()), below);
  auto redo = TUMergeLayers::Make(TUndoState::REDO_ACTION, below.get(), layer.get());
  UndoManager->AddActionStates(undo, redo);
  colour->Layers->remove(layer);
  // The grid covers the circle, which spans 90 to 210. The lower layer was empty, so after the
  // merge its top byte must equal that of the splines layer at each sampled pixel.
  for (int32_t y = 80; y < 220; y += 5)
    for (int32_t x = 80; x < 220; x += 5)
      EXPECT_EQ(Pixel(*below, x, y) >> 24, Pixel(*layer, x, y) >> 24) << x << "," << y;
  const std::vector<std::string> merged = Cells(*below);
  // Drops the rendered pixels, so the undo below has to bring them back itself.
  layer->DeletePixmaps();

  UndoManager->Undo();
  ASSERT_EQ(colour->Layers->size(), 2u);
  ASSERT_EQ(colour->Layers->back(), layer);
  ASSERT_EQ(layer->Splines.size(), 1u);
  // The circle was made with 16 points, and the closing one brings the list to 17.
  EXPECT_EQ(layer->Splines.front()->CPoints.size(), 17u);
  EXPECT_TRUE(Cells(*layer) == splinePixels);
  EXPECT_TRUE(Cells(*below) == belowPixels);
  UndoManager->Redo();
  ASSERT_EQ(colour->Layers->size(), 1u);
  EXPECT_TRUE(Cells(*below) == merged);
}
