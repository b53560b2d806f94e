// The logic step's deferred board operations on the default board: export
// as PNG and JPEG, board resize, the paste of a dropped image through the
// transform tool, and the parameters panel refreshed after a parameter undo.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "app/files/board_activation.h"
#include "app/files/pending_file_operations.h"
#include "app/windows/dialog_windows.h"
#include "app/windows/windows_manager.h"
#include "app_test_setup.h"
#include "brushes/other_tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/layer_parameter_records.h"
#include "document/records/undo_manager.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "panels/dialogs/board_setup.h"
#include "panels/dialogs/export_dialog.h"
#include "panels/dialogs/resize_board.h"
#include "panels/elements/elements_window.h"
#include "platform/files.h"
#include "platform/gui_test_driver.h"
#include "platform/image_codecs.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/brush_engine.h"
#include "tools/tool_engine.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/status_text.h"
#include "widgets/toolbar/canvas_pointer.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"

namespace {

// Red, green and blue all differ, so an export that swapped two channels would miss by far more
// than the tolerance of 4 used below: red against blue alone is 192 against 32.
constexpr uint32_t Flat = 0xFF2040C0u;  // R 0xC0, G 0x40, B 0x20 in memory order

// Each test starts on a new default board. The requests under test are globals that a logic step
// picks up, so the fixture clears them afterwards and puts back the tool choice the tests
// overwrite.
class BoardOperationsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (ActiveBoard) CloseActiveBoard();
    NewBoard();
    // A fatal assertion inside NewBoard returns from that helper alone. Without this check the
    // setup would run on after a failed start.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ActiveBoard);
    folder = MakeTestFolder("quillora-operations");
    const auto& tools = GGbitmapLayer->GGtransform->TransformTools;
    // Taken before a test can change the tool. The move button may be empty at this point, and an
    // empty value is put back just the same.
    realChoice = {GGbitmapLayer->GGactiveTool, tools->IBmove, tools->IBtoolActive};
    realTool = {ActiveTool, GGbitmapLayer->IBactiveTool};
  }
  // A request left in one of these globals would be carried out by the first logic step of the
  // next test. The transform is cancelled before the base class tears down, while the engine may
  // still hold an image or a layer of this test.
  void TearDown() override {
    ExportPNGPath.clear();
    ExportJPEGPath.clear();
    DroppedImagePath.clear();
    ResizeBoardPending = 0;
    QuitRequested = 0;
    if (BitmapTransformEngine) BitmapTransformEngine->Cancel();
    ActiveToolEngine = BrushEngine;
    const auto& tools = GGbitmapLayer->GGtransform->TransformTools;
    GGbitmapLayer->GGactiveTool = std::get<0>(realChoice);
    tools->IBmove = std::get<1>(realChoice);
    tools->IBtoolActive = std::get<2>(realChoice);
    // A drop presses the real transform button, which chooses the tool.
    ActiveTool = realTool.first;
    GGbitmapLayer->IBactiveTool = realTool.second;
    // A test that stops between the announcing step and the performing step would otherwise leave
    // its timer value behind.
    App->timeFileOperation = -1;
    AppTest::TearDown();
  }
  // Announced at t, done past t + 100.
  static void TwoSteps() {
    // The first jump moves well away from any earlier time, the second is the smallest that passes
    // the limit of 100. With the clock at 5000 the operation is announced at 6000 and done at
    // 6101.
    FakeNow += 1000;
    App->Logic();
    FakeNow += 101;
    App->Logic();
  }
  static void FillLayer(TBaseBitmapLayer& layer, uint32_t color) {
    // The pixels are written straight into the tiles, which leaves the panel's composite as it
    // was. The update after the loop brings it in line, so that whatever reads the composite sees
    // the colour.
    for (int32_t column = 0; column < layer.Columns(); column++)
      for (int32_t row = 0; row < layer.Rows(); row++)
        layer.WritableTile(column, row).Pixmap->ClearPixels(color);
    ActivePanel->UpdateCompositeTiles(nullptr, 0);
  }
  // The transform tool with its move chosen, as the dropped file asks.
  static void ChooseTransformMove() {
    // A waiting image is taken up when three things agree: the engine, the toolbox's active tool
    // and the active button being the move button. If there is no move button yet, a plain one is
    // made so that the last comparison has a real object; TearDown puts the old value back.
    ActiveToolEngine = BitmapTransformEngine;
    auto& options = GGbitmapLayer->GGtransform;
    GGbitmapLayer->GGactiveTool = options;
    if (!options->TransformTools->IBmove)
      options->TransformTools->IBmove = std::make_shared<TGadget>(GADGET_BUTTON, 0);
    options->TransformTools->IBtoolActive = options->TransformTools->IBmove;
  }
  // A one-colour PNG in the test's folder; its path.
  std::string WritePicture(const char* name, int32_t width, int32_t height, int32_t format,
                           uint32_t color) {
    TPixmapRef picture = TPixmap::Create(width, height, format);
    picture->ClearPixels(color);
    const std::string path = folder + "/" + name;
    // A fatal assertion is not allowed in a function that returns a value, so a failed save is
    // reported here and the test goes on with the path.
    EXPECT_TRUE(SavePixmapPNG(*picture, path, 5));
    return path;
  }
  // Holds no trailing slash; the tests append "/name" themselves.
  std::string folder;
  // In order: the active tool group, the move button, the active button. TearDown reads them by
  // index, so a change of order here must be made there too.
  std::tuple<std::shared_ptr<TGadgetsGroup>, TGadgetRef, TGadgetRef> realChoice;
  // The active tool and the toolbox button that shows it. They are kept together because a drop on
  // the window changes both.
  std::pair<std::shared_ptr<TTool>, TGadgetRef> realTool;
};

}  // namespace

