// The Brush Images Manager driven as the user drives it: its real controls,
// requesters and boxes scripted, a temporary user folder whose files are
// compared byte for byte.
#include <unistd.h>

#include "brush_images_manager_setup.h"

namespace {

using namespace brush_manager_test;

using BrushManager = BrushManagerTest;

TEST_F(BrushManager, OpensOnTheSetOfTheCurrentBrushOrEraser) {
  EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"basic", "second"}));
  EXPECT_EQ(manager->CBbrushesSets->SelectedItem(), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"dot", "ring", "leaf", "multi"}));
  EXPECT_EQ(manager->SelectedSwatch, nullptr);
  // The pen still draws with an image of the basic set, so the combo moves to the second set just
  // because the eraser is now the active tool and its image belongs there.
  CurrentEraserTool->SetBrushData(secondSet->GetBrushDataByName("dot"));
  ActiveTool = CurrentEraserTool;
  manager->UpdateGadgets();
  EXPECT_EQ(manager->CBbrushesSets->SelectedItem(), 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"dot"}));
}

TEST_F(BrushManager, ClickSelectsAndHoverNamesTheImage) {
  ClickCell(1, 0);
  EXPECT_EQ(SelectedName(), "ring");
  // Compares the pixmap itself, not its pixels: the swatch must show the selected picture held by
  // its brush data.
  EXPECT_EQ(Cell(1, 0)->Panel->Pixmap(), Cell(1, 0)->BrushData->SwatchPixmapSelected);
  // The pointer rests at x = 123, in column 2, while column 1 is selected. The label follows the
  // pointer and the selection stays, as the later check for "ring" shows.
  SimulateMouseMove(manager->SwatchesGroup->Panel.get(), 2 * 49 + 25, 25);
  Pump();
  EXPECT_EQ(manager->BrushImageNameLabel->Text(), "Brush image: leaf");
  // A press past the last image changes nothing.
  ClickCell(5, 3);
  EXPECT_EQ(SelectedName(), "ring");
  ExpectNoUndo();
}

TEST_F(BrushManager, CutOrSwapWithoutASelectedImageIsReleased) {
  // Both buttons stay down while they wait for a second step. With nothing selected there is no
  // swatch to store, so each must come up again at once.
  for (const TGadgetRef& button : {manager->BcutBrush, manager->BswapBrush}) {
    Press(button);
    EXPECT_EQ(button->State(), 0);
    EXPECT_EQ(manager->StoredSwatch, nullptr);
  }
}

TEST_F(BrushManager, SwapExchangesTwoImagesAndTheirOrder) {
  ClickCell(0, 0);
  Press(manager->BswapBrush);
  // Swap works in two steps: the press stores the selected swatch and the button stays down, then
  // the next click on another image carries out the exchange.
  ASSERT_EQ(manager->BswapBrush->State(), 1);
  ClickCell(2, 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"leaf", "ring", "dot", "multi"}));
  EXPECT_EQ(ReadBytes(brushes + "basic_QRK/listorder.txt"), "leaf\r\nring\r\ndot\r\nmulti\r\n");
  // Column 2 was clicked while it held "leaf"; after the exchange it holds "dot", which is the
  // selected image, and the button is released.
  EXPECT_EQ(SelectedName(), "dot");
  EXPECT_EQ(manager->BswapBrush->State(), 0);
  EXPECT_EQ(manager->StoredSwatch, nullptr);
  // Choosing another set releases a pressed Swap.
  ClickCell(0, 0);
  Press(manager->BswapBrush);
  SimulateChooseItem(manager->CBbrushesSets.get(), 1);
  Pump();
  EXPECT_EQ(manager->BswapBrush->State(), 0);
  EXPECT_EQ(manager->StoredSwatch, nullptr);
  ExpectNoUndo();
}

