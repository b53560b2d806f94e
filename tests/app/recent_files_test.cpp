// The recent files: the list file, its limit and the Open Recent items.
#include "app/files/recent_files.h"

#include <string>
#include <vector>

#include "app/files/board_activation.h"
#include "app/files/file_manager.h"
#include "app/files/pending_file_operations.h"
#include "app/windows/gui_menus.h"
#include "app_test_setup.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "foundation/foundation_hooks.h"
#include "platform/files.h"
#include "platform/menus.h"

namespace {

// The path is put together from GameCustom on each call, so GameCustom must be set up before any
// helper here runs.
std::string RecentFilesPath() {
  return GameCustom->subPath + "recent_files.txt";
}

// Board files that exist, named a0.qlr, a1.qlr, ...
std::vector<std::string> MakeBoardFiles(int count) {
  // The folder is made on the first call and kept for the whole process. Later calls write the
  // same names into it again, so files from an earlier, larger count may still lie there.
  static const std::string folder = MakeTestFolder("quillora-recent");
  std::vector<std::string> paths;
  for (int i = 0; i < count; i++) {
    const std::string path = folder + "/a" + std::to_string(i) + ".qlr";
    SaveFileAtomically(path, [](TStream& s) { return s.WriteChars("brql"); });
    paths.push_back(path);
  }
  return paths;
}

// Replaces the whole list file: the header line, then one path per line, oldest first. The header
// is a parameter so that a test can write one the loader refuses.
void WriteList(const std::string& header, const std::vector<std::string>& paths) {
  SaveFileAtomically(RecentFilesPath(), [&](TStream& s) {
    s.WriteLine(header);
    for (const std::string& path : paths) s.WriteLine(path);
    return true;
  });
}

// Gives the raw characters, line ends included, so a test can check for "\r\n". A file that can't
// be opened gives the same empty string as an empty one.
std::string FileText(const std::string& path) {
  TStreamRef stream = OpenReadStream(path);
  return stream ? stream->ReadChars(static_cast<int32_t>(stream->Size())) : std::string();
}

}  // namespace

class RecentFilesTest : public AppTest {};

TEST_F(RecentFilesTest, KeepsTheNewestTwelveNewestFirstInTheMenu) {
  const std::vector<std::string> files = MakeBoardFiles(15);
  WriteList("<recent files>", files);
  // With 15 paths and a limit of 12, the first 15 - 12 = 3 lines are dropped, which leaves
  // files[3] to files[14].
  auto recent = TRecentFiles::MakeAndLoad(12);
  ASSERT_EQ(recent->paths.size(), 12u);
  EXPECT_EQ(recent->paths.front(), files[3]);
  EXPECT_EQ(recent->paths.back(), files[14]);
  ASSERT_EQ(recent->MenuGadgets.size(), 12u);
  // An item's tag is RecentItemTag plus its index in paths, so the newest of twelve carries + 11
  // although it stands first in the submenu.
  EXPECT_EQ(MenuTag(recent->MenuGadgets[11].get()), RecentItemTag + 11);
  EXPECT_EQ(recent->MenuGadgets[11]->Text(), files[14]);
  // The newest was made first, so it is the submenu's first item.
  EXPECT_EQ(GuiMenus->MopenRecent->kids.front(), recent->MenuGadgets[11]);
  // The submenu belongs to GuiMenus, which outlives this list, so the gadgets are updated to an
  // empty list before it goes.
  recent->paths.clear();
  recent->UpdateMenuGadgets();
}

TEST_F(RecentFilesTest, AddingMovesUpDropsTheOldestAndCountsCase) {
  TRecentFiles recent;
  recent.nMax = 12;
  for (int i = 0; i < 12; i++) recent.AddPath("/b/" + std::to_string(i) + ".qlr");
  // A path already listed moves to the back instead of being added twice: 0, 1, 2, 4 ... 11, 3.
  recent.AddPath("/b/3.qlr");
  EXPECT_EQ(recent.paths.size(), 12u);
  EXPECT_EQ(recent.paths.back(), "/b/3.qlr");
  // A thirteenth path pushes out the front one, "/b/0.qlr".
  recent.AddPath("/b/new.qlr");
  EXPECT_EQ(recent.paths.size(), 12u);
  EXPECT_EQ(recent.paths.front(), "/b/1.qlr");
  // Differs from the last path only in case, yet counts as another: "/b/1.qlr" drops out and both
  // spellings stay, at 10 and 11.
  recent.AddPath("/B/new.qlr");
  EXPECT_EQ(recent.paths[10], "/b/new.qlr");
  EXPECT_EQ(recent.paths[11], "/B/new.qlr");
  recent.paths.clear();
  recent.UpdateMenuGadgets();
}

TEST_F(RecentFilesTest, MissingFilesAndOtherHeadersGiveNothing) {
  std::vector<std::string> files = MakeBoardFiles(2);
  const std::string gone = ExtractFolder(files[0]) + "/gone.qlr";
  // The missing file and the empty line are skipped, and the rest keep their order.
  WriteList("<recent files>", {files[0], gone, "", files[1]});
  auto recent = TRecentFiles::MakeAndLoad(12);
  EXPECT_EQ(recent->paths, files);
  recent->Save();
  EXPECT_EQ(FileText(RecentFilesPath()),
            "<recent files>\r\n" + files[0] + "\r\n" + files[1] + "\r\n");
  recent->paths.clear();
  recent->UpdateMenuGadgets();

  // One trailing space makes the header differ, and the whole list is refused although both files
  // exist.
  WriteList("<recent files> ", files);
  EXPECT_TRUE(TRecentFiles::MakeAndLoad(12)->paths.empty());
  DeleteFile(RecentFilesPath());
  EXPECT_TRUE(TRecentFiles::MakeAndLoad(12)->paths.empty());
}

TEST_F(RecentFilesTest, AnItemReopensItsBoardThroughTheLogicStep) {
  // A real board file, saved from a board of its own.
  const std::string path = MakeTestFolder("quillora-recent-open") + "/reopened.qlr";
  auto parameters = std::make_shared<TBoardParameters>();
  parameters->MakeForSize(120, 80);
  auto saved = std::make_shared<TBoard>();
  // Saving and opening work on ActiveBoard and take no board argument, so it is set first.
  ActiveBoard = saved;
  saved->Make(parameters);
  OpenActiveBoard();
  ASSERT_EQ(FileManager->SaveFile(path), 1);
  CloseActiveBoard();
  // With this path alone in the list its index is 0, so its item's tag is RecentItemTag itself.
  RecentFiles->paths.clear();
  RecentFiles->AddPath(path);

  // Another board is open, unchanged: the item loads without a question.
  auto other = std::make_shared<TBoard>();
  ActiveBoard = other;
  other->Make(parameters);
  OpenActiveBoard();
  // The click only stores the path in LoadPath; the board is loaded later, by App->Logic().
  GuiMenus->ManageEvent(RecentItemTag);
  EXPECT_EQ(LoadPath, path);
  EXPECT_TRUE(Responder->records.empty());
  // Announced in one step, loaded in a step past the announcement.
  FakeNow += 1000;
  App->Logic();
  EXPECT_EQ(StatusTextLeft, "Loading... 0 %");
  EXPECT_EQ(ActiveBoard, other);
  FakeNow += 1000;
  App->Logic();
  EXPECT_EQ(LoadPath, "");
  ASSERT_NE(ActiveBoard, nullptr);
  EXPECT_NE(ActiveBoard, other);
  // Both boards were made from the same parameters, so the path and name, not the width, show that
  // this one came from the file.
  EXPECT_EQ(ActiveBoard->path, path);
  EXPECT_EQ(ActiveBoard->name, "reopened");
  EXPECT_EQ(ActiveBoard->PP->width, 120);
  EXPECT_EQ(RecentFiles->paths, std::vector<std::string>{path});
  EXPECT_TRUE(Responder->records.empty());

  // The file gone: the item says so, leaves the list and keeps the board.
  DeleteFile(path);
  const TBoardRef open = ActiveBoard;
  // This time the event itself does everything: the message, the removal from the list and the
  // empty LoadPath are checked without a logic step.
  GuiMenus->ManageEvent(RecentItemTag);
  EXPECT_EQ(Responder->Texts(), std::vector<std::string>{"File can not be opened!"});
  EXPECT_EQ(LoadPath, "");
  EXPECT_TRUE(RecentFiles->paths.empty());
  EXPECT_EQ(ActiveBoard, open);
  CloseActiveBoard();
}
