// The board file: its bytes, save and load round trips, hostile files with
// their messages, templates, a failing save, image import, and a failed open
// that keeps the open board.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/files/board_activation.h"
#include "app/files/file_manager.h"
#include "app/files/pending_file_operations.h"
#include "app/files/recent_files.h"
#include "app/loop/main_event_loop.h"
#include "app/windows/gui_menus.h"
#include "app_test_setup.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/board_texture.h"
#include "document/chunk_io.h"
#include "document/element_base.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "raster/start_up_limits.h"
#include "support/read_file.h"
#include "support/runtime_error_text.h"
#include "vector/text/font_lists.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"

namespace {

// The path ends in a slash, so tests append a file name, or "bad/" and a name, directly.
const std::string Fixtures = std::string(QUILLORA_FIXTURES_DIR) + "/app/";

// The folder is made on the first call and kept in a function static, so the tests here share it
// and a file name used twice is overwritten.
std::string TestFolder() {
  static const std::string folder = MakeTestFolder("quillora-boards");
  return folder + "/";
}

// A new open board of the page size with one panel covering it.
void OpenNewBoard(int32_t width, int32_t height) {
  // The tests call this repeatedly, some in loops, so a board still open from the last round is
  // closed before the next one is made.
  if (ActiveBoard) CloseActiveBoard();
  auto parameters = std::make_shared<TBoardParameters>();
  parameters->MakeForSize(width, height);
  auto board = std::make_shared<TBoard>();
  // The board becomes ActiveBoard before Make runs, so whatever Make reaches through that global
  // is the new board and not the closed one.
  ActiveBoard = board;
  board->Make(parameters);
  OpenActiveBoard();
}

// Gives the four bytes as they lie in memory, so the order is the machine's: on a little-endian
// one, 200 becomes C8 00 00 00.
std::string Int32(int32_t v) {
  return std::string(reinterpret_cast<const char*>(&v), 4);
}

// The decoded image's pixel as the layers keep it: RGBA packed
// r | g << 8 | b << 16 | a << 24, opaque for RGB images.
uint32_t ImagePixel(const TPixmap& image, int32_t x, int32_t y) {
  // Formats other than PF_RGB888 go through ReadPixel. RGB bytes are packed by hand with full
  // alpha, so 10 20 30 (hex) gives 0xFF302010, comparable with a layer's pixel.
  if (image.format != PF_RGB888) return image.ReadPixel(x, y);
  const uint8_t* p = image.PixelPtr(x, y);
  return p[0] | p[1] << 8 | p[2] << 16 | 0xFF000000u;
}

// The pixel of the one panel's first layer at a board pixel; 0 where it has
// no tile.
uint32_t BoardPixel(int32_t x, int32_t y) {
  // The casts are not checked, so the caller must have an open board whose first panel, first
  // group and first layer exist and are of these types.
  auto* panel = dynamic_cast<TPicturePanel*>(ActiveBoard->Panels->front().get());
  auto* group = dynamic_cast<TLayersGroup*>(panel->LayersGroups->front().get());
  auto* layer = dynamic_cast<TBaseBitmapLayer*>(group->Layers->front().get());
  // The tile grid has its own origin, which need not be the board's corner. Its offset is turned
  // from canvas units into board pixels: with the board at 100, the grid at 68 and scale 1, gx is
  // -32.
  const int32_t gx =
      static_cast<int32_t>((panel->xBitmapGridFloat - ActiveBoard->x) / ActiveBoard->scale);
  const int32_t gy =
      static_cast<int32_t>((panel->yBitmapGridFloat - ActiveBoard->y) / ActiveBoard->scale);
  // Subtracting the grid's offset gives the place inside the layer: with gx at -32, board pixel 0
  // is layer pixel 32. The quotient by tileSize then picks the tile and the remainder the pixel in
  // it, so px and py must not be negative.
  const int32_t px = x - gx, py = y - gy;
  TPixmapTile* tile = layer->TileAt(px / layer->tileSize, py / layer->tileSize);
  if (!tile || !tile->Pixmap) return 0;
  return tile->Pixmap->ReadPixel(px % layer->tileSize, py % layer->tileSize);
}

std::string LastMessage() {
  // With nothing recorded this gives an empty string, so a missing message shows as a failed
  // comparison instead of a read from an empty list.
  return Responder->records.empty() ? std::string() : Responder->records.back().text;
}

}  // namespace