TEST_F(BrushManager, CutAndPasteMovesTheImageToTheOtherSet) {
  // "dot" exists in both sets: the moved one is renamed.
  const std::string dotBytes = ReadBytes(brushes + "basic_QRK/dot.png");
  // "Pen" draws with "dot", so the preset list and the current brush are emptied before that image
  // is moved.
  BrushPresets.clear();
  CurrentBrushTool = nullptr;
  ClickCell(0, 0);
  Press(manager->BcutBrush);
  SimulateChooseItem(manager->CBbrushesSets.get(), 1);
  Pump();
  // Unlike Swap, Cut must outlast a change of set, because the paste takes place in the other one.
  EXPECT_EQ(manager->BcutBrush->State(), 1);
  Press(manager->BpasteBrush);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"dot", "dot_brn2"}));
  EXPECT_EQ(SelectedName(), "dot_brn2");
  EXPECT_EQ(manager->BcutBrush->State(), 0);
  // Equal bytes show that the picture went over unchanged under its new name.
  EXPECT_EQ(ReadBytes(brushes + "second_QRK/dot_brn2.png"), dotBytes);
  EXPECT_EQ(FileType(brushes + "basic_QRK/dot.png"), FILETYPE_NONE);
  EXPECT_EQ(ReadBytes(brushes + "basic_QRK/listorder.txt"), "ring\r\nleaf\r\nmulti\r\n");
  // The second set had no order file before; the paste writes one that lists the old image first
  // and the moved one after it.
  EXPECT_EQ(ReadBytes(brushes + "second_QRK/listorder.txt"), "dot\r\ndot_brn2\r\n");
  // A sub-folder image moves with its sizes.
  SimulateChooseItem(manager->CBbrushesSets.get(), 0);
  Pump();
  // With "dot" gone the basic set shows ring, leaf, multi, so "multi" now sits in column 2 instead
  // of 3. The second set has no "multi", so this one keeps its name.
  ClickCell(2, 0);
  ASSERT_EQ(SelectedName(), "multi");
  Press(manager->BcutBrush);
  SimulateChooseItem(manager->CBbrushesSets.get(), 1);
  Pump();
  Press(manager->BpasteBrush);
  EXPECT_EQ(SelectedName(), "multi");
  EXPECT_EQ(FileType(brushes + "second_QRK/multi/m20.png"), FILETYPE_FILE);
  EXPECT_EQ(FileType(brushes + "basic_QRK/multi"), FILETYPE_NONE);
  ExpectNoUndo();
}

TEST_F(BrushManager, DeleteImageRefusesImagesInUseAndAsksFirst) {
  // Taken before the first press, so the comparison after the NO answer covers both refusals and
  // the declined question together.
  const auto before = Tree(root);
  // "dot": a saved preset; "ring": the current eraser.
  for (int32_t column : {0, 1}) {
    ClickCell(column, 0);
    Press(manager->BdeleteBrush);
  }
  EXPECT_EQ(Messages(),
            (std::vector<std::string>(2,
                                      "The selected brush image is used in at least one preset "
                                      "brush tool and can not be deleted!")));
  ClickCell(2, 0);
  boards.responder->answers = {ANSWER_NO};
  Press(manager->BdeleteBrush);
  EXPECT_EQ(Tree(root), before);
  boards.responder->answers = {ANSWER_YES};
  // The image is clicked again before the second attempt, so the test doesn't depend on the
  // selection outliving a declined question.
  ClickCell(2, 0);
  Press(manager->BdeleteBrush);
  EXPECT_EQ(FileType(brushes + "basic_QRK/leaf.png"), FILETYPE_NONE);
  EXPECT_EQ(ReadBytes(brushes + "basic_QRK/listorder.txt"), "dot\r\nring\r\nmulti\r\n");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"dot", "ring", "multi"}));
  EXPECT_EQ(manager->SelectedSwatch, nullptr);
  ExpectNoUndo();
}

TEST_F(BrushManager, DeleteSetRefusalsChangeNothing) {
  const auto before = Tree(root);
  Press(manager->BdeleteSet);  // basic is in use
  SimulateChooseItem(manager->CBbrushesSets.get(), 1);
  Pump();
  // A spline pen counts as a use too.
  SplinesLayerBrushTool = std::make_shared<TBrushTool>();
  // No preset, current brush or eraser uses the second set, so this pen alone must bring about the
  // refusal.
  SplinesLayerBrushTool->BrushData = secondSet->GetBrushDataByName("dot");
  Press(manager->BdeleteSet);
  // With the pen gone the set is unused, so the third press gets past the use check to the
  // question, which is then cancelled. That gives two refusals and one question, in this order.
  SplinesLayerBrushTool = nullptr;
  boards.responder->answers = {ANSWER_CANCEL};
  Press(manager->BdeleteSet);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "The selected brush set contains brush image(s) used in at least one "
                            "preset brush tool and can not be deleted!",
                            "The selected brush set contains brush image(s) used in at least one "
                            "preset brush tool and can not be deleted!",
                            "Are you sure you want to delete the selected brush set and all "
                            "brushes inside it?"}));
  EXPECT_EQ(Tree(root), before);
  EXPECT_EQ(BrushDataSets.size(), 2u);
}

