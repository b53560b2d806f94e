// The Presets Manager and the New Name window driven headless through their
// real controls, requesters and questions answered by script, in a
// temporary user folder: choosing kinds and rows, moving (the files' bytes),
// renaming, importing, exporting, deleting and the three save rows, with
// every refusal leaving the files as they were.
#include "widgets/brushes/presets_manager.h"

#include <string>
#include <vector>

#include "presets_manager_setup.h"

namespace {

using TFiles = std::map<std::string, std::string>;

// Gives the suite its name; the tools to drive the windows (Open, ChooseKind, ChooseRow, Click,
// Files) come from the fixture. The tests rely on its starting state of two presets per kind: Pen
// and Ink, Hard eraser and Soft eraser, Basic and Skin, Standing and Sitting, A4 and Square, with
// the first of each pair current. Pen draws with shapes[0] and Ink with shapes[1].
class PresetsManager : public PresetsManagerFixture {};

TEST_F(PresetsManager, FirstOpeningListsTheBrushesAndShowsWhatIsInUse) {
  Open();
  // The whole sequence is compared, so opening must switch the windows manager exactly once; a
  // second switch would show up as an extra entry.
  EXPECT_EQ(states, (std::vector<int32_t>{TWindowsManagerState::PRESETS_MANAGER}));
  ASSERT_EQ(manager->CBtypes->CountItems(), 5);
  const std::vector<std::string> kinds = {"Brushes", "Erasers", "Swatches", "Poses",
                                          "Board templates"};
  for (int32_t i = 0; i < 5; i++) EXPECT_EQ(manager->CBtypes->ItemText(i), kinds[size_t(i)]);
  EXPECT_EQ(manager->CBtypes->SelectedItem(), 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Pen", "Ink"}));
  // -1 means no row is chosen. Moving, renaming and deleting need a chosen preset, so their
  // buttons start disabled, while loading and saving the whole kind do not.
  EXPECT_EQ(manager->LBPresetList->SelectedItem(), -1);
  for (const TGadgetRef& button :
       {manager->BpushUp, manager->BpushDown, manager->Brename, manager->Bdelete})
    EXPECT_TRUE(button->Disabled()) << button->Text();
  EXPECT_FALSE(manager->Bload->Disabled());
  EXPECT_FALSE(manager->BsaveAllitems->Disabled());
  EXPECT_EQ(manager->TFcurrentTool->GetText(), "Pen");
  EXPECT_FALSE(manager->BsaveTool->Disabled());
  EXPECT_EQ(manager->TFcurrentSwatches->GetText(), "Basic");
  EXPECT_EQ(manager->TFcurrentBoardTemplate->GetText(), "A4");
  // Ok is 75 wide and centred in a 400 wide client area; integer division gives 325 / 2 = 162.
  EXPECT_EQ(manager->Bok->X(), (400 - 75) / 2);
  EXPECT_EQ(manager->Bok->Y(), 460);
  // The two buttons sit around the thirds of a 350 wide window. In integers 350 / 3 = 116, so Ok
  // starts at 74; 2 * 350 is multiplied first, 700 / 3 = 233, so Cancel starts at 201.
  EXPECT_EQ(GGrename->Bok->X(), 350 / 3 - 42);
  EXPECT_EQ(GGrename->Bcancel->X(), 2 * 350 / 3 - 32);
}

TEST_F(PresetsManager, ARowEnablesTheItemButtonsAndAnotherKindClearsIt) {
  Open();
  ChooseRow(1);
  // Compares pointers: the manager must hold the very object in BrushPresets, since renaming,
  // moving and deleting act on it and not on a copy.
  ASSERT_EQ(manager->PresetItem, BrushPresets.back());
  for (const TGadgetRef& button :
       {manager->BpushUp, manager->BpushDown, manager->Brename, manager->Bdelete})
    EXPECT_FALSE(button->Disabled()) << button->Text();
  ChooseKind(M::ERASERS);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Hard eraser", "Soft eraser"}));
  // The chosen preset has to be dropped with its kind. If it stayed, Delete or Rename would act on
  // a brush while the list shows erasers.
  EXPECT_FALSE(manager->PresetItem);
  EXPECT_TRUE(manager->Bdelete->Disabled());
  // A later opening keeps the kind and the rows.
  Click(manager->Bok);
  Open();
  EXPECT_EQ(manager->CBtypes->SelectedItem(), M::ERASERS);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Hard eraser", "Soft eraser"}));
}

TEST_F(PresetsManager, MovingSwapsTheOrdersAndRewritesBothFilesOnly) {
  Open();
  ChooseRow(1);
  // Erasers are stored in the same folder as brushes, so an eraser's bytes are kept to prove that
  // moving a brush rewrites just the two files that swapped.
  const std::string eraserFile = ToolFile("Hard eraser");
  Click(manager->BpushUp);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ink", "Pen"}));
  EXPECT_EQ(Names(manager->Presets()), (std::vector<std::string>{"Ink", "Pen"}));
  // The moved preset stays chosen at its new place.
  EXPECT_EQ(manager->PresetItem, BrushPresets.front());
  EXPECT_EQ(manager->LBPresetList->SelectedItem(), 0);
  // The dashes are part of the searched text, so the order line must directly follow the
  // separator. Ink moved from row 1 to 0 and Pen from 0 to 1, and each file must carry its new
  // number.
  const std::string tail = "-----------------------------\r\nlist order:";
  EXPECT_NE(ToolFile("Ink").find(tail + "0\r\n"), std::string::npos);
  EXPECT_NE(ToolFile("Pen").find(tail + "1\r\n"), std::string::npos);
  EXPECT_EQ(ToolFile("Hard eraser"), eraserFile);

  // At either end nothing moves and no file is written: a line the writer
  // would drop stays in both.
  for (const char* name : {"Ink", "Pen"}) Append(GameCustom->pathPresetsTools + name + ".txt");
  // Taken after the extra lines are appended. Any rewrite, even one with unchanged settings, would
  // lose such a line and make the later comparison fail.
  const TFiles before = Files();
  // Ink is still chosen at row 0 from the move before, so up has nowhere to go. Row 1 is then
  // chosen to try the same with down at the other end.
  Click(manager->BpushUp);
  ChooseRow(1);
  Click(manager->BpushDown);
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ink", "Pen"}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PresetsManager, EqualOrdersAreNumberedBeforeTheSwap) {
  // With both orders at 7 a plain swap would exchange 7 for 7 and change nothing. The presets must
  // first be numbered by their rows, Pen 0 and Ink 1, and then swapped to Ink 0 and Pen 1.
  for (const TSuperBrushToolRef& brush : BrushPresets) brush->listOrder = 7;
  Open();
  ChooseRow(0);
  Click(manager->BpushDown);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ink", "Pen"}));
  EXPECT_EQ(BrushPresets.front()->listOrder, 0);
  EXPECT_EQ(BrushPresets.back()->listOrder, 1);
  // The numbers must reach the files as well as the objects, or the next load would bring back two
  // equal orders.
  EXPECT_NE(ToolFile("Ink").find("list order:0\r\n"), std::string::npos);
  EXPECT_NE(ToolFile("Pen").find("list order:1\r\n"), std::string::npos);
}

TEST_F(PresetsManager, RenameThroughTheNewNameWindow) {
  Open();
  ChooseRow(0);
  // The bytes from before the rename are compared with the file under the new name, so a rename
  // must carry the content over unchanged and not write the preset's settings afresh.
  const std::string bytes = ToolFile("Pen");
  Click(manager->Brename);
  EXPECT_EQ(states.back(), TWindowsManagerState::RENAME);
  EXPECT_FALSE(renameWindow->Hidden());
  // The window opens with the preset's present name in the field. The second rename below depends
  // on that, as it presses Ok without typing anything.
  EXPECT_EQ(GGrename->TFtext->GetText(), "Pen");
  GGrename->TFtext->SetText("Fine liner");
  Click(GGrename->Bok);
  EXPECT_EQ(states.back(), TWindowsManagerState::PRESETS_MANAGER);
  EXPECT_TRUE(renameWindow->Hidden());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Fine liner", "Ink"}));
  EXPECT_EQ(BrushPresets.front()->name, "Fine liner");
  EXPECT_EQ(ToolFile("Fine liner"), bytes);
  // The old file must be gone too; if it were left behind, the next start would find two presets
  // with the same content.
  EXPECT_EQ(FileType(GameCustom->pathPresetsTools + "Pen.txt"), FILETYPE_NONE);
  // The toolbox's combo lists the new name at once.
  EXPECT_EQ(GGbitmapLayer->CBToolsPresets->ItemText(0), "Fine liner");
  // Its own name again renames nothing and says nothing.
  Click(manager->Brename);
  Click(GGrename->Bok);
  EXPECT_EQ(ToolFile("Fine liner"), bytes);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PresetsManager, RefusedNamesLeaveEveryFileAsItWas) {
  // One refused rename: the kind to list, the name to type and the message expected. The name is a
  // std::string because one of the cases is built by length.
  struct Case {
    int32_t kind;
    std::string name;
    // Points into notValid or taken, so both strings have to outlive the cases and stay
    // unmodified.
    const char* message;
  };
  const std::string notValid = "The name is not valid!";
  const std::string taken = "A preset with that name already exists!";
  std::vector<Case> cases;
  for (const char* name :
       {"", " ", "..", "../x", "a/b", "a\\b", ".x", "x ", "\t", "\xc3\xa9", "x\ny"})
    cases.push_back({M::BRUSHES, name, notValid.c_str()});
  // One character over the limit of 64; the end of the test shows that exactly 64 are accepted.
  cases.push_back({M::BRUSHES, std::string(65, 'w'), notValid.c_str()});
  cases.push_back({M::BRUSHES, "Hard eraser", taken.c_str()});  // erasers share the folder
  cases.push_back({M::ERASERS, "Ink", taken.c_str()});
  cases.push_back({M::SWATCHES, "Skin", taken.c_str()});
  cases.push_back({M::SWATCHES, "dynamic", taken.c_str()});  // the recent colours' file
  cases.push_back({M::POSES, "Sitting", taken.c_str()});
  cases.push_back({M::BOARD_TEMPLATES, "Square", taken.c_str()});
  Open();
  const TFiles before = Files();
  for (const Case& c : cases) {
    ChooseKind(c.kind);
    // Choosing a kind clears the chosen row, so a row has to be chosen again for each case before
    // Rename is enabled.
    ChooseRow(0);
    // A copy, not a reference: a rename that wrongly went through would change the object's name,
    // and a reference would then compare equal to itself.
    const std::string name = manager->PresetItem->name;
    Click(manager->Brename);
    GGrename->TFtext->SetText(c.name);
    Click(GGrename->Bok);
    ASSERT_FALSE(Messages().empty()) << c.name;
    EXPECT_EQ(Messages().back(), c.message) << c.name;
    EXPECT_EQ(manager->PresetItem->name, name) << c.name;
    EXPECT_EQ(Files(), before) << c.name;
  }
  // 64 characters are a name.
  ChooseKind(M::BRUSHES);
  ChooseRow(0);
  // Calls the rename directly, past the New Name window; 0 is the result for success.
  ASSERT_TRUE(manager->RenameItem(std::string(64, 'w')) == 0);
  EXPECT_EQ(BrushPresets.front()->name, std::string(64, 'w'));
}

TEST_F(PresetsManager, CancelClosesBothWindowsAndRebuildsThePresetsWindow) {
  Open();
  ChooseRow(1);
  Click(manager->Brename);
  // A preset the Presets window does not show yet.
  auto extra = std::make_shared<TBrushTool>();
  extra->Make("Extra", shapes[0]);
  // Put straight into the list without telling any window. The Presets window can then reach three
  // rows only if closing the manager rebuilds it.
  BrushPresets.push_back(extra);
  // Typed but not confirmed: Cancel has to discard it, so no file of that name may appear.
  GGrename->TFtext->SetText("Brush pen");
  Click(GGrename->Bcancel);
  EXPECT_EQ(states.back(), TWindowsManagerState::NORMAL);
  EXPECT_TRUE(managerWindow->Hidden());
  EXPECT_TRUE(renameWindow->Hidden());
  EXPECT_EQ(BrushPresets.back()->name, "Extra");
  EXPECT_EQ(FileType(GameCustom->pathPresetsTools + "Brush pen.txt"), FILETYPE_NONE);
  ASSERT_EQ(GGbrushPresetsList->BrushToolsButtons.size(), 3U);
  EXPECT_EQ(GGbrushPresetsList->BrushToolsButtons[2]->Text(), "Extra");
  // Ok closes the manager the same way.
  BrushPresets.pop_back();
  // With the extra preset removed again, the row count must fall from 3 back to 2, which shows
  // that Ok rebuilds the Presets window as Cancel does.
  Open();
  Click(manager->Bok);
  EXPECT_EQ(states.back(), TWindowsManagerState::NORMAL);
  EXPECT_TRUE(managerWindow->Hidden());
  EXPECT_EQ(GGbrushPresetsList->BrushToolsButtons.size(), 2U);
}

TEST_F(PresetsManager, ImportAddsTheFileAsTheLastPresetOfItsKind) {
  // A brush "Soft" written elsewhere by the program's own writer.
  auto soft = std::make_shared<TBrushTool>();
  soft->Make("Soft", shapes[1]);
  // A size picked to be recognised later both in the imported object and in the file written for
  // it.
  soft->sizeDefault = 33;
  const std::string source = Outside("Soft.txt");
  SaveOutside(&TGameCustom::pathPresetsTools, *soft);
  Open();
  ChooseRow(0);
  // The answer has to be queued before the click, because the requester opens and is answered
  // while the click is handled.
  boards.responder->paths.push_back(source);
  Click(manager->Bload);
  ASSERT_EQ(boards.responder->records.size(), 1U);
  EXPECT_EQ(boards.responder->records[0].kind, TScriptedDialogResponder::REQUEST_FILE);
  EXPECT_EQ(boards.responder->records[0].title, "Load");
  EXPECT_EQ(boards.responder->records[0].filter, "Tool preset text file:txt");
  // The requester starts in the last used folder, here still the root. After the import that
  // folder becomes the one the file came from.
  EXPECT_EQ(boards.responder->records[0].path, root);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Pen", "Ink", "Soft"}));
  const TSuperBrushToolRef added = BrushPresets.back();
  EXPECT_EQ(added->sizeDefault, 33);
  // Orders count from 0, so beside Pen at 0 and Ink at 1 the imported preset gets 2, whatever
  // order its source file held.
  EXPECT_EQ(added->listOrder, 2);
  // The shape must be resolved to the object already loaded, not to a second copy, because the
  // dabs are kept or freed per shape object.
  EXPECT_EQ(added->BrushData, shapes[1]);
  EXPECT_NE(ToolFile("Soft").find("size:33\r\n"), std::string::npos);
  EXPECT_EQ(lastAccessedDirectory, root + "outside/");
  // Neither current nor chosen.
  EXPECT_NE(CurrentBrushTool, added);
  EXPECT_EQ(manager->PresetItem, BrushPresets.front());
  EXPECT_EQ(GGbitmapLayer->CBToolsPresets->CountItems(), 3);

  // "Soft.txt" again beside "Soft": refused, nothing written.
  const TFiles before = Files();
  boards.responder->paths.push_back(source);
  Click(manager->Bload);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"A preset with that name already exists!"}));
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(BrushPresets.size(), 3U);
  // Cancelled: nothing at all.
  Click(manager->Bload);
  EXPECT_EQ(Messages().size(), 1U);
  EXPECT_EQ(BrushPresets.size(), 3U);
}

