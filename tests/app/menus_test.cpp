// The menu bar: what is enabled with and without a board and for each kind
// of selected element, the save-first question of the commands that drop the
// board, the save requesters, the view commands, the help page and the
// update check.
#include "platform/menus.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/application/shortcut_dispatch.h"
#include "app/files/board_activation.h"
#include "app/files/pending_file_operations.h"
#include "app/files/recent_files.h"
#include "app/startup/start_up_defaults.h"
#include "app/windows/gui_menus.h"
#include "app/windows/windows_manager.h"
#include "app_test_setup.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/paths.h"
#include "platform/files.h"
#include "platform/gui_requesters.h"
#include "platform/gui_test_driver.h"
#include "platform/stream.h"
#include "support/loopback_server.h"
#include "widgets/base/interface_globals.h"

namespace {

// Closes whatever board is open, then makes and opens a 300 by 200 one. No path is set, so the
// tests that need a saved board assign one. The name matters as well: the save requesters propose
// it, as in "/start/page1".
void OpenBoard() {
  if (ActiveBoard) CloseActiveBoard();
  auto parameters = std::make_shared<TBoardParameters>();
  parameters->MakeForSize(300, 200);
  auto board = std::make_shared<TBoard>();
  // The board becomes the active one before it is made, and OpenActiveBoard runs last, on the
  // finished board.
  ActiveBoard = board;
  board->Make(parameters);
  board->name = "page1";
  OpenActiveBoard();
}

// The static is set on the first call, so later calls in the same run return the same folder. The
// slash is added here so that callers can append a bare file name.
std::string TestFolder() {
  static const std::string folder = MakeTestFolder("quillora-menus");
  return folder + "/";
}

}  // namespace

// Fixture for the menu commands. Requests are dropped before and after each test because they live
// in globals such as SavePath, LoadPath and QuitRequested, and one left behind would show up in
// the checks of the next test.
class MenusTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    DropRequests();
  }
  void TearDown() override {
    DropRequests();
    // The board has to go while the application is still up, so it is closed before the base class
    // tears down.
    if (ActiveBoard) CloseActiveBoard();
    AppTest::TearDown();
  }
};

TEST_F(MenusTest, WithoutABoardOnlyTheFileCommandsAndHelpAreEnabled) {
  // The starting state is set here because a board may already be open after SetUp.
  if (ActiveBoard) CloseActiveBoard();
  TGuiMenus& m = *GuiMenus;
  for (const TGadgetRef& item :
       {m.Mclose, m.Msave, m.MsaveAs, m.MsaveTemplate, m.Mexport, m.EditMenu, m.BoardMenu,
        m.PanelMenu, m.LayerMenu, m.SelectMenu, m.ViewMenu})
    EXPECT_TRUE(item->Disabled()) << item->Text();
  for (const TGadgetRef& item : {m.Mnew, m.Mopen, m.MopenRecent, m.Mimport, m.Mexit, m.HelpMenu})
    EXPECT_FALSE(item->Disabled()) << item->Text();
  // Their hot keys do nothing either.
  m.ManageEvent(105);
  m.ManageEvent(703);
  // An empty SavePath shows that no save was recorded. The view command 703 just has to return
  // with no board to act on.
  EXPECT_EQ(SavePath, "");
  // The second list is the first one without LayerMenu, since that menu also depends on the
  // selected element and has its own test.
  OpenBoard();
  for (const TGadgetRef& item : {m.Mclose, m.Msave, m.MsaveAs, m.MsaveTemplate, m.Mexport,
                                 m.EditMenu, m.BoardMenu, m.PanelMenu, m.SelectMenu, m.ViewMenu})
    EXPECT_FALSE(item->Disabled()) << item->Text();
}