TEST_F(BrushManager, DeleteSetRemovesItsFolderAndItsItem) {
  SimulateChooseItem(manager->CBbrushesSets.get(), 1);
  Pump();
  boards.responder->answers = {ANSWER_YES};
  Press(manager->BdeleteSet);
  EXPECT_EQ(FileType(brushes + "second_QRK"), FILETYPE_NONE);
  EXPECT_EQ(ListFolder(brushes), (std::vector<std::string>{"basic_QRK"}));
  EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"basic"}));
  // The deleted set was the active one, so the manager has to fall back to the remaining set and
  // show its four images.
  EXPECT_EQ(manager->ActiveBrushDataSet, basicSet);
  EXPECT_EQ(Shown().size(), 4u);
  // The last set stays.
  BrushPresets.clear();
  // The uses are cleared first; otherwise the message about images in use could come up instead of
  // the one about the last set.
  CurrentBrushTool = CurrentEraserTool = nullptr;
  Press(manager->BdeleteSet);
  EXPECT_EQ(Messages().back(),
            "The selected brush set can not be deleted because one set must remain on the list!");
  EXPECT_EQ(FileType(brushes + "basic_QRK"), FILETYPE_FOLDER);
  // The two entries are the folder "inner" and the file inside it; both stand beside the brush
  // folder and must outlast the deletions.
  EXPECT_EQ(Tree(root + "sentinel").size(), 2u);
  ExpectNoUndo();
}

TEST_F(BrushManager, DeleteSetNeverFollowsALinkedSet) {
  // A set that is a link to a folder outside the brush folder.
  CreateFolderWithParents(root + "elsewhere_QRK");
  SaveShape(root + "elsewhere_QRK/far.png", 9);
  ASSERT_EQ(symlink((root + "elsewhere_QRK").c_str(), (brushes + "far_QRK").c_str()), 0);
  // The sets were loaded during set-up, before the link existed, so this one is built, loaded and
  // listed by hand. It becomes item 2.
  auto linked = std::make_shared<TBrushDataSet>();
  linked->Make("far_QRK");
  LoadBrushDataSet(linked);
  BrushDataSets.push_back(linked);
  manager->UpdateGadgets();
  const auto before = Tree(root);
  SimulateChooseItem(manager->CBbrushesSets.get(), 2);
  Pump();
  ASSERT_EQ(manager->ActiveBrushDataSet, linked);
  boards.responder->answers = {ANSWER_YES};
  Press(manager->BdeleteSet);
  // The root holds both the link and its target, so equality means that neither the link in the
  // brush folder nor the files it leads to were touched, even though the question was answered
  // with yes.
  EXPECT_EQ(Tree(root), before);
  EXPECT_EQ(BrushDataSets.size(), 3u);
}

TEST_F(BrushManager, LoadImageAddsTheFileAndSelectsIt) {
  CreateFolder(root + "in");
  SaveShape(root + "in/star.png", 30);
  boards.responder->paths = {root + "in/star.png"};
  Press(manager->BloadBrush);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(SelectedName(), "star");
  EXPECT_EQ(Shown().back(), "star");
  EXPECT_EQ(FileType(brushes + "basic_QRK/star.png"), FILETYPE_FILE);
  // A loaded image is appended to the order file, and so becomes the last one in the grid.
  EXPECT_EQ(ReadBytes(brushes + "basic_QRK/listorder.txt"),
            "dot\r\nring\r\nleaf\r\nmulti\r\nstar\r\n");
  // The folder of the chosen file is remembered with its closing slash. Loading a set, tested
  // further down, leaves this value alone.
  EXPECT_EQ(lastAccessedDirectory, root + "in/");
  ASSERT_FALSE(boards.responder->records.empty());
  EXPECT_EQ(boards.responder->records[0].title, "Load brush image");
  EXPECT_EQ(boards.responder->records[0].filter, "png image:png");
  // Under 3 pixels: nothing, and nothing said.
  SaveShape(root + "in/tiny.png", 2);
  boards.responder->paths = {root + "in/tiny.png"};
  Press(manager->BloadBrush);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(FileType(brushes + "basic_QRK/tiny.png"), FILETYPE_NONE);
  ExpectNoUndo();
}