// Adds to AppTest the saving and restoring of the global paper texture, which loading a board
// replaces.
class BoardFileTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Taken after the base SetUp, so what is kept is the texture that set-up leaves in place.
    texture = BoardTexture;
  }
  // A loaded board brings its paper texture; the tests after these get the
  // program's own back.
  void TearDown() override {
    // The board is closed first, while its own texture is still the global one, and before the
    // base class takes down what the board may use.
    if (ActiveBoard) CloseActiveBoard();
    BoardTexture = texture;
    AppTest::TearDown();
  }
  // Holding a reference keeps the program's texture alive while a loaded board's texture stands in
  // BoardTexture.
  std::shared_ptr<TBoardTexture> texture;
};

TEST_F(BoardFileTest, TheMinimalFileStartsWithItsFixedChunks) {
  OpenNewBoard(200, 100);
  // The font-name table lists every font the program has made; a program
  // that has made none writes an empty one.
  const auto fontNames = FontNameSaveIDs.names;
  // An empty table fixes the fnsb data at a count of 0. Otherwise the bytes would depend on the
  // fonts that earlier tests made.
  FontNameSaveIDs.names.clear();
  const std::string path = TestFolder() + "minimal.qlr";
  const int32_t saved = FileManager->SaveFile(path);
  // Put back before the assertion, since a failing ASSERT returns from the test and would leave
  // the table empty for the next ones.
  FontNameSaveIDs.names = fontNames;
  ASSERT_EQ(saved, 1);
  const std::string bytes = ReadAll(path);
  // After the signature and version each chunk is a four-letter name, a size and its data. The
  // mida size of 12 is the whole fnsb sub-chunk: 8 bytes of head and a 4-byte count. Altogether 8
  // + 16 + 208 + 8 + 12 = 252 bytes.
  std::string expected = "brql" + Int32(1) + "head" + Int32(8) + Int32(200) + Int32(100) + "flat" +
                         Int32(200) + std::string(200, '\0') + "mida" + Int32(12) + "fnsb" +
                         Int32(4) + Int32(0);
  // Must stop the test on a shorter file, because substr(252, 4) below throws when its start lies
  // past the end.
  ASSERT_GE(bytes.size(), 252u);
  EXPECT_EQ(bytes.substr(0, 252), expected);
  EXPECT_EQ(bytes.substr(252, 4), "page");
  // The hostile fixtures are made from such a file, minimal.qlr
  // (tests/fixtures/app/make_bad_boards.py).
  EXPECT_EQ(ReadAll(Fixtures + "minimal.qlr").substr(0, 256), bytes.substr(0, 256));
  EXPECT_EQ(ActiveBoard->path, path);
  // The name is the file's name without folder and extension.
  EXPECT_EQ(ActiveBoard->name, "minimal");
}

TEST_F(BoardFileTest, SavesLoadsAndSavesAgainTheSameBytes) {
  // No fit to the canvas: the camera stays at scale 1, which the file's
  // float32 camera holds exactly.
  const int32_t canvasWidth = CanvasWidth, canvasHeight = CanvasHeight;
  CanvasWidth = CanvasHeight = 0;
  OpenNewBoard(600, 400);
  // The second panel, the mask layer and the second group give the round trip nested content,
  // beyond what a new board holds.
  auto panel = ActiveBoard->AddPanel(ActiveBoard->x, ActiveBoard->y, ActiveBoard->w / 2,
                                     ActiveBoard->h / 2, 0);
  auto group = panel->AddLayersGroup(0, 0);
  auto layer = group->AddNewBitmapLayer(0);
  layer->AddMaskLayer(0);
  panel->AddLayersGroup(0, 1)->AddNewBitmapLayer(0);
  const std::string first = TestFolder() + "first.qlr", second = TestFolder() + "second.qlr";
  ASSERT_EQ(FileManager->SaveFile(first), 1);
  // The load puts a newly built board in place, so the second save writes what was read back.
  // Equal files then show that reading lost nothing writing puts down.
  ASSERT_EQ(FileManager->LoadFile(first), 1) << LastMessage();
  EXPECT_EQ(BoardModified, 0);
  ASSERT_EQ(FileManager->SaveFile(second), 1);
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  CanvasWidth = canvasWidth;
  CanvasHeight = canvasHeight;
}