// The Layer menu and its items for each kind of selected element. Every
// item starts the opposite of what it should become, so an item left alone
// shows; with the menu disabled its items do not matter.
TEST_F(MenusTest, TheLayerMenuFollowsTheKindOfTheSelectedElement) {
  OpenBoard();
  const auto panel = ActiveBoard->AddPanel(ActiveBoard->x, ActiveBoard->y, ActiveBoard->w / 2,
                                           ActiveBoard->h / 2, 0);
  const auto colour = panel->AddLayersGroup(0, 0);
  const auto hires = panel->AddLayersGroup(0, 1);
  const auto colourLayer = colour->AddNewBitmapLayer(0);
  const auto colourSplines = colour->AddNewSplinesLayer(0);
  const auto hiresLayer = hires->AddNewBitmapLayer(0);
  const auto hiresSplines = hires->AddNewSplinesLayer(0);
  colourLayer->AddMaskLayer(0);
  hiresLayer->AddMaskLayer(0);
  const TLayerElementRef texts = panel->AddTextsGroup(0);
  // A null element would be taken for the "nothing" case further down, so the border and texts
  // rows, which expect a disabled menu, could pass without testing their element. That is why they
  // are checked here.
  ASSERT_TRUE(colourLayer->Mask && hiresLayer->Mask && texts && panel->BorderSplineLayer);
  TGuiMenus& m = *GuiMenus;
  // One row of the table. The items are compared only if menu is true, so rows with a disabled
  // menu leave them empty.
  struct TCase {
    const char* name;
    TLayerElementRef selected;
    bool menu;
    // Fill, Clear, Rasterize Splines Layer, Hue/Saturation,
    // Brightness/Contrast, Import Image.
    std::array<bool, 6> items;
  };
  // Colour and hi-res elements of the same kind expect the same result. A mask keeps Fill and
  // Clear but loses the colour changes and the image import, while a splines layer has just the
  // rasterize and import items.
  const TCase cases[] = {
      {"colour layer", colourLayer, true, {true, true, false, true, true, true}},
      {"hi-res layer", hiresLayer, true, {true, true, false, true, true, true}},
      {"colour splines layer", colourSplines, true, {false, false, true, false, false, true}},
      {"hi-res splines layer", hiresSplines, true, {false, false, true, false, false, true}},
      {"mask", colourLayer->Mask, true, {true, true, false, false, false, false}},
      {"hi-res mask", hiresLayer->Mask, true, {true, true, false, false, false, false}},
      {"colour group", colour, false, {}},
      {"hi-res group", hires, false, {}},
      {"panel", panel, false, {}},
      {"panel border", panel->BorderSplineLayer, false, {}},
      {"texts group", texts, false, {}},
      {"nothing", nullptr, false, {}},
  };
  // The order must match the one given at TCase::items, because both arrays are read with the same
  // index.
  const std::array<TGadgetRef, 6> items = {
      m.McolorFill,        m.Mclear,      m.MrasterizeSplinesLayer, m.MchangeHSL,
      m.MchangeBrightness, m.MimportImage};
  for (const TCase& c : cases) {
    if (c.selected)
      ChangeSelectedElementHook(c.selected.get());
    else
      ClearActiveElements();
    // For "mask", the menu, Fill and Clear start disabled and the other four items start enabled,
    // so UpdateBySelectedElement has to flip all seven to pass.
    c.menu ? m.LayerMenu->Disable() : m.LayerMenu->Enable();
    for (size_t i = 0; i < items.size(); i++) c.items[i] ? items[i]->Disable() : items[i]->Enable();
    m.UpdateBySelectedElement();
    EXPECT_EQ(!m.LayerMenu->Disabled(), c.menu) << c.name;
    if (!c.menu) continue;
    for (size_t i = 0; i < items.size(); i++)
      EXPECT_EQ(!items[i]->Disabled(), c.items[i]) << c.name << ": " << items[i]->Text();
  }
}