TEST_F(BrushManager, LoadImageRefusalsLeaveTheFilesAlone) {
  CreateFolder(root + "in");
  const std::string bad = std::string(QUILLORA_FIXTURES_DIR) + "/brush_images_manager/bad/";
  struct TCase {
    std::string file;
    std::string message;
  };
  // The first four can't be read as a picture: a damaged file, one of another kind, a missing one
  // and a folder. The ones added below are good 12-pixel pictures, so their names alone must cause
  // the refusal.
  std::vector<TCase> cases = {{bad + "truncated.png", "Wrong file!"},
                              {bad + "not_png.png", "Wrong file!"},
                              {root + "in/missing.png", "Wrong file!"},
                              {root + "in", "Wrong file!"}};
  for (const std::string& stem :
       {std::string(" "), std::string(".."), std::string("a\\b"), std::string(".x"),
        std::string("x "), std::string("\t"), std::string(65, 'n'), std::string("\xC3\xA9")}) {
    // The extension is added to the stem, so ".." becomes the ordinary file name "...png", which
    // can be created on disk but whose stem is no valid image name.
    SaveShape(root + "in/" + stem + ".png", 12);
    cases.push_back({root + "in/" + stem + ".png", "The name is not valid!"});
  }
  const auto before = Tree(brushes);
  for (const TCase& c : cases) {
    // Cleared in every round, so the messages hold this case's answer and nothing from earlier
    // ones.
    boards.responder->records.clear();
    boards.responder->paths = {c.file};
    Press(manager->BloadBrush);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.file;
  }
  EXPECT_EQ(Tree(brushes), before);
  ExpectNoUndo();
}

TEST_F(BrushManager, LoadSetCopiesTheFolderAndListsItLast) {
  const std::string set = root + "out/new_QRK/";
  CreateFolderWithParents(set + "tall");
  SaveShape(set + "a.png", 10);
  SaveShape(set + "b.png", 14);
  SaveShape(set + "tall/t9.png", 9);
  // Neither alphabetical nor the order of creation, so the grid below can match it just by reading
  // the copied order file.
  WriteBytes(set + "listorder.txt", "b\r\ntall\r\na\r\n");
  lastAccessedDirectory = root + "somewhere/";
  boards.responder->paths = {set};
  Press(manager->BloadSet);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"basic", "second", "new"}));
  EXPECT_EQ(manager->CBbrushesSets->SelectedItem(), 2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "tall", "a"}));
  // The whole trees are compared, so the sub-folder and the order file must have been copied byte
  // for byte too.
  EXPECT_EQ(Tree(brushes + "new_QRK"), Tree(set));
  EXPECT_EQ(lastAccessedDirectory, root + "somewhere/");
  EXPECT_EQ(boards.responder->records[0].title, "Select a folder");
  ExpectNoUndo();
}

