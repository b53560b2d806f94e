// Layers groups: new layers with their names and places, clipping stacks,
// merging, the element clipboard (copy, cut, paste, centring) and what a
// temporary folder that cannot be written does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/active_elements.h"
#include "document/records/change_selection_record.h"
#include "document/records/changed_pixmap_tiles_record.h"
#include "document/temp_data_file.h"
#include "layer_test_setup.h"
#include "platform/files.h"

namespace {

class LayersGroup : public LayerTest {
 protected:
  void TearDown() override {
    ClearActiveElements();
    LayerTest::TearDown();
  }
};

// The cells of the surface that hold a tile, as "column,row".
std::vector<std::string> OccupiedCells(const TBaseBitmapLayer& layer) {
  std::vector<std::string> cells;
  for (int32_t i = 0; i < layer.Columns(); i++)
    for (int32_t j = 0; j < layer.Rows(); j++)
      if (layer.TileAt(i, j)) cells.push_back(std::to_string(i) + "," + std::to_string(j));
  return cells;
}

}  // namespace

TEST_F(LayersGroup, NewLayersAreNumberedAndGoAboveTheActiveOne) {
  auto first = colour->AddNewBitmapLayer(1);
  EXPECT_EQ(first->name, "Layer 1");
  EXPECT_EQ(selected, first.get());
  auto mono = hires->AddNewBitmapLayer(0);
  EXPECT_EQ(mono->name, "Hi-res Layer 2");
  EXPECT_EQ(mono->format, PF_A8);
  EXPECT_EQ(mono->tileSize, pixmapTileSizeHires);
  auto second = colour->AddNewBitmapLayer(0);
  ActiveLayer = first;
  auto third = colour->AddNewBitmapLayer(0);
  ASSERT_EQ(colour->Layers->size(), 3u);
  EXPECT_EQ(*std::next(colour->Layers->begin()), third);  // right above the active one
  EXPECT_EQ(colour->Layers->back(), second);
  // Undo of the recorded addition takes the first layer out again.
  GetElementStorageHook = [this](TLayerElement*) { return colour->Layers; };
  DeleteElementHook = [this](const TLayerElementRef& e, const std::string&) {
    colour->Layers->remove(e);
    return 0;
  };
  UndoManager->Undo();
  EXPECT_EQ(colour->Layers->size(), 2u);
}

TEST_F(LayersGroup, ALayerInsertedUnderAClippedLayerJoinsTheStack) {
  auto base = AddLayer(colour, "base");
  auto clipped = AddLayer(colour, "clipped");
  clipped->clippedTransparency = 1;
  ActiveLayer = base;
  auto inserted = colour->AddNewBitmapLayer(0);
  EXPECT_EQ(inserted->clippedTransparency, 1);
  auto mono = AddLayer(hires);
  auto monoClipped = AddLayer(hires);
  monoClipped->clippedTransparency = 1;
  hires->SetClippingLayerIfNeeded(mono.get());
  EXPECT_EQ(mono->clippedTransparency, 0);  // hi-res groups have no clipping
}

