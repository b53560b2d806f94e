// The board: zoom and fit, new panels (default size, from a pixmap, from a
// selection, from the clipboard), resizing the page, picking a panel, and the
// writes that can fail.
#include <tuple>

#include "document/board_test_setup.h"
#include "document/temp_data_file.h"
#include "foundation/input_state.h"
#include "foundation/user_folders.h"
#include "platform/files.h"

TEST_F(BoardTest, ZoomStepsAlongTheStepList) {
  // The starting zoom need not be a step itself: 150 goes up to 200 or down to 100. Below the
  // list, 5 goes up to 12, and above it, 500 comes down to 400. At the ends, 400 and 12 stay put.
  const std::vector<std::tuple<int32_t, bool, int32_t>> cases = {
      {100, true, 200}, {150, true, 200},  {5, true, 12},     {400, true, 400},
      {100, false, 75}, {150, false, 100}, {500, false, 400}, {12, false, 12}};
  for (auto [from, in, to] : cases) {
    // Scale, zoom and the scaled page size describe the same state, so all four are set together
    // before a step is taken from them.
    board->scale = from / 100.0;
    board->zoom = from;
    board->w = board->PP->width * board->scale;
    board->h = board->PP->height * board->scale;
    in ? board->ZoomIn() : board->ZoomOut();
    EXPECT_EQ(board->zoom, to) << from << (in ? " in" : " out");
    if (from != to) EXPECT_DOUBLE_EQ(board->scale, to / 100.0);
  }
}

TEST_F(BoardTest, ZoomKeepsTheCanvasCentreInPlace) {
  board->x = 100;
  board->y = 50;
  // The canvas centre is at (400, 300). Taking off the board's position and dividing by the scale
  // gives the page point under it, which may move by at most one page pixel.
  const double pageX = (400 - board->x) / board->scale, pageY = (300 - board->y) / board->scale;
  board->ZoomIn();
  EXPECT_NEAR((400 - board->x) / board->scale, pageX, 1);
  EXPECT_NEAR((300 - board->y) / board->scale, pageY, 1);
}

TEST_F(BoardTest, FitScalesALargePageDownAndOnlyCentresASmallOne) {
  auto panel = board->AddPanel(100, 100, 200, 200, 0);
  board->ZoomFit();
  // 1000 x 800 into 560 x 580.
  EXPECT_DOUBLE_EQ(board->scale, 0.56);
  EXPECT_DOUBLE_EQ(board->x + board->w / 2, 400);
  EXPECT_DOUBLE_EQ(board->y + board->h / 2, 300);
  EXPECT_DOUBLE_EQ(panel->x - board->x, 100 * 0.56);
  // The tile size on screen is a global that has to follow the scale of the board.
  EXPECT_DOUBLE_EQ(ScaledPixmapTileSize, 64 * 0.56);

  auto small = MakeBoard(200, 100);
  small->ZoomFit();
  EXPECT_DOUBLE_EQ(small->scale, 1);
  EXPECT_EQ(small->zoom, 100);
  // The page already fits, so it isn't enlarged: 200 pixels centred on 400 start at 300.
  EXPECT_DOUBLE_EQ(small->x, 300);
  // No canvas yet: nothing to fit into.
  CanvasWidth = CanvasHeight = 0;
  auto none = MakeBoard(1000, 800);
  none->ZoomFit();
  EXPECT_DOUBLE_EQ(none->scale, 1);
  EXPECT_DOUBLE_EQ(none->x, 0);
}