TEST_F(BrushManager, LoadSetRefusalsLeaveNothingBehind) {
  // A set with a link out of it, one with a link to its parent, the folder
  // holding the brush folder, a set inside the brush folder.
  CreateFolderWithParents(root + "out/linked_QRK");
  SaveShape(root + "out/linked_QRK/a.png", 10);
  // Both linked sets also hold a real picture, so a copy that broke off at the link would leave
  // "a.png" behind and fail the tree comparison.
  ASSERT_EQ(symlink((root + "sentinel").c_str(), (root + "out/linked_QRK/away").c_str()), 0);
  CreateFolderWithParents(root + "out/parent_QRK");
  SaveShape(root + "out/parent_QRK/a.png", 10);
  ASSERT_EQ(symlink("..", (root + "out/parent_QRK/up").c_str()), 0);
  CreateFolderWithParents(brushes + "basic_QRK/inner_QRK");
  CreateFolderWithParents(root + "out/bad name");
  const auto dirs = std::string(QUILLORA_FIXTURES_DIR) + "/brush_images_manager/bad/";
  struct TCase {
    std::string folder;
    std::string message;
  };
  // The name is judged before the folder is looked for: "out/brushes" and "out/missing_QRK" are
  // both absent, yet the first fails for its name and the second for the copy. The clash with a
  // listed set comes ahead of the copy as well. "home_QRK" has a valid name but holds the brush
  // folder, so copying it there would put it inside itself.
  const std::vector<TCase> cases = {
      {root + "out/brushes", "Wrong directory!"},
      {root + "out/_QRK", "Wrong directory!"},
      {root + "out/.hidden_QRK", "Wrong directory!"},
      {root + "out/bad name", "Wrong directory!"},
      {brushes + "second_QRK", "Brush set with that name already exist!"},
      {root + "out/linked_QRK", "The specified directory can not be copied!"},
      {root + "out/parent_QRK/", "The specified directory can not be copied!"},
      {root + "home_QRK", "The specified directory can not be copied!"},
      {brushes + "basic_QRK/inner_QRK", "The specified directory can not be copied!"},
      {root + "out/missing_QRK", "The specified directory can not be copied!"},
  };
  // Taken after the folders and links above were made, and compared in every round, so a
  // half-copied set is pinned to the case that left it.
  const auto before = Tree(root);
  for (const TCase& c : cases) {
    boards.responder->records.clear();
    boards.responder->paths = {c.folder};
    Press(manager->BloadSet);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.folder;
    EXPECT_EQ(Tree(root), before) << c.folder;
  }
  EXPECT_EQ(BrushDataSets.size(), 2u);
  EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"basic", "second"}));
  ExpectNoUndo();
}

TEST_F(BrushManager, SaveImageAndSetCopyOut) {
  CreateFolder(root + "export");
  ClickCell(3, 0);
  ASSERT_EQ(SelectedName(), "multi");
  boards.responder->paths = {root + "export"};
  Press(manager->BsaveBrush);
  // An image kept as a sub-folder is saved as a folder of that name with all its sizes; "dot"
  // below comes out as a single file. The target is given once without and once with a closing
  // slash, and both must work.
  EXPECT_EQ(Tree(root + "export/multi"), Tree(brushes + "basic_QRK/multi"));
  ClickCell(0, 0);
  boards.responder->paths = {root + "export/"};
  Press(manager->BsaveBrush);
  EXPECT_EQ(ReadBytes(root + "export/dot.png"), ReadBytes(brushes + "basic_QRK/dot.png"));
  boards.responder->paths = {root + "export"};
  Press(manager->BsaveSet);
  EXPECT_EQ(Tree(root + "export/basic_QRK"), Tree(brushes + "basic_QRK"));
  EXPECT_TRUE(Messages().empty());
  // Into the set itself: refused before anything is written.
  const auto before = Tree(root);
  // The copy would land in "basic_QRK/basic_QRK", inside its own source. The tree is compared to
  // show that no part of it was begun.
  boards.responder->paths = {brushes + "basic_QRK"};
  Press(manager->BsaveSet);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Some files could not be copied!"});
  EXPECT_EQ(Tree(root), before);
}

// The scroll panel shows the rows the set fills: four images need no bar,
// 71 need eleven rows and one.
TEST_F(BrushManager, GridGrowsInItsScrollPanelToTheWholeSet) {
  managerWindow->Show();
  Pump();
  TGadget* scroll = manager->SwatchesScroll.get();
  // One row takes 49 pixels plus a closing line: 1 * 49 + 1 = 50.
  EXPECT_EQ(scroll->ScrollClient()->Height(), 50);
  EXPECT_FALSE(ScrollBarShown(scroll, SLIDER_VERTICAL));
  // Together with the "dot" already there this makes 71 images. Eleven rows fit a grid of seven
  // columns: ten rows hold 70 and the last image opens the eleventh, for a height of 11 * 49 + 1 =
  // 540.
  for (int32_t i = 0; i < 70; i++)
    SaveShape(brushes + "second_QRK/s" + std::to_string(i) + ".png", 6);
  auto big = std::make_shared<TBrushDataSet>();
  // The listed set was read before these files existed, so a fresh one is loaded from the same
  // folder and takes its place at the end of the list.
  big->Make("second_QRK");
  LoadBrushDataSet(big);
  BrushDataSets.back() = big;
  manager->UpdateGadgets();
  SimulateChooseItem(manager->CBbrushesSets.get(), 1);
  Pump();
  EXPECT_EQ(Shown().size(), 71u);
  EXPECT_EQ(manager->SwatchesGroup->Panel->Height(), 11 * 49 + 1);
  EXPECT_EQ(scroll->ScrollClient()->Height(), 11 * 49 + 1);
  // The toolkit's events are processed once more before the scroll bar is looked for, since the
  // resizing has just taken place.
  ProcessToolkitEvents();
  EXPECT_TRUE(ScrollBarShown(scroll, SLIDER_VERTICAL));
}

