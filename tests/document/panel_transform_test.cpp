// Panel transforms: moves, scaling, rotation, mirroring, edge moves and the
// right-angle snap, what they do to the frame and the pixels, and their undo
// records (move snapshots, the one-step shape record, mirror pairs).
#include <cmath>
#include <tuple>

#include "document/board_test_setup.h"
#include "document/records/panel_transform_mirror_record.h"
#include "document/records/panel_transform_move_record.h"
#include "document/records/panel_transform_shape_record.h"
#include "document/temp_data_file.h"
#include "foundation/geometry.h"
#include "platform/files.h"

namespace {

// The defaulted comparison is exact, so it suits only frames whose values come out as whole
// numbers. Results of a rotation or a scaling are compared with EXPECT_NEAR instead.
struct TFrame {
  double x, y, w, h;
  bool operator==(const TFrame&) const = default;
};

TFrame FrameOf(const TPicturePanel& p) {
  return {p.x, p.y, p.w, p.h};
}

}  // namespace

class PanelTransformTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    panel = AddPanel(100, 100, 300, 200);
    layer = Group(*panel)->AddNewBitmapLayer(0);
    // Asymmetric marks, so every flip and turn shows.
    Paint(*layer, 150, 120, 40, 10, 0xFF0000FFu);
    // Together the marks span x 150 to 204 and y 120 to 169, a content box of 55 x 50 pixels.
    Paint(*layer, 200, 140, 5, 30, 0xFF00FF00u);
    layer->SetOneColorPixmapsAndDeleteEmptyTiles();
  }
  // The page position (page pixels) of layer pixel (x, y) of the panel.
  double PageX(double x) const { return (panel->xBitmapGridFloat - board->x) / board->scale + x; }
  double PageY(double y) const { return (panel->yBitmapGridFloat - board->y) / board->scale + y; }
  // The live panel of the board (undo of a shape record replaces it).
  std::shared_ptr<TPicturePanel> LivePanel() const {
    // Takes the first panel of the board, so it finds the tested panel only while that one stays
    // in front.
    return std::dynamic_pointer_cast<TPicturePanel>(board->Panels->front());
  }
  std::shared_ptr<TBitmapLayer> LiveLayer() const {
    return std::dynamic_pointer_cast<TBitmapLayer>(Group(*LivePanel())->Layers->front());
  }

  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TBitmapLayer> layer;
};

TEST_F(PanelTransformTest, ATranslationMovesFrameAndGridAndKeepsThePixels) {
  const auto pixels = Snapshot(*layer);
  const int32_t gridX = panel->xBitmapGrid;
  panel->InitBitmapTransform("translate");
  EXPECT_FALSE(panel->TransformingImageContent);
  // One record is made before the move and one after it, so that Undo has the old place to return
  // to and Redo the new one.
  auto before = TUPanelTransformMove::Make(panel.get());
  UndoManager->AddStoredState(before);
  panel->Translate(30, -10);
  // Translate gets the move as arguments, but TransformBitmapContent reads it from these fields,
  // so both must carry the same numbers.
  panel->trDX = 30;
  panel->trDY = -10;
  panel->TransformBitmapContent(1);
  UndoManager->AddStoredState(TUPanelTransformMove::Make(panel.get()));
  EXPECT_EQ(FrameOf(*panel), (TFrame{130, 90, 300, 200}));
  EXPECT_EQ(panel->xBitmapGrid, gridX + 30);
  // The grid origin took the whole move of 30, so no pixel had to change its place within the
  // layer.
  EXPECT_EQ(Snapshot(*layer), pixels);
  UndoManager->Undo();
  EXPECT_EQ(FrameOf(*panel), (TFrame{100, 100, 300, 200}));
  UndoManager->Redo();
  EXPECT_EQ(FrameOf(*panel), (TFrame{130, 90, 300, 200}));
}

TEST_F(PanelTransformTest, AMoveRecordPutsThePanelBackAtThePresentBoardScale) {
  auto record = TUPanelTransformMove::Make(panel.get());
  board->TransformCamera(board->x, board->y, 0, 0, 0, 1.0);  // twice the scale
  panel->Translate(50, 50);
  record->Action(0);
  // The record was made at a page offset of 100. At twice the scale that is 200 canvas units, and
  // the extra move by 50 is dropped.
  EXPECT_DOUBLE_EQ(panel->x - board->x, 2 * 100);
  EXPECT_DOUBLE_EQ(panel->y - board->y, 2 * 100);
  // The record was never handed to UndoManager, so the test itself has to release its data.
  record->DeleteData();
}

