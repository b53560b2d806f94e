// The shortcut table, its Ctrl rule and "shortcuts.txt".
#include "app/settings/shortcuts_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/input_state.h"
#include "platform/stream.h"
#include "widgets/base/shortcut_table.h"

namespace {

std::string Text(TMemoryStream& stream) {
  const TBankRef& bank = stream.Bank();
  return std::string(reinterpret_cast<const char*>(bank->Buf()),
                     static_cast<size_t>(stream.Size()));
}

void LoadText(const std::string& text) {
  TMemoryStream stream(reinterpret_cast<const uint8_t*>(text.data()),
                       static_cast<int64_t>(text.size()));
  LoadShortcutsFrom(stream);
}

const std::string Header = "quillora configuration file\r\n-----------------------------\r\n";

// The tests load letters of their own: the table goes back to the one the
// program made at its start for the tests after them.
class ShortcutsFile : public ::testing::Test {
 protected:
  void TearDown() override {
    MakeShortcutTable();
    LoadShortcuts();
  }
};

}  // namespace

TEST(ShortcutTable, MakesTheTableInItsScopes) {
  MakeShortcutTable();
  EXPECT_EQ(GlobalShortcuts.size(), 9u);
  EXPECT_EQ(PanelPoseShortcuts.size(), 1u);
  EXPECT_EQ(BitmapLayerShortcuts.size(), 20u);
  EXPECT_EQ(SplineslayerShortcuts.size(), 5u);
  EXPECT_EQ(BitmapAndSplinesLayerShortcuts.size(), 8u);
  EXPECT_EQ(SelectionShortcuts.size(), 3u);
  EXPECT_EQ(SelectBrushShortcut->keyCode, 66);
  EXPECT_EQ(SelectBrushShortcut->modifier, TShortCut::noKeyCONTROL);
  EXPECT_EQ(BrushEditorShortcut->keyCode, 66);
  EXPECT_EQ(BrushEditorShortcut->modifier, TShortCut::keyCONTROL);
  EXPECT_EQ(ZoomInShortcut->nameID, "keyZOOM_IN");
  // The tools' own shortcuts are the table's.
  EXPECT_NE(std::find(BitmapLayerShortcuts.begin(), BitmapLayerShortcuts.end(), HideRulerShortcut),
            BitmapLayerShortcuts.end());
}

TEST(ShortcutTable, LettersAndCodes) {
  EXPECT_EQ(KeyCodeToLetter(65), "A");
  EXPECT_EQ(KeyCodeToLetter(90), "Z");
  EXPECT_EQ(KeyCodeToLetter(107), "");
  EXPECT_EQ(KeyCodeToLetter(49), "");
  EXPECT_EQ(LetterToKeyCode("q"), 81);
  EXPECT_EQ(LetterToKeyCode("Q"), 81);
  for (const char* bad : {"", " Q", "Q ", "QQ", "1", "\xe9"}) EXPECT_EQ(LetterToKeyCode(bad), -1);
}

TEST_F(ShortcutsFile, LoadsLettersByExactKey) {
  struct TCase {
    std::string line;
    int32_t code;  // of the brush shortcut afterwards
  };
  const TCase cases[] = {{"brush:k", 75},  {"brush:K", 75}, {"brush: K", 66},
                         {"brush:KK", 66}, {"brush:1", 66}, {"Brush:K", 66},
                         {"brush", 66},    {"brush:", 66},  {"brush:K\r", 75}};
  for (const TCase& c : cases) {
    MakeShortcutTable();
    LoadText(Header + c.line);
    EXPECT_EQ(SelectBrushShortcut->keyCode, c.code) << c.line;
  }
  // The last of two lines wins; other keys land on their own shortcut.
  MakeShortcutTable();
  LoadText(Header + "brush:K\r\nbrush:J\r\nmove spline:P\r\nselect panel:z\r\n");
  EXPECT_EQ(SelectBrushShortcut->keyCode, 'J');
  EXPECT_EQ(MoveSplineShortcut->keyCode, 'P');
  EXPECT_EQ(SelectFromSceneShortcut->keyCode, 'Z');
}