// Runs the export without its dialog: the size is put into the dialog's fields and the path into
// the pending global, which is all the logic step needs. One step announces, the next writes the
// file and clears the path, whether or not the writing succeeds.
TEST_F(BoardOperationsTest, ExportsTheFlattenedBoardAsPngOrJpeg) {
  FillLayer(*ActiveBitmapLayer, Flat);
  // Keeps the board's proportions in whole pixels, rounded down: a board of 1000 by 701 would give
  // 701 * 300 / 1000 = 210.
  const int32_t height = ActiveBoard->PP->height * 300 / ActiveBoard->PP->width;
  GGexportBoard->widthNew = 300;
  GGexportBoard->heightNew = height;
  // The pointer selects the format, since PNG and JPEG have a pending path each. The cases not
  // written point into a subfolder that the test does not create.
  struct TCase {
    std::string* pending;
    std::string path;
    bool written;
  };
  const TCase cases[] = {
      {&ExportPNGPath, folder + "/page.png", true},
      {&ExportJPEGPath, folder + "/page.jpg", true},
      {&ExportPNGPath, folder + "/missing/page.png", false},
      {&ExportJPEGPath, folder + "/missing/page.jpg", false},
  };
  for (const TCase& c : cases) {
    // Messages of the case before must go, or the count of one further down would include them.
    Responder->records.clear();
    *c.pending = c.path;
    FakeNow += 1000;
    App->Logic();
    EXPECT_EQ(StatusTextLeft, "Exporting board...") << c.path;
    EXPECT_EQ(CustomCursor->pointerType, 3) << c.path;
    // The announcing step must not touch the disk yet; it just lets the status text and the busy
    // pointer appear before the slow work.
    EXPECT_EQ(FileType(c.path), FILETYPE_NONE) << c.path;
    FakeNow += 101;
    App->Logic();
    EXPECT_EQ(*c.pending, "") << c.path;
    EXPECT_EQ(StatusTextLeft, "") << c.path;
    EXPECT_EQ(CustomCursor->pointerType, 0) << c.path;
    if (!c.written) {
      // The message gives the reason after the program's line.
      const std::vector<std::string> said = Responder->Texts();
      // Fatal, because the next lines read the first message.
      ASSERT_EQ(said.size(), 1u) << c.path;
      const std::string head = "File can not be created!\n";
      EXPECT_EQ(said[0].substr(0, head.size()), head) << c.path;
      EXPECT_GT(said[0].size(), head.size()) << c.path;
      continue;
    }
    EXPECT_TRUE(Responder->records.empty()) << c.path;
    const TPixmapRef page = LoadPixmap(c.path);
    ASSERT_TRUE(page && page->pixels) << c.path;
    EXPECT_EQ(page->width, 300);
    EXPECT_EQ(page->height, height);
    // The two decoders may return different pixel formats. After the conversion the same shifts
    // pick red, green and blue for both.
    const TPixmapRef rgba = page->Convert(PF_RGBA8888);
    const uint32_t middle = rgba->ReadPixel(150, page->height / 2);
    // Alpha is left out, and the tolerance allows for JPEG's loss: red 192 passes from 188 to 196.
    // The middle of the page is read, far from its edges.
    for (int32_t shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int32_t>((middle >> shift) & 0xFF),
                  static_cast<int32_t>((Flat >> shift) & 0xFF), 4)
          << c.path << " " << shift;
  }
}