TEST_F(BoardTest, ADefaultPanelTakesTheLayoutOrHalfThePage) {
  board->PP->nPanelsHorizontal = 1;
  board->PP->nPanelsVertical = 3;
  // A width of -1 asks for the default size. With a 1 x 3 layout that is half the page, 500 x 400,
  // centred at (1000 - 500) / 2 = 250.
  auto half = board->AddPanel(0, 0, -1, 0, 0);
  EXPECT_DOUBLE_EQ(half->w, 500);
  EXPECT_DOUBLE_EQ(half->h, 400);
  EXPECT_DOUBLE_EQ(half->x, 250);
  EXPECT_EQ(half->name, "Panel 1");
  board->PP->nPanelsHorizontal = 2;
  board->PP->nPanelsVertical = 2;
  board->PP->wSafeArea = 910;
  board->PP->hSafeArea = 710;
  board->PP->panelsSpacingHorizontal = 10;
  board->PP->panelsSpacingVertical = 10;
  auto cell = board->AddPanel(0, 0, -1, 0, ADD_PANEL_UNDO);
  // With a 2 x 2 layout the panel takes one cell of the safe area after the gap is taken off: (910
  // - 10) / 2 = 450 wide and (710 - 10) / 2 = 350 high.
  EXPECT_DOUBLE_EQ(cell->w, 450);
  EXPECT_DOUBLE_EQ(cell->h, 350);
  EXPECT_EQ(cell->name, "Panel 2");
  EXPECT_EQ(SelectedElement, cell);
  UndoManager->Undo();
  // The first panel was added without the undo flag, so one undo removes the second and leaves the
  // first.
  EXPECT_EQ(board->Panels->size(), 1u);
}

TEST_F(BoardTest, APixmapBecomesAPanelOverItsPlace) {
  TPixmapRef picture = TPixmap::Create(100, 50, PF_RGBA8888);
  picture->ClearPixels(0xFF336699u);
  auto panel = board->MakePanelFromPixmap(200, 100, 100, 50, picture, ADD_PANEL_COMPOSITE, 0, 0);
  auto layer = std::dynamic_pointer_cast<TBitmapLayer>(Group(*panel)->Layers->front());
  // Turns the panel's corner into the coordinates of its bitmap grid, which is what the content
  // box and GetPixelRGBA use.
  const int32_t px = static_cast<int32_t>(panel->x - panel->xBitmapGridFloat);
  const int32_t py = static_cast<int32_t>(panel->y - panel->yBitmapGridFloat);
  const TBox box = ContentBox(*layer);
  EXPECT_EQ(std::pair(box.x0, box.y0), std::pair(px, py));
  // The box includes its last pixel, so a picture 100 wide ends at px + 99.
  EXPECT_EQ(std::pair(box.x1, box.y1), std::pair(px + 99, py + 49));
  EXPECT_EQ(static_cast<uint32_t>(panel->GetPixelRGBA(px, py, 0)), 0xFF336699u);
  EXPECT_EQ(SelectedElement, layer);
}

TEST_F(BoardTest, SelectedPixelsBecomeAPanelOverTheSelection) {
  auto panel = AddPanel(100, 100, 300, 200);
  for (int32_t kind : {0, 1}) {
    auto group = kind == 0 ? Group(*panel) : panel->AddLayersGroup(0, 1);
    auto layer = group->AddNewBitmapLayer(0);
    // A hi-res layer has f pixels for one panel pixel along each side. Scaling the painted box by
    // f makes both kinds cover the same 20 x 10 panel pixels.
    const int32_t f = layer->tileSizeFactor;
    Paint(*layer, 70 * f, 70 * f, 20 * f, 10 * f, kind == 0 ? 0xFF0000FFu : 255u);
    TPixmapRef mask = TPixmap::Create(30, 30, PF_A8);
    mask->ClearPixels(255);
    // The mask covers 65 to 94 both ways and so surrounds the painted box, which starts at 70. The
    // new panel takes its 30 x 30 size from the mask, not from the paint.
    Selection->Set(mask, 65, 65, panel.get(), 0, 0);
    ChangeSelectedElementB(layer.get());
    // Counted afresh in each round, because the panel made in the first one stays on the board.
    const size_t before = board->Panels->size();
    board->MakePanelFromLayerSelection();
    ASSERT_EQ(board->Panels->size(), before + 1) << kind;
    auto made = std::dynamic_pointer_cast<TPicturePanel>(board->Panels->back());
    EXPECT_DOUBLE_EQ(made->w, 30);
    EXPECT_DOUBLE_EQ(made->h, 30);
    // The selection's place on the page.
    EXPECT_DOUBLE_EQ(made->x, panel->xBitmapGrid + 65);
    auto copied = std::dynamic_pointer_cast<TBitmapLayer>(Group(*made)->Layers->front());
    const TBox box = ContentBox(*copied);
    // Still 20 x 10 for both kinds, since the box includes its last pixel.
    EXPECT_EQ(box.x1 - box.x0, 19) << kind;
    EXPECT_EQ(box.y1 - box.y0, 9) << kind;
    const uint32_t pixel = static_cast<uint32_t>(made->GetPixelRGBA(box.x0, box.y0, 0));
    // A hi-res layer's pixels come at panel size, black, alpha averaged.
    EXPECT_EQ(pixel, kind == 0 ? 0xFF0000FFu : 0xFF000000u) << kind;
    // Making the panel uses up the selection, which is why each round sets its own.
    EXPECT_TRUE(Selection->Tiles.empty());
  }
}