// An import builds a temporary brush before its name is refused. Letting that brush go must not
// free the dabs of a shape that the spline tool still draws with, even though no preset in the
// lists uses it.
TEST_F(PresetsManager, ARefusedImportKeepsTheDabsASplinePenDrawsWith) {
  auto spare = MakeHardRoundBrushData();
  spare->name = "spare";
  shapeSet->AddBrushData(spare);
  // SplineBrushTool is a global, so the former tool is kept here and put back at the end of the
  // test for whatever runs next.
  const TSuperBrushToolRef savedPen = SplineBrushTool;
  auto pen = std::make_shared<TBrushTool>();
  pen->Make("spline pen", spare);
  SplineBrushTool = pen;
  // A brush "Ink" drawing with the spare shape: its name is taken.
  auto ink = std::make_shared<TBrushTool>();
  // Shares the shape with the spline pen on purpose: dropping this brush is what could free the
  // dabs.
  ink->Make("Ink", spare);
  SaveOutside(&TGameCustom::pathPresetsTools, *ink);
  Open();
  boards.responder->paths.push_back(root + "outside/Ink.txt");
  Click(manager->Bload);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"A preset with that name already exists!"}));
  EXPECT_FALSE(spare->TemplateDabs.empty());
  SplineBrushTool = savedPen;
}