TEST_F(LayersGroup, MergeBakesTheOpacities) {
  auto bottom = AddLayer(colour);
  auto top = AddLayer(colour);
  FillTile(*bottom, 0, 0, 0xFF0000FFu);
  FillTile(*bottom, 1, 0, 0xFF0000FFu);
  FillTile(*top, 0, 0, 0xFF00FF00u);
  bottom->opacity = 0.5;
  EXPECT_EQ(colour->MergeLayerDown(bottom.get()), nullptr);
  EXPECT_EQ(colour->MergeLayerDown(top.get()), bottom);
  EXPECT_EQ(bottom->opacity, 1.0);
  EXPECT_EQ(Pixel(*bottom, 70, 5), 0x7F0000FFu);  // not under the top layer: half baked in
  EXPECT_EQ(Pixel(*bottom, 5, 5), 0xFF00FF00u);   // the top layer over it
  colour->Layers->remove(top);                    // as the caller does
  // Clipped to the layer below: the merge keeps the lower layer's alpha and
  // bakes its opacity into all its tiles.
  auto clipped = AddLayer(colour);
  FillTile(*clipped, 0, 0, 0xFFFF0000u);
  FillTile(*clipped, 2, 1, 0xFFFF0000u);
  clipped->ClippingLayer = bottom;
  bottom->opacity = 0.5;
  EXPECT_EQ(colour->MergeLayerDown(clipped.get()), bottom);
  EXPECT_EQ(Pixel(*bottom, 5, 5) >> 24, 0x7Fu);
  EXPECT_EQ(Pixel(*bottom, 5, 5) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(Pixel(*bottom, 150, 100) >> 24, 0u);  // no alpha of the lower layer there
}

TEST_F(LayersGroup, CopyAndPasteAWholeLayerWithItsMask) {
  auto layer = AddLayer(colour, "Ink copy copy");
  FillTile(*layer, 1, 1, 0xFF123456u);
  layer->AddMaskLayer(0);
  FillTile(*layer->Mask, 1, 1, 90);
  layer->opacity = 0.75;
  layer->MakeCPelement();
  ASSERT_TRUE(CPelement);
  EXPECT_EQ(FileType(TempDataFilePath("cp")), FILETYPE_FILE);
  auto pasted = std::dynamic_pointer_cast<TBitmapLayer>(colour->CPpaste(1));
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->name, "Ink copy");
  EXPECT_EQ(pasted->opacity, 0.75);
  EXPECT_EQ(Pixel(*pasted, 100, 100), 0xFF123456u);
  ASSERT_TRUE(pasted->Mask);
  EXPECT_EQ(Pixel(*pasted->Mask, 100, 100), 90u);
  EXPECT_EQ(selected, pasted.get());
  // Not into a group of the other kind.
  EXPECT_EQ(hires->CPpaste(1), nullptr);
}

// The pasted mask holds tiles only where the copied one had content, as a
// loaded mask does: an empty mask pastes as no tiles at all.
TEST_F(LayersGroup, APastedMaskKeepsOnlyItsNonEmptyTiles) {
  struct TCase {
    const char* name;
    std::function<void(TMask&)> paint;
    std::vector<std::string> cells;
  };
  const TCase cases[] = {
      {"empty", [](TMask&) {}, {}},
      {"painted",
       [](TMask& mask) {
         FillTile(mask, 1, 1, 90);
         FillTile(mask, 2, 0, 0);
         mask.TileAt(2, 0)->Pixmap->WritePixel(5, 7, 200);
       },
       {"1,1", "2,0"}},
  };
  for (const TCase& c : cases) {
    auto layer = AddLayer(colour);
    FillTile(*layer, 1, 1, 0xFF123456u);
    layer->AddMaskLayer(0);
    c.paint(*layer->Mask);
    layer->MakeCPelement();
    auto pasted = std::dynamic_pointer_cast<TBitmapLayer>(colour->CPpaste(0));
    ASSERT_TRUE(pasted && pasted->Mask) << c.name;
    EXPECT_EQ(OccupiedCells(*pasted->Mask), c.cells) << c.name;
    EXPECT_TRUE(Snapshot(*pasted->Mask) == Visible(Snapshot(*layer->Mask))) << c.name;
  }
}

TEST_F(LayersGroup, PastingIntoAGridOfAnotherSizeCentres) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0xFF0000FFu);  // a 192 x 128 layer
  layer->MakeCPelement();
  panel->nTilesX = 5;
  panel->nTilesY = 4;
  auto wide = MakeGroup(0);
  auto pasted = std::dynamic_pointer_cast<TBitmapLayer>(wide->CPpaste(0));
  ASSERT_TRUE(pasted);
  // (320 - 192) / 2 = 64 and (256 - 128) / 2 = 64.
  EXPECT_EQ(Pixel(*pasted, 64, 64), 0xFF0000FFu);
  EXPECT_EQ(Pixel(*pasted, 63, 63), 0u);
  EXPECT_EQ(Pixel(*pasted, 127, 127), 0xFF0000FFu);
}