TEST_F(BoardFileTest, TemplatesKeepNoPath) {
  OpenNewBoard(200, 100);
  // The .qlt ending is what sets this apart from the .qlr saves, after which the board takes the
  // file's path. Here saving and loading both leave the path empty and set just the name.
  const std::string path = TestFolder() + "a.qlt";
  ASSERT_EQ(FileManager->SaveFile(path), 1);
  EXPECT_EQ(ActiveBoard->path, "");
  EXPECT_EQ(ActiveBoard->name, "a");
  ASSERT_EQ(FileManager->LoadFile(path), 1);
  EXPECT_EQ(ActiveBoard->path, "");
  EXPECT_EQ(ActiveBoard->name, "a");
}

TEST_F(BoardFileTest, HostileFilesFailWithTheirMessages) {
  struct TCase {
    const char* file;
    const char* message;
  };
  // Errors inside mida start with "Load misc data error!" and those inside the page with "Load
  // board error!", so the prefix tells which reader refused. A file with no page and one with two
  // get the same message: exactly one is required. The counted 12 for mida_total_off is the mida
  // size worked out for the minimal file.
  const TCase cases[] = {
      {"wrong_signature.qlr", "Wrong format!"},
      {"chunk_past_end.qlr", "Load file error! ChunkSize error for signature:flat"},
      {"negative_size.qlr", "Load file error! ChunkSize error for signature:head"},
      {"trailing_bytes.qlr", "Load file error! Unexpected end of data"},
      {"mida_sub_chunk_too_large.qlr", "Load misc data error! ChunkSize error for signature:fnsb"},
      {"mida_total_off.qlr", "Load misc data error! Wrong size:12 (saved:14)"},
      {"font_count_huge.qlr", "Load misc data error! Wrong chunkSize for signature:fnsb"},
      {"no_page.qlr", "Load file error! Wrong chunkSize for signature:page"},
      {"two_pages.qlr", "Load file error! Wrong chunkSize for signature:page"},
      {"truncated_page.qlr", "Load board error! Wrong chunkSize for signature:cvar"},
  };
  for (const TCase& c : cases) {
    OpenNewBoard(200, 100);
    TBoard* before = ActiveBoard.get();
    // Emptied for each case, or a load that failed silently would pass on the message of the case
    // before.
    Responder->records.clear();
    EXPECT_EQ(FileManager->LoadFile(Fixtures + "bad/" + c.file), -1) << c.file;
    EXPECT_EQ(LastMessage(), c.message) << c.file;
    // The open board stays open whatever failed.
    EXPECT_EQ(ActiveBoard.get(), before) << c.file;
    // The error text must not stay behind after it has been shown, where a later load could pick
    // it up.
    EXPECT_EQ(LoadErrorMessage, "") << c.file;
  }
  OpenNewBoard(200, 100);
  // A file that does not exist fails before any reading, with a message of its own.
  EXPECT_EQ(FileManager->LoadFile(TestFolder() + "nothing.qlr"), -1);
  EXPECT_EQ(LastMessage(), "File can not be opened!");
  EXPECT_NE(ActiveBoard, nullptr);
}

TEST_F(BoardFileTest, ALoadThatThrowsLeavesTheOpenBoard) {
  // Only Load is replaced, so LoadFile itself runs as usual, opens a good file and meets the
  // exception in the middle of its work.
  struct TThrowingLoad : TFileManager {
    int32_t Load(TStream&) override {
      RuntimeError("F:Load");
      return 1;
    }
  };
  OpenNewBoard(200, 100);
  // A counted reference rather than a raw pointer: the old board stays alive, so no new board can
  // turn up at the same address and pass for it.
  const TBoardRef before = ActiveBoard;
  TThrowingLoad files;
  EXPECT_EQ(RuntimeErrorText([&files] { files.LoadFile(Fixtures + "minimal.qlr"); }), "F:Load");
  EXPECT_EQ(ActiveBoard, before);
}

