// The splines layer's data: its "spla" chunk (with "spl1" and the mask)
// read back byte for byte, inside layers groups that mix it with plain
// layers and masks; and the control-point transforms.
#include "vector/splines_layer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/document_test_setup.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/undo_manager.h"
#include "support/chunk_bytes.h"
#include "tools/constraint_direction_points.h"
#include "vector/splines_chunk.h"
#include "vector/vector_module.h"

namespace {

struct TPanel : TSuperPanel {
  int32_t UpdateCompositeTiles(TTileList*, int32_t) override { return 0; }
};

class SplinesLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDocumentTestModules();
    InitVectorModule();
    UndoManager->Reset();
    ChangeSelectedElementHook = [](TLayerElement*) {};
    board = std::make_shared<TSuperBoard>();
    panel = std::make_shared<TPanel>();
    panel->Board = board;
    panel->nTilesX = 3;
    panel->nTilesY = 2;
  }
  void TearDown() override {
    UndoManager->Reset();
    ResetDocumentHooks();
  }
  std::shared_ptr<TLayersGroup> Group(int32_t kind) {
    auto group = std::make_shared<TLayersGroup>();
    group->Make(panel.get(), kind);
    panel->LayersGroups->push_back(group);
    return group;
  }
  static TControlPointRef Point(double x, double y) {
    auto p = std::make_shared<TControlPoint>();
    p->MakeControlPoint(x, y, 3.5, 0.75);
    return p;
  }
  // A closed triangle (its first point again last), an open curve and an
  // empty spline.
  static void AddSplines(TSplinesLayer& layer) {
    auto closed = std::make_shared<TSpline>();
    closed->id = 7;
    closed->LineColor = TColor::CreateFromRGBA(int32_t(0x80112233u));
    closed->FillColor = TColor::CreateFromRGBA(int32_t(0xFF445566u));
    closed->filled = 1;
    closed->CPoints = {Point(1, 2), Point(30, 4), Point(12, 40)};
    closed->CPoints[1]->cornerPoint = 1;
    closed->CPoints[2]->tensionManual = -0.5;
    closed->CPoints.push_back(closed->CPoints.front());
    auto open = std::make_shared<TSpline>();
    open->id = 8;
    open->CPoints = {Point(5, 5), Point(50, 60)};
    layer.Splines = {closed, open, std::make_shared<TSpline>()};
  }
  std::shared_ptr<TSuperBoard> board;
  std::shared_ptr<TPanel> panel;
};

}  // namespace

TEST_F(SplinesLayer, ChunkReadsBackByteForByte) {
  auto group = Group(1);
  auto layer = std::dynamic_pointer_cast<TSplinesLayer>(group->AddNewSplinesLayer(0));
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->name, "Hi-res Splines Layer 1");
  ASSERT_TRUE(layer->FillLayer);
  EXPECT_EQ(layer->FillLayer->name, "SplinesLayer_FillLayer");
  AddSplines(*layer);
  layer->AddMaskLayer(0);
  const std::string saved = SavedChunk(*layer);
  auto loaded = std::make_shared<TSplinesLayer>();
  loaded->MakeSplinesLayer(group.get());
  TStreamRef stream = StreamOfBytes(saved);
  TChunkReader reader(*stream, "Load board");
  ASSERT_EQ(loaded->Load(reader), 1) << LoadErrorMessage;
  ASSERT_EQ(loaded->Splines.size(), 3u);
  const TSpline& closed = *loaded->Splines.front();
  EXPECT_TRUE(closed.Closed());
  EXPECT_EQ(closed.CPoints.size(), 4u);
  EXPECT_EQ(closed.LineColor.A, 128);
  EXPECT_FLOAT_EQ(closed.LineColor.alpha, 128 / 255.0f);
  EXPECT_TRUE(loaded->Mask);
  EXPECT_EQ(SavedChunk(*loaded), saved);
  // Without splines there is no "spl1" chunk.
  auto bare = std::make_shared<TSplinesLayer>();
  bare->MakeSplinesLayer(group.get());
  EXPECT_EQ(SavedChunk(*bare).find("spl1"), std::string::npos);
}

