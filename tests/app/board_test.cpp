// A board in the running application: File > New and the Board Setup
// dialog's Ok and Cancel, the board on the canvas, zooming with the wheel.
#include "document/board.h"

#include <gtest/gtest.h>

#include "app/files/board_activation.h"
#include "app/loop/main_event_loop.h"
#include "app/windows/windows_manager.h"
#include "app_test_setup.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board_parameters.h"
#include "document/element_base.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/records/undo_state.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "panels/dialogs/board_setup.h"
#include "panels/dialogs/text_dialog.h"
#include "platform/gui_test_driver.h"
#include "tools/brush_engine.h"
#include "tools/tool_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/transform_splines_engine.h"
#include "vector/splines/splines_layer.h"
#include "vector/text/text.h"
#include "vector/text/texts_group.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"

namespace {

// Unlike a fixture that opens a board for its tests, this one starts them with none, so each test
// decides when a board appears. TearDown leaves the Board Setup dialog through Cancel if a test
// stopped while it was open.
class BoardAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (ActiveBoard) CloseActiveBoard();
  }
  void TearDown() override {
    if (WindowsManager->state == TWindowsManager::BOARD_SETUP) {
      GGBoardSetup->Cancel();
      WindowsManager->SetState(TWindowsManager::NORMAL);
    }
    AppTest::TearDown();
  }

  // The canvas frame as the program draws it now.
  static TPixmapRef Frame() {
    // The redraw is carried out while events are pumped; a grab without the pump could return the
    // picture from before the change.
    Canvas->Redraw();
    Pump();
    return GrabGadgetPixmap(Canvas.get());
  }
};

TEST_F(BoardAppTest, NewAndOkMakeTheDefaultBoard) {
  // The dialog changes these view flags while it is open. They are noted beforehand to see that Ok
  // puts them back.
  const int32_t frames = ShowBoardAreasFrames, guides = ShowBoardGuidesForPanels;
  NewBoard();
  ASSERT_TRUE(ActiveBoard);
  EXPECT_EQ(OpenBoards.size(), 1u);
  // The current page preset: the first of the default ones.
  EXPECT_EQ(ActiveBoard->PP->width, CurrentBoardTemplate->width);
  EXPECT_EQ(ActiveBoard->PP->height, CurrentBoardTemplate->height);
  EXPECT_EQ(CurrentBoardTemplate->name, "A4 300 ppi");
  ASSERT_EQ(ActiveBoard->Panels->size(), 1u);
  auto panel = std::dynamic_pointer_cast<TPicturePanel>(ActiveBoard->Panels->front());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->name, "Background Panel");
  EXPECT_EQ(panel->locked, 1);
  EXPECT_EQ(ActiveBoard->idNamePanel, 1);
  ASSERT_EQ(panel->LayersGroups->size(), 1u);
  ASSERT_TRUE(ActiveBitmapLayer);
  EXPECT_EQ(SelectedElement, ActiveBitmapLayer);
  EXPECT_EQ(ActivePanel, panel);
  // Making the board must not count as an edit. The empty history at the end of this group says
  // the same for undo.
  EXPECT_EQ(BoardModified, 0);
  // The window title is brought up to date by the logic step, not by the dialog.
  RunLogicStep();
  EXPECT_EQ(MainWindow->Text(), ApplicationName + "  " + ActiveBoard->name);
  EXPECT_EQ(ShowBoardAreasFrames, frames);
  EXPECT_EQ(ShowBoardGuidesForPanels, guides);
  EXPECT_EQ(UndoManager->LastState, nullptr);

  // The page shows white in the middle of the canvas, the workspace around.
  const TPixmapRef frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->ReadPixel(frame->width / 2, frame->height / 2), 0xFFFFFFFFu);
  // The new page is fitted into the canvas, so the corner pixel lies outside it.
  EXPECT_NE(frame->ReadPixel(1, 1), 0xFFFFFFFFu);
}

TEST_F(BoardAppTest, CancelOfANewBoardPutsBackWhatWasThere) {
  // Starts from 0 because the dialog turns the guides on: the flag has to go from 0 to 1 and back.
  // From 1 the return could not be seen.
  ShowBoardGuidesForPanels = 0;
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 101));
  // The board already exists while the dialog is open, so Cancel has to take it away again.
  EXPECT_TRUE(ActiveBoard);
  EXPECT_EQ(ShowBoardGuidesForPanels, 1);
  SimulateClick(GGBoardSetup->BCancel.get());
  Pump();
  EXPECT_FALSE(ActiveBoard);
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_EQ(ShowBoardGuidesForPanels, 0);

  NewBoard();
  // Holding the reference keeps the first board alive, even after it is closed. Its address cannot
  // be used for a new board, so the comparisons by identity below are sound.
  const TBoardRef first = ActiveBoard;
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 101));
  EXPECT_NE(ActiveBoard, first);
  SimulateClick(GGBoardSetup->BCancel.get());
  Pump();
  EXPECT_EQ(ActiveBoard, first);
  EXPECT_EQ(OpenBoards.size(), 1u);

  // Ok on a second new board closes the first.
  NewBoard();
  EXPECT_NE(ActiveBoard, first);
  EXPECT_EQ(OpenBoards, std::list<TBoardRef>{ActiveBoard});
}

