// The "page" and "panl" chunks: what a board and a panel write, reading
// them back, and hostile files failing with their messages.
#include <cstring>
#include <fstream>
#include <iterator>

#include "document/board_test_setup.h"
#include "document/board_texture.h"
#include "document/chunk_io.h"
#include "platform/files.h"
#include "support/chunk_bytes.h"

namespace {

std::string SavedBoard(TBoard& board) {
  TMemoryStream stream;
  EXPECT_EQ(board.Save(stream), 0);
  return std::string(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                     static_cast<size_t>(stream.Size()));
}

// Reads a whole "page" chunk into a new board: 1 or -1.
int32_t LoadBoard(TStream& stream, TBoardRef& loaded) {
  // The new board is stored in loaded before the stream is read, so a caller can still call
  // DeleteData on it after a refused load.
  loaded = std::make_shared<TBoard>();
  // A wrong tag gives -2, apart from the -1 that a refused Load gives. A test expecting -1
  // therefore can't pass on a file that isn't a page at all.
  if (stream.ReadChars(4) != "page") return -2;
  const int32_t size = stream.ReadInt();
  return loaded->Load(stream, size);
}

}  // namespace

class BoardIoTest : public BoardTest {};

TEST_F(BoardIoTest, APanelWritesItsVariablesAndItsListsInOrder) {
  auto panel = board->AddPanel(100, 100, 300, 200, 0);
  // The cvar size below is pinned for a seven-character name. Another default name stops the test
  // here instead of at a puzzling byte count.
  ASSERT_EQ(panel->name.size(), 7u);
  // The chunk starts with its tag at 0 and its size at 4. The cvar tag follows at 8, its size at
  // 12 and its contents at 16, so the next chunk starts at 16 + 140 = 156.
  const std::string bytes = SavedChunk(*panel);
  ASSERT_EQ(bytes.substr(0, 4), "panl");
  EXPECT_EQ(bytes.substr(8, 4), "cvar");
  int32_t cvarSize;
  std::memcpy(&cvarSize, bytes.data() + 12, 4);
  EXPECT_EQ(cvarSize, 140);
  // Then the border, and the three lists; no texts list without texts.
  std::string tags;
  // Hops from header to header, eight bytes of tag and size plus the contents. The condition stops
  // the walk when fewer than eight bytes are left, so no header is read past the end.
  for (size_t at = 16 + 140; at + 8 <= bytes.size();) {
    int32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    tags += bytes.substr(at, 4) + " ";
    at += 8 + static_cast<size_t>(size);
  }
  // One string compares both the order of the chunks and the absence of others.
  EXPECT_EQ(tags, "bsla lygr pogr pegr ");
}

TEST_F(BoardIoTest, ABoardSavesAndLoadsBackToTheSameBytes) {
  CanvasWidth = CanvasHeight = 0;  // no fit after the load
  // The last argument changes the scale by a factor of one plus itself, so -0.5 halves it.
  // Together with the fractional offsets this gives the board camera values that differ from those
  // of a new one.
  board->TransformCamera(0, 0, 12.25, -3.5, 0, -0.5);
  auto a = AddPanel(20, 30, 300, 200);
  auto b = AddPanel(340, 30, 200, 300);
  b->hidden = 1;
  b->Color = std::make_shared<TColor>(TColor::Create(10, 20, 30, 1));
  auto layer = Group(*a)->AddNewBitmapLayer(0);
  Paint(*layer, 100, 100, 70, 30, 0xFF123456u);
  layer->AddMaskLayer(0);
  Paint(*layer->Mask, 110, 100, 10, 10, 255);
  auto hires = a->AddLayersGroup(0, 1)->AddNewBitmapLayer(0);
  Paint(*hires, 300, 300, 50, 40, 200);
  // The tiles are reduced before the first save because the test compares bytes: equal pixels
  // stored in two different forms would count as a difference. The casts give the braced list the
  // single element type that the loop needs.
  for (TBaseBitmapLayer* l : {static_cast<TBaseBitmapLayer*>(layer.get()),
                              static_cast<TBaseBitmapLayer*>(layer->Mask.get()),
                              static_cast<TBaseBitmapLayer*>(hires.get())})
    l->SetOneColorPixmapsAndDeleteEmptyTiles();
  const std::string first = SavedBoard(*board);
  TBoardRef loaded;
  TStreamRef stream = StreamOfBytes(first);
  ASSERT_EQ(LoadBoard(*stream, loaded), 1) << LoadErrorMessage;
  // Saving the loaded board again covers whatever Save writes without naming the fields. A value
  // that Save leaves out would go unnoticed here.
  EXPECT_EQ(SavedBoard(*loaded), first);
  EXPECT_EQ(SelectedElement, loaded->Panels->back());
  loaded->DeleteData();
}