// The file written has the size the Export Image window showed, whatever
// the scale, a width or a height typed, the board's sides and the format.
TEST_F(BoardOperationsTest, TheExportedPictureHasTheSizeTheDialogShows) {
  // The typed sizes belong to the board because they are chosen near its own sides or halves,
  // where rounding one side from the other is most likely to be off by one.
  struct TBoardCase {
    int32_t width, height;
    const char *typedWidth, *typedHeight;
  };
  const TBoardCase boards[] = {
      {2551, 3579, "1001", "1003"},
      {1000, 701, "333", "351"},  // an odd height under an even width
      {777, 1203, "389", "600"},
      {600, 1501, "599", "1502"},  // a height one more keeps the width
  };
  // The first letter names the field to type into: scale, width or height. The null entries take
  // their text from the board case. With four boards and two formats this makes 4 * 8 * 2 = 64
  // exports.
  const std::pair<const char*, const char*> entries[] = {
      {"s", "25"}, {"s", "33"},  {"s", "50"},    {"s", "51"},
      {"s", "75"}, {"s", "100"}, {"w", nullptr}, {"h", nullptr},
  };
  for (const TBoardCase& b : boards) {
    // Boards of these sizes are made directly, without the Board Setup dialog. The old one is
    // closed while it is still the active board, and the new one is opened after it has been made
    // from its parameters.
    if (ActiveBoard) CloseActiveBoard();
    auto parameters = std::make_shared<TBoardParameters>();
    parameters->MakeForSize(b.width, b.height);
    ActiveBoard = std::make_shared<TBoard>();
    ActiveBoard->Make(parameters);
    OpenActiveBoard();
    for (const auto& [field, scale] : entries)
      for (const bool png : {true, false}) {
        const std::string f = field;
        const std::string typed = f == "w" ? b.typedWidth : f == "h" ? b.typedHeight : scale;
        const std::string where =
            std::to_string(b.width) + "x" + std::to_string(b.height) + " " + f + "=" + typed;
        DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 109));  // File > Export Image
        ASSERT_EQ(WindowsManager->state, TWindowsManager::EXPORT) << where;
        const TGadgetRef& entered = f == "w"   ? GGexportBoard->TFwidth
                                    : f == "h" ? GGexportBoard->TFheight
                                               : GGexportBoard->TFscale;
        // The text is set by code, so the event that reports the edit is sent by hand. The dialog
        // answers it by working out the other fields.
        entered->SetText(typed);
        DispatchEvent(TEvent::Make(EVENT_GADGET_ACTION, entered));
        // Read back after the edit and compared with the file later. The test thus demands that
        // dialog and export agree, without fixing how either of them rounds.
        const std::string shown =
            GGexportBoard->TFwidth->Text() + " x " + GGexportBoard->TFheight->Text();
        SimulateClick((png ? GGexportBoard->Bpng : GGexportBoard->Bjpg).get());
        const std::string path = folder + (png ? "/page.png" : "/page.jpg");
        // The answer for the file chooser has to be ready before Save is clicked, since the click
        // asks for it.
        Responder->paths = {path};
        SimulateClick(GGexportBoard->Bsave.get());
        Pump();
        // Save itself writes nothing; it leaves the path for the logic step, and TwoSteps carries
        // it out.
        ASSERT_EQ(png ? ExportPNGPath : ExportJPEGPath, path) << where;
        TwoSteps();
        const TPixmapRef written = LoadPixmap(path);
        ASSERT_TRUE(written && written->pixels) << where << " " << path;
        EXPECT_EQ(std::to_string(written->width) + " x " + std::to_string(written->height), shown)
            << where << " " << path;
        // The next export in this format uses the same path. If it failed to write, the old file
        // would still be there to be read in its place.
        DeleteFile(path);
      }
  }
}