// Each command runs five rounds on one changed board: Cancel, Yes with a path, Yes with the
// requester cancelled, Yes with a name given, and No. The No round comes last because it is the
// one that may drop the board.
TEST_F(MenusTest, CommandsThatDropTheBoardAskToSaveFirst) {
  const std::string recent = TestFolder() + "recent.qlr";
  // The checks look at the recorded LoadPath and not at a loaded board, so four characters are
  // enough content.
  SaveFileAtomically(recent, [](TStream& s) { return s.WriteChars("brql"); });
  RecentFiles->AddPath(recent);
  // The tag of a recent item is the base tag plus its index. The path just added is taken to be
  // the last one: with three paths its tag is RecentItemTag + 2.
  const int32_t recentTag = RecentItemTag + static_cast<int32_t>(RecentFiles->paths.size()) - 1;
  // The flag is a pointer so that one loop can check a different global for each command. Opening
  // and a recent item share both flag and question, while closing and quitting share the question
  // but not the flag.
  struct TCommand {
    int32_t tag;
    int32_t* flag;
    const char* question;
  };
  const char* load =
      "The current image has been changed! Do you want to save it before loading "
      "a new one?";
  const char* close = "The current image has been changed! Do you want to save it before closing?";
  const TCommand commands[] = {
      {101, &NewBoardAfterSave,
       "The current image has been changed! Do you want to save it before making a new one?"},
      {102, &OpenAfterSave, load},
      {recentTag, &OpenAfterSave, load},
      {104, &CloseAfterSave, close},
      {108, &ImportAfterSave, load},
      {110, &QuitAfterSave, close}};
  for (const TCommand& c : commands) {
    const std::string name = std::to_string(c.tag);
    // Cancel: nothing at all.
    OpenBoard();
    // Set once for each command. The later rounds rely on it staying 1, since without it no
    // question would be asked.
    BoardModified = 1;
    // Kept to compare identity: the same pointer afterwards means the board was neither closed nor
    // replaced.
    TBoard* board = ActiveBoard.get();
    Responder->answers = {ANSWER_CANCEL};
    GuiMenus->ManageEvent(c.tag);
    ASSERT_EQ(Responder->records.size(), 1u) << name;
    EXPECT_EQ(Responder->records[0].text, c.question) << name;
    EXPECT_EQ(*c.flag, 0) << name;
    // Joining the three paths lets one comparison show that all of them are empty.
    EXPECT_EQ(SavePath + LoadPath + ImportPath, "") << name;
    EXPECT_EQ(QuitRequested, 0) << name;
    EXPECT_EQ(ActiveBoard.get(), board) << name;
    DropRequests();

    // Yes with a path: the save is recorded and what follows it.
    ActiveBoard->path = "/boards/p.qlr";
    Responder->answers = {ANSWER_YES};
    GuiMenus->ManageEvent(c.tag);
    EXPECT_EQ(SavePath, "/boards/p.qlr") << name;
    // Yes does not run the command yet. The flag notes what has to follow the save, so the board
    // is still open and no quit is requested at this point.
    EXPECT_EQ(*c.flag, 1) << name;
    EXPECT_EQ(ActiveBoard.get(), board) << name;
    EXPECT_EQ(QuitRequested, 0) << name;
    // A recent item already names its file, so its path is recorded together with the save.
    if (c.tag == recentTag) {
      EXPECT_EQ(LoadPath, recent);
    }
    DropRequests();

    // Yes without a path, the requester cancelled: nothing.
    ActiveBoard->path.clear();
    // The requester's proposal is this folder plus the board's name, which gives "/start/page1"
    // below.
    lastAccessedDirectory = "/start/";
    Responder->answers = {ANSWER_YES};
    GuiMenus->ManageEvent(c.tag);
    // The first record is the question and the second the save requester. No path was queued for
    // it, which counts as cancelling.
    ASSERT_EQ(Responder->records.size(), 2u) << name;
    EXPECT_EQ(Responder->records[1].title, "Save");
    EXPECT_EQ(Responder->records[1].filter, "Quillora file:qlr");
    EXPECT_EQ(Responder->records[1].path, "/start/page1");
    // With the save cancelled the flag must stay 0, or the command would still be waiting to
    // follow some later save.
    EXPECT_EQ(*c.flag, 0) << name;
    EXPECT_EQ(SavePath + LoadPath, "") << name;
    DropRequests();

    // Yes without a path, named: saved under the board extension.
    Responder->answers = {ANSWER_YES};
    Responder->paths = {"/x/named.png"};
    GuiMenus->ManageEvent(c.tag);
    // The chosen extension is replaced, not added to: "/x/named.png" becomes "/x/named.qlr". The
    // folder part, with its slash, becomes the last accessed directory.
    EXPECT_EQ(SavePath, "/x/named.qlr") << name;
    EXPECT_EQ(lastAccessedDirectory, "/x/") << name;
    EXPECT_EQ(*c.flag, 1) << name;
    DropRequests();

    // No: the command goes ahead.
    Responder->answers = {ANSWER_NO};
    // Commands 102 and 108 are the ones expected to use this path; the checks for the others do
    // not involve it.
    Responder->paths = {"/y/chosen.qlr"};
    GuiMenus->ManageEvent(c.tag);
    EXPECT_EQ(*c.flag, 0) << name;
    EXPECT_EQ(SavePath, "") << name;
    // The recent item falls under default because its tag is computed at run time and cannot be a
    // case label.
    switch (c.tag) {
      case 101:
        // Making a new board leads to the board setup first, so the window state is checked and
        // not a new board.
        EXPECT_EQ(WindowsManager->state, TWindowsManager::BOARD_SETUP);
        break;
      case 102:
        EXPECT_EQ(LoadPath, "/y/chosen.qlr");
        break;
      case 104:
        EXPECT_EQ(ActiveBoard, nullptr);
        break;
      case 108:
        EXPECT_EQ(ImportPath, "/y/chosen.qlr");
        EXPECT_EQ(Responder->records.back().title, "Import Image As Panel");
        break;
      case 110:
        EXPECT_EQ(QuitRequested, 1);
        break;
      default:
        EXPECT_EQ(LoadPath, recent);
        break;
    }
    DropRequests();
  }
  // Unchanged boards are not asked about.
  OpenBoard();
  // Nothing in this test sets BoardModified back to 0. The newly opened board has to count as
  // unchanged by itself.
  GuiMenus->ManageEvent(110);
  EXPECT_TRUE(Responder->records.empty());
  EXPECT_EQ(QuitRequested, 1);
  // The list is shared by the whole program, so the test's own entry is taken out again.
  RecentFiles->RemovePath(recent);
}