TEST_F(LayersGroup, CopyAndCutTheSelectedPixels) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0xFF0000FFu);
  TPixmapRef mask = TPixmap::Create(10, 10, PF_A8);
  mask->ClearPixels(255);
  Selection->Set(mask, 20, 20, panel.get(), 0, 0);
  auto before = Snapshot(*layer);
  layer->MakeCPelement_CutSourcePixels();
  auto clip = std::dynamic_pointer_cast<TBitmapLayer>(CPelement);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->xCPpixmap, 20);
  EXPECT_EQ(clip->yCPpixmap, 20);
  EXPECT_EQ(Selection->MPixmap, nullptr);
  EXPECT_EQ(Pixel(*layer, 25, 25) >> 24, 0u);
  EXPECT_EQ(Pixel(*layer, 35, 35), 0xFF0000FFu);
  // The cut is undone byte for byte, and the selection comes back.
  UndoManager->Undo();
  EXPECT_TRUE(Snapshot(*layer) == before);
  UndoManager->Undo();
  ASSERT_TRUE(Selection->MPixmap);
  EXPECT_EQ(Selection->x, 20);
  // A copy of an empty area takes nothing and keeps the clipboard.
  auto empty = AddLayer(colour);
  Selection->Set(mask, 20, 20, panel.get(), 0, 0);
  empty->MakeCPelement();
  EXPECT_EQ(CPelement, clip);
  auto pasted = std::dynamic_pointer_cast<TBitmapLayer>(colour->CPpaste(0));
  ASSERT_TRUE(pasted);
  EXPECT_EQ(Pixel(*pasted, 25, 25), 0xFF0000FFu);
  EXPECT_EQ(Pixel(*pasted, 35, 35), 0u);
}

TEST_F(LayersGroup, AnUnwritableTemporaryFolderKeepsDataInMemory) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0xFF0000FFu);
  layer->MakeCPelement();
  auto clip = CPelement;
  const std::string folder = GameCustom->pathTemporaryFiles;
  GameCustom->pathTemporaryFiles = folder + "missing/";
  layer->MakeCPelement();
  EXPECT_EQ(CPelement, clip);
  EXPECT_EQ(Messages().back(), "Save CP Data error for TBitmapLayer/MakeCPelement!");
  // A snapshot that cannot go to disk keeps its tiles.
  panel->nTilesX = 12;
  panel->nTilesY = 10;
  auto big = AddLayer(colour);
  big->InitFillArea(3, std::make_shared<TColor>(TColor::CreateFromRGBA(int32_t(0xFF00FF00u))));
  big->ColorFill(0);
  big->FinishFillArea(1);
  auto before = std::dynamic_pointer_cast<TUChangedPixmapTiles>(UndoManager->StoredStates.front());
  ASSERT_TRUE(before);
  EXPECT_TRUE(before->saveName.empty());
  EXPECT_EQ(before->StoredPixmapTiles.size(), 120u);
  EXPECT_EQ(Messages().back(), "Save Undo Data error for TUChangedPixmapTiles!");
  GameCustom->pathTemporaryFiles = folder;
  UndoManager->Undo();
  EXPECT_TRUE(big->IsEmpty());
}

TEST_F(LayersGroup, ASelectionRecordWithoutItsFileFails) {
  TPixmapRef mask = TPixmap::Create(10, 10, PF_A8);
  mask->ClearPixels(255);
  Selection->Set(mask, 5, 5, panel.get(), 0, 1);
  Selection->Set(nullptr, 0, 0, nullptr, 0, 1);
  // "No selection", the selection, "no selection" again: the middle one has a file.
  auto record =
      std::dynamic_pointer_cast<TUchangeSelection>(*std::next(UndoManager->StoredStates.begin()));
  ASSERT_TRUE(record);
  ASSERT_FALSE(record->saveName.empty());
  DeleteFile(TempDataFilePath(record->saveName));
  EXPECT_EQ(record->Action(1), -1);
  EXPECT_EQ(Messages().back(), "Stream=null for TUchangeSelection/Action!");
}