TEST_F(BoardOperationsTest, AResizeChangesTheBoardAndRestartsATransform) {
  // Lets the flag settle at 0 first, so that the 1 seen later comes from the resize.
  RunLogicStep();
  ASSERT_EQ(BoardModified, 0);
  GGresizeBoard->widthNew = 1200;
  GGresizeBoard->heightNew = 900;
  // The request names its board. The resize is carried out if that is still the active one, as the
  // test for another board shows from the other side.
  GGresizeBoard->ResizedBoard = ActiveBoard;
  ResizeBoardPending = 1;
  ActiveToolEngine = BitmapTransformEngine;
  // A transform is under way when the resize arrives. The engine must end up on the layer that is
  // active afterwards, which the last line checks.
  BitmapTransformEngine->Init(BitmapTransformToolSettings, nullptr);
  FakeNow += 1000;
  App->Logic();
  EXPECT_EQ(StatusTextLeft, "Resizing board...");
  // The announcing step leaves the size alone.
  EXPECT_EQ(ActiveBoard->PP->width, CurrentBoardTemplate->width);
  FakeNow += 101;
  App->Logic();
  EXPECT_EQ(ActiveBoard->PP->width, 1200);
  EXPECT_EQ(ActiveBoard->PP->height, 900);
  EXPECT_EQ(ResizeBoardPending, 0);
  EXPECT_EQ(StatusTextLeft, "");
  // The history is gone with the resize, yet the board has changed.
  EXPECT_EQ(UndoManager->LastState, nullptr);
  EXPECT_EQ(BoardModified, 1);
  // With an empty history a later step could take the board for unchanged, so one more step is run
  // to see the flag stay.
  App->Logic();
  EXPECT_EQ(BoardModified, 1);
  EXPECT_EQ(BitmapTransformEngine->WorkingLayer, ActiveBitmapLayer);
}

TEST_F(BoardOperationsTest, BoardResizeFromTheMenuAtHalfScale) {
  RunLogicStep();
  const int32_t width = ActiveBoard->PP->width, height = ActiveBoard->PP->height;
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 303));
  ASSERT_EQ(WindowsManager->state, TWindowsManager::RESIZE_BOARD);
  EXPECT_FALSE(ResizeBoardWindow->Hidden());
  EXPECT_EQ(GGresizeBoard->TFwidth->GetText(), std::to_string(width));
  GGresizeBoard->TFscale->textfield->SetText("50");
  // The typed scale is taken over when the field loses the focus, so this must come before the
  // click on Ok.
  SimulateFocusOut(GGresizeBoard->TFscale->textfield.get());
  Pump();
  SimulateClick(GGresizeBoard->Bok.get());
  Pump();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_EQ(ResizeBoardPending, 1);
  TwoSteps();
  EXPECT_EQ(ActiveBoard->PP->width, width / 2);
  // The height follows from the width already rounded down, not from the scale. A board of 1001 by
  // 700 becomes 500 wide, 500 * 700 / 1001 = 349.65, and the margin of 0.5 then accepts 350 but
  // not 349.
  EXPECT_NEAR(ActiveBoard->PP->height, static_cast<double>(width / 2) * height / width, 0.5);
  EXPECT_EQ(ResizeBoardPending, 0);
}