TEST_F(BoardIoTest, TheSelectionSourceIsStoredAsItsPlaceOnly) {
  auto panel = AddPanel(20, 30, 300, 200);
  panel->AddLayersGroup(0, 1);
  auto source = Group(*panel, 1)->AddNewBitmapLayer(0);
  // The source is layer 0 of group 1, the group added by this test, so the stored group position
  // differs from zero and can't be mistaken for an unset field.
  panel->SelectionSourceLayer = source;
  const std::string bytes = SavedBoard(*board);
  TBoardRef loaded;
  TStreamRef stream = StreamOfBytes(bytes);
  ASSERT_EQ(LoadBoard(*stream, loaded), 1) << LoadErrorMessage;
  auto read = std::dynamic_pointer_cast<TPicturePanel>(loaded->Panels->front());
  EXPECT_EQ(read->posSelectionSourceLayerGroup, 1);
  EXPECT_EQ(read->posSelectionSourceLayer, 0);
  // Load restores the two positions but doesn't turn them into a layer, so the weak reference is
  // still empty at this point.
  EXPECT_TRUE(read->SelectionSourceLayer.expired());
  loaded->DeleteData();
}

TEST_F(BoardIoTest, ABoardWithoutPanelsWritesNoPanelList) {
  const std::string bytes = SavedBoard(*board);
  // Searches the whole saved board, so a panel chunk at any depth would be found.
  EXPECT_EQ(bytes.find("panl"), std::string::npos);
  TBoardRef loaded;
  TStreamRef stream = StreamOfBytes(bytes);
  ASSERT_EQ(LoadBoard(*stream, loaded), 1) << LoadErrorMessage;
  EXPECT_TRUE(loaded->Panels->empty());
  EXPECT_FALSE(SelectedElement);
}

TEST_F(BoardIoTest, ALoadedBoardExportedZoomedOutShowsItsPanelColours) {
  auto panel = AddPanel(100, 100, 300, 200);
  panel->Color = std::make_shared<TColor>(TColor::Create(0, 0, 255, 1));
  const std::string bytes = SavedBoard(*board);
  TBoardRef loaded;
  TStreamRef stream = StreamOfBytes(bytes);
  ASSERT_EQ(LoadBoard(*stream, loaded), 1) << LoadErrorMessage;
  ActiveBoard = loaded;
  // Scale is multiplied by one plus the last argument, so 0.25 / scale - 1 lands on 0.25 from
  // whatever scale the load left. From 0.56 the argument is about -0.554.
  loaded->TransformCamera(loaded->x, loaded->y, 0, 0, 0, 0.25 / loaded->scale - 1);
  loaded->UpdateCompositeTilesOnTransformCamera(1);
  EXPECT_EQ(loaded->zoom, 25);
  TPixmapRef page = loaded->MakeFlattenedPixmap(nullptr, 0, -1, -1);
  // At quarter size the panel would span only 25 to 100 across, so finding its colour at 150 shows
  // that the export uses page pixels whatever the zoom. Blue sits in the third byte of the packed
  // value and red in the lowest, hence 0xFFFF0000.
  EXPECT_EQ(page->ReadPixel(150, 120), 0xFFFF0000u);
}

TEST_F(BoardIoTest, AFailedLoadKeepsThePaperTexture) {
  auto texture = BoardTexture;
  TStreamRef stream = OpenReadStream(QUILLORA_FIXTURES_DIR "/document/bad/panel_nan_scale.page");
  ASSERT_TRUE(stream);
  TBoardRef loaded;
  EXPECT_EQ(LoadBoard(*stream, loaded), -1);
  // Compares the texture object itself, so replacing it with an equal one would fail too.
  EXPECT_EQ(BoardTexture, texture);
  loaded->DeleteData();
}