TEST_F(BoardAppTest, TheWheelZoomsOnlyOnTheCanvasWithABoard) {
  // Sent before there is a board. Nothing is expected of it but that the program carries on.
  DispatchEvent(TEvent::Make(EVENT_MOUSE_WHEEL, Canvas, 1));
  NewBoard();
  const int32_t fitted = ActiveBoard->zoom;
  const double scale = ActiveBoard->scale;
  // Forward zooms out.
  DispatchEvent(TEvent::Make(EVENT_MOUSE_WHEEL, Canvas, 1));
  EXPECT_LT(ActiveBoard->zoom, fitted);
  EXPECT_LT(ActiveBoard->scale, scale);
  const int32_t out = ActiveBoard->zoom;
  // The same event aimed at the main window must not zoom: the receiver decides, not the place of
  // the pointer.
  DispatchEvent(TEvent::Make(EVENT_MOUSE_WHEEL, MainWindow, -1));
  EXPECT_EQ(ActiveBoard->zoom, out);
  // One turn back can do no more than undo the turn before, so a second is needed to get past the
  // fitted zoom.
  DispatchEvent(TEvent::Make(EVENT_MOUSE_WHEEL, Canvas, -1));
  DispatchEvent(TEvent::Make(EVENT_MOUSE_WHEEL, Canvas, -1));
  EXPECT_GT(ActiveBoard->zoom, fitted);
  // The page drawn at the new zoom is larger: white reaches further out.
  const TPixmapRef frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->ReadPixel(frame->width / 2, frame->height / 2), 0xFFFFFFFFu);
  // A turn of the wheel over the canvas is one of these.
  const int32_t in = ActiveBoard->zoom;
  // 120 is one notch of a wheel turned forward. It goes through the platform's own wheel input,
  // where the events above were made by hand, and must have the same direction as their 1.
  SimulateWheel(Canvas.get(), Canvas->Width() / 2, Canvas->Height() / 2, 120);
  Pump();
  EXPECT_LT(ActiveBoard->zoom, in);
}