TEST_F(PresetsManager, ImportOfEachKindAndWrongFiles) {
  struct Case {
    // The kind listed when the file is picked; the same empty file is tried under several kinds,
    // since each has a loader of its own to refuse it.
    int32_t kind;
    std::string fixture;  // under tests/fixtures/presets_manager/bad/
  };
  // Ends with a slash, so a fixture name is simply appended, and the empty name at the end of the
  // table yields the folder.
  const std::string bad = std::string(QUILLORA_FIXTURES_DIR) + "/presets_manager/bad/";
  const std::vector<Case> wrong = {{M::BRUSHES, "eraser_under_brushes.txt"},
                                   {M::BRUSHES, "empty.txt"},
                                   {M::ERASERS, "empty.txt"},
                                   {M::SWATCHES, "eraser_under_brushes.txt"},
                                   {M::SWATCHES, "empty.txt"},
                                   {M::POSES, "other_format.pos"},
                                   {M::POSES, "empty.txt"},
                                   {M::BOARD_TEMPLATES, "empty.txt"},
                                   {M::BOARD_TEMPLATES, "board_without_page.txt"},
                                   {M::BRUSHES, "missing.txt"},
                                   {M::BRUSHES, ""}};  // the folder itself
  Open();
  const TFiles before = Files();
  for (const Case& c : wrong) {
    ChooseKind(c.kind);
    const std::vector<std::string> rows = Rows();
    // Cleared on every turn, so the texts compared below belong to this file alone and a second
    // message would be noticed.
    boards.responder->records.clear();
    boards.responder->paths.push_back(bad + c.fixture);
    Click(manager->Bload);
    EXPECT_EQ(boards.responder->Texts(), (std::vector<std::string>{"Wrong file!"})) << c.fixture;
    EXPECT_EQ(Rows(), rows) << c.fixture;
    EXPECT_EQ(Files(), before) << c.fixture;
  }

  // Files the program wrote, one per kind, under new names.
  const std::string outside = Outside("");
  auto set = std::make_shared<TSwatchesSet>();
  set->Make("Sea");
  // The literal has its top bit set and does not fit a signed 32-bit value as written, hence the
  // unsigned suffix and the cast.
  set->colors.assign(6, int32_t(0xFFFF8000u));
  SaveOutside(&TGameCustom::pathPresetsSwatches, *set);
  auto templ = std::make_shared<TBoardParameters>();
  templ->MakeForSize(600, 400);
  templ->name = "Wide";
  SaveOutside(&TGameCustom::pathPresetsBoards, *templ);
  auto pose = MakePose("Running", 9);
  SaveOutside(&TGameCustom::pathPoses, *pose);
  // One import that must succeed: the kind, the file outside, the rows expected afterwards and the
  // path, relative to the user folder, where the program must write its own copy.
  struct Made {
    int32_t kind;
    const char* file;
    std::vector<std::string> rows;
    std::string written;
  };
  const std::vector<Made> made = {
      {M::SWATCHES, "Sea.txt", {"Basic", "Skin", "Sea"}, "swatches/Sea.txt"},
      {M::BOARD_TEMPLATES, "Wide.txt", {"A4", "Square", "Wide"}, "boards/Wide.txt"},
      {M::POSES, "Running.pos", {"Standing", "Sitting", "Running"}, "poses/Running.pos"}};
  for (const Made& m : made) {
    ChooseKind(m.kind);
    boards.responder->paths.push_back(outside + m.file);
    // Counted before each import: a pose must refresh its view exactly once, and the other kinds
    // must not refresh it at all.
    const int32_t refreshes = poseRefreshes;
    Click(manager->Bload);
    EXPECT_EQ(Rows(), m.rows) << m.file;
    EXPECT_EQ(Files().count(m.written), 1U) << m.file;
    EXPECT_EQ(manager->Presets().back()->listOrder, 2) << m.file;
    EXPECT_EQ(poseRefreshes, refreshes + (m.kind == M::POSES ? 1 : 0)) << m.file;
  }
  EXPECT_EQ(SwatchesSets.back()->colors, set->colors);
  EXPECT_EQ(BoardTemplates->back()->width, 600);
  EXPECT_EQ(GGcolors->CBswatchesSets->CountItems(), 3);
  // An import adds to the lists but switches nothing: the first set, template and pose all stay
  // current.
  EXPECT_EQ(CurrentSwatchesSet, SwatchesSets.front());
  EXPECT_EQ(CurrentBoardTemplate, BoardTemplates->front());
  EXPECT_EQ(CurrentPosePreset, PosePresets.front());
}