TEST_F(MenusTest, SaveRequestersReplaceTheExtensionAndAskBeforeReplacing) {
  OpenBoard();
  lastAccessedDirectory = "/start/";
  Responder->paths = {"/x/new.png"};
  GuiMenus->ManageEvent(106);
  // Without a path the proposal is folder plus board name, with no extension.
  EXPECT_EQ(Responder->records.back().path, "/start/page1");
  EXPECT_EQ(SavePath, "/x/new.qlr");
  DropRequests();

  // The proposal is now the board's own path without its extension. The answer "/x/a" has none
  // either, and the template command adds ".qlt".
  ActiveBoard->path = "/x/a.qlr";
  Responder->paths = {"/x/a"};
  GuiMenus->ManageEvent(107);
  EXPECT_EQ(Responder->records.back().path, "/x/a");
  EXPECT_EQ(Responder->records.back().filter, "Quillora template file:qlt");
  EXPECT_EQ(SavePath, "/x/a.qlt");
  DropRequests();

  // Another existing file behind the changed extension: asked; No records nothing.
  const std::string existing = TestFolder() + "taken.qlr";
  SaveFileAtomically(existing, [](TStream& s) { return s.WriteChars("brql"); });
  // The name picked, taken.png, does not exist on disk. The question can come up only if the check
  // is made on the final name, taken.qlr.
  Responder->paths = {TestFolder() + "taken.png"};
  // This question is answered with plain 0 for No and 1 for Yes, unlike the save-first question
  // with its three ANSWER_ values.
  Responder->answers = {0};
  GuiMenus->ManageEvent(106);
  EXPECT_EQ(Responder->records.back().text,
            "The file " + existing + " already exists! Do you want to replace it?");
  EXPECT_EQ(SavePath, "");
  Responder->paths = {TestFolder() + "taken.png"};
  Responder->answers = {1};
  GuiMenus->ManageEvent(106);
  EXPECT_EQ(SavePath, existing);
}