TEST_F(ShortcutsFile, AnotherHeaderLoadsNothing) {
  for (const std::string text :
       {std::string("quillora configuration file \r\nbrush:K\r\n"), std::string("brush:K\r\n"),
        std::string("quillora configuration file"), std::string()}) {
    MakeShortcutTable();
    LoadText(text);
    EXPECT_EQ(SelectBrushShortcut->keyCode, 66);
  }
}

TEST_F(ShortcutsFile, WritesTheDefaultsAndReadsThemBack) {
  MakeShortcutTable();
  TMemoryStream stream;
  ASSERT_TRUE(WriteShortcuts(stream));
  EXPECT_EQ(Text(stream),
            Header +
                "select panel:S\r\nswap colors:X\r\nmerge:E\r\nclip:G\r\nbrush:B\r\n"
                "eraser:E\r\nbucket:F\r\ngradient:G\r\neyedropper:U\r\nlasso:L\r\n"
                "magic wand:W\r\nquick wand:Q\r\nbrush size:S\r\nbrush rotation:R\r\n"
                "brush opacity:O\r\nhide ruler:H\r\nmake spline:B\r\nmodify spline:V\r\n"
                "edit points:N\r\nmove spline:M\r\nbrush editor:B\r\n");
  // Changed letters survive a round trip.
  SelectLassoShortcut->Set('K');
  MoveSplineShortcut->Set('P');
  BrushEditorShortcut->Set('J');
  TMemoryStream changed;
  ASSERT_TRUE(WriteShortcuts(changed));
  MakeShortcutTable();
  changed.Seek(0);
  LoadShortcutsFrom(changed);
  EXPECT_EQ(SelectLassoShortcut->keyCode, 'K');
  EXPECT_EQ(MoveSplineShortcut->keyCode, 'P');
  EXPECT_EQ(BrushEditorShortcut->keyCode, 'J');
  EXPECT_EQ(SelectBrushShortcut->keyCode, 'B');
}

TEST_F(ShortcutsFile, LettersThatClashLeaveEveryKeyAsItWas) {
  // One clashing pair anywhere in the file drops the whole file, so a key
  // never ends up doing two things.
  for (const std::string& lines :
       {std::string("lasso:K\r\nbrush:E\r\n"), std::string("lasso:K\r\nswap colors:B\r\n"),
        std::string("lasso:K\r\nbrush editor:E\r\n"), std::string("lasso:K\r\nbrush:A\r\n")}) {
    MakeShortcutTable();
    LoadText(Header + lines);
    EXPECT_EQ(SelectLassoShortcut->keyCode, 'L') << lines;
    EXPECT_EQ(SelectBrushShortcut->keyCode, 'B') << lines;
    EXPECT_EQ(BrushEditorShortcut->keyCode, 'B') << lines;
  }
  // Letters that only meet without the Ctrl rule are kept.
  MakeShortcutTable();
  LoadText(Header + "brush:Z\r\nmake spline:Y\r\n");
  EXPECT_EQ(SelectBrushShortcut->keyCode, 'Z');
  EXPECT_EQ(MakeSplineShortcut->keyCode, 'Y');
}

TEST(ShortcutTable, CtrlRuleLeavesOtherHitsPending) {
  MakeShortcutTable();
  FlushInput();
  InputKeyDown('E');
  InputKeyUp('E');
  // Without Ctrl the merge shortcut does not consume E's hit...
  EXPECT_EQ(MergeShortcut->IsHit(), 0);
  InputKeyDown(162);
  EXPECT_EQ(ControlKeyShortcut->IsHit(), 1);
  EXPECT_EQ(ControlKeyShortcut->IsHit(), 1);
  // ... so with Ctrl held it reports the earlier press once.
  EXPECT_EQ(MergeShortcut->IsHit(), 1);
  EXPECT_EQ(MergeShortcut->IsHit(), 0);
  EXPECT_EQ(SelectEraserShortcut->IsHit(), 0);
  InputKeyUp(162);
  FlushInput();
}
