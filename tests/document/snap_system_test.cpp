// Snapping a panel's edges to the lines the view shows, and the size test
// made before a panel's content is scaled or rotated.
#include "document/snap_system.h"

#include "document/board_test_setup.h"
#include "raster/start_up_limits.h"

class SnapTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    snap = SnapSystem.get();
    ShowBoardAreasFrames = ShowBoardGuidesForPanels = ShowPanelsGuides = ShowPanelsOuterFrame = 0;
    ShowGrid = 0;
    SnapEnabled = 1;
  }
  void TearDown() override {
    ShowBoardAreasFrames = 1;
    ShowBoardGuidesForPanels = 0;
    ShowPanelsGuides = ShowPanelsOuterFrame = 1;
    BoardTest::TearDown();
  }
  TSnapSystem* snap = nullptr;
};

TEST_F(SnapTest, APointSnapsWithinTheRangeEachWayOnItsOwn) {
  auto other = board->AddPanel(100, 100, 200, 100, 0);
  auto moving = board->AddPanel(500, 500, 100, 100, 0);
  ShowPanelsGuides = 1;
  snap->UpdateSnapLines();
  ASSERT_EQ(snap->Lines.size(), 2u);  // the other panel's corners only
  snap->GetSnapPoint(102, 190, 2.0);
  EXPECT_DOUBLE_EQ(snap->x, 100);
  EXPECT_DOUBLE_EQ(snap->xSnap, 100);
  EXPECT_DOUBLE_EQ(snap->y, 190);
  EXPECT_DOUBLE_EQ(snap->ySnap, NotSnapped);
  snap->GetSnapPoint(102.5, 198.5, 2.0);
  EXPECT_DOUBLE_EQ(snap->xSnap, NotSnapped);
  EXPECT_DOUBLE_EQ(snap->x, 102.5);
  EXPECT_DOUBLE_EQ(snap->ySnap, 200);
  (void)other;
  (void)moving;
}

TEST_F(SnapTest, NothingSnapsWhileSnappingIsOff) {
  board->AddPanel(100, 100, 200, 100, 0);
  board->AddPanel(500, 500, 100, 100, 0);
  ShowPanelsGuides = 1;
  SnapEnabled = 0;
  snap->UpdateSnapLines();
  EXPECT_TRUE(snap->Lines.empty());
  snap->GetSnapPoint(100, 100, 2.0);
  EXPECT_DOUBLE_EQ(snap->xSnap, NotSnapped);
  EXPECT_DOUBLE_EQ(snap->ySnap, NotSnapped);
}

TEST_F(SnapTest, GuideRowsSnapOnlyUpAndDownAndColumnsOnlySideways) {
  board->PP->nPanelsHorizontal = 2;
  board->PP->nPanelsVertical = 1;
  board->PP->panelsSpacingHorizontal = 20;
  ShowBoardGuidesForPanels = 1;
  snap->UpdateSnapLines();
  // One row (0, 800) and two columns (0, 490) and (510, 1000).
  ASSERT_EQ(snap->Lines.size(), 2u + 4u);
  snap->GetSnapPoint(491, 801, 2.0);
  EXPECT_DOUBLE_EQ(snap->xSnap, 490);
  EXPECT_DOUBLE_EQ(snap->ySnap, 800);
  EXPECT_DOUBLE_EQ(snap->Lines[0].x, NoSnapLine);
  EXPECT_DOUBLE_EQ(snap->Lines[2].y, NoSnapLine);
  // A layout of no rows has no guides (and no endless walk).
  board->PP->nPanelsVertical = 0;
  board->PP->hSafeArea = 0;
  snap->UpdateSnapLines();
  EXPECT_EQ(snap->Lines.size(), 4u);
}

TEST_F(SnapTest, TheMovingPanelNeverSnapsToItself) {
  auto moving = board->AddPanel(100, 100, 200, 100, 0);
  ShowPanelsGuides = ShowPanelsOuterFrame = 1;
  snap->UpdateSnapLines();
  EXPECT_TRUE(snap->Lines.empty());
  (void)moving;
}

TEST_F(SnapTest, GridPointsStartAtThePageEdgeAndAlwaysAdvance) {
  ShowGrid = 1;
  GridCellWidth = GridCellHeight = 100;
  snap->UpdateSnapLines();
  EXPECT_EQ(snap->Lines.size(), 10u);  // 0, 100, ... 900 across; rows end at 800
  board->scale = 0.001;                // cells of a tenth of a pixel
  board->w = 1;
  board->h = 1;
  snap->UpdateSnapLines();
  EXPECT_EQ(snap->Lines.size(), 1u);
}

TEST_F(SnapTest, TheTransformedSizeMustFitTheLargestPanel) {
  EXPECT_EQ(CheckTransformBufferSize(1000, 1000, 2.0f, 2.0, 0, 0, 0), 1);
  EXPECT_EQ(CheckTransformBufferSize(4000, 1000, 2.0f, 2.0, 0, 0, 0), 0);
  EXPECT_EQ(CheckTransformBufferSize(6000, 6000, 1.0f, 1.0, 45, 0, 0), 0);
  // No transform: the size itself is tested.
  EXPECT_EQ(CheckTransformBufferSize(PanelMaxSize + 1, 10, 1.0f, 1.0, 0, 0, 0), 0);
  EXPECT_EQ(CheckTransformBufferSize(100, 10, 1.0f, 1.0, 0, 0, 0), 1);
}