// ---- Define image and the Enter Name dialog ----

class DefineImage : public BrushManagerTest {
 protected:
  void SetUp() override {
    BrushManagerTest::SetUp();
    // Two squares in one tile; the selection takes the first only.
    TBoardFixture::Paint(*layer, 10, 10, 20, 20, 0xFF0000FFu);
    TBoardFixture::Paint(*layer, 40, 10, 10, 10, 0xFF00FF00u);
  }
  void Select(int32_t x, int32_t y, int32_t w, int32_t h) {
    TPixmapRef mask = TPixmap::Create(w, h, PF_A8);
    // Every mask pixel is fully set, so the selection is the plain rectangle w by h with its
    // corner at (x, y) on the layer's panel.
    mask->ClearPixels(255);
    Selection->Set(mask, x, y, layer->GetPanel(), 0, 0);
  }
  void Name(const std::string& name) {
    // The text is set directly and not typed, so characters the field refuses from the keyboard
    // still reach the check behind the OK button.
    GGsetName->TFname->SetText(name);
    Press(GGsetName->Bok);
  }
};

TEST_F(DefineImage, NeedsASelectionOnTheSelectedLayer) {
  // The first press finds a selected layer but no selection, the second a selection but no
  // selected layer. Each has its own message, and the empty state list shows that the name dialog
  // was not asked for.
  Press(manager->BdefineBrush);
  ChangeSelectedElementB(nullptr);
  Select(5, 5, 30, 30);
  Press(manager->BdefineBrush);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "No selection! Select area within a layer which should be defined as "
                            "a brush.",
                            "Select area within a layer which should be defined as a brush."}));
  EXPECT_TRUE(states.empty());
}

TEST_F(DefineImage, MasksTheSelectionAndSurvivesAReuseOfThePanelBuffer) {
  // Covers columns and rows 5 to 34: the whole red square at 10 to 29, but not the green one,
  // which starts at column 40.
  Select(5, 5, 30, 30);
  Press(manager->BdefineBrush);
  ASSERT_EQ(states, std::vector<int32_t>{TWindowsManagerState::ENTER_NAME});
  EXPECT_EQ(GGsetName->LmessageLine1->Text(), "Enter the name for the defined brush image.");
  EXPECT_EQ(GGsetName->TFname->Text(), "");
  // Whatever else draws through the panel arena meanwhile.
  TPixmapRef scratch = PanelBuffer->GetPixmap(256, 256, PF_RGBA8888);
  scratch->ClearPixels(0xFFFFFFFFu);
  PanelBuffer->ResetPosition();
  Name("square");
  EXPECT_EQ(states.back(), TWindowsManagerState::BRUSH_MANAGER);
  EXPECT_EQ(GGsetName->obj, nullptr);
  TPixmapRef saved = LoadPixmap(brushes + "basic_QRK/square.png");
  ASSERT_TRUE(saved);
  // The 20-pixel square alone, in black, within a transparent ring.
  int32_t inked = 0;
  for (int32_t y = 0; y < saved->height; y++)
    for (int32_t x = 0; x < saved->width; x++) {
      const uint32_t v = saved->ReadPixel(x, y);
      // The top byte is alpha, so any pixel that isn't fully transparent counts: 20 * 20 = 400.
      // The square was painted red, so the colour check proves that the image keeps the shape and
      // turns the ink black.
      if (v >> 24) {
        inked++;
        EXPECT_EQ(v & 0xFFFFFFu, 0u);
      }
    }
  EXPECT_EQ(inked, 400);
  EXPECT_EQ(saved->width, saved->height);
  EXPECT_EQ(Shown().back(), "square");
  ExpectNoUndo();
}

