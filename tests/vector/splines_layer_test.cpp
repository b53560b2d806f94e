// The splines layer's data: its "spla" chunk (with "spl1" and the mask)
// read back byte for byte, inside layers groups that mix it with plain
// layers and masks; and the control-point transforms.
#include "vector/splines/splines_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/document_test_setup.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/records/undo_manager.h"
#include "support/chunk_bytes.h"
#include "tools/constraint_direction_points.h"
#include "vector/splines/border_spline_layer.h"
#include "vector/splines/splines_chunk.h"
#include "vector/vector_module.h"

namespace {

// Saves splines layers to chunks, loads them into fresh layers, and checks that good data returns
// unchanged while bad data is limited or refused. The fixture owns a board and a small panel;
// Group adds layers groups to that panel, and AddSplines fills a layer with one closed, one open
// and one empty spline. A test passes the bytes of SavedChunk, or a fixture file, through a
// TChunkReader to Load, which is expected to return 1, or -1 with the reason in LoadErrorMessage.
// The panel type answers composite updates with 0 and does no work, as these tests look at data
// and not at pixels.
struct TPanel : TSuperPanel {
  int32_t UpdateCompositeTiles(TTileList*, int32_t) override { return 0; }
};

class SplinesLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDocumentTestModules();
    InitVectorModule();
    UndoManager->Reset();
    // A hook that does nothing stands in while layers are added; TearDown resets the hooks so that
    // it does not outlive the test.
    ChangeSelectedElementHook = [](TLayerElement*) {};
    board = std::make_shared<TSuperBoard>();
    panel = std::make_shared<TPanel>();
    panel->Board = board;
    // The grid must hold the cells that the tests write directly: columns 0 to 2 and rows 0 and 1.
    panel->nTilesX = 3;
    panel->nTilesY = 2;
  }
  void TearDown() override {
    UndoManager->Reset();
    ResetDocumentHooks();
  }
  // Kind 1 gives splines layers a FillLayer and the "Hi-res" name, kind 0 gives them no FillLayer.
  // The panel keeps a reference to the group, so a caller may drop the returned one.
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
    *closed->LineColor = TColor::CreateFromRGBA(int32_t(0x80112233u));
    *closed->FillColor = TColor::CreateFromRGBA(int32_t(0xFF445566u));
    closed->filled = 1;
    closed->CPoints = {Point(1, 2), Point(30, 4), Point(12, 40)};
    // One corner flag and one manual tension are set so that the saved bytes carry more than plain
    // points.
    closed->CPoints[1]->cornerPoint = 1;
    closed->CPoints[2]->tensionManual = -0.5;
    // Appends the same object, not an equal copy: four entries, three points. The transform test
    // depends on this sharing.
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
  // Made for the same group but not added to it, so the layer under test stays the group's own.
  loaded->MakeSplinesLayer(group.get());
  TStreamRef stream = StreamOfBytes(saved);
  TChunkReader reader(*stream, "Load board");
  ASSERT_EQ(loaded->Load(reader), 1) << LoadErrorMessage;
  ASSERT_EQ(loaded->Splines.size(), 3u);
  const TSpline& closed = *loaded->Splines.front();
  EXPECT_TRUE(closed.Closed());
  EXPECT_EQ(closed.CPoints.size(), 4u);
  // The top byte of 0x80112233 is the alpha: 0x80 is 128, and the float alpha must be derived from
  // it as 128 / 255.
  EXPECT_EQ(closed.LineColor->A, 128);
  EXPECT_FLOAT_EQ(closed.LineColor->alpha, 128 / 255.0f);
  EXPECT_TRUE(loaded->Mask);
  // Comparing the second save with the first also covers the fields that have no check of their
  // own above.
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
      // A reference to the cell, so the assignment below puts the new tile into the layer's grid.
      auto& cell = plain->Cell(i, 1);
      cell = std::make_shared<TPixmapTile>();
      cell->Make(plain->tileSize, plain->format, i, 1, 0);
      cell->Pixmap->ClearPixels(i == 0 ? 0xFF102030u : 0x7Fu);
      // One differing pixel keeps each of these tiles from being a single colour. The mask tile
      // below stays uniform at 200, so the compaction before the save meets both sorts.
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
    // Made with kind 0 in both rounds, so in the second round the group differs in kind from the
    // saved one until Load runs.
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
  // The copy has control points of its own, so the transforms below leave the source layer alone.
  EXPECT_NE(closed.CPoints.front(), layer->Splines.front()->CPoints.front());
  // Copies the array but not the points: the entries still refer to the points of copy, and the
  // first and last are one object.
  TControlPointArray points = closed.CPoints;
  TransformControlPoints(points, 0, 0, 10, 0, 90, 0, 0);
  EXPECT_NEAR(points[0]->x, -2, 1e-9);  // (11, 2) turned by 90 degrees about the origin
  EXPECT_NEAR(points[0]->y, 11, 1e-9);
  // Mirrors x about 5: 2 x 5 - (-2) = 12. Handling the shared point once per entry would mirror it
  // twice and bring it back to -2.
  MirrorControlPoints(points, 5, 0, 1);
  EXPECT_NEAR(points[0]->x, 12, 1e-9);  // moved once, though it is in the array twice
  // Mirrors y about 3: 2 x 3 - 11 = -5. Reading it through the last entry shows that the closing
  // point moved along with the first.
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
  const int32_t count = 100000;
  // Skips 8 bytes for the signature and chunk size, 4 for the value ahead of the first spline,
  // then 13: a 4-byte id, two 4-byte colours and a 1-byte flag. A change to the chunk's layout
  // must be followed here, or another field gets overwritten.
  std::memcpy(bytes.data() + at + 8 + 4 + 13, &count, sizeof count);
  auto loaded = std::make_shared<TSplinesLayer>();
  loaded->MakeSplinesLayer(group.get());
  TStreamRef stream = StreamOfBytes(bytes);
  TChunkReader reader(*stream, "Load board");
  // The chunk holds only a few points, far fewer than 100000, so the load must fail on the size.
  EXPECT_EQ(loaded->Load(reader), -1);
  EXPECT_EQ(LoadErrorMessage, "Load Splines layer error! Wrong chunkSize for signature:spl1");
}