TEST_F(SplinesLayer, CompactedGroupsSaveLoadAndSaveAgainToTheSameBytes) {
  for (int32_t kind : {0, 1}) {
    auto group = Group(kind);
    auto plain = group->AddNewBitmapLayer(0);
    for (int32_t i = 0; i < 3; i++) {
      auto& cell = plain->Cell(i, 1);
      cell = std::make_shared<TPixmapTile>();
      cell->Make(plain->tileSize, plain->format, i, 1, 0);
      cell->Pixmap->ClearPixels(i == 0 ? 0xFF102030u : 0x7Fu);
      cell->Pixmap->WritePixel(i, i, 0xFFFFFFFFu);
    }
    plain->AddMaskLayer(0);
    auto& maskCell = plain->Mask->Cell(2, 0);
    maskCell = std::make_shared<TPixmapTile>();
    maskCell->Make(plain->Mask->tileSize, PF_A8, 2, 0, 0);
    maskCell->Pixmap->ClearPixels(200);
    plain->SetOneColorPixmapsAndDeleteEmptyTiles();
    plain->Mask->SetOneColorPixmapsAndDeleteEmptyTiles();
    auto splines = std::dynamic_pointer_cast<TSplinesLayer>(group->AddNewSplinesLayer(0));
    AddSplines(*splines);
    splines->AddMaskLayer(0);
    const std::string saved = SavedChunk(*group);
    auto loaded = std::make_shared<TLayersGroup>();
    loaded->Make(panel.get(), 0);
    TStreamRef stream = StreamOfBytes(saved);
    TChunkReader reader(*stream, "Load board");
    ASSERT_EQ(loaded->Load(reader), 1) << LoadErrorMessage;
    ASSERT_EQ(loaded->Layers->size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<TSplinesLayer>(loaded->Layers->back()));
    EXPECT_EQ(SavedChunk(*loaded), saved) << "kind " << kind;
  }
}

TEST_F(SplinesLayer, CopiesAndTransformsKeepTheClosingPointShared) {
  auto group = Group(0);
  auto layer = std::dynamic_pointer_cast<TSplinesLayer>(group->AddNewSplinesLayer(0));
  EXPECT_EQ(layer->FillLayer, nullptr);  // colour groups have no paper plane
  AddSplines(*layer);
  auto copy = layer->CopySplinesLayer(group.get(), nullptr);
  const TSpline& closed = *copy->Splines.front();
  EXPECT_TRUE(closed.Closed());
  EXPECT_NE(closed.CPoints.front(), layer->Splines.front()->CPoints.front());
  TControlPointArray points = closed.CPoints;
  TransformControlPoints(points, 0, 0, 10, 0, 90, 0, 0);
  EXPECT_NEAR(points[0]->x, -2, 1e-9);  // (11, 2) turned by 90 degrees about the origin
  EXPECT_NEAR(points[0]->y, 11, 1e-9);
  MirrorControlPoints(points, 5, 0, 1);
  EXPECT_NEAR(points[0]->x, 12, 1e-9);  // moved once, though it is in the array twice
  MirrorControlPoints(points, 0, 3, 2);
  EXPECT_NEAR(points[3]->y, -5, 1e-9);
  EXPECT_TRUE(ConstraintDirectionPoints);
}

TEST_F(SplinesLayer, HostileSplineCountsFail) {
  auto group = Group(0);
  auto layer = std::dynamic_pointer_cast<TSplinesLayer>(group->AddNewSplinesLayer(0));
  AddSplines(*layer);
  std::string saved = SavedChunk(*layer);
  const size_t at = saved.find("spl1");
  ASSERT_NE(at, std::string::npos);
  // The first spline's point count (after id, two colours and the fill flag).
  std::string bytes = saved;
  *reinterpret_cast<int32_t*>(bytes.data() + at + 8 + 4 + 13) = 100000;
  auto loaded = std::make_shared<TSplinesLayer>();
  loaded->MakeSplinesLayer(group.get());
  TStreamRef stream = StreamOfBytes(bytes);
  TChunkReader reader(*stream, "Load board");
  EXPECT_EQ(loaded->Load(reader), -1);
  EXPECT_EQ(LoadErrorMessage, "Load Splines layer error! Wrong chunkSize for signature:spl1");
}

TEST_F(SplinesLayer, PointsFarOutsideOrNotANumberLoadAsTheyAre) {
  auto group = Group(0);
  auto layer = std::dynamic_pointer_cast<TSplinesLayer>(group->AddNewSplinesLayer(0));
  auto spline = std::make_shared<TSpline>();
  spline->CPoints = {Point(7.5e116, -1e300), Point(std::nan(""), 2)};
  layer->Splines = {spline};
  const std::string saved = SavedChunk(*layer);
  auto loaded = std::make_shared<TSplinesLayer>();
  loaded->MakeSplinesLayer(group.get());
  TStreamRef stream = StreamOfBytes(saved);
  TChunkReader reader(*stream, "Load board");
  ASSERT_EQ(loaded->Load(reader), 1);
  const TControlPoint& far = *loaded->Splines.front()->CPoints[0];
  EXPECT_EQ(far.xInt, INT32_MAX);
  EXPECT_EQ(far.yInt, INT32_MIN);
  EXPECT_EQ(loaded->Splines.front()->CPoints[1]->xInt, 0);
  EXPECT_EQ(SavedChunk(*loaded), saved);
  // The file the fuzzer found it with.
  TStreamRef found =
      OpenReadStream(std::string(QUILLORA_FIXTURES_DIR) + "/vector/bad/points_far_outside.qlr");
  ASSERT_TRUE(found);
  TChunkReader foundReader(*found, "Load board");
  auto again = std::make_shared<TSplinesLayer>();
  again->MakeSplinesLayer(group.get());
  ASSERT_EQ(again->Load(foundReader), 1) << LoadErrorMessage;
  EXPECT_EQ(again->Splines.front()->CPoints[0]->xInt, INT32_MAX);
}