TEST_F(PanelTransformTest, MirroringTwiceRestoresEveryPixelAndItsUndoMirrorsBack) {
  const auto pixels = Snapshot(*layer);
  const TFrame frame = FrameOf(*panel);
  for (int32_t kind : {1, 2}) {
    panel->Mirror(kind, 0);
    EXPECT_NE(Snapshot(*layer), pixels) << kind;
    panel->Mirror(kind, 0);
    EXPECT_EQ(Snapshot(*layer), pixels) << kind;
    EXPECT_EQ(FrameOf(*panel), frame);
    EXPECT_DOUBLE_EQ(panel->angle, 0);
  }
  panel->Mirror(1, 1);
  const auto mirrored = Snapshot(*layer);
  // A single mirroring leaves the angle at 180. The pairs above came back to 0, because the second
  // one completes the turn.
  EXPECT_DOUBLE_EQ(panel->angle, 180);
  // Undo and redo mirror with the toolbox choices of the moment of mirroring.
  PanelTransformContent = 0;
  UndoManager->Undo();
  // Replaying the recorded choice must not leak into the current toolbox setting, which still
  // reads 0.
  EXPECT_EQ(PanelTransformContent, 0);
  EXPECT_EQ(Snapshot(*layer), pixels);
  UndoManager->Redo();
  EXPECT_EQ(Snapshot(*layer), mirrored);
}

TEST_F(PanelTransformTest, AHiddenOrLockedPanelIsNotMirrored) {
  const auto pixels = Snapshot(*layer);
  // Each flag is cleared again before the next pass, so hidden and locked are tested one at a
  // time.
  for (int32_t* flag : {&panel->hidden, &panel->locked}) {
    *flag = 1;
    panel->Mirror(1, 1);
    *flag = 0;
  }
  EXPECT_EQ(Snapshot(*layer), pixels);
  EXPECT_FALSE(UndoManager->LastState);
}

TEST_F(PanelTransformTest, ATurnByNinetyDegreesExchangesTheSidesAboutTheCentre) {
  const TBox before = ContentBox(*layer);
  // The box ends are inclusive, hence the + 1: the centre of 150 to 204 is 177.5. The focus is
  // then subtracted, which leaves the offset from the panel centre.
  const double cx = PageX((before.x0 + before.x1 + 1) / 2.0) - (panel->xFocus - board->x);
  panel->InitBitmapTransform("rotate");
  EXPECT_TRUE(panel->TransformingImageContent);
  // Frame, vector content and bitmap are turned by separate calls. The first two get the 90
  // degrees as an argument, the bitmap gets them through trAngle.
  panel->TransformFrame(panel->xFocus, panel->yFocus, 0, 0, 90, 0, 0);
  panel->TransformVectorContent(panel->xFocus, panel->yFocus, 0, 0, 90, 0, 0);
  panel->trAngle = 90;
  panel->TransformBitmapContent(1);
  EXPECT_FALSE(panel->TransformingImageContent);
  EXPECT_NEAR(panel->w, 200, 1e-9);
  EXPECT_NEAR(panel->h, 300, 1e-9);
  const TBox after = ContentBox(*layer);
  EXPECT_EQ(after.x1 - after.x0, before.y1 - before.y0);
  EXPECT_EQ(after.y1 - after.y0, before.x1 - before.x0);
  // The content's offset from the panel centre turned with it.
  const double cyAfter = PageY((after.y0 + after.y1 + 1) / 2.0) - (panel->yFocus - board->y);
  // A quarter turn makes the horizontal offset a vertical one. Its sign depends on the direction
  // of the turn, so only the sizes are compared, with 2 pixels allowed for resampling.
  EXPECT_NEAR(std::abs(cyAfter), std::abs(cx), 2);
}