TEST_F(MenusTest, ViewCommands) {
  OpenBoard();
  ViewRotation = 0;
  // Each command turns by -90 degrees, and the fourth comes back to 0 instead of reaching -360.
  const int32_t expected[] = {-90, -180, -270, 0};
  for (int32_t rotation : expected) {
    GuiMenus->ManageEvent(705);
    EXPECT_EQ(ViewRotation, rotation);
  }
  // Zoom commands and the zoom keys share one 100 ms gate.
  FakeNow += 1000;
  const int32_t zoom = ActiveBoard->zoom;
  GuiMenus->ManageEvent(701);
  const int32_t once = ActiveBoard->zoom;
  EXPECT_NE(once, zoom);
  // Only 50 ms after the first zoom, so the next command is refused and the zoom stays as it was.
  FakeNow += 50;
  GuiMenus->ManageEvent(701);
  EXPECT_EQ(ActiveBoard->zoom, once);
  // This is 250 ms after the zoom that worked and 200 ms after the refused one, so the gate is
  // open whichever of them it counts from. One step out then cancels one step in exactly.
  FakeNow += 200;
  GuiMenus->ManageEvent(702);
  EXPECT_EQ(ActiveBoard->zoom, zoom);

  const int32_t grid = ShowGrid;
  GuiMenus->ManageEvent(713);
  // ShowGrid is 0 or 1 and its starting value is not fixed here, so the expected value is derived
  // from it. The second 713 below puts it back.
  EXPECT_EQ(ShowGrid, 1 - grid);
  EXPECT_EQ(MenuChecked(GuiMenus->MshowGrid.get()), ShowGrid == 1);
  GuiMenus->ManageEvent(713);
  GuiMenus->ManageEvent(707);
  EXPECT_EQ(ViewFlippedHorizontally, 1);
  EXPECT_EQ(ViewMirrorFactorX, -1.0f);
  // The second flip also restores the global view state for the tests that follow.
  GuiMenus->ManageEvent(707);
  EXPECT_EQ(ViewMirrorFactorX, 1.0f);
}

// The update check with the product's addresses set, web pages opened into
// a list; every setting back afterwards.
class UpdateCheckTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    ProductWebUrl = "https://example.invalid/";
    UpdateCheckEnabled = 1;
    // The lambda holds this fixture's pointer, so TearDown must replace the hook before the
    // fixture is destroyed.
    OpenUrlHook = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
  }
  void TearDown() override {
    ProductWebUrl = page;
    UpdateCheckUrl = address;
    UpdateCheckEnabled = enabled;
    UpdateCheckTimeoutMs = timeout;
    // SetUp leaves this hook alone, but a test may point it at a lambda that refers to its own
    // local variables, which are gone by now.
    FetchTextHook = FetchUpdateText;
    OpenUrlHook = OpenDesktopUrl;
    MenusTest::TearDown();
  }
  // These initialisers run when the fixture is constructed, before SetUp changes the globals, so
  // they hold the values to return to.
  const std::string page = ProductWebUrl, address = UpdateCheckUrl;
  const int32_t enabled = UpdateCheckEnabled, timeout = UpdateCheckTimeoutMs;
  std::vector<std::string> opened;
};

