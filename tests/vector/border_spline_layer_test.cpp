// The panel frame and the panel's other groups as data: the "bsla" chunk
// byte for byte, a whole board with splines layers read back byte for byte,
// the frame following its panel's transforms, a new frame's compact fill,
// and the poses, texts and perspectives groups.
#include "vector/splines/border_spline_layer.h"

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "document/board_test_setup.h"
#include "document/chunk_io.h"
#include "support/chunk_bytes.h"
#include "vector/perspective/perspectives_group.h"
#include "vector/poses/poses_group.h"
#include "vector/text/texts_group.h"
#include "vector/vector_module.h"

namespace {

// Takes the length from stream.Size() rather than from a terminator, since the saved bytes contain
// zeros. Two saves can then be compared with one ==.
std::string SavedBoard(TBoard& board) {
  TMemoryStream stream;
  EXPECT_EQ(board.Save(stream), 0);
  return std::string(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                     static_cast<size_t>(stream.Size()));
}

}  // namespace

// The frame colour and width are globals, set here after the base set-up so that nothing it does
// can change them. The expected bytes and widths below (-16777216 and 5) rest on these values.
class FrameTest : public BoardTest {
 protected:
  void SetUp() override {
    InitVectorModule();  // the real frame, before the test one could be
    BoardTest::SetUp();
    PanelFrameColor = -16777216;
    PanelFrameLineWidth = 5;
  }
  // The cast to a reference throws std::bad_cast if the panel holds another kind of layer, so a
  // wrong type fails the test at once. The reference is good only while the panel lives.
  static TBorderSplineLayer& Frame(const TPicturePanel& panel) {
    return dynamic_cast<TBorderSplineLayer&>(*panel.BorderSplineLayer);
  }
};

TEST_F(FrameTest, ANewPanelWritesItsVariablesAndItsFrameAsComputed) {
  auto panel = board->AddPanel(100, 100, 300, 200, 0);
  ASSERT_EQ(panel->name, "Panel 1");
  const std::string chunk = SavedChunk(*panel);
  int32_t cvarSize;
  // Offset 12 skips the "panl" signature and size (8 bytes) and the "cvar" signature (4), so these
  // four bytes are the size of "cvar".
  std::memcpy(&cvarSize, chunk.data() + 12, 4);
  EXPECT_EQ(cvarSize, 140);
  // The grid: 8 x 7 tiles centred on (250, 200), from (-6, -24); the frame
  // in hi-res pixels from (2 x 106, 2 x 124), 600 x 400.
  TBytes variables;
  variables.String("Border").Byte(0).Byte(0).Int(-16777216).Int(5);
  for (int k = 0; k < 10; k++) variables.Int(0);
  TBytes splines;
  splines.Int(1).Int(-999).Int(-16777216).Int(-1).Byte(1).Int(5).Byte(1);
  // Eight 64-pixel tiles centred on 250 start at 250 - 256 = -6, so the panel's left edge at 100
  // lies 106 into the grid, or 212 in hi-res; its top is 200 - 224 = -24, giving 124 and 248. The
  // fifth corner repeats the first to close the outline.
  const double corners[5][2] = {{212, 248}, {812, 248}, {812, 648}, {212, 648}, {212, 248}};
  for (const auto& c : corners)
    splines.Double(c[0]).Double(c[1]).Double(0).Int(1).Double(5).Double(1);
  TBytes mask;
  mask.String("Expanded Area").Byte(0).Byte(0);
  for (int k = 0; k < 10; k++) mask.Int(0);
  mask.Int(8).Int(0);  // an empty bitmaps pack
  TBytes payload;
  // The order of the three chunks is part of the format being checked, because the comparison is
  // byte for byte.
  payload.Chunk("cvar", variables).Chunk("spl1", splines).Chunk("lmsk", mask);
  TBytes border;
  border.Chunk("bsla", payload);
  // 16 covers the heads of "panl" and "cvar" and 140 the variables, so the outer "bsla" head
  // starts at 156 and its content at 164. That content opens with a second "bsla" head, which is
  // why the expected bytes are wrapped in one too.
  const size_t at = 16 + 140 + 8;  // after "panl", "cvar" and the outer "bsla" head
  EXPECT_EQ(chunk.substr(16 + 140, 4), "bsla");
  EXPECT_EQ(chunk.substr(at, border.data.size()), border.data);
}