TEST_F(PanelTransformTest, ScalingToAPageSizeScalesFrameAndPixels) {
  const TBox before = ContentBox(*layer);
  // Must come before the resize, since the record has to hold the 300 x 200 shape that Undo brings
  // back.
  SetUndoPanelTransformShape(panel.get());
  panel->Resize(600, 400, 0);
  EXPECT_NEAR(panel->w, 600, 1e-9);
  EXPECT_NEAR(panel->h, 400, 1e-9);
  // Integer division: 856 / 64 gives 13 columns.
  EXPECT_EQ(panel->nTilesX, (600 + 256) / 64);
  const TBox after = ContentBox(*layer);
  EXPECT_NEAR(after.x1 - after.x0 + 1, 2 * (before.x1 - before.x0 + 1), 2);
  EXPECT_NEAR(after.y1 - after.y0 + 1, 2 * (before.y1 - before.y0 + 1), 2);
  EXPECT_EQ(layer->Columns(), panel->nTilesX);
  // The shape record brings the panel back as it was, as a new object.
  UndoManager->Undo();
  // From here on panel and layer still point to the replaced objects, so the restored state has to
  // be read through LivePanel and LiveLayer.
  auto restored = LivePanel();
  EXPECT_NE(restored, panel);
  EXPECT_EQ(FrameOf(*restored), (TFrame{100, 100, 300, 200}));
  EXPECT_EQ(SelectedElement, restored);
  const TBox back = ContentBox(*LiveLayer());
  EXPECT_EQ(std::tie(back.x0, back.y0, back.x1, back.y1),
            std::tie(before.x0, before.y0, before.x1, before.y1));
  EXPECT_FALSE(UndoManager->SpecialOneStateUndo);
}

TEST_F(PanelTransformTest, AResizeKeepingTheDiagonalLeavesThePixelsAsTheyAre) {
  const TBox before = ContentBox(*layer);
  // 300 x 200 and 200 x 300 share the diagonal: the frame changes per axis,
  // the pixels are only placed on the new grid.
  panel->Resize(200, 300, 0);
  EXPECT_NEAR(panel->w, 200, 1e-9);
  EXPECT_NEAR(panel->h, 300, 1e-9);
  // Both diagonals are about 360.6, so the pixel scale is 1 and the box keeps its 55 x 50 size.
  const TBox after = ContentBox(*layer);
  EXPECT_EQ(after.x1 - after.x0, before.x1 - before.x0);
  EXPECT_EQ(after.y1 - after.y0, before.y1 - before.y0);
}

TEST_F(PanelTransformTest, MovingAnEdgeKeepsThePixelsOnThePageAndUndoesOnce) {
  const TBox box = ContentBox(*layer);
  const double pageX = PageX(box.x0), pageY = PageY(box.y0);
  panel->ResizeFrame(20, 2);  // the left edge 20 pixels to the left
  EXPECT_EQ(FrameOf(*panel), (TFrame{80, 100, 320, 200}));
  // The grid may be laid out anew around the wider frame, so layer pixel numbers can shift. Only
  // the page position is expected to hold.
  const TBox moved = ContentBox(*layer);
  EXPECT_NEAR(PageX(moved.x0), pageX, 1);
  EXPECT_NEAR(PageY(moved.y0), pageY, 1);
  auto* record = UndoManager->SpecialOneStateUndo.get();
  ASSERT_TRUE(record);
  panel->ResizeFrame(-10, 1);  // the right edge 10 pixels in
  EXPECT_EQ(FrameOf(*panel), (TFrame{80, 100, 310, 200}));
  // The second edge move keeps the record of the first, so a single Undo goes back over both, from
  // a width of 310 to 300.
  EXPECT_EQ(UndoManager->SpecialOneStateUndo.get(), record);
  UndoManager->Undo();
  EXPECT_EQ(FrameOf(*LivePanel()), (TFrame{100, 100, 300, 200}));
  const TBox back = ContentBox(*LiveLayer());
  EXPECT_EQ(std::pair(back.x0, back.y0), std::pair(box.x0, box.y0));
}

TEST_F(PanelTransformTest, AShapeRecordOfAnotherPanelReplacesTheFirstAndItsFile) {
  auto other = AddPanel(500, 100, 200, 200);
  panel->ResizeFrame(20, 1);
  auto first = std::dynamic_pointer_cast<TUPanelTransformShape>(UndoManager->SpecialOneStateUndo);
  ASSERT_TRUE(first);
  // The path is worked out now, because the file is looked up again after the second record has
  // taken the place of the first.
  const std::string firstFile = TempDataFilePath(first->saveName);
  EXPECT_TRUE((FileType(firstFile) == FILETYPE_FILE));
  other->angle = 30;
  other->ResetRotation();
  auto second = std::dynamic_pointer_cast<TUPanelTransformShape>(UndoManager->SpecialOneStateUndo);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_FALSE((FileType(firstFile) == FILETYPE_FILE));
  EXPECT_EQ(second->Panel.lock(), other);
}