TEST_F(SplinesLayer, PointsFarOutsideAreHeldNotANumberFails) {
  auto group = Group(0);
  auto layer = std::dynamic_pointer_cast<TSplinesLayer>(group->AddNewSplinesLayer(0));
  auto spline = std::make_shared<TSpline>();
  // Finite but huge coordinates are accepted and held at plus or minus 1000000, each with its own
  // sign.
  spline->CPoints = {Point(7.5e116, -1e300), Point(3, 2)};
  layer->Splines = {spline};
  auto loaded = std::make_shared<TSplinesLayer>();
  loaded->MakeSplinesLayer(group.get());
  {
    TStreamRef stream = StreamOfBytes(SavedChunk(*layer));
    TChunkReader reader(*stream, "Load board");
    ASSERT_EQ(loaded->Load(reader), 1) << LoadErrorMessage;
  }
  // Refers into the loaded layer, which the second Load below reuses, so it is read before that.
  const TControlPoint& far = *loaded->Splines.front()->CPoints[0];
  EXPECT_EQ(far.x, 1000000);
  EXPECT_EQ(far.y, -1000000);
  // Not-a-number compares false with both limits, so it cannot be held at either one; the load is
  // refused instead.
  spline->CPoints[1]->x = std::nan("");
  {
    TStreamRef stream = StreamOfBytes(SavedChunk(*layer));
    TChunkReader reader(*stream, "Load board");
    EXPECT_EQ(loaded->Load(reader), -1);
    EXPECT_EQ(LoadErrorMessage, "Load Splines layer error! Wrong spline data");
  }
}

TEST_F(SplinesLayer, HostileFixtures) {
  struct Row {
    const char* file;
    const char* error;  // "" when it loads
    // Null in the rows that expect an error; it is called only after a successful load.
    std::function<void(TSplinesLayer&)> check;
  } rows[] = {
      {"points_far_outside.qlr", "Load Splines layer error! Wrong spline data", nullptr},
      {"closed_two_elements.qlr", "",
       [](TSplinesLayer& l) {
         // An ASSERT in here leaves only the lambda, so the loop goes on to the remaining rows.
         ASSERT_EQ(l.Splines.front()->CPoints.size(), 2u);
         EXPECT_FALSE(l.Splines.front()->Closed());
       }},
      {"closed_zero_elements.qlr", "",
       [](TSplinesLayer& l) { EXPECT_TRUE(l.Splines.front()->CPoints.empty()); }},
      {"huge_size.qlr", "",
       [](TSplinesLayer& l) { EXPECT_EQ(l.Splines.front()->CPoints[0]->size, 1000); }},
      {"frame_without_spl1.qlr", "Load border spline layer error! Missing chunk:spl1", nullptr},
      {"frame_two_splines.qlr", "Load border spline layer error! Wrong spline data", nullptr},
      {"frame_line_width_5000.qlr", "",
       [](TSplinesLayer& l) {
         // The cast to a reference throws if the layer is not a frame, so this check belongs only
         // in rows whose file name begins with "frame".
         auto& frame = dynamic_cast<TBorderSplineLayer&>(l);
         EXPECT_EQ(frame.lineWidth, 20);
         EXPECT_EQ(frame.Spline->CPoints.size(), 5u);
         EXPECT_TRUE(frame.Spline->Closed());
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    TStreamRef stream =
        OpenReadStream(std::string(QUILLORA_FIXTURES_DIR) + "/vector/bad/" + row.file);
    ASSERT_TRUE(stream);
    TChunkReader reader(*stream, "Load board");
    std::shared_ptr<TSplinesLayer> layer;
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // "frame". A new frame fixture must keep that prefix to be loaded into the right layer type.
    if (std::string(row.file).rfind("frame", 0) == 0) {
      auto frame = std::make_shared<TBorderSplineLayer>();
      // The returned reference dies with this statement, but the panel's list keeps the group
      // alive for the raw pointer.
      frame->MakeBorderSplineLayerForLoadedData(Group(1).get());
      layer = frame;
    } else {
      layer = std::make_shared<TSplinesLayer>();
      layer->MakeSplinesLayer(Group(0).get());
    }
    const int32_t result = layer->Load(reader);
    // Tests the first character: an empty string gives the terminating zero, which means the load
    // should succeed.
    if (*row.error) {
      EXPECT_EQ(result, -1);
      EXPECT_EQ(LoadErrorMessage, row.error);
    } else {
      ASSERT_EQ(result, 1) << LoadErrorMessage;
      row.check(*layer);
    }
  }
}