// Pixels of the frame darker than mid grey along the row.
int32_t DarkPixelsInRow(const TPixmap& frame, int32_t y, int32_t x0, int32_t x1) {
  int32_t dark = 0;
  // Both ends are counted, so a span from x0 to x0 + 120 holds 121 pixels.
  for (int32_t x = x0; x <= x1; x++) {
    const uint32_t p = frame.ReadPixel(x, y);
    // All three colour channels must be below 100, so a strong colour does not pass for dark;
    // alpha is ignored.
    if ((p & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && ((p >> 16) & 0xFF) < 100) dark++;
  }
  return dark;
}

TEST_F(BoardAppTest, ADragOnTheCanvasPaintsAStrokeThatUndoRemoves) {
  NewBoard();
  ASSERT_EQ(ActiveToolEngine, BrushEngine);
  EXPECT_EQ(PaintedPixels(*ActiveBitmapLayer), 0);
  DragAcrossCanvas();
  // The row and the left end of the stroke that DragAcrossCanvas draws through the middle of the
  // canvas.
  const int32_t y = Canvas->Height() / 2, x0 = Canvas->Width() / 2 - 60;
  EXPECT_EQ(ActiveToolEngine->ready, 1);
  const int64_t painted = PaintedPixels(*ActiveBitmapLayer);
  EXPECT_GT(painted, 100);
  const TPixmapRef frame = Frame();
  ASSERT_TRUE(frame);
  // Of 121 pixels more than 110 must be dark, which leaves room for the soft ends of the stroke.
  // The row 40 pixels higher must stay empty, so the stroke is a line and not a filled area.
  EXPECT_GT(DarkPixelsInRow(*frame, y, x0, x0 + 120), 110);
  EXPECT_EQ(DarkPixelsInRow(*frame, y - 40, x0, x0 + 120), 0);
  // The modified flag follows the history at the next logic step.
  RunLogicStep();
  EXPECT_EQ(BoardModified, 1);

  UndoManager->Undo();
  EXPECT_EQ(PaintedPixels(*ActiveBitmapLayer), 0);
  // The pointer moves on over another window, so the program's own pointer,
  // drawn over the canvas where the stroke ended, is not taken for paint.
  DispatchEvent(TEvent::Make(EVENT_MOUSE_MOVE, ToolsWindow, 0));
  const TPixmapRef undone = Frame();
  ASSERT_TRUE(undone);
  EXPECT_EQ(DarkPixelsInRow(*undone, y, x0, x0 + 120), 0);
}

// Holding S and dragging sizes the brush; the drag itself paints nothing and
// leaves the history alone, whatever the key does before the button is let
// go: a repeat the window system reports as a release and a press, or the
// key let go first.
TEST_F(BoardAppTest, AHeldSizeKeyDragSizesTheBrushWithoutPainting) {
  NewBoard();
  ASSERT_EQ(ActiveToolEngine, BrushEngine);
  auto brush = std::dynamic_pointer_cast<TSuperBrushTool>(ActiveTool);
  ASSERT_TRUE(brush);
  // Each case is compared with this size, and it is put back at the end of the case, so that
  // growth in one cannot hide a failure in the next.
  const int32_t size = brush->sizeDefault;
  const int32_t y = Canvas->Height() / 2, x0 = Canvas->Width() / 2 - 60;
  const TSimKey s{'S', "s"};
  struct TCase {
    const char* name;
    bool bounce, letGoFirst;
  };
  for (const TCase& c : {TCase{"held", false, false}, TCase{"repeat as release", true, false},
                         TCase{"key let go first", false, true}}) {
    SCOPED_TRACE(c.name);
    const int64_t painted = PaintedPixels(*ActiveBitmapLayer);
    // Compared by identity afterwards: a record added by the drag would make another state the
    // last one.
    const TUndoStateRef history = UndoManager->LastState;
    // The pointer is at its starting place before the key goes down, so the drag is measured from
    // x0.
    SimulateMouseMove(Canvas.get(), x0, y);
    Pump();
    SimulateKeyPress(Canvas.get(), s);
    Pump();
    SimulateMousePress(Canvas.get(), 1, x0, y);
    Pump();
    for (int32_t step = 1; step <= 6; step++) {
      // The key bounces after two moves, with the mouse button still down at x0 + 10. A move to x0
      // + 13 falls into the gap, and the next goes on to x0 + 15. That move without the key must
      // not turn the drag into a stroke.
      if (c.bounce && step == 3) {
        SimulateKeyRelease(Canvas.get(), s);
        Pump();
        SimulateMouseMove(Canvas.get(), x0 + step * 5 - 2, y);
        Pump();
        SimulateKeyPress(Canvas.get(), s);
        Pump();
      }
      SimulateMouseMove(Canvas.get(), x0 + step * 5, y);
      Pump();
      // Several steps per move give a stroke the chance to be painted if one had been started by
      // mistake.
      for (int32_t tick = 0; tick < 3; tick++) {
        FakeNow += 16;
        RunLogicStep();
      }
    }
    // The key is up while the button is still held, and the pointer moves on to x0 + 60. The drag
    // must remain a sizing drag until the button is released.
    if (c.letGoFirst) {
      SimulateKeyRelease(Canvas.get(), s);
      Pump();
      SimulateMouseMove(Canvas.get(), x0 + 60, y);
      Pump();
      RunLogicStep();
    }
    SimulateMouseRelease(Canvas.get(), 1, x0 + 30, y);
    Pump();
    RunLogicStep();
    // In the case where the key went first it is up already, and a second release would be an
    // event no keyboard sends.
    if (!c.letGoFirst) SimulateKeyRelease(Canvas.get(), s);
    Pump();
    // Waits until the engine reports ready, so that a late stroke would be counted too. The limit
    // of 100 steps keeps a stuck engine from hanging the test.
    for (int32_t step = 0; step < 100 && ActiveToolEngine->ready == 0; step++) RunLogicStep();
    EXPECT_GT(brush->sizeDefault, size);
    EXPECT_EQ(PaintedPixels(*ActiveBitmapLayer), painted);
    EXPECT_EQ(UndoManager->LastState, history);
    brush->sizeDefault = size;
  }
}

TEST_F(BoardAppTest, ClicksOnASelectedSplinesLayerDrawASplineThroughTheLogicStep) {
  NewBoard();
  auto layer = std::dynamic_pointer_cast<TSplinesLayer>(ActiveLayersGroup->AddNewSplinesLayer(0));
  ASSERT_TRUE(layer);
  ChangeSelectedElementB(layer.get());
  ASSERT_EQ(ActiveSplinesLayer, layer);
  ASSERT_EQ(ActiveSplinesEngine, ModifySplinesEngine);
  const int32_t y = Canvas->Height() / 2, x0 = Canvas->Width() / 2 - 60;
  // The logic step looks at the state of the button, so the press is held for two steps and the
  // release is given two more. Pressing and releasing without steps between them could go
  // unnoticed.
  auto click = [&](int32_t x) {
    SimulateMouseMove(Canvas.get(), x, y);
    Pump();
    SimulateMousePress(Canvas.get(), 1, x, y);
    Pump();
    for (int32_t tick = 0; tick < 2; tick++, FakeNow += 16) RunLogicStep();
    SimulateMouseRelease(Canvas.get(), 1, x, y);
    Pump();
    for (int32_t tick = 0; tick < 2; tick++, FakeNow += 16) RunLogicStep();
  };
  // Four clicks make three points: the last one falls on the point before it and ends the spline
  // without adding another.
  for (int32_t x : {x0, x0 + 60, x0 + 120, x0 + 120}) click(x);  // again on the last: done
  EXPECT_EQ(ModifySplinesEngine->WorkingSplinesLayer, layer);
  ASSERT_EQ(layer->Splines.size(), 1u);
  EXPECT_EQ(layer->Splines.front()->CPoints.size(), 3u);
  EXPECT_GT(PaintedPixels(*layer), 50);
  ASSERT_TRUE(Frame());  // the engine's overlay drawn with the board

  // Both engines must let go of the layer when the board closes, or they would go on working on a
  // layer of a closed board.
  CloseActiveBoard();
  EXPECT_EQ(ModifySplinesEngine->WorkingSplinesLayer, nullptr);
  EXPECT_EQ(TransformSplinesEngine->WorkingSplinesLayer, nullptr);
}

TEST_F(BoardAppTest, EnterOnTheSelectedTextOpensTheTextWindow) {
  NewBoard();
  auto* panel = dynamic_cast<TPicturePanel*>(ActivePanel.get());
  ASSERT_TRUE(panel);
  auto group = std::dynamic_pointer_cast<TTextsGroup>(panel->AddTextsGroup(0));
  ASSERT_TRUE(group);
  std::shared_ptr<TText> text = group->AddNewText(0);
  ASSERT_TRUE(text);
  ChangeSelectedElementB(text.get());
  ASSERT_EQ(ActiveText, text);
  // The position is set in board coordinates, straight on the text, which leaves out the mapping
  // from the canvas.
  Mouse.xP = static_cast<float>(text->x);
  Mouse.yP = static_cast<float>(text->y);
  // A step without the key comes first, to show that selecting the text and pointing at it do not
  // open the window by themselves.
  RunLogicStep();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  // 13 is Enter. Key down and key up both happen before the next step, so the step must notice a
  // key that is no longer held.
  InputKeyDown(13);
  InputKeyUp(13);
  RunLogicStep();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::ENTER_TEXT);
  // Ended as the window's Ok ends it, so no edit stays open for later tests.
  GGenterText->Ok();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
}