// The other board is never made or opened; just its identity counts. The request must be cleared
// and not kept, or it would come up again at a later step.
TEST_F(BoardOperationsTest, AResizeAskedForAnotherBoardIsDropped) {
  RunLogicStep();
  const int32_t width = ActiveBoard->PP->width;
  auto other = std::make_shared<TBoard>();
  GGresizeBoard->widthNew = 1200;
  GGresizeBoard->heightNew = 900;
  GGresizeBoard->ResizedBoard = other;
  ResizeBoardPending = 1;
  TwoSteps();
  EXPECT_EQ(ActiveBoard->PP->width, width);
  EXPECT_EQ(ResizeBoardPending, 0);
  EXPECT_EQ(BoardModified, 0);
}

TEST_F(BoardOperationsTest, ADroppedImageWaitsForTheMoveThenFloatsOnANewLayer) {
  // A format without alpha on purpose: the image has to be converted before it can float, and must
  // come out opaque.
  const std::string path = WritePicture("picture.png", 40, 30, PF_RGB888, 0x3060C0u);
  const size_t layers = ActiveLayersGroup->Layers->size();
  DroppedImagePath = path;
  TwoSteps();
  // The transform tool is not chosen yet: the image waits.
  EXPECT_EQ(DroppedImagePath, path);
  EXPECT_EQ(ActiveLayersGroup->Layers->size(), layers);

  ChooseTransformMove();
  // Once the tool is chosen, a single step takes the image up.
  App->Logic();
  EXPECT_EQ(DroppedImagePath, "");
  ASSERT_EQ(ActiveLayersGroup->Layers->size(), layers + 1);
  ASSERT_TRUE(BitmapTransformEngine->PixmapIN);
  EXPECT_EQ(BitmapTransformEngine->PixmapIN->format, PF_RGBA8888);
  EXPECT_EQ(BitmapTransformEngine->PixmapIN->width, 40);
  auto* panel = dynamic_cast<TPicturePanel*>(ActivePanel.get());
  // The position is the centre of the panel's tile grid, with tiles of 64 pixels: five tiles
  // across give 5 * 64 / 2 = 160.
  EXPECT_EQ(BitmapTransformEngine->xPos, panel->nTilesX * 64 / 2);
  EXPECT_EQ(BitmapTransformEngine->yPos, panel->nTilesY * 64 / 2);
  // Undo stays blocked while the image floats, because it is not part of the layer yet.
  EXPECT_EQ(UndoBlocked, 1);

  // Completed, the image lies on the new layer, centred in the panel.
  auto layer = std::dynamic_pointer_cast<TBaseBitmapLayer>(BitmapTransformEngine->WorkingLayer);
  ASSERT_TRUE(layer);
  EXPECT_EQ(SelectedElement, layer);
  BitmapTransformEngine->Finish();
  const int32_t cx = panel->nTilesX * 64 / 2, cy = panel->nTilesY * 64 / 2;
  // The centre is split into a tile and a place inside it: 160 lies in tile 160 / 64 = 2 at offset
  // 160 % 64 = 32.
  TPixmapTile* tile = layer->TileAt(cx / 64, cy / 64);
  ASSERT_TRUE(tile && tile->Pixmap);
  // The colour is unchanged and the alpha that the file lacked is full.
  EXPECT_EQ(tile->Pixmap->ReadPixel(cx % 64, cy % 64), 0xFF3060C0u);

  // An image that does not load is forgotten; nothing is added.
  DroppedImagePath = folder + "/gone.png";
  App->Logic();
  EXPECT_EQ(DroppedImagePath, "");
  EXPECT_EQ(ActiveLayersGroup->Layers->size(), layers + 1);
}