TEST_F(BoardFileTest, UnknownChunksAndOtherVersionsLoad) {
  // A chunk with an unfamiliar name and a version other than the 1 that saving writes are both
  // accepted, unlike a wrong signature.
  for (const char* file : {"unknown_chunk.qlr", "version_7.qlr"}) {
    Responder->records.clear();
    EXPECT_EQ(FileManager->LoadFile(Fixtures + file), 1) << file << " " << LastMessage();
    EXPECT_NE(ActiveBoard, nullptr);
  }
}

TEST_F(BoardFileTest, AFailedSaveKeepsTheOldFileAndTheBoard) {
  OpenNewBoard(200, 100);
  const std::string path = TestFolder() + "kept.qlr";
  SaveFileAtomically(path, [](TStream& s) { return s.WriteChars("old board"); });
  // The path and name are set by hand to values unlike the target's, so a failed save that took
  // over the new path or name would show.
  ActiveBoard->path = "/elsewhere/b.qlr";
  ActiveBoard->name = "b";
  BoardModified = 1;
  // A folder where the file should be cannot be replaced.
  const std::string blocked = TestFolder() + "blocked.qlr";
  CreateFolder(blocked);
  EXPECT_EQ(FileManager->SaveFile(blocked), -1);
  EXPECT_EQ(LastMessage(), "File can not be created!");
  EXPECT_EQ(ActiveBoard->path, "/elsewhere/b.qlr");
  EXPECT_EQ(ActiveBoard->name, "b");
  // The changes were not saved, so the board must still count as modified.
  EXPECT_EQ(BoardModified, 1);
  EXPECT_EQ(ReadAll(path), "old board");
}

TEST_F(BoardFileTest, ImagesOpenAsOnePanelBoards) {
  // JPEG files made by the program's own writer, under both extensions.
  TPixmapRef decoded = LoadPixmap(Fixtures + "image.png");
  ASSERT_TRUE(decoded);
  for (const char* name : {"image.JPG", "image.jpeg"})
    ASSERT_TRUE(SavePixmapJPEG(*decoded, TestFolder() + name, 95));
  // The first JPEG has its extension in capitals, so the choice of decoder must not depend on
  // case.
  for (const std::string& file :
       {Fixtures + "image.png", TestFolder() + "image.JPG", TestFolder() + "image.jpeg",
        Fixtures + "image.tga", Fixtures + "image.bmp"}) {
    Responder->records.clear();
    // From the second file on, each import runs over the board that the previous one opened.
    ASSERT_EQ(FileManager->ImportImage(file), 1) << file << " " << LastMessage();
    ASSERT_NE(ActiveBoard, nullptr);
    EXPECT_EQ(ActiveBoard->path, "");
    EXPECT_EQ(ActiveBoard->name, "image");
    EXPECT_EQ(ActiveBoard->Panels->size(), 1u);
    EXPECT_EQ(ActiveBoard->PP->width, 24) << file;
    EXPECT_EQ(ActiveBoard->PP->height, 16) << file;
    EXPECT_EQ(BoardModified, 0);
    // The panel holds the image as the decoder gives it.
    TPixmapRef image = LoadPixmap(file);
    ASSERT_TRUE(image);
    // Mismatches are summed, a bool adding 0 or 1, so a wrong image gives one failure per file and
    // not up to 24 * 16 = 384. Each file is compared with its own decoding, since JPEG is lossy
    // and would not match the PNG exactly.
    int32_t differing = 0;
    for (int32_t y = 0; y < image->height; y++)
      for (int32_t x = 0; x < image->width; x++)
        differing += BoardPixel(x, y) != ImagePixel(*image, x, y);
    EXPECT_EQ(differing, 0) << file;
  }
}