TEST_F(DefineImage, MasksWithTheSelectionsOwnXAndY) {
  // The red square covers columns and rows 10..29, the green one columns
  // 40..49 and rows 10..19. Each selection inks another count than the same
  // mask placed with x and y swapped, or with its x taken for its y.
  struct TCase {
    int32_t x, y, w, h, inked;
  };
  // For the first case the mask spans columns 15 to 34 and rows 0 to 24. It meets the red square
  // in columns 15 to 29 and rows 10 to 24, so 15 * 15 = 225 pixels. The last spans columns 25 to
  // 44 and rows 5 to 14, and takes 5 * 5 from each square, 50 in all.
  const TCase cases[] = {
      {15, 0, 20, 25, 15 * 15},        // a corner of the red square
      {15, 0, 20, 20, 15 * 10},        // at (15, 15) it would take 15 x 15
      {0, 15, 25, 20, 15 * 15},        // at (0, 0) it would take 15 x 10
      {25, 5, 20, 10, 5 * 5 + 5 * 5},  // both squares
  };
  for (const TCase& c : cases) {
    Select(c.x, c.y, c.w, c.h);
    Press(manager->BdefineBrush);
    // The distance from the array's start is the case's index, giving selection0 to selection3, so
    // every round saves and reads back a file of its own.
    const std::string name = "selection" + std::to_string(&c - cases);
    Name(name);
    TPixmapRef saved = LoadPixmap(brushes + "basic_QRK/" + name + ".png");
    ASSERT_TRUE(saved) << name;
    int32_t inked = 0;
    for (int32_t y = 0; y < saved->height; y++)
      for (int32_t x = 0; x < saved->width; x++) inked += (saved->ReadPixel(x, y) >> 24) ? 1 : 0;
    EXPECT_EQ(inked, c.inked) << c.x << ", " << c.y << ", " << c.w << ", " << c.h;
  }
}

TEST_F(DefineImage, NameDialogRefusesNamesThatAreNoPlainFileName) {
  Select(5, 5, 30, 30);
  Press(manager->BdefineBrush);
  const auto before = Tree(root);
  const std::vector<std::string> names = {
      "", " ", "..", "../x", "a/b", "a\\b", ".x", "x ", "\t", std::string(65, 'n'), "\xC3\xA9"};
  // All the names are tried on one open dialog: a refusal must keep both the dialog and its
  // picture, or the next attempt would have nothing to name.
  for (const std::string& name : names) Name(name);
  EXPECT_EQ(Messages(), std::vector<std::string>(names.size(), "The name is not valid!"));
  EXPECT_EQ(Tree(root), before);
  EXPECT_EQ(states.back(), TWindowsManagerState::ENTER_NAME);
  ASSERT_TRUE(GGsetName->obj);
  // Closing the dialog goes back to the manager and drops the picture.
  GGsetName->Cancel();
  EXPECT_EQ(states.back(), TWindowsManagerState::BRUSH_MANAGER);
  EXPECT_EQ(GGsetName->obj, nullptr);
  EXPECT_EQ(Tree(root), before);
}

TEST_F(DefineImage, TransparentSelectionGivesNoImage) {
  // Lies within the panel but clear of both squares, which end at column 49 and row 29. The dialog
  // still opens; the refusal comes after a valid name is given, and unlike a bad name it leads
  // back to the manager.
  Select(100, 100, 30, 30);
  Press(manager->BdefineBrush);
  const auto before = Tree(root);
  Name("empty");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Brush image can not be created!"});
  EXPECT_EQ(Tree(root), before);
  EXPECT_EQ(states.back(), TWindowsManagerState::BRUSH_MANAGER);
}

TEST_F(DefineImage, NameFieldRefusesCharactersAbove126) {
  Select(5, 5, 30, 30);
  Press(manager->BdefineBrush);
  // The accented letter arrives as two bytes, 0xC3 and 0xA9, both above 126. Both are dropped and
  // the letters around them stay.
  SimulateTyping(GGsetName->TFname.get(), "a\xC3\xA9z");
  EXPECT_EQ(GGsetName->TFname->Text(), "az");
}

}  // namespace