TEST_F(UpdateCheckTest, ReadsTheFullLine) {
  UpdateCheckUrl = "https://example.invalid/version.txt";
  std::string served;
  bool reachable = true;
  // The fetch is replaced, so the address above is not contacted. Both locals are captured by
  // reference, which lets the loop change the reply without setting the hook again.
  FetchTextHook = [&](const std::string&, std::string& text) {
    text = served;
    return reachable;
  };
  struct TCase {
    std::string text;
    std::string message;
  };
  // Spaces inside the number are ignored, so "1 . 081" reads as 1.081. Carriage returns are
  // accepted. The key is case-sensitive: "Full:" and "version:" do not count, which leaves nothing
  // to parse.
  const TCase cases[] = {
      {"name:Quillora\nfull:1 . 081\n", "There is no new updates!"},
      {"full:1.080\r\nfull:1.081\r\n", "There is no new updates!"},
      {"full:1.090\n",
       "A new version of Quillora is available. Would you like to visit the "
       "Quillora web site to download it?"},
      {"Full:1.081\nversion:1.081\n", "Version parse error!"},
  };
  for (const TCase& c : cases) {
    served = c.text;
    Responder->records.clear();
    Responder->answers = {1};
    GuiMenus->ManageEvent(804);
    // Calling back() on an empty vector is undefined, so the test stops here if no message came.
    ASSERT_FALSE(Responder->records.empty()) << c.text;
    EXPECT_EQ(Responder->records.back().text, c.message) << c.text;
  }
  // Every case has a Yes queued, but just the 1.090 case asks a question, so one page was opened.
  EXPECT_EQ(opened.size(), 1u);
  // The served text is still the last case's, which gave a parse error. The different message now
  // shows that the failed fetch decides, not the text.
  reachable = false;
  Responder->answers = {1};
  GuiMenus->ManageEvent(804);
  EXPECT_EQ(Responder->records.back().text,
            "Online checking error! Would you like to visit the Quillora web site to manualy "
            "check if there is an updated version available?");
  EXPECT_EQ(opened.size(), 2u);
  // With several "full:" lines the last one wins, so the result is "3" and not "1.2".
  EXPECT_EQ(ParseRemoteVersion("full: 1.2 \nfull:3"), "3");
}

TEST_F(UpdateCheckTest, FetchesTheVersionFileFromAServer) {
  TLoopbackServer server({{"/version.txt", HttpResponse(200, "full:1.081\n")}, {"/silent", ""}});
  ASSERT_NE(server.Port(), 0);
  // FetchTextHook is not replaced in this test, so the check makes a real request to the local
  // server.
  UpdateCheckUrl = server.Url("/version.txt");
  GuiMenus->ManageEvent(804);
  EXPECT_EQ(Responder->Texts(), std::vector<std::string>{"There is no new updates!"});
  // A server that never answers: the check gives up and offers the page.
  // Each check gives up after 300 ms. On a loaded machine one may give up
  // before its request has even reached the server: check again until one
  // has (the server's thread counts it when it gets to it).
  Responder->records.clear();
  UpdateCheckTimeoutMs = 300;
  UpdateCheckUrl = server.Url("/silent");
  int32_t checks = 0;
  EXPECT_TRUE(ProcessToolkitEventsUntil([&] {
    ++checks;
    Responder->answers = {0};
    GuiMenus->ManageEvent(804);
    // The version file has already been counted as one request, so more than one means that a
    // silent check has arrived.
    return server.Requests() > 1;
  }));
  // Each check must report exactly one error, so the number of messages equals the number of
  // checks.
  EXPECT_EQ(Responder->Texts(),
            std::vector<std::string>(
                static_cast<size_t>(checks),
                "Online checking error! Would you like to visit the Quillora web site to manualy "
                "check if there is an updated version available?"));
  EXPECT_TRUE(opened.empty());
  // One request for the version file and at most one for each silent check. It may be fewer,
  // because a check can give up before its request is counted.
  EXPECT_LE(server.Requests(), 1 + checks);
}