TEST_F(PanelTransformTest, TheShapeFileHoldsTheHeaderTagAndThePanelChunk) {
  panel->ResizeFrame(20, 1);
  auto record = std::dynamic_pointer_cast<TUPanelTransformShape>(UndoManager->SpecialOneStateUndo);
  ASSERT_TRUE(record);
  TStreamRef stream = OpenReadStream(TempDataFilePath(record->saveName));
  ASSERT_TRUE(stream);
  // Each read starts where the last one ended, so these four must follow the order in which the
  // file is written.
  EXPECT_EQ(stream->ReadChars(4), "qlwp");
  EXPECT_EQ(stream->ReadInt(), 3750914);
  EXPECT_EQ(stream->ReadChars(4), "pats");
  EXPECT_EQ(stream->ReadChars(4), "panl");
  stream->Close();
}

TEST_F(PanelTransformTest, AMissingShapeFileLeavesThePanelInPlace) {
  panel->ResizeFrame(20, 1);
  auto record = std::dynamic_pointer_cast<TUPanelTransformShape>(UndoManager->SpecialOneStateUndo);
  DeleteFile(TempDataFilePath(record->saveName));
  UndoManager->Undo();
  // The whole list is compared, so exactly one message may appear. The panel stays the same object
  // at its widened 320, because nothing could be loaded to replace it.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Stream=null for TUPanelTransformShape/Action!"});
  EXPECT_EQ(LivePanel(), panel);
  EXPECT_EQ(FrameOf(*panel), (TFrame{100, 100, 320, 200}));
}

TEST_F(PanelTransformTest, TheRightAngleSnapTurnsByTheSmallestAngle) {
  // Each pair is the starting angle and the expected change. 45 and 135 lie halfway and go down,
  // to 0 and 90, while 330 ends at 0 with a change of -330.
  const std::vector<std::pair<double, double>> cases = {
      {30, -30}, {100, -10}, {300, -30}, {330, -330}, {45, -45}, {135, -45}, {90, 0}};
  for (auto [angle, turn] : cases) {
    // Drops the record of the previous case, so the check below sees only what this angle caused.
    // At 90 nothing turns and no record is made.
    UndoManager->Reset();
    panel->angle = angle;
    panel->ResetRotation();
    EXPECT_DOUBLE_EQ(panel->angle, angle + turn) << angle;
    EXPECT_EQ(UndoManager->SpecialOneStateUndo != nullptr, turn != 0) << angle;
    const auto& first = *panel->RectanglePoints->front();
    EXPECT_NEAR(first.x, panel->x, 1e-9);
  }
}

TEST_F(PanelTransformTest, AnEmptyLayerKeepsNoTilesAfterATransform) {
  auto empty = Group(*panel)->AddNewBitmapLayer(0);
  panel->Mirror(1, 0);
  EXPECT_EQ(empty->IsEmpty(), 1);
  // The grid still gets the panel's column count, even though none of its cells holds a tile.
  EXPECT_EQ(empty->Columns(), panel->nTilesX);
}

TEST_F(PanelTransformTest, AMaskFollowsItsLayerEvenWhenTheLayerIsEmpty) {
  auto masked = Group(*panel)->AddNewBitmapLayer(0);
  masked->AddMaskLayer(0);
  // Only the mask is painted. A transform that skipped empty layers altogether would leave this
  // mask on the old grid.
  Paint(*masked->Mask, 250, 220, 5, 5, 200);
  panel->Resize(600, 400, 0);
  EXPECT_EQ(masked->Mask->Columns(), panel->nTilesX);
  EXPECT_EQ(masked->Mask->IsEmpty(), 0);
}

TEST_F(PanelTransformTest, AStoredScaleIsFittedToTheBoardScale) {
  panel->scaleBoard = 0.5;
  // The stored offset is 50 at scale 0.5. Fitting to board scale 1 doubles everything: the offset
  // becomes 100 and the 300 x 200 frame 600 x 400.
  panel->dxBoard = 100 * 0.5;
  panel->dyBoard = 100 * 0.5;
  panel->ScaleToStoredBoardScale(1);
  EXPECT_DOUBLE_EQ(panel->w, 600);
  EXPECT_DOUBLE_EQ(panel->h, 400);
  EXPECT_DOUBLE_EQ(panel->x - board->x, 100);
}