// A preset takes its name from the file's stem, so the stem must pass the same rules as a typed
// name: no leading dot, no space at either end, no characters outside ASCII.
TEST_F(PresetsManager, ImportedStemsMustBeValidNames) {
  Open();
  const std::string outside = Outside("");
  const TFiles before = Files();
  for (const char* stem : {".hidden", "x ", " x", "\xc3\xa9t\xc3\xa9"}) {
    const std::string path = outside + stem + ".txt";
    ASSERT_TRUE(SaveFileAtomically(path, [](TStream& s) { return s.WriteLine("brush"); }));
    boards.responder->records.clear();
    boards.responder->paths.push_back(path);
    Click(manager->Bload);
    EXPECT_EQ(boards.responder->Texts(), (std::vector<std::string>{"The name is not valid!"}))
        << stem;
    EXPECT_EQ(Files(), before) << stem;
    EXPECT_EQ(BrushPresets.size(), 2U) << stem;
  }
}

TEST_F(PresetsManager, SaveAllCopiesEveryFileOfTheKind) {
  Open();
  ChooseKind(M::ERASERS);
  const std::string target = Outside("");
  // Given without a closing slash, while lastAccessedDirectory is expected with one, so the
  // manager has to add it before joining file names to the folder.
  boards.responder->paths.push_back(root + "outside");
  Click(manager->BsaveAllitems);
  ASSERT_EQ(boards.responder->records.size(), 1U);
  EXPECT_EQ(boards.responder->records[0].kind, TScriptedDialogResponder::REQUEST_FOLDER);
  EXPECT_EQ(boards.responder->records[0].title, "Select a folder");
  // Brushes lie in the same source folder, yet just the two eraser files arrive: the copy follows
  // the presets of the listed kind, not the folder's contents.
  EXPECT_EQ(ListFolder(target), (std::vector<std::string>{"Hard eraser.txt", "Soft eraser.txt"}));
  EXPECT_EQ(ReadAll(target + "Hard eraser.txt"), ToolFile("Hard eraser"));
  EXPECT_EQ(lastAccessedDirectory, target);
  EXPECT_TRUE(Messages().empty());
  // A copy that fails says so once; the others are still made.
  ChooseKind(M::POSES);
  // A folder already bearing the destination's name makes this one copy fail, while Standing can
  // still be copied.
  ASSERT_TRUE(CreateFolder(target + "Sitting.pos"));
  boards.responder->paths.push_back(target);
  Click(manager->BsaveAllitems);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Some files could not be copied!"}));
  EXPECT_EQ(ReadAll(target + "Standing.pos"), ReadAll(GameCustom->pathPoses + "Standing.pos"));
}

TEST_F(PresetsManager, DeletingTheActiveBrushMakesTheFirstCurrentAndActive) {
  Open();
  const TSuperBrushToolRef pen = BrushPresets.front(), ink = BrushPresets.back();
  ChooseRow(0);
  // The answer to the question is queued before the click, like a requester's path; each answer
  // serves one question.
  boards.responder->answers.push_back(ANSWER_YES);
  Click(manager->Bdelete);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Are you sure you want to delete Pen ?"}));
  EXPECT_EQ(FileType(GameCustom->pathPresetsTools + "Pen.txt"), FILETYPE_NONE);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ink"}));
  // Pen was the current brush, the active tool and the brush the engine draws with. All three must
  // move on to Ink, or one of them would go on using a preset whose file is gone.
  EXPECT_EQ(CurrentBrushTool, ink);
  EXPECT_EQ(ActiveTool, ink);
  EXPECT_EQ(BrushEngine->BrushTool, ink);
  // The deleted preset's shape, which nothing else draws with, is freed.
  EXPECT_TRUE(shapes[0]->TemplateDabs.empty());
  EXPECT_FALSE(shapes[1]->TemplateDabs.empty());
  EXPECT_EQ(manager->TFcurrentTool->GetText(), "Ink");
  // The chosen preset is cleared with its row, so a further press of Delete has nothing to act on
  // until a row is chosen again.
  EXPECT_FALSE(manager->PresetItem);
  EXPECT_TRUE(manager->Bdelete->Disabled());
  EXPECT_EQ(GGbitmapLayer->CBToolsPresets->CountItems(), 1);

  // The last one stays.
  ChooseRow(0);
  // No answer is queued here: the refusal for the last remaining preset comes instead of the
  // question, and its file stays on disk.
  Click(manager->Bdelete);
  EXPECT_EQ(Messages().back(), "At least one item must remain in the list!");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ink"}));
  EXPECT_EQ(FileType(GameCustom->pathPresetsTools + "Ink.txt"), FILETYPE_FILE);
}

// The current brush and the active tool are separate. Deleting Pen must give the brush slot a new
// preset without taking the active slot from the eraser.
TEST_F(PresetsManager, DeletingTheCurrentBrushWhileTheEraserIsActive) {
  Click(GGbitmapLayer->IBeraser);
  ASSERT_EQ(ActiveTool, CurrentEraserTool);
  Open();
  // The tool row follows the active tool, not the listed kind: it names the eraser although the
  // list shows brushes.
  EXPECT_EQ(manager->TFcurrentTool->GetText(), "Hard eraser");
  const TSuperBrushToolRef eraser = CurrentEraserTool, ink = BrushPresets.back();
  ChooseRow(0);
  boards.responder->answers.push_back(ANSWER_YES);
  Click(manager->Bdelete);
  EXPECT_EQ(CurrentBrushTool, ink);
  EXPECT_EQ(ActiveTool, eraser);
  EXPECT_EQ(manager->TFcurrentTool->GetText(), "Hard eraser");
  EXPECT_TRUE(shapes[0]->TemplateDabs.empty());
  // Ink becomes the current brush and has its dabs ready although it is not active, and the
  // eraser's own shape must keep its dabs through the exchange.
  EXPECT_FALSE(shapes[1]->TemplateDabs.empty());
  EXPECT_FALSE(shapes[2]->TemplateDabs.empty());
}

TEST_F(PresetsManager, DeleteAnsweredOtherwiseOrRefusedByTheFileKeepsThePreset) {
  Open();
  ChooseKind(M::SWATCHES);
  const TFiles before = Files();
  // Anything but yes keeps the preset. The row is chosen again on every turn so that each click
  // really reaches the question.
  for (int32_t answer : {ANSWER_NO, ANSWER_CANCEL}) {
    ChooseRow(0);
    boards.responder->answers.push_back(answer);
    Click(manager->Bdelete);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Basic", "Skin"}));
    EXPECT_EQ(Files(), before);
  }
  // A file that cannot go (here a folder holding a file) keeps its preset.
  const std::string path = GameCustom->pathPresetsSwatches + "Basic.txt";
  // The preset's file is replaced by a folder of the same name with a file inside, so removing the
  // path must fail. The preset then has to stay listed and current, or the list and the disk would
  // disagree.
  ASSERT_TRUE(DeleteFile(path));
  ASSERT_TRUE(CreateFolder(path));
  ASSERT_TRUE(CopyFile(GameCustom->pathPresetsSwatches + "Skin.txt", path + "/inside.txt"));
  ChooseRow(0);
  boards.responder->answers.push_back(ANSWER_YES);
  Click(manager->Bdelete);
  EXPECT_EQ(Messages().back(), "The preset file can not be deleted!");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Basic", "Skin"}));
  EXPECT_EQ(CurrentSwatchesSet, SwatchesSets.front());
  EXPECT_EQ(FileType(path + "/inside.txt"), FILETYPE_FILE);
}

TEST_F(PresetsManager, DeletingTheCurrentSetTemplateOrPoseMakesTheFirstCurrent) {
  Open();
  struct Case {
    int32_t kind;
    std::string file;
  };
  for (const Case& c :
       {Case{M::SWATCHES, "swatches/Basic.txt"}, Case{M::BOARD_TEMPLATES, "boards/A4.txt"},
        Case{M::POSES, "poses/Standing.pos"}}) {
    ChooseKind(c.kind);
    // Row 0 holds the current preset of each of these kinds, so every turn also forces a new
    // current one to be picked.
    ChooseRow(0);
    boards.responder->answers.push_back(ANSWER_YES);
    Click(manager->Bdelete);
    EXPECT_EQ(Files().count(c.file), 0U) << c.file;
    EXPECT_EQ(Rows().size(), 1U) << c.file;
  }
  EXPECT_EQ(CurrentSwatchesSet, SwatchesSets.front());
  EXPECT_EQ(CurrentSwatchesSet->name, "Skin");
  EXPECT_EQ(manager->TFcurrentSwatches->GetText(), "Skin");
  // The Colors window shows the new set in its second block and lists it.
  EXPECT_EQ(GGcolors->SwatchesGroup->GetColorsArray_SecondPart()[0],
            SwatchesSets.front()->colors[0]);
  EXPECT_EQ(GGcolors->CBswatchesSets->CountItems(), 1);
  EXPECT_EQ(CurrentBoardTemplate->name, "Square");
  EXPECT_EQ(manager->TFcurrentBoardTemplate->GetText(), "Square");
  EXPECT_EQ(CurrentPosePreset, PosePresets.front());
  EXPECT_EQ(CurrentPosePreset->name, "Sitting");
  // Deleting the current pose has to refresh the pose view at least once; how often is left open.
  EXPECT_GE(poseRefreshes, 1);
}

TEST_F(PresetsManager, ToolRowSavesUnderItsOwnNameOrMakesANewActivePreset) {
  Open();
  const TSuperBrushToolRef pen = CurrentBrushTool;
  // Changes the object in memory alone; the file still has the old size until the row is saved.
  pen->sizeDefault = 41;
  // The field still reads Pen, so the save overwrites Pen's own file and the list stays at two
  // presets.
  Click(manager->BsaveTool);
  EXPECT_NE(ToolFile("Pen").find("size:41\r\n"), std::string::npos);
  EXPECT_EQ(BrushPresets.size(), 2U);

  // Edited again, then saved as "Pen wide": Pen goes back to its file.
  pen->sizeDefault = 90;
  manager->TFcurrentTool->SetText("Pen wide");
  Click(manager->BsaveTool);
  EXPECT_TRUE(Messages().empty());
  // The unsaved 90 belongs to the new preset. Pen is read back from its file, where the first save
  // had put 41.
  EXPECT_EQ(pen->sizeDefault, 41);
  EXPECT_NE(ToolFile("Pen").find("size:41\r\n"), std::string::npos);
  ASSERT_EQ(BrushPresets.size(), 3U);
  const TSuperBrushToolRef wide = BrushPresets.back();
  EXPECT_EQ(wide->name, "Pen wide");
  EXPECT_EQ(wide->sizeDefault, 90);
  EXPECT_EQ(wide->listOrder, 2);
  // The new preset draws with the same shape object as Pen, so switching between them must not
  // free its dabs.
  EXPECT_EQ(wide->BrushData, shapes[0]);
  EXPECT_NE(ToolFile("Pen wide").find("size:90\r\n"), std::string::npos);
  EXPECT_NE(ToolFile("Pen wide").find("list order:2\r\n"), std::string::npos);
  EXPECT_EQ(CurrentBrushTool, wide);
  EXPECT_EQ(ActiveTool, wide);
  EXPECT_EQ(BrushEngine->BrushTool, wide);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Pen", "Ink", "Pen wide"}));

  // Refused names change nothing.
  const TFiles before = Files();
  // Hard eraser is refused because its file lies in the same folder, Ink because it is in the list
  // itself. The last two are invalid as names, which gives the order of the messages below.
  for (const char* name : {"Hard eraser", "Ink", "a/b", ""}) {
    manager->TFcurrentTool->SetText(name);
    Click(manager->BsaveTool);
    EXPECT_EQ(Files(), before) << name;
    EXPECT_EQ(CurrentBrushTool, wide) << name;
  }
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"A preset with that name already exists!",
                                      "A preset with that name already exists!",
                                      "The name is not valid!", "The name is not valid!"}));
}

TEST_F(PresetsManager, AFailedSaveUnderANewNameKeepsThePresetAsItIs) {
  Open();
  const TSuperBrushToolRef pen = CurrentBrushTool;
  pen->sizeDefault = 90;
  // The tools folder is gone: no new file can be made.
  const std::string tools = GameCustom->pathPresetsTools;
  // Pointed at a folder that does not exist, and restored right after the click, so the checks and
  // the teardown work with the real path again.
  GameCustom->pathPresetsTools = root + "no such folder/";
  manager->TFcurrentTool->SetText("Pen wide");
  Click(manager->BsaveTool);
  GameCustom->pathPresetsTools = tools;
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"Save failed! The file Pen wide can not be created!"}));
  EXPECT_EQ(pen->name, "Pen");
  // The unsaved size must survive the failure: Pen may be put back to its file only once the new
  // preset has been written, or the user's edit would be lost in both places.
  EXPECT_EQ(pen->sizeDefault, 90);
  EXPECT_EQ(CurrentBrushTool, pen);
  EXPECT_EQ(BrushPresets.size(), 2U);
}