TEST_F(BoardTest, APastedPanelIsNamedOnceAsACopyAndGoesAfterTheActiveOne) {
  auto a = AddPanel(0, 0, 200, 200);
  auto b = AddPanel(300, 0, 200, 200);
  a->name = "A copy";
  Paint(*Group(*a)->AddNewBitmapLayer(0), 80, 80, 10, 10, 0xFF00FF00u);
  a->MakeCPelement();
  // The paste goes after the active panel, so a is selected to make the second place, ahead of b,
  // the expected one.
  ChangeSelectedElementB(a.get());
  auto pasted = std::dynamic_pointer_cast<TPicturePanel>(board->CPpaste(1));
  ASSERT_TRUE(pasted);
  // The name already ends in "copy" and isn't given a second one.
  EXPECT_EQ(pasted->name, "A copy");
  EXPECT_EQ(*std::next(board->Panels->begin()), pasted);
  EXPECT_EQ(SelectedElement, pasted);
  auto layer = std::dynamic_pointer_cast<TBitmapLayer>(Group(*pasted)->Layers->front());
  EXPECT_EQ(ContentBox(*layer).x1 - ContentBox(*layer).x0, 9);
  UndoManager->Undo();
  EXPECT_EQ(board->Panels->size(), 2u);
}

TEST_F(BoardTest, APasteWithoutAGoodClipboardFileChangesNothing) {
  auto a = AddPanel(0, 0, 200, 200);
  // A real copy comes first, so the failures below come from the file and not from an empty
  // clipboard.
  a->MakeCPelement();
  const std::string clipboard = TempDataFilePath("cp");
  // Replaces the clipboard file with four bytes that are no panel. The first paste fails on its
  // contents, and the second, after the file is deleted, on opening it; the messages are expected
  // in that order.
  ASSERT_TRUE(WriteTempDataFile(
      "cp", "", [](TStream& s) { return s.WriteChars("zzzz"); }, true));
  EXPECT_FALSE(board->CPpaste(1));
  DeleteFile(clipboard);
  EXPECT_FALSE(board->CPpaste(1));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Load CP Data error for TBoard/CPpaste!",
                                                  "Stream=null for TBoard/CPpaste!"}));
  EXPECT_EQ(board->Panels->size(), 1u);
}

TEST_F(BoardTest, AClipboardThatCannotBeWrittenKeepsTheOldOne) {
  auto a = AddPanel(0, 0, 200, 200);
  a->MakeCPelement();
  TLayerElementRef held = CPelement;
  const std::string folder = GameCustom->pathTemporaryFiles;
  // The folder doesn't exist, so the write fails. The path is put back before the checks, so that
  // the failure is limited to the one call.
  GameCustom->pathTemporaryFiles = folder + "missing/";
  a->MakeCPelement();
  GameCustom->pathTemporaryFiles = folder;
  // The earlier clipboard element must be the very same object: a failed copy doesn't replace it.
  EXPECT_EQ(CPelement, held);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Save CP Data error for TPicturePanel/MakeCPelement!"});
}