TEST_F(BoardFileTest, ImagesTooBigOrBadKeepTheBoard) {
  OpenNewBoard(200, 100);
  TBoard* before = ActiveBoard.get();
  const int32_t limit = PanelMaxSize;
  // The image is 24 by 16, so a limit of 24 still accepts it and 23 refuses it: the limit itself
  // is allowed.
  PanelMaxSize = 24;
  EXPECT_EQ(FileManager->ImportImage(Fixtures + "image.png"), 1);
  PanelMaxSize = 23;
  // The accepted import replaced the board, so a new one is opened and remembered for the refusals
  // that follow.
  OpenNewBoard(200, 100);
  before = ActiveBoard.get();
  EXPECT_EQ(FileManager->ImportImage(Fixtures + "image.png"), -1);
  EXPECT_EQ(LastMessage(),
            "The image is too big! Maximum supported size for witdh or height is 23 pixels!");
  // The real limit is back before the next import, whose message must name it.
  PanelMaxSize = limit;
  EXPECT_EQ(FileManager->ImportImage(Fixtures + "bad/huge_header.png"), -1);
  EXPECT_EQ(LastMessage(), "The image is too big! Maximum supported size for witdh or height is " +
                               std::to_string(limit) + " pixels!");
  EXPECT_EQ(FileManager->ImportImage(Fixtures + "bad/broken.png"), -1);
  EXPECT_EQ(LastMessage(), "Load image error!");
  EXPECT_EQ(ActiveBoard.get(), before);
  Responder->records.clear();
  // An unsupported extension gives 0 and no message, while a supported file that fails gives -1
  // and one.
  EXPECT_EQ(FileManager->ImportImage(Fixtures + "image.gif"), 0);
  EXPECT_TRUE(Responder->records.empty());
  EXPECT_EQ(ActiveBoard.get(), before);
}

TEST_F(BoardFileTest, PSDDocumentsOpenAsOneGroupOfLayers) {
  const std::string psd = std::string(QUILLORA_FIXTURES_DIR) + "/psd/";
  OpenNewBoard(200, 100);
  const TBoardRef before = ActiveBoard;
  std::vector<std::string> shown;
  const auto statusHook = StatusTextLeftHook;
  // The hook writes into a local vector by reference, so it must be replaced again before that
  // vector goes out of scope.
  StatusTextLeftHook = [&shown](const std::string& text) { shown.push_back(text); };
  const int32_t imported = FileManager->ImportImage(psd + "gimp_layers.psd");
  // Put back before the first ASSERT, which could leave the test with the hook still pointing at
  // the local vector.
  StatusTextLeftHook = statusHook;
  ASSERT_EQ(imported, 1) << LastMessage();
  ASSERT_NE(ActiveBoard, nullptr);
  EXPECT_NE(ActiveBoard, before);
  EXPECT_EQ(OpenBoards.back(), ActiveBoard);
  EXPECT_EQ(ActiveBoard->path, "");
  EXPECT_EQ(ActiveBoard->name, "gimp_layers");
  EXPECT_EQ(BoardModified, 0);
  EXPECT_EQ(ActiveBoard->PP->width, 96);
  EXPECT_EQ(ActiveBoard->PP->height, 64);
  // The progress is shown while the layers are read, and cleared after.
  ASSERT_GE(shown.size(), 2u);
  // rfind with start 0 can match only at the very beginning, which makes this a test for the
  // prefix whatever follows it.
  EXPECT_EQ(shown.front().rfind("Importing PSD image... ", 0), 0u) << shown.front();
  EXPECT_EQ(shown.back(), "");
  EXPECT_EQ(StatusTextLeft, "");
  ASSERT_EQ(ActiveBoard->Panels->size(), 1u);
  auto panel = std::dynamic_pointer_cast<TPicturePanel>(ActiveBoard->Panels->front());
  ASSERT_TRUE(panel);
  EXPECT_EQ(SelectedElement.get(), panel.get());
  ASSERT_EQ(panel->LayersGroups->size(), 1u);
  auto group = std::dynamic_pointer_cast<TLayersGroup>(panel->LayersGroups->front());
  ASSERT_TRUE(group);
  std::vector<std::string> names;
  for (const auto& element : *group->Layers) {
    auto layer = std::dynamic_pointer_cast<TBitmapLayer>(element);
    // Each element of the group must be a bitmap layer; another kind stops the test here.
    ASSERT_TRUE(layer);
    names.push_back(layer->name);
  }
  // The names must come in this order, and the accented one must arrive with its letters intact.
  EXPECT_EQ(names, (std::vector<std::string>{"Paper", "Ink", "Écran à droite"}));
}