// The row needs both conditions: the active tool is the brush or eraser, and a layer is selected.
// The bucket breaks the first, clearing the selection breaks the second.
TEST_F(PresetsManager, ToolRowIsDisabledUnlessTheBrushOrEraserPaintsALayer) {
  Open();
  EXPECT_FALSE(manager->TFcurrentTool->Disabled());
  Click(GGbitmapLayer->IBbucket);
  Open();
  EXPECT_EQ(manager->TFcurrentTool->GetText(), "Not the active tool!");
  EXPECT_TRUE(manager->TFcurrentTool->Disabled());
  EXPECT_TRUE(manager->BsaveTool->Disabled());
  Click(GGbitmapLayer->IBbrush);
  ChangeSelectedElementB(nullptr);
  Open();
  EXPECT_EQ(manager->TFcurrentTool->GetText(), "Not the active tool!");
  EXPECT_TRUE(manager->BsaveTool->Disabled());
  // Saving it anyway writes nothing.
  const TFiles before = Files();
  // Called directly, past the disabled button, so the check has to exist inside the method as
  // well.
  manager->SaveTool();
  EXPECT_EQ(Files(), before);
}

TEST_F(PresetsManager, SwatchesRowSavesTheGridsColours) {
  Open();
  const TSwatchesSetRef basic = CurrentSwatchesSet;
  const std::vector<int32_t> shown = GGcolors->SwatchesGroup->GetColorsArray_SecondPart();
  // A copy of the set's own colours, to prove later that saving the edited grid under another name
  // leaves Basic untouched.
  const std::vector<int32_t> basicColors = basic->colors;
  // The grid's colours of the set differ from the set's: a swatch was saved.
  std::vector<int32_t> edited = shown;
  edited[0] = int32_t(0xFF00FF00u);
  // Changes just the grid; the set learns of the colour when the row is saved.
  GGcolors->SwatchesGroup->InitColors_SecondPart(edited);
  manager->TFcurrentSwatches->SetText("Greens");
  Click(manager->BsaveSwatches);
  ASSERT_EQ(SwatchesSets.size(), 3U);
  const TSwatchesSetRef greens = SwatchesSets.back();
  EXPECT_EQ(CurrentSwatchesSet, greens);
  EXPECT_EQ(greens->name, "Greens");
  EXPECT_EQ(greens->listOrder, 2);
  EXPECT_EQ(greens->colors[0], int32_t(0xFF00FF00u));
  EXPECT_EQ(basic->colors, basicColors);
  // The grid must still show the edited colour after the switch to Greens, not fall back to the
  // colours of Basic.
  EXPECT_EQ(GGcolors->SwatchesGroup->GetColorsArray_SecondPart()[0], int32_t(0xFF00FF00u));
  EXPECT_NE(ReadAll(GameCustom->pathPresetsSwatches + "Greens.txt").find("rgb:"),
            std::string::npos);
  EXPECT_EQ(GGcolors->CBswatchesSets->CountItems(), 3);
  // Under its own name the set takes the grid's colours into its file.
  edited[1] = int32_t(0xFF0000FFu);
  GGcolors->SwatchesGroup->InitColors_SecondPart(edited);
  Click(manager->BsaveSwatches);
  EXPECT_EQ(greens->colors[1], int32_t(0xFF0000FFu));
  // A fresh object read from the file by name, so the colour is proved to be on disk and not
  // merely in the set in memory.
  TSwatchesSet reread;
  reread.Make("Greens");
  reread.LoadParameters(nullptr);
  EXPECT_EQ(reread.colors[1], int32_t(0xFF0000FFu));
}

TEST_F(PresetsManager, BoardRowCopiesThePageIntoTheListedTemplate) {
  Open();
  const TBoardParametersRef a4 = CurrentBoardTemplate;
  const int32_t pageWidth = boards.board->PP->width;
  // If the widths already matched, the copy could not be told from no copy at all.
  ASSERT_NE(a4->width, pageWidth);
  Click(manager->BsaveBoardTemplate);
  EXPECT_EQ(CurrentBoardTemplate, a4);
  // The template is changed in place: the list and the current slot must still hold the same
  // object, and its name and order must not be overwritten by the page's.
  EXPECT_EQ(BoardTemplates->front(), a4);
  EXPECT_EQ(a4->name, "A4");
  EXPECT_EQ(a4->listOrder, 0);
  EXPECT_EQ(a4->width, pageWidth);
  EXPECT_NE(ReadAll(GameCustom->pathPresetsBoards + "A4.txt")
                .find("bleed width:" + std::to_string(pageWidth) + "\r\n"),
            std::string::npos);
  // The values are copied and the page keeps a parameters object of its own; were it shared,
  // editing the page would silently edit the template.
  EXPECT_NE(boards.board->PP, a4);

  // As a new template: A4 goes back to its file, the new one is current.
  boards.board->PP->width = pageWidth + 10;
  manager->TFcurrentBoardTemplate->SetText("Page");
  Click(manager->BsaveBoardTemplate);
  EXPECT_EQ(a4->width, pageWidth);
  ASSERT_EQ(BoardTemplates->size(), 3U);
  EXPECT_EQ(CurrentBoardTemplate, BoardTemplates->back());
  EXPECT_EQ(CurrentBoardTemplate->name, "Page");
  EXPECT_EQ(CurrentBoardTemplate->width, pageWidth + 10);
  EXPECT_EQ(CurrentBoardTemplate->listOrder, 2);
}

}  // namespace