TEST_F(BoardIoTest, PanelChunkEdgeCases) {
  auto panel = board->AddPanel(100, 100, 300, 200, 0);
  std::string bytes = SavedChunk(*panel);
  // Each call loads into a fresh panel that already knows its board, and clears the message first
  // so that one left by an earlier case can't satisfy a later check. The panel's data is released
  // whether or not the load succeeded.
  auto load = [&](const std::string& data) {
    auto read = std::make_shared<TPicturePanel>();
    read->Board = board;
    TStreamRef stream = StreamOfBytes(data);
    TChunkReader reader(*stream, "Load board");
    LoadErrorMessage.clear();
    const int32_t result = read->Load(reader, 0);
    read->DeleteData();
    return result;
  };
  // The untouched bytes must load, otherwise the refusals below would prove nothing about the
  // edits.
  EXPECT_EQ(load(bytes), 1) << LoadErrorMessage;
  // A panel placed past ten million pixels is refused.
  std::ifstream farOff(std::string(QUILLORA_FIXTURES_DIR) + "/document/bad/panel_far_off.panl",
                       std::ios::binary);
  ASSERT_TRUE(farOff);
  EXPECT_EQ(load(std::string(std::istreambuf_iterator<char>(farOff), {})), -1);
  EXPECT_EQ(LoadErrorMessage, "Load panel error! Wrong panel variables");
  std::string other = bytes;
  other.replace(0, 4, "panx");
  EXPECT_EQ(load(other), -1);
  EXPECT_EQ(LoadErrorMessage, "Load panel error! Wrong start signature:panx");
  // An unknown chunk that fits is skipped.
  auto insert = [&](const std::string& chunk) {
    // Puts the chunk at 156, between the cvar and the border. The panel's own size at offset 4
    // must grow by the same amount, or the last chunk would no longer fit inside it.
    std::string longer = bytes;
    longer.insert(16 + 140, chunk);
    int32_t size;
    std::memcpy(&size, longer.data() + 4, 4);
    size += static_cast<int32_t>(chunk.size());
    std::memcpy(longer.data() + 4, &size, 4);
    return longer;
  };
  // The length 12 is given because the literal holds zero bytes; without it the string would end
  // after "zzzz\4".
  EXPECT_EQ(load(insert(std::string("zzzz\4\0\0\0abcd", 12))), 1) << LoadErrorMessage;
  // A cvar shorter than its fields fails.
  std::string shorter = bytes;
  // The cvar claims 90 bytes, its last 50 are cut out and the panel's size drops by 50 too. All
  // sizes agree again, so the missing fields are the one thing left to refuse.
  int32_t cvarSize = 90;
  std::memcpy(shorter.data() + 12, &cvarSize, 4);
  shorter.erase(16 + 90, 50);
  int32_t total;
  std::memcpy(&total, shorter.data() + 4, 4);
  total -= 50;
  std::memcpy(shorter.data() + 4, &total, 4);
  EXPECT_EQ(load(shorter), -1);
  EXPECT_EQ(LoadErrorMessage, "Load panel error! Wrong chunkSize for signature:cvar");
}

struct THostilePage {
  const char* file;
  const char* message;
};

class HostilePages : public BoardTest, public ::testing::WithParamInterface<THostilePage> {};

TEST_P(HostilePages, FailWithTheirMessage) {
  TStreamRef stream =
      OpenReadStream(std::string(QUILLORA_FIXTURES_DIR) + "/document/bad/" + GetParam().file);
  // A fixture that can't be opened stops the test here and isn't taken for a refused page.
  ASSERT_TRUE(stream);
  LoadErrorMessage.clear();
  TBoardRef loaded;
  EXPECT_EQ(LoadBoard(*stream, loaded), -1);
  EXPECT_EQ(LoadErrorMessage, GetParam().message);
  loaded->DeleteData();
}

// The prefix tells which level refused the file: a panel's contents give "Load panel error!",
// while the panel chunk's own size is checked by the board.
INSTANTIATE_TEST_SUITE_P(
    Bad, HostilePages,
    ::testing::Values(
        THostilePage{"panel_layers_before_cvar.page", "Load panel error! Missing chunk:cvar"},
        THostilePage{"panel_517_columns.page", "Load panel error! Wrong panel variables"},
        THostilePage{"panel_nan_scale.page", "Load panel error! Wrong panel variables"},
        THostilePage{"panel_two_borders.page", "Load panel error! Duplicate chunk:bsla"},
        THostilePage{"panel_without_border.page", "Load panel error! Missing chunk:bsla"},
        THostilePage{"board_scale_zero.page", "Load board error! Wrong board variables"},
        THostilePage{"page_width_zero.page", "Load board error! Wrong board parameters"},
        THostilePage{"page_size_zero.page", "Load board error! Missing chunk:cvar"},
        THostilePage{"panel_far_off.page", "Load panel error! Wrong panel variables"},
        THostilePage{"panel_count_huge.page",
                     "Load board error! Wrong chunkSize for signature:panl"}),
    [](const auto& info) {
      // GoogleTest allows no dot in a parameter name, so the extension is cut:
      // "panel_nan_scale.page" becomes "panel_nan_scale".
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });
