// The application object: the memory it reserves, the lists it fills, and
// its logic step's bookkeeping: the modified flag, the title, the memory
// figure and the deferred file operations with what follows them.
#include <gtest/gtest.h>

#include "app/files/file_manager.h"
#include "app/files/pending_file_operations.h"
#include "app/files/recent_files.h"
#include "app/loop/loop_callbacks.h"
#include "app/loop/memory_status.h"
#include "app/startup/static_buffers.h"
#include "app/windows/windows_manager.h"
#include "app_test_setup.h"
#include "document/records/undo_manager.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "raster/pixmap_pools.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/status_text.h"
#include "widgets/toolbar/canvas_pointer.h"

namespace {

// A file container that records the saves asked of it.
class TRecordingFileManager : public TFileManager {
 public:
  std::vector<std::string> saved;
  // What the container answers to a save: 1 passes for success, and a test sets -1 to play a
  // failed write.
  int32_t result = 1;
  // Nothing touches the disk, so the tests may name folders that don't exist.
  int32_t SaveFile(const std::string& path) override {
    saved.push_back(path);
    return result;
  }
};

// Puts the recording container in the place of the application's own and empties the recent files
// list, so a test sees just what its own save adds. Both come back in TearDown.
class DeferredSaveTest : public AppTest {
 protected:
  // The base set-up goes first: it builds the application, whose file container and recent files
  // are kept here for the way back.
  void SetUp() override {
    AppTest::SetUp();
    real = FileManager;
    FileManager = files = std::make_shared<TRecordingFileManager>();
    recent = RecentFiles->paths;
    RecentFiles->paths.clear();
    // Starts modified, so that a save that succeeds shows by clearing the flag and a failed one by
    // leaving it.
    BoardModified = 1;
  }
  void TearDown() override {
    FileManager = real;
    RecentFiles->paths = recent;
    // The paths were put back directly, so the menu has to be told.
    RecentFiles->UpdateMenuGadgets();
    SavePath.clear();
    LoadPath.clear();
    ImportPath.clear();
    CloseAfterSave = OpenAfterSave = ImportAfterSave = NewBoardAfterSave = QuitAfterSave = 0;
    QuitRequested = 0;
    // The new board that follows a save leaves the Board Setup dialog up.
    WindowsManager->SetState(TWindowsManager::NORMAL);
    AppTest::TearDown();
  }
  // One logic step at the time, counted from the test's start: the clock
  // never goes back for the tests after it.
  void StepAt(int64_t time) {
    // Times must rise within a test and begin above 60000: the base SetUp moves the clock that far
    // after start was taken.
    FakeNow = start + time;
    App->Logic();
  }
  // Announced at t0, done past t0 + 100.
  void SaveThrough(int64_t t0) {
    StepAt(t0);
    StepAt(t0 + 101);
  }
  std::shared_ptr<TFileManager> real;
  std::shared_ptr<TRecordingFileManager> files;
  std::vector<std::string> recent;
  // Read when the fixture is constructed, before SetUp runs.
  const int64_t start = FakeNow;
};

}  // namespace

TEST(StaticBuffers, ArenaSidesFollowTheLimits) {
  // The expected sides are whole blocks of 128, six more than fit in the limit: 6400 holds 50, so
  // 56 * 128 = 7168; 1000 holds 7, so 13 * 128 = 1664.
  EXPECT_EQ(PanelArenaSide(6400), 7168);
  EXPECT_EQ(PanelArenaSide(1000), 1664);
  EXPECT_EQ(PanelArenaSide(2000), 2688);
  EXPECT_EQ(BrushArenaSide(1000), 1500);
  // One and a half times the limit, cut to a whole number: 499.5 gives 499.
  EXPECT_EQ(BrushArenaSide(333), 499);
}

TEST_F(AppTest, ReservesTheArenasThePoolAndCountsThem) {
  EXPECT_EQ(PanelBuffer->size, int64_t(7168) * 7168 * 4);
  EXPECT_EQ(TransformBuffer->size, int64_t(7168) * 7168 * 4);
  // One byte a pixel, where the colour buffers take four.
  EXPECT_EQ(BrushAlphaBufferA->size, 1500 * 1500);
  // The brush's strokes take the two in turn.
  EXPECT_TRUE(CurrentBrushAlphaBuffer == BrushAlphaBufferA ||
              CurrentBrushAlphaBuffer == BrushAlphaBufferB);
  EXPECT_EQ(BrushPointerBuffer->size, 2048 * 2048 * 4);
  EXPECT_EQ(BrushSizeSelectorBuffer->size, 54 * 54 * 4);
  EXPECT_EQ(TransformPreviewBufferA->size, 1024 * 1024 * 4);
  EXPECT_EQ(TileCompositeBuffer->size, 512 * 512 * 4);
  EXPECT_EQ(TileBuffer->nGroupsStarting, 3);
  EXPECT_EQ(TileBuffer->nSetsPerGroup, 20);
  EXPECT_EQ(TileBuffer->nTilesPerSet, 500);
  EXPECT_EQ(TileBuffer->tileCapacity, 16384);
  // The factors of two stand for pairs of equal size, such as the panel and transform buffers. The
  // tile pool is not in this sum; the memory text adds it separately.
  const int64_t arenas = 2 * int64_t(7168) * 7168 * 4 + 2 * 1500 * 1500 + 2048 * 2048 * 4 +
                         54 * 54 * 4 + 2 * 1024 * 1024 * 4 + 512 * 512 * 4;
  // Empty and full tiles, the hi-res ones, the blend run, the 2 x 2 dab,
  // the half tile, three RGBA hand-over tiles, the mask and hi-res scratch,
  // the four mipmap scratches.
  const int64_t scratch = 4096 + 4096 + 16384 + 16384 + 4096 + 8 + 4096 + 3 * 16384 + 4096 + 16384 +
                          4096 + 1024 + 1024 + 256;
  const int64_t rowTables = 3 * 7168 * 8;
  // An exact sum: a buffer added to the count or resized has to be changed here too.
  EXPECT_EQ(StaticMemory, arenas + scratch + rowTables);
}

TEST_F(AppTest, BlendModesInTheCombosOrder) {
  // Position and value differ: linear burn (3) stands before screen (6) and linear dodge (4), and
  // 2 and 5 are not in use. The comparison holds both the order and the numbers.
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"normal", 0},  {"multiply", 1}, {"linear burn", 3}, {"screen", 6},  {"linear dodge", 4},
      {"overlay", 7}, {"color", 8},    {"hue", 9},         {"darken", 10}, {"lighten", 11}};
  std::vector<std::pair<std::string, int32_t>> listed;
  for (const auto& mode : BlendModes) listed.emplace_back(mode->nameID, mode->value);
  EXPECT_EQ(listed, expected);
}

TEST_F(AppTest, RequestersStartAtHome) {
  EXPECT_EQ(lastAccessedDirectory, HomeFolder() + "/");
}

TEST_F(AppTest, TitleAndMemoryTexts) {
  App->Logic();
  EXPECT_EQ(MainWindow->Text(), "Quillora");
  UpdateMemoryStatus();
  // Adding 0.5 before the cast rounds to the nearest megabyte. Pool and static memory are rounded
  // each by itself and then added, so 10.4 and 20.4 would give 30, not 31.
  const int32_t pool = static_cast<int32_t>(TileBuffer->capacity / 1048576.0f + 0.5f);
  const int32_t total =
      static_cast<int32_t>(StaticMemory / 1048576.0f + 0.5f) + BrushDataMemoryMB + pool + 220;
  EXPECT_EQ(StatusTextRight,
            "  mem:" + std::to_string(total) + "(0/" + std::to_string(pool) + ") Mb");
  ShowPSDImportProgress(0.5);
  EXPECT_EQ(StatusTextLeft, "Importing PSD image... 50 %");
}

TEST_F(AppTest, ModifiedFlagFollowsTheHistory) {
  auto saved = std::make_shared<TUndoState>();
  auto later = std::make_shared<TUndoState>();
  struct TCase {
    int32_t modified;
    TUndoStateRef last, seen;
    int32_t modifiedAfter;
    TUndoStateRef seenAfter;
  };
  // While the flag is clear, a last state other than the seen one sets it and forgets the seen one
  // (third case). Once the flag is set, the step leaves both alone, even though the states differ
  // (fourth case).
  const TCase cases[] = {
      {0, nullptr, nullptr, 0, nullptr},
      {0, saved, saved, 0, saved},
      {0, later, saved, 1, nullptr},
      {1, later, saved, 1, saved},
  };
  for (const TCase& c : cases) {
    BoardModified = c.modified;
    UndoManager->LastState = c.last;
    LastSeenUndoState = c.seen;
    App->Logic();
    EXPECT_EQ(BoardModified, c.modifiedAfter);
    EXPECT_EQ(LastSeenUndoState, c.seenAfter);
  }
  UndoManager->LastState = nullptr;
  LastSeenUndoState = nullptr;
  BoardModified = 0;
}

TEST_F(DeferredSaveTest, AnnouncedThenWrittenPastAHundredMilliseconds) {
  const int64_t t0 = 2000000;
  // The save must note this state as seen; otherwise the next step would find a difference and
  // mark the saved board modified again.
  auto last = std::make_shared<TUndoState>();
  UndoManager->LastState = last;
  SavePath = "/boards/a.qlr";
  StepAt(t0);
  EXPECT_EQ(StatusTextLeft, "Saving board...");
  EXPECT_EQ(CustomCursor->pointerType, 3);
  EXPECT_TRUE(files->saved.empty());
  // Exactly 100 is still too early; the wait has to be exceeded.
  StepAt(t0 + 100);
  EXPECT_TRUE(files->saved.empty());
  StepAt(t0 + 101);
  EXPECT_EQ(files->saved, std::vector<std::string>{"/boards/a.qlr"});
  EXPECT_EQ(StatusTextLeft, "");
  EXPECT_EQ(CustomCursor->pointerType, 0);
  EXPECT_EQ(SavePath, "");
  EXPECT_EQ(BoardModified, 0);
  EXPECT_EQ(LastSeenUndoState, last);
  EXPECT_EQ(RecentFiles->paths, std::vector<std::string>{"/boards/a.qlr"});
  // -1 means that no operation is being timed.
  EXPECT_EQ(App->timeFileOperation, -1);
  UndoManager->LastState = nullptr;
  LastSeenUndoState = nullptr;
}

TEST_F(DeferredSaveTest, WhatFollowsASave) {
  SavePath = "/boards/a.qlr";
  OpenAfterSave = 1;
  // Queued before the save, because the file dialog opens inside the same step that writes.
  Responder->paths.push_back("/other/b.qlr");
  SaveThrough(3000000);
  EXPECT_EQ(OpenAfterSave, 0);
  EXPECT_EQ(LoadPath, "/other/b.qlr");
  EXPECT_EQ(lastAccessedDirectory, "/other/");
  ASSERT_EQ(Responder->records.size(), 1u);
  EXPECT_EQ(Responder->records[0].title, "Open");
  EXPECT_EQ(Responder->records[0].filter,
            "Quillora file:qlr;Quillora template file:qlt;All supported files:qlr,qlt");
  // The chosen path only waits here; left in place, it would be loaded in a later round.
  LoadPath.clear();

  SavePath = "/boards/a.qlr";
  ImportAfterSave = 1;
  Responder->paths.push_back("/pictures/c.png");
  SaveThrough(4000000);
  EXPECT_EQ(ImportPath, "/pictures/c.png");
  EXPECT_EQ(Responder->records.back().title, "Import Image As Panel");
  EXPECT_EQ(Responder->records.back().filter, "Image file:psd,png,jpg,tga,bmp");
  ImportPath.clear();

  SavePath = "/boards/a.qlr";
  NewBoardAfterSave = 1;
  SaveThrough(5000000);
  EXPECT_EQ(NewBoardAfterSave, 0);
  EXPECT_EQ(WindowsManager->state, TWindowsManager::BOARD_SETUP);

  SavePath = "/boards/a.qlr";
  QuitAfterSave = 1;
  StepAt(6000000);
  // Stays -1 if the step returns without ending the process, which fails the check below.
  int32_t code = -1;
  try {
    StepAt(6000101);
  } catch (const TProcessEnded& end) {
    code = end.code;
  }
  EXPECT_EQ(code, 0);
  // The end of the process left the step's marker on the trace.
  ActiveFunctionsDebug.ActiveFunctions.clear();
}

TEST_F(DeferredSaveTest, AFailedSaveLetsNothingDiscardTheBoard) {
  files->result = -1;
  SavePath = "/boards/a.qlr";
  LoadPath = "/boards/b.qlr";
  ImportPath = "/pictures/c.png";
  // Every request that could replace or close the board is pending at once, and the failure must
  // drop them all.
  QuitRequested = 1;
  CloseAfterSave = OpenAfterSave = ImportAfterSave = NewBoardAfterSave = QuitAfterSave = 1;
  SaveThrough(7000000);
  EXPECT_EQ(files->saved.size(), 1u);
  EXPECT_EQ(BoardModified, 1);
  EXPECT_TRUE(RecentFiles->paths.empty());
  EXPECT_EQ(SavePath, "");
  EXPECT_EQ(LoadPath, "");
  EXPECT_EQ(ImportPath, "");
  EXPECT_EQ(QuitRequested, 0);
  for (int32_t flag :
       {CloseAfterSave, OpenAfterSave, ImportAfterSave, NewBoardAfterSave, QuitAfterSave})
    EXPECT_EQ(flag, 0);
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  // The next steps find nothing left to do.
  StepAt(7000300);
  // The two steps lie 200 apart, so a request left over would be announced in the first and
  // carried out in the second.
  StepAt(7000500);
  EXPECT_EQ(StatusTextLeft, "");
}

TEST_F(DeferredSaveTest, ASaveComesBeforeTheLoadQueuedWithIt) {
  SavePath = "/boards/a.qlr";
  LoadPath = "/boards/b.qlr";
  StepAt(8000000);
  EXPECT_EQ(StatusTextLeft, "Saving board...");
  StepAt(8000101);
  EXPECT_EQ(files->saved.size(), 1u);
  EXPECT_EQ(LoadPath, "/boards/b.qlr");
  // The load gets an announcement and a wait of its own, begun one step after the save.
  StepAt(8000102);
  EXPECT_EQ(StatusTextLeft, "Loading... 0 %");
  LoadPath.clear();
  // The load was announced but never done, so its running wait is cancelled along with its path;
  // TearDown clears the path alone.
  App->timeFileOperation = -1;
}