TEST_F(BoardTest, AShapeRecordThatCannotBeWrittenIsNotKept) {
  auto a = AddPanel(0, 0, 200, 200);
  const std::string folder = GameCustom->pathTemporaryFiles;
  GameCustom->pathTemporaryFiles = folder + "missing/";
  a->ResizeFrame(10, 1);
  GameCustom->pathTemporaryFiles = folder;
  // The record's data never reached its file, so an undo from it would have nothing to restore.
  EXPECT_FALSE(UndoManager->SpecialOneStateUndo);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Save Undo Data error for TUPanelTransformShape!"});
}

TEST_F(BoardTest, ASaveThatCannotBeWrittenIsAFailure) {
  AddPanel(0, 0, 200, 200);
  static uint8_t block[16] = {0};
  // A stream over a fixed block can't grow, so Save runs out of room and has to report it. The
  // second save shows that the failure left the board able to be saved.
  TMemoryStream tooSmall(block, sizeof block);
  EXPECT_EQ(board->Save(tooSmall), -1);
  TMemoryStream memory;
  EXPECT_EQ(board->Save(memory), 0);
}

TEST_F(BoardTest, ResizingThePageKeepsPanelsAtLeastTheSmallestSide) {
  auto panel = AddPanel(100, 100, 300, 200);
  // Gives the undo list something to lose: a resize has to empty it.
  UndoManager->AddStoredState(std::make_shared<TUndoState>());
  board->Resize(20, 16);
  EXPECT_FALSE(UndoManager->LastState);
  // The page shrinks by 20 / 1000 = 0.02, which would leave the panel 6 x 4. Both sides are held
  // at 50 instead, so the panel ends up larger than the page.
  EXPECT_GE(panel->w, 50 - 1e-9);
  EXPECT_GE(panel->h, 50 - 1e-9);
  EXPECT_EQ(board->PP->width, 20);
  EXPECT_NEAR(board->w, 20, 1e-9);
  EXPECT_EQ(BoardResizing, 0);
  EXPECT_EQ(board->PP->panelsSpacingHorizontal, 0);  // 10 x 0.02, truncated
}

TEST_F(BoardTest, DoublingThePageDoublesPanelsAndTheirPlaces) {
  auto panel = AddPanel(100, 60, 300, 200);
  board->Resize(2000, 1600);
  EXPECT_NEAR(panel->w, 600, 1e-6);
  EXPECT_NEAR(panel->h, 400, 1e-6);
  // Measured from the board's corner, because the board itself may move in a resize. One pixel of
  // rounding is allowed for places but not for sizes.
  EXPECT_NEAR(panel->x - board->x, 200, 1);
  EXPECT_NEAR(panel->y - board->y, 120, 1);
  EXPECT_EQ(board->PP->panelsSpacingHorizontal, 20);
}

TEST_F(BoardTest, TheLastPanelUnderAClickIsSelected) {
  auto a = board->AddPanel(0, 0, 200, 200, 0);
  auto b = board->AddPanel(100, 100, 200, 200, 0);
  ClearActiveElements();
  Mouse.xP = 150;
  Mouse.yP = 150;
  // With the button up, a pointer over a panel selects nothing.
  Mouse.h1 = 0;
  board->GetActivePanel();
  EXPECT_FALSE(SelectedElement);
  Mouse.h1 = 1;
  board->GetActivePanel();
  // The point (150, 150) lies in both panels, and the one added later wins. At x = 50 only the
  // first is hit.
  EXPECT_EQ(SelectedElement, b);
  Mouse.xP = 50;
  board->GetActivePanel();
  EXPECT_EQ(SelectedElement, a);
  // Mouse is global, so the button is released for the tests that follow.
  Mouse.h1 = 0;
}

TEST_F(BoardTest, ABoardWithoutPanelsSelectsNothing) {
  board->SetActiveElements();
  EXPECT_FALSE(SelectedElement);
  EXPECT_FALSE(ActivePanel);
  auto panel = board->AddPanel(0, 0, 100, 100, 0);
  auto group = panel->AddLayersGroup(0, 0);
  board->SetActiveElements();
  EXPECT_EQ(SelectedElement, group);  // remembered by the board
}