TEST_F(FrameTest, ABoardWithSplinesLayersSavesAndLoadsBackToTheSameBytes) {
  CanvasWidth = CanvasHeight = 0;
  // Moves the camera to values that must survive the round trip: after loading, x is checked as
  // 12.25 and scale as 0.5.
  board->TransformCamera(0, 0, 12.25, -3.5, 0, -0.5);
  // The panels are 300 wide, so they span 20 to 320 and 340 to 640 and do not overlap.
  for (double x : {20.0, 340.0}) {
    auto panel = AddPanel(x, 30, 300, 200);
    auto layer = Group(*panel)->AddNewBitmapLayer(0);
    Paint(*layer, 100, 100, 70, 30, 0xFF123456u);
    layer->AddMaskLayer(0);
    Paint(*layer->Mask, 110, 100, 10, 10, 255);
    auto hires = panel->AddLayersGroup(0, 1);
    auto ink = hires->AddNewBitmapLayer(0);
    Paint(*ink, 300, 300, 50, 40, 200);
    auto splines = std::dynamic_pointer_cast<TSplinesLayer>(hires->AddNewSplinesLayer(0));
    auto spline = std::make_shared<TSpline>();
    spline->id = 4;
    // The first pair fixes the element type as pair of doubles, and the bare braces after it
    // convert to that type.
    for (auto [px, py] : {std::pair{10.0, 20.0}, {30.5, 40.25}, {70, 10}}) {
      auto point = std::make_shared<TControlPoint>();
      point->MakeControlPoint(px, py, 3, 1);
      spline->CPoints.push_back(point);
    }
    splines->Splines.push_back(spline);
    // The layers have different types, so each is cast to the common base to fit one list.
    for (TBaseBitmapLayer* l : {static_cast<TBaseBitmapLayer*>(layer.get()),
                                static_cast<TBaseBitmapLayer*>(layer->Mask.get()),
                                static_cast<TBaseBitmapLayer*>(ink.get())})
      l->SetOneColorPixmapsAndDeleteEmptyTiles();
  }
  const std::string first = SavedBoard(*board);
  auto loaded = std::make_shared<TBoard>();
  TStreamRef stream = StreamOfBytes(first);
  // Load takes the body and its size, so the signature and the size have to be read off the stream
  // first, in this order.
  ASSERT_EQ(stream->ReadChars(4), "page");
  const int32_t size = stream->ReadInt();
  ASSERT_EQ(loaded->Load(*stream, size), 1) << LoadErrorMessage;
  // Comparing a second save with the first covers every saved field at once; the checks below look
  // at a few loaded values directly, which two equally wrong saves would not reveal.
  EXPECT_EQ(SavedBoard(*loaded), first);
  EXPECT_DOUBLE_EQ(loaded->scale, 0.5);
  EXPECT_DOUBLE_EQ(loaded->x, 12.25);
  auto panel = std::dynamic_pointer_cast<TPicturePanel>(loaded->Panels->front());
  EXPECT_EQ(Frame(*panel).Spline->id, -999);
  EXPECT_EQ(Frame(*panel).Mask->name, "Expanded Area");
  loaded->DeleteData();
}

TEST_F(FrameTest, TheFrameFollowsItsPanel) {
  auto panel = board->AddPanel(100, 100, 300, 200, 0);
  TBorderSplineLayer& frame = Frame(*panel);
  // Reads the points anew at each call, so the same lambda serves before and after a transform.
  auto corner = [&](size_t k) {
    return std::pair(frame.Spline->CPoints[k]->x, frame.Spline->CPoints[k]->y);
  };
  // Mirrored twice: back where it was.
  panel->Mirror(1, 0);
  // The grid is 8 x 64 x 2 = 1024 hi-res pixels wide, so a corner at 212 mirrors to 1024 - 212 =
  // 812 while y stays.
  EXPECT_EQ(corner(0), std::pair(812.0, 248.0));
  panel->Mirror(1, 0);
  EXPECT_EQ(corner(0), std::pair(212.0, 248.0));
  // Scaled to twice the size: the frame doubles about the grid centre.
  panel->Resize(600, 400, 0);
  EXPECT_EQ(panel->nTilesX, 13);
  // The centre is 832, 640 in hi-res pixels. The panel is now 1200 x 800 there, so the left edge
  // is 832 - 600 = 232 and the bottom 640 + 400 = 1040.
  const double cx = 13 * 64 / 2 * 2, cy = 10 * 64 / 2 * 2;
  EXPECT_NEAR(corner(0).first, cx - 600, 1e-9);
  EXPECT_NEAR(corner(2).second, cy + 400, 1e-9);
  // Compares pointers, not coordinates: the closing point is the first point itself, so moving one
  // moves both.
  EXPECT_EQ(frame.Spline->CPoints.back(), frame.Spline->CPoints.front());
  // An ordinary resize leaves the line width alone; only with BoardResizing set, as in the next
  // test, does it change.
  EXPECT_EQ(frame.lineWidth, 5);
  EXPECT_DOUBLE_EQ(frame.Spline->CPoints[1]->size, 5);
}