TEST_F(BoardFileTest, RefusedPSDDocumentsKeepTheBoard) {
  const std::string bad = std::string(QUILLORA_FIXTURES_DIR) + "/psd/bad/";
  OpenNewBoard(200, 100);
  const TBoardRef before = ActiveBoard;
  // Three stages of refusal: a bad header, a document without layers and a file that is not there.
  const std::pair<std::string, std::string> cases[] = {
      {bad + "width_0.psd", "PSD file load error - PSD header - image size error!"},
      {bad + "no_layers.psd", "PSD file load error - PSDfile.LayersAndMasks.Layers.Layer.length<1"},
      {TestFolder() + "missing.psd", "The image not found!"},
  };
  for (const auto& [file, message] : cases) {
    Responder->records.clear();
    EXPECT_EQ(FileManager->ImportImage(file), -1) << file;
    EXPECT_EQ(LastMessage(), message);
    EXPECT_EQ(ActiveBoard, before);
  }
  // A document whose pixels fail to read keeps the open board too, and
  // leaves no progress text under its message.
  struct TStatusAtMessage : TScriptedDialogResponder {
    // Starts as a text no status would have, so the empty string expected below also proves that
    // Notify ran.
    std::string status = "?";
    void Notify(const std::string& title, const std::string& text, bool serious) override {
      // Read at the moment the message appears. Looking after the import would not tell whether
      // the text was cleared before or after the message.
      status = StatusTextLeft;
      TScriptedDialogResponder::Notify(title, text, serious);
    }
  };
  auto responder = std::make_shared<TStatusAtMessage>();
  SetDialogResponder(responder);
  // Puts a progress text up beforehand, so there is something that must be gone when the message
  // shows.
  SetStatusTextLeft("Importing image...");
  EXPECT_EQ(FileManager->ImportImage(bad + "zip_channel.psd"), -1);
  // The fixture's own responder goes back before the checks.
  SetDialogResponder(Responder);
  EXPECT_EQ(responder->Texts(),
            (std::vector<std::string>{"PSD file load layer pixmap error - ZIP compression not "
                                      "supported!"}));
  EXPECT_EQ(responder->status, "");
  EXPECT_EQ(ActiveBoard, before);
}