TEST_F(MenusTest, AManualThatCannotBeOpenedIsReportedWithItsPath) {
  const std::string folder = EnsureTrailingSlash(ExecutableFolder());
  std::vector<std::string> opened;
  // Notes the address and reports failure, so the test can see both what was asked for and how the
  // refusal is handled.
  const auto failing = [&](const std::string& url) {
    opened.push_back(url);
    return false;
  };
  const auto working = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  struct TCase {
    const char* page;
    std::function<bool(const std::string&)> opener;
    bool reported;
  };
  // The platform's own opener refuses a page that is not there, and starts
  // nothing.
  const TCase cases[] = {
      {"doc/index_help.html", failing, true},
      {"doc/no_such_page.html", OpenDesktopUrl, true},
      {"doc/index_help.html", working, false},
  };
  for (const TCase& c : cases) {
    ManualPage = c.page;
    OpenUrlHook = c.opener;
    Responder->records.clear();
    GuiMenus->ManageEvent(801);
    const std::string path = folder + c.page;
    if (c.reported)
      EXPECT_EQ(Responder->Texts(),
                std::vector<std::string>{"The help page could not be opened:\n" + path})
          << c.page;
    else
      EXPECT_TRUE(Responder->records.empty()) << c.page;
  }
  // Two entries for three cases: the platform's opener in the second case does not write to this
  // list.
  EXPECT_EQ(opened, (std::vector<std::string>{folder + "doc/index_help.html",
                                              folder + "doc/index_help.html"}));
  // The fixture does not restore these two globals, and the hook still refers to the local list,
  // so both are set back here.
  ManualPage = "doc/index_help.html";
  OpenUrlHook = OpenDesktopUrl;
}

TEST_F(MenusTest, PanelResizeToCommandsFollowTheBoardAreas) {
  // The board areas come from a preset file; at scale 1 board pixels are
  // view pixels.
  const int32_t canvasWidth = CanvasWidth, canvasHeight = CanvasHeight;
  CanvasWidth = CanvasHeight = 0;
  auto parameters = std::make_shared<TBoardParameters>();
  TStreamRef preset =
      OpenReadStream(std::string(QUILLORA_FIXTURES_DIR) + "/app/panel_sizes_board.txt");
  ASSERT_TRUE(preset);
  parameters->LoadParameters(preset.get());
  if (ActiveBoard) CloseActiveBoard();
  auto board = std::make_shared<TBoard>();
  ActiveBoard = board;
  board->Make(parameters);
  OpenActiveBoard();
  ASSERT_EQ(board->scale, 1.0);
  struct TCase {
    int32_t tag;
    int32_t guidesAcross;  // nPanelsHorizontal for the command
    double x, y, w, h;     // the panel afterwards, from the board's corner
  };
  // Panel Guides Size keeps the panel's centre: (340 - 20) / 2 by
  // (240 - 2 * 30) / 3 around (150, 100).
  const TCase cases[] = {
      {402, 2, 0, 0, 400, 300},  {403, 2, 20, 10, 360, 280}, {404, 2, 30, 30, 340, 240},
      {405, 2, 70, 70, 160, 60}, {405, 0, 50, 40, 200, 120},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.tag);
    // Each case gets a new panel, so an earlier resize cannot affect it. Its centre is (50 + 100,
    // 40 + 60) = (150, 100). A guide cell of 160 by 60 around that starts at (150 - 80, 100 - 30)
    // = (70, 70), as the first 405 row expects.
    auto panel = board->AddPanel(board->x + 50, board->y + 40, 200, 120, 0);
    ChangeSelectedElementHook(panel.get());
    ASSERT_EQ(ActivePanel.get(), panel.get());
    // The board was made from this same object, so the change reaches the command. With 0 guides
    // across there is no cell to fit and the panel keeps its shape.
    parameters->nPanelsHorizontal = c.guidesAcross;
    // A copy kept by the previous case would make the check for the last one fail, as that expects
    // none. Its data is deleted before the reference is dropped.
    if (UndoManager->SpecialOneStateUndo) {
      UndoManager->SpecialOneStateUndo->DeleteData();
      UndoManager->SpecialOneStateUndo = nullptr;
    }
    GuiMenus->ManageEvent(c.tag);
    EXPECT_NEAR(panel->x - board->x, c.x, 0.5);
    EXPECT_NEAR(panel->y - board->y, c.y, 0.5);
    EXPECT_NEAR(panel->w, c.w, 0.5);
    EXPECT_NEAR(panel->h, c.h, 0.5);
    // The shape before is kept for undo, unless there is nothing to fit.
    EXPECT_EQ(UndoManager->SpecialOneStateUndo != nullptr, c.guidesAcross > 0);
  }
  CanvasWidth = canvasWidth;
  CanvasHeight = canvasHeight;
}
