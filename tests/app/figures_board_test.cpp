// A board of poses and texts in the running program: the fixture
// tests/fixtures/vector/figures.qlr (the standing figure and texts in two
// fonts, made by MakeFiguresBoard below) opens, a joint drag and a text edit
// in the Text window are undone, and the board saves to the same bytes.
// With QUILLORA_WRITE_BOARD_FIXTURES set, the first test writes the fixture.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/files/file_manager.h"
#include "app/windows/dialog_windows.h"
#include "brushes/painting_colors.h"
#include "canvas_modes_setup.h"
#include "document/active_elements.h"
#include "document/picture_panel.h"
#include "foundation/user_folders.h"
#include "panels/dialogs/text_dialog.h"
#include "platform/files.h"
#include "raster/pixmap_pools.h"
#include "support/read_file.h"
#include "vector/poses/pose.h"
#include "vector/poses/poses_group.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"
#include "vector/text/text.h"
#include "vector/text/text_change_record.h"
#include "vector/text/texts_group.h"

namespace {

const std::string FiguresBoard = std::string(QUILLORA_FIXTURES_DIR) + "/vector/figures.qlr";

std::string SavedPath(const char* name) {
  static const std::string folder = MakeTestFolder("quillora-figures");
  return folder + "/" + name;
}

std::shared_ptr<TIFont> FontFile(const std::string& fileName) {
  for (const auto& font : AvailableFonts)
    if (font->fileName == fileName) return font;
  return nullptr;
}

void Style(const std::string& fontFile, int32_t size, int32_t r, int32_t g, int32_t b) {
  CurrentTextFont = FontFile(fontFile);
  ASSERT_TRUE(CurrentTextFont) << fontFile;
  CurrentFontSize = size;
  TextColor->Set(r, g, b, 1);
}

void PlaceText(TText& text, double x, double y) {
  text.x = ActiveBoard->x + x;
  text.y = ActiveBoard->y + y;
  text.UpdatePositionInsidePanel();
}

template <class T>
std::vector<std::shared_ptr<T>> ItemsOf(const TElementListRef& list) {
  std::vector<std::shared_ptr<T>> items;
  for (const auto& element : *list)
    if (auto item = std::dynamic_pointer_cast<T>(element)) items.push_back(item);
  return items;
}

// The fonts of a text's characters, by file name.
std::vector<std::string> CharacterFonts(const TText& text) {
  std::vector<std::string> fonts;
  for (const auto& character : text.Characters)
    fonts.push_back(character->IFont ? character->IFont->fileName : std::string());
  return fonts;
}

std::vector<std::pair<double, double>> JointPoints(const TPose& pose) {
  std::vector<std::pair<double, double>> points;
  for (const auto& joint : pose.Joints) points.emplace_back(joint->x, joint->y);
  return points;
}

std::string LastMessage() {
  return Responder->records.empty() ? std::string() : Responder->records.back().text;
}

}  // namespace

class FiguresBoardTest : public CanvasModesTest {
 protected:
  // The start-up lists DejaVu Sans; the program's own verdana.ttf stands
  // for a font the user loaded into the fonts folder.
  void SetUp() override {
    CanvasModesTest::SetUp();
    if (FontFile("verdana.ttf")) return;
    const std::string path = GameCustom->pathFonts + "verdana.ttf";
    ASSERT_TRUE(CopyFile(std::string(QUILLORA_SOURCE_DIR) + "/data/fonts/verdana.ttf", path));
    auto font = TIFont::Make(path, DefaultFontSize, 0, 0);
    ASSERT_TRUE(font);
    AvailableFonts.push_back(font);
  }
  // A 600 x 400 page, one panel over it, the standing figure at the
  // panel's centre, "Quill" in verdana.ttf 24 black at (120, 80), and "Two"
  // in DejaVu Sans 20 red over "fonts" in verdana.ttf 16 blue at (470, 320).
  static void MakeFiguresBoard() {
    auto panel = OpenBoardWithPanel();
    auto poses = std::dynamic_pointer_cast<TPosesGroup>(panel->AddPosesGroup(0));
    ASSERT_TRUE(poses);
    poses->AddPose(0);
    auto texts = std::dynamic_pointer_cast<TTextsGroup>(panel->AddTextsGroup(0));
    ASSERT_TRUE(texts);
    Style("verdana.ttf", 24, 0, 0, 0);
    auto title = texts->AddNewText(0);
    title->SetText(u"Quill", PanelBuffer.get());
    PlaceText(*title, 120, 80);
    Style("DejaVuSans.ttf", 20, 200, 0, 0);
    auto mixed = texts->AddNewText(0);
    mixed->SetText(u"Two\n", PanelBuffer.get());
    Style("verdana.ttf", 16, 0, 0, 200);
    mixed->SetText(u"Two\nfonts", PanelBuffer.get());
    PlaceText(*mixed, 470, 320);
    PanelBuffer->ResetPosition();
  }
};