TEST_F(FrameTest, ABoardResizeScalesTheFrameWidthWithinItsLimits) {
  // The panel grows by 450 / 300 = 1.5. A width of 3 would give 4.5 and ends as 5; a width of 20
  // would give 30 but stays at 20.
  for (auto [width, expected] : {std::pair{3, 5}, std::pair{20, 20}}) {
    auto panel = board->AddPanel(100, 100, 300, 200, 0);
    TBorderSplineLayer& frame = Frame(*panel);
    frame.lineWidth = width;
    // The flag is global, so it is raised just around Resize and lowered before the next panel is
    // made.
    BoardResizing = 1;
    panel->Resize(450, 300, 0);
    BoardResizing = 0;
    EXPECT_EQ(frame.lineWidth, expected) << width;
    EXPECT_DOUBLE_EQ(frame.Spline->CPoints[2]->size, expected) << width;
  }
}

// A new frame's fill is pasted compact; it ends as the plain paste and the
// compaction after it leave it: the same cells empty, shared or with pixels
// of their own, the same pixels, one shared pixmap.
TEST_F(FrameTest, ANewFramesFillEndsAsThePlainPasteAndCompactionLeaveIt) {
  // A copy of one tile's state. It owns its bytes, so it outlives the ResetGrid that discards the
  // tiles it was taken from.
  struct TCell {
    bool made = false;
    int32_t shared = 0;
    std::string bytes;
    bool operator==(const TCell&) const = default;
  };
  // Walks the grid column by column, so equal positions in two results are the same cell. The set
  // gathers pixmap addresses, so many tiles sharing one pixmap count once.
  auto cells = [](const TSplineSurfaceLayer& fill, std::set<const TPixmap*>& sharedPixmaps) {
    std::vector<TCell> out;
    for (int32_t i = 0; i < fill.Columns(); i++)
      for (int32_t j = 0; j < fill.Rows(); j++) {
        TCell cell;
        // A null tile and a tile without a pixmap both stay as the default cell, meaning empty.
        if (TPixmapTile* tile = fill.TileAt(i, j); tile && tile->Pixmap) {
          cell.made = true;
          cell.shared = tile->sharedOneColorPixmap;
          if (cell.shared) sharedPixmaps.insert(tile->Pixmap.get());
          const TPixmap& p = *tile->Pixmap;
          for (int32_t y = 0; y < p.height; y++)
            cell.bytes.append(reinterpret_cast<const char*>(p.PixelPtr(0, y)),
                              static_cast<size_t>(p.width));
        }
        out.push_back(cell);
      }
    return out;
  };
  for (auto [x, y, w, h] : {std::tuple{100.0, 100.0, 700.0, 500.0}, {37.0, 11.5, 650.0, 431.0}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    auto panel = board->AddPanel(x, y, w, h, 0);
    TSpline& spline = *Frame(*panel).Spline;
    TSplineSurfaceLayer& fill = *spline.FillLayer;
    std::set<const TPixmap*> compactShared, plainShared;
    const std::vector<TCell> compact = cells(fill, compactShared);
    const std::string line = SavedChunk(*panel);
    // Drops the compact fill and draws it again by the plain route, on the same spline, so any
    // difference comes from the route alone.
    fill.ResetGrid();
    spline.UpdateBitmaps(false);
    const std::vector<TCell> plain = cells(fill, plainShared);
    // EXPECT_TRUE keeps a failure from printing the pixels of every cell.
    EXPECT_TRUE(compact == plain);
    EXPECT_EQ(SavedChunk(*panel), line);
    EXPECT_EQ(compactShared.size(), 1u);
    EXPECT_EQ(plainShared.size(), 1u);
    int32_t empty = 0, shared = 0, own = 0;
    // The nested conditional picks one of the three counters, and the ++ outside the brackets
    // raises it.
    for (const TCell& cell : plain) (!cell.made ? empty : cell.shared ? shared : own)++;
    // Without all three kinds of cell present, the comparison above could pass while proving
    // little.
    EXPECT_GT(empty, 0);
    EXPECT_GT(shared, 0);
    EXPECT_GT(own, 0);
  }
}

TEST_F(FrameTest, OnlyOneTextsGroupAndNoPerspectivesGroup) {
  auto panel = board->AddPanel(100, 100, 300, 200, 0);
  auto texts = panel->AddTextsGroup(1);
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->name, "Texts");
  // Called with 1, AddTextsGroup also selects the new group and makes it and its panel active.
  EXPECT_EQ(SelectedElement, texts);
  EXPECT_EQ(ActiveTextsGroup, texts);
  EXPECT_EQ(ActivePanel, panel);
  try {
    panel->AddTextsGroup(0);
    // Reached only if the second call does not throw.
    ADD_FAILURE();
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(), "TPicturePanel/AddTextsGroup TextsGroup already exists!");
  }
  EXPECT_FALSE(panel->AddPerspectivesGroup(0));
  EXPECT_TRUE(panel->PerspectivesGroups->empty());
  auto poses = panel->AddPosesGroup(0);
  EXPECT_EQ(poses->name, "Poses");
  // One undo is enough to remove the texts group, although a poses group was added after it with
  // 0.
  UndoManager->Undo();
  EXPECT_TRUE(panel->TextsGroups->empty());
}

TEST_F(FrameTest, GroupsAreSavedAndReadBackAndHoldingItemsIsNotReadYet) {
  auto panel = board->AddPanel(100, 100, 300, 200, 0);
  panel->AddPosesGroup(0);
  panel->AddTextsGroup(0);
  std::string bytes = SavedChunk(*panel);
  EXPECT_NE(bytes.find("txgr"), std::string::npos);
  // Loads the bytes into a fresh panel on the fixture's board and returns the result with the
  // number of groups. The count is taken before DeleteData, which ends the use of the loaded
  // panel.
  auto read = [&](const std::string& data) {
    auto loaded = std::make_shared<TPicturePanel>();
    loaded->Board = board;
    TStreamRef stream = StreamOfBytes(data);
    TChunkReader reader(*stream, "Load board");
    LoadErrorMessage.clear();
    const int32_t result = loaded->Load(reader, 0);
    const size_t groups = loaded->PosesGroups->size() + loaded->TextsGroups->size();
    loaded->DeleteData();
    return std::pair(result, groups);
  };
  EXPECT_EQ(read(bytes), std::pair(1, size_t{2}));
  // A poses list that holds a pose, a texts list that holds a text.
  std::string withPose = bytes;
  const size_t pose = withPose.find("pose");
  // Eight bytes past the signature, after the size, lies the low byte of the count. It now claims
  // one pose while the chunk's size is unchanged, so the load stops with -1.
  withPose[pose + 8] = 1;
  EXPECT_EQ(read(withPose).first, -1);
  EXPECT_EQ(LoadErrorMessage, "Load Poses group error! Wrong chunkSize for signature:pose");
  TBytes texts;
  texts.Chunk("cvar", TBytes().String("Texts").Byte(0).Byte(0));
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  // The chunk has a count of one and no text after it.
  texts.Chunk("text", TBytes().Raw("\1\0", 2));
  TBytes group;
  group.Chunk("txgr", texts);
  auto textsGroup = std::make_shared<TTextsGroup>();
  TStreamRef stream = StreamOfBytes(group.data);
  TChunkReader reader(*stream, "Load panel");
  EXPECT_EQ(textsGroup->Load(reader), -1);
  EXPECT_EQ(LoadErrorMessage, "Load TextsGroup error! Wrong chunkSize for signature:text");
}

TEST_F(FrameTest, APerspectivesCountLoadsNoGroups) {
  auto panel = board->AddPanel(100, 100, 300, 200, 0);
  std::string bytes = SavedChunk(*panel);
  const size_t pegr = bytes.find("pegr");
  // Raises the count to 2 with no group data behind it; the load still succeeds and makes no
  // groups.
  bytes[pegr + 8] = 2;
  auto loaded = std::make_shared<TPicturePanel>();
  loaded->Board = board;
  TStreamRef stream = StreamOfBytes(bytes);
  TChunkReader reader(*stream, "Load board");
  ASSERT_EQ(loaded->Load(reader, 0), 1) << LoadErrorMessage;
  EXPECT_TRUE(loaded->PerspectivesGroups->empty());
  loaded->DeleteData();
}