// A change of a parameter marks the layer and notes the time; the composite is rebuilt once more
// than 350 has passed since the last change. The test drives the clock by hand to see that each
// new change starts the wait afresh.
TEST_F(BoardAppTest, ALayerParameterChangedThreeTimesIsRecomposedOnceAfterTheLast) {
  NewBoard();
  TBaseBitmapLayer& layer = *ActiveBitmapLayer;
  for (int32_t column = 0; column < layer.Columns(); column++)
    for (int32_t row = 0; row < layer.Rows(); row++)
      layer.WritableTile(column, row).Pixmap->ClearPixels(0xFF0000FFu);
  auto* panel = dynamic_cast<TPicturePanel*>(ActivePanel.get());
  // Everything is composited at once here, so that the colour read next is the finished one and
  // later differences come from the opacity.
  panel->UpdateCompositeTiles(nullptr, COMPOSITE_NOW_ALL_LEVELS);
  const int32_t i = panel->nTilesX / 2, j = panel->nTilesY / 2;
  // Reads one pixel a little inside a tile near the middle of the panel, away from the tile's
  // edge.
  auto composite = [&] { return panel->GetPixelRGBA(i * 64 + 5, j * 64 + 5, 0); };
  const int32_t painted = composite();
  const int64_t t0 = FakeNow + 10000;
  // Does by hand the three things the refresh relies on: the new value, the element to refresh and
  // the time of the change.
  auto change = [&](int64_t at, double opacity) {
    layer.opacity = opacity;
    DeferredRefreshElement = ActiveBitmapLayer;
    LastParameterChangeTime = at;
  };
  auto step = [](int64_t at) {
    FakeNow = at;
    App->Logic();
  };
  change(t0, 0.6);
  step(t0 + 50);
  change(t0 + 100, 0.3);
  step(t0 + 150);
  change(t0 + 200, 0.0);
  // The last change was at t0 + 200. The step at t0 + 400 is already 400 past the first change and
  // still must do nothing; the one at t0 + 550 is exactly 350 past the last, which is not yet
  // enough.
  for (int64_t at : {t0 + 250, t0 + 400, t0 + 550}) {
    step(at);
    EXPECT_EQ(composite(), painted) << at - t0;
    EXPECT_TRUE(DeferredRefreshElement) << at - t0;
  }
  // 551 - 200 = 351, the first moment past the wait. The opacity is 0 by now, so the painted
  // colour has to vanish from the composite.
  step(t0 + 551);
  EXPECT_FALSE(DeferredRefreshElement);
  EXPECT_NE(composite(), painted);
}