// Here the whole way is taken from the window's drop event, without ChooseTransformMove, so the
// drop itself has to fulfil the conditions the logic step waits for.
TEST_F(BoardOperationsTest, AnImageDroppedOnTheMainWindowFloatsOnANewLayer) {
  const std::string path = WritePicture("dropped.png", 20, 10, PF_RGBA8888, 0xFF10C0F0u);
  const size_t layers = ActiveLayersGroup->Layers->size();
  SimulateFileDrop(MainWindow.get(), path);
  Pump();
  // The drop chose the transform tool and its move through their buttons.
  EXPECT_EQ(ActiveToolEngine, BitmapTransformEngine);
  EXPECT_EQ(GGbitmapLayer->IBactiveTool, GGbitmapLayer->IBtransform);
  RunLogicStep();
  EXPECT_EQ(DroppedImagePath, "");
  EXPECT_EQ(ActiveLayersGroup->Layers->size(), layers + 1);
  ASSERT_TRUE(BitmapTransformEngine->PixmapIN);
  EXPECT_EQ(BitmapTransformEngine->PixmapIN->width, 20);
  EXPECT_EQ(BitmapTransformEngine->WorkingLayer, SelectedElement);
}

TEST_F(BoardOperationsTest, AWaitingImageDoesNotHoldUpQuit) {
  // The file need not exist, since the image is still waiting for its tool and is not loaded. A
  // waiting image counts as pending work, and quitting must not depend on it.
  DroppedImagePath = folder + "/picture.png";
  QuitRequested = 1;
  // Stays at -1 if the step returns normally, so the comparison with 0 also proves that the
  // process was ended.
  int32_t code = -1;
  try {
    App->Logic();
  } catch (const TProcessEnded& end) {
    code = end.code;
  }
  EXPECT_EQ(code, 0);
  // The end of the process left the step's marker on the trace.
  ActiveFunctionsDebug.ActiveFunctions.clear();
}

namespace {

// Takes the place of the real parameter group and counts how often it is refreshed, touching no
// gadgets.
class TCountingParameters : public TGadgetsGroup {
 public:
  int32_t updates = 0;
  int32_t UpdateGadgets() override {
    updates++;
    return 0;
  }
};

}  // namespace

TEST_F(BoardOperationsTest, AParameterUndoRefreshesTheShownParametersOfTheSelectedLayer) {
  const auto realBitmap = GGtreeView->ParametersBitmapLayer;
  const auto realShown = GGtreeView->SelectedParametersGroup;
  auto counting = std::make_shared<TCountingParameters>();
  // The same object is both the bitmap layer's group and the group on show, so a refresh of the
  // layer's parameters reaches the counter.
  GGtreeView->ParametersBitmapLayer = GGtreeView->SelectedParametersGroup = counting;
  auto* layer = dynamic_cast<TBitmapLayer*>(ActiveBitmapLayer.get());
  ASSERT_TRUE(layer);
  // Each record is made before its field is changed, so that it holds the old value. Undo takes
  // the newest first: the blend goes back in the first case, the opacity in the second.
  SetUndoLayerOpacity(layer, 0.5);
  layer->opacity = 0.5;
  SetUndoLayerBlend(layer, 1);
  layer->blend = 1;
  struct TCase {
    bool selected;
    int32_t updates;
  };
  for (const TCase& c : {TCase{true, 1}, TCase{false, 0}}) {
    counting->updates = 0;
    // Selecting the panel leaves the layer without the selection. Its parameter is still undone,
    // but there is nothing on show to refresh.
    if (!c.selected) ChangeSelectedElementB(ActivePanel.get());
    UndoManager->Undo();
    ASSERT_TRUE(LastParameterUndoState);
    RunLogicStep();
    EXPECT_EQ(counting->updates, c.updates) << c.selected;
    // The step must use up the mark that Undo left, with or without a refresh, or a later step
    // would act on it again.
    EXPECT_FALSE(LastParameterUndoState);
  }
  EXPECT_EQ(layer->opacity, 1.0);
  EXPECT_EQ(layer->blend, 0);
  // The tree view outlives the test's own variables and would otherwise keep the counting group.
  GGtreeView->ParametersBitmapLayer = realBitmap;
  GGtreeView->SelectedParametersGroup = realShown;
}