// Damaged files opened over a board with changes, each way the user opens
// one: the message as for any bad file, and the open board exactly as it
// was. Only a file that loads replaces it.
TEST_F(BoardFileTest, AFailedOpenKeepsTheOpenBoardAsItWas) {
  OpenNewBoard(200, 100);
  const auto panel = ActiveBoard->AddPanel(ActiveBoard->x, ActiveBoard->y, ActiveBoard->w / 2,
                                           ActiveBoard->h / 2, 0);
  const auto layer = panel->AddLayersGroup(0, 0)->AddNewBitmapLayer(1);
  // Painted so that the byte comparison covers pixels too. In the layers' packing 0xFF2040C0 is
  // red C0, green 40, blue 20, opaque.
  layer->WritableTile(0, 0).Pixmap->ClearPixels(0xFF2040C0u);
  ActiveBoard->path = TestFolder() + "open.qlr";
  ActiveBoard->name = "open";
  BoardModified = 1;
  const TBoardRef board = ActiveBoard;
  const auto history = UndoManager->StoredStates;
  const TUndoStateRef lastState = UndoManager->LastState;
  // With an empty history, the comparisons below could not show that a failed open had cleared it.
  ASSERT_FALSE(history.empty());
  ASSERT_EQ(SelectedElement, layer);
  const auto boardBytes = [] {
    const std::string path = TestFolder() + "bytes.qlr";
    // Writes through WriteBoardFile because SaveFile would give the board a new path and name,
    // which are part of the state being checked.
    EXPECT_TRUE(
        SaveFileAtomically(path, [](TStream& s) { return FileManager->WriteBoardFile(s); }));
    return ReadAll(path);
  };
  const std::string bytes = boardBytes();
  // The same board on another paper texture, which its page brings along.
  const double intensity = BoardTexture->intensity;
  // Picks whichever of two values the texture does not have now, so the two files are sure to
  // differ in it.
  BoardTexture->intensity = intensity == 0.5 ? 0.25 : 0.5;
  const std::string otherPaper = boardBytes();
  BoardTexture->intensity = intensity;
  ASSERT_NE(otherPaper, bytes);
  // Where the "page" chunk starts: after "head", "flat" and "mida".
  size_t pageAt = 8;
  // Walks from chunk to chunk, starting after the 8 bytes of signature and version and adding 8
  // plus the size each time: a head of 8 data bytes leads from 8 to 24, a flat of 200 from there
  // to 232. The bound keeps the name and size reads inside the string.
  while (pageAt + 8 <= bytes.size() && bytes.compare(pageAt, 4, "page") != 0) {
    int32_t size = 0;
    std::memcpy(&size, bytes.data() + pageAt + 4, 4);
    pageAt += 8 + static_cast<size_t>(size);
  }
  // Also proves that the page was found, with enough data after it for the cuts made inside it.
  ASSERT_LT(pageAt + 600, bytes.size());
  const std::vector<std::string> recentBefore = RecentFiles->paths;
  const std::string folderBefore = lastAccessedDirectory;
  const std::string psdBad = std::string(QUILLORA_FIXTURES_DIR) + "/psd/bad/";
  const std::string page = "Load file error! Wrong chunkSize for signature:page";

  // Ways to open a file: the menu's open item, the recent list, a drop on the window and the
  // menu's import item.
  enum TWay { OPEN, RECENT, DROP, IMPORT };
  struct TCase {
    const char* name;
    TWay way;
    std::string content;  // written to a .qlr file; empty with a fixture
    std::string fixture;
    std::string message;
  };
  // The cuts follow the layout. At 8 bytes no chunk is left, so the page is missing. At 12 a
  // chunk's name is there without its size. At 20 the head chunk, which runs to 24, lacks 4 bytes.
  // At 40 the flat chunk, whose data runs from 32 to 232, has 8 of its 200 bytes.
  const TCase cases[] = {
      {"empty", OPEN, "", "", "Wrong format!"},
      {"header only", OPEN, bytes.substr(0, 8), "", page},
      {"cut in a chunk's head", OPEN, bytes.substr(0, 12), "",
       "Load file error! Unexpected end of data"},
      {"the head chunk cut", OPEN, bytes.substr(0, 20), "",
       "Load file error! ChunkSize error for signature:head"},
      {"cut in the flat chunk", OPEN, bytes.substr(0, 40), "",
       "Load file error! ChunkSize error for signature:flat"},
      {"cut before the page", OPEN, bytes.substr(0, pageAt), "", page},
      {"cut in the page", OPEN, bytes.substr(0, (pageAt + bytes.size()) / 2), "",
       "Load file error! ChunkSize error for signature:page"},
      {"the last byte missing", OPEN, bytes.substr(0, bytes.size() - 1), "",
       "Load file error! ChunkSize error for signature:page"},
      // The first page loads and selects in its board before the second fails.
      {"a second page", OPEN, otherPaper + otherPaper.substr(pageAt), "", page},
      {"an image renamed", OPEN, ReadAll(Fixtures + "image.png"), "", "Wrong format!"},
      {"the head chunk cut, recent", RECENT, bytes.substr(0, 20), "",
       "Load file error! ChunkSize error for signature:head"},
      {"cut in the page, dropped", DROP, bytes.substr(0, (pageAt + bytes.size()) / 2), "",
       "Load file error! ChunkSize error for signature:page"},
      {"a broken image", IMPORT, "", Fixtures + "bad/broken.png", "Load image error!"},
      {"a PSD that fails in its pixels", IMPORT, "", psdBad + "zip_channel.psd",
       "PSD file load layer pixmap error - ZIP compression not supported!"},
  };
  int32_t number = 0;
  for (const TCase& c : cases) {
    std::string path = c.fixture;
    // The fixture decides, not the content: the "empty" case has neither and gets a file of zero
    // bytes.
    if (path.empty()) {
      path = TestFolder() + "damaged-" + std::to_string(number++) + ".qlr";
      ASSERT_TRUE(SaveFileAtomically(path, [&c](TStream& s) { return s.WriteChars(c.content); }));
    }
    Responder->records.clear();
    // Answers the question about unsaved changes with no, so the open goes ahead without saving.
    Responder->answers = {ANSWER_NO};
    switch (c.way) {
      case OPEN:
      case IMPORT:
        // The scripted responder hands this path over when the menu item asks for a file.
        Responder->paths = {path};
        GuiMenus->ManageEvent(c.way == OPEN ? 102 : 108);
        break;
      case RECENT:
        RecentFiles->AddPath(path);
        // Tags count up from RecentItemTag, so the last of three entries has RecentItemTag + 2.
        GuiMenus->ManageEvent(RecentItemTag + static_cast<int32_t>(RecentFiles->paths.size()) - 1);
        break;
      case DROP:
        DispatchEvent(TEvent::Make(EVENT_WINDOW_ACCEPT, MainWindow, 0, 0, 0, 0, nullptr, path));
        break;
    }
    // The event only leaves a request; the load happens in Logic. The test moves the clock itself
    // and runs Logic twice, so nothing waits in real time.
    FakeNow += 1000;
    App->Logic();
    FakeNow += 101;
    App->Logic();
    // The joined text is empty only if both are, so neither request is left to run again.
    EXPECT_EQ(LoadPath + ImportPath, "") << c.name;
    // At least the question and the error; a record for the file dialog may stand between them, so
    // the checks use the first and the last.
    ASSERT_GE(Responder->records.size(), 2u) << c.name;
    EXPECT_EQ(Responder->records.front().text,
              "The current image has been changed! Do you want to save it before loading a new "
              "one?")
        << c.name;
    EXPECT_EQ(Responder->records.back().text, c.message) << c.name;
    ASSERT_EQ(ActiveBoard, board) << c.name;
    // Exactly one entry: the board was neither dropped from the list nor added again when it was
    // put back.
    EXPECT_EQ(std::count(OpenBoards.begin(), OpenBoards.end(), board), 1) << c.name;
    EXPECT_EQ(ActiveBoard->path, TestFolder() + "open.qlr") << c.name;
    EXPECT_EQ(ActiveBoard->name, "open") << c.name;
    EXPECT_EQ(BoardModified, 1) << c.name;
    EXPECT_EQ(UndoManager->StoredStates, history) << c.name;
    EXPECT_EQ(UndoManager->LastState, lastState) << c.name;
    EXPECT_EQ(SelectedElement, layer) << c.name;
    EXPECT_EQ(ActiveBitmapLayer, layer) << c.name;
    EXPECT_EQ(ActivePanel, panel) << c.name;
    EXPECT_FALSE(GuiMenus->Msave->Disabled()) << c.name;
    // Comes after the single checks and catches the rest, such as pixels or the paper texture that
    // the "second page" case brings in. EXPECT_TRUE keeps a failure from printing two whole files.
    EXPECT_TRUE(boardBytes() == bytes) << c.name;
  }
  // A file that loads replaces the board, with a history of its own.
  Responder->records.clear();
  // The same answer and steps as in the failing cases, so the file's content alone makes the
  // difference.
  Responder->answers = {ANSWER_NO};
  const std::string good = TestFolder() + "good.qlr";
  ASSERT_TRUE(SaveFileAtomically(good, [&bytes](TStream& s) { return s.WriteChars(bytes); }));
  Responder->paths = {good};
  GuiMenus->ManageEvent(102);
  FakeNow += 1000;
  App->Logic();
  FakeNow += 101;
  App->Logic();
  // An error message after the load would raise this count.
  EXPECT_EQ(Responder->records.size(), 2u);
  ASSERT_NE(ActiveBoard, nullptr);
  // The test still holds the old board, so a different pointer really means a different board,
  // though its content came from the same bytes.
  EXPECT_NE(ActiveBoard, board);
  EXPECT_EQ(ActiveBoard->path, good);
  EXPECT_EQ(std::count(OpenBoards.begin(), OpenBoards.end(), board), 0);
  EXPECT_EQ(OpenBoards.back(), ActiveBoard);
  EXPECT_TRUE(UndoManager->StoredStates.empty());
  EXPECT_EQ(BoardModified, 0);
  ASSERT_EQ(ActiveBoard->Panels->size(), 1u);
  // The selection must move to the loaded board's panel and not stay on the old board's layer.
  EXPECT_EQ(SelectedElement, ActiveBoard->Panels->front());
  EXPECT_EQ(ActivePanel, ActiveBoard->Panels->front());
  // The recent list and last folder belong to the whole program, so they are put back for later
  // tests. The menu is updated after the list, from which its items are made.
  RecentFiles->paths = recentBefore;
  RecentFiles->UpdateMenuGadgets();
  lastAccessedDirectory = folderBefore;
}