TEST_F(BoardAppTest, ARotatedZoomedBoardShowsNothingBetweenItsTiles) {
  NewBoard();
  // The whole layer one flat colour: anything else inside the page is a
  // seam between composite tiles or a tile left stale.
  TBaseBitmapLayer& layer = *ActiveBitmapLayer;
  for (int32_t column = 0; column < layer.Columns(); column++)
    for (int32_t row = 0; row < layer.Rows(); row++)
      layer.WritableTile(column, row).Pixmap->ClearPixels(0xFF2040C0u);
  // Turned and zoomed while the canvas is smaller: the tiles only the full
  // canvas shows, in its corners, are composited when it grows back.
  const int32_t x = MainWindow->X(), y = MainWindow->Y();
  const int32_t width = MainWindow->Width(), height = MainWindow->Height();
  // A smaller canvas first, so that the turned and zoomed board is drawn with fewer tiles in view
  // than it will need later.
  MainWindow->SetShape(x, y, width - 300, height - 250);
  ASSERT_TRUE(Frame());
  ActivePanel->UpdateCompositeTiles(nullptr, 0);
  ViewRotation = 30;
  // Setting the zoom alone is not enough; Zoom_ applies it to the board's scale and place.
  ActiveBoard->zoom = 137;
  ActiveBoard->Zoom_();
  ASSERT_TRUE(Frame());
  MainWindow->SetShape(x, y, width, height);
  const TPixmapRef frame = Frame();
  ASSERT_TRUE(frame);
  // The loop below takes frame pixels as canvas positions, which holds when both have the same
  // width.
  ASSERT_EQ(frame->width, CanvasWidth);
  // The colour is taken from the frame itself, so the scan tests evenness and not how the colour
  // was converted for the screen.
  const uint32_t flat = frame->ReadPixel(frame->width / 2, frame->height / 2);
  int32_t inside = 0, other = 0;
  for (int32_t py = 0; py < frame->height; py++)
    for (int32_t px = 0; px < frame->width; px++) {
      // Leaves its result in Mouse.xP and Mouse.yP, the position in the unrotated view, where the
      // page is an upright rectangle and easy to test against.
      MapPointerToView(px, py);
      // A margin of about two pixels is left out, since the rotated edges of the page are blended
      // with the workspace. A page at x 100 with a width of 500 is checked from 102 to 597.
      if (Mouse.xP < ActiveBoard->x + 2 || Mouse.xP > ActiveBoard->x + ActiveBoard->w - 3 ||
          Mouse.yP < ActiveBoard->y + 2 || Mouse.yP > ActiveBoard->y + ActiveBoard->h - 3)
        continue;
      inside++;
      // The counter goes up for each differing pixel, while the details are printed for the first
      // twelve, so a broken frame does not flood the output.
      if (frame->ReadPixel(px, py) != flat && other++ < 12)
        ADD_FAILURE() << px << "," << py << " " << std::hex << frame->ReadPixel(px, py) << " xP "
                      << Mouse.xP << " yP " << Mouse.yP;
    }
  // Rotation and window size are shared with later tests and are put back before the results are
  // checked.
  ViewRotation = 0;
  MaximizeWindow(MainWindow.get());
  // Guards against a scan that found no page and so no fault. The check that the colour is not
  // white does the same for a layer that was never drawn.
  EXPECT_GT(inside, 100000);
  EXPECT_EQ(other, 0);
  EXPECT_NE(flat, 0xFFFFFFFFu);
}

}  // namespace