TEST_F(FiguresBoardTest, TheProgramStillWritesTheFixture) {
  MakeFiguresBoard();
  if (std::getenv("QUILLORA_WRITE_BOARD_FIXTURES")) {
    ASSERT_EQ(FileManager->SaveFile(FiguresBoard), 1);
    return;
  }
  const std::string path = SavedPath("made.qlr");
  ASSERT_EQ(FileManager->SaveFile(path), 1);
  EXPECT_EQ(ReadAll(path), ReadAll(FiguresBoard));
}

TEST_F(FiguresBoardTest, OpensAndSavesTheSameBytesAfterUndoneDragAndEdit) {
  // Opened where it was saved (no fit to the canvas), so that the view
  // puts every element where the file has it.
  const int32_t canvasWidth = CanvasWidth, canvasHeight = CanvasHeight;
  CanvasWidth = CanvasHeight = 0;
  const int32_t loaded = FileManager->LoadFile(FiguresBoard);
  CanvasWidth = canvasWidth;
  CanvasHeight = canvasHeight;
  ASSERT_EQ(loaded, 1) << LastMessage();
  EXPECT_EQ(MissingFontSubstituted, 0);
  ASSERT_EQ(ActiveBoard->Panels->size(), 1u);
  auto panel = std::dynamic_pointer_cast<TPicturePanel>(ActiveBoard->Panels->front());
  ASSERT_TRUE(panel);
  ASSERT_EQ(panel->PosesGroups->size(), 1u);
  ASSERT_EQ(panel->TextsGroups->size(), 1u);
  auto poses = std::dynamic_pointer_cast<TPosesGroup>(panel->PosesGroups->front());
  auto texts = std::dynamic_pointer_cast<TTextsGroup>(panel->TextsGroups->front());
  const auto poseList = ItemsOf<TPose>(poses->Poses);
  const auto textList = ItemsOf<TText>(texts->Texts);
  ASSERT_EQ(poseList.size(), 1u);
  ASSERT_EQ(textList.size(), 2u);
  const auto pose = poseList[0];
  const auto title = textList[0], mixed = textList[1];
  ASSERT_EQ(pose->Joints.size(), 16u);
  EXPECT_EQ(title->text, u"Quill");
  EXPECT_EQ(mixed->text, u"Two\nfonts");
  const std::string v = "verdana.ttf", d = "DejaVuSans.ttf";
  EXPECT_EQ(CharacterFonts(*title), std::vector<std::string>(5, v));
  EXPECT_EQ(CharacterFonts(*mixed), (std::vector<std::string>{d, d, d, d, v, v, v, v, v}));
  ASSERT_TRUE(title->ComposedTiles);
  ASSERT_TRUE(mixed->ComposedTiles);
  EXPECT_EQ(mixed->Lines.size(), 2u);

  // A joint drag (its mirror partner follows), undone.
  ChangeSelectedElementB(pose.get());
  ASSERT_EQ(ActivePose, pose);
  ChooseTransformMode("pointer");
  const auto start = JointPoints(*pose);
  const TJoint& elbow = *pose->Joints[6];
  Drag(elbow.x, elbow.y, 0, -10);
  EXPECT_NEAR(pose->Joints[6]->y, start[6].second - 10, 1e-3);
  EXPECT_NEAR(pose->Joints[7]->y, start[7].second + 10, 1e-3);
  UndoManager->Undo();
  EXPECT_EQ(JointPoints(*pose), start);

  // A double click on the text opens the Text window; typing changes the
  // text, Ok closes the window with one undo step, Undo takes it back.
  const std::vector<TTCharacterRef> characters = title->Characters;
  ChangeSelectedElementB(title.get());
  ASSERT_EQ(ActiveText, title);
  PointAt(title->x, title->y);
  Press();
  Steps();
  Release();
  Steps();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  Press();
  Steps();
  Release();
  ASSERT_EQ(WindowsManager->state, TWindowsManager::ENTER_TEXT);
  EXPECT_FALSE(TextWindow->Hidden());
  EXPECT_EQ(GGenterText->TextArea->Text(), "Quill");
  SimulateTyping(GGenterText->TextArea.get(), "Big ");
  Pump();
  EXPECT_EQ(title->text, u"Big Quill");
  SimulateClick(GGenterText->Bok.get());
  Pump();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_TRUE(TextWindow->Hidden());
  EXPECT_FALSE(MainWindow->Disabled());
  EXPECT_TRUE(std::dynamic_pointer_cast<TUTextChange>(UndoManager->LastState));
  UndoManager->Undo();
  EXPECT_EQ(title->text, u"Quill");
  EXPECT_EQ(CharacterFonts(*title), std::vector<std::string>(5, v));
  ASSERT_EQ(title->Characters.size(), characters.size());
  for (size_t i = 0; i < characters.size(); ++i)
    EXPECT_EQ(title->Characters[i]->Different(*characters[i]), 0) << i;

  const std::string path = SavedPath("saved.qlr");
  ASSERT_EQ(FileManager->SaveFile(path), 1);
  EXPECT_EQ(ReadAll(path), ReadAll(FiguresBoard));
}
