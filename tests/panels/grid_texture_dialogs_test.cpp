// The grid and paper texture dialogs driven through their real controls:
// typed cell sides in each unit (clamped, never overflowing), the unit
// switch, the opacity slider, a texture chosen by its real file name, and
// scale changes recompositing the board once after the pause (injected
// clock).
#include <string>
#include <vector>

#include "document/board_parameters.h"
#include "document/board_texture.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/user_folders.h"
#include "panels/dialogs/board_texture_dialog.h"
#include "panels/dialogs/grid_setup.h"
#include "panels/dialogs_test_setup.h"
#include "platform/image_codecs.h"
#include "widgets/color/main_color_picker.h"

namespace {

// Puts the grid globals into a known state before the dialog is made and restores them afterwards,
// because the dialog reads and writes those globals directly.
class GridDialogTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // The expected numbers below rest on this value: one inch, or 2.54 cm, is 300 pixels.
    ActiveBoard->PP->dpi = 300;
    // The order is width, height, unit; TearDown reads the values back by the same indexes.
    saved = {GridCellWidth, GridCellHeight, GridUnit};
    savedColor = GridColor;
    // A fresh colour object is used because tests change its channels and alpha in place, which
    // would otherwise alter the colour kept in savedColor.
    GridColor = std::make_shared<TColor>(TColor::Create(0, 0, 128, 0.3f));
    GridCellWidth = GridCellHeight = 100;
    GridUnit = 0;
    grid = TGGgridSetup::Make(0, 0, 300, 150, MakeWindow("Grid", 300, 150));
    grid->UpdateGadgets();
    Pump();
  }
  void TearDown() override {
    GridCellWidth = saved[0];
    GridCellHeight = saved[1];
    GridUnit = saved[2];
    GridColor = savedColor;
    DialogsTest::TearDown();
  }
  // Empties the field first, so the typed characters replace the old number and are not added to
  // it. The text then arrives as typing, and Pump lets the dialog react before the caller looks at
  // the globals.
  void Type(const TGadgetRef& field, const std::string& text) {
    field->SetText("");
    SimulateTyping(field.get(), text);
    Pump();
  }
  std::shared_ptr<TGGgridSetup> grid;
  std::vector<int32_t> saved;
  TColorRef savedColor;
};

}  // namespace

TEST_F(GridDialogTest, TypedSidesBecomePixelsInTheChosenUnit) {
  struct TCase {
    int32_t unit;
    const char* typed;
    int32_t pixels;
  };
  // One inch and 2.54 cm both give 300 pixels. Text that is no number, a negative number and nan
  // all give 0. The two huge values lie far beyond the int32_t range even before the unit is
  // applied, and must end at the cap without wrapping.
  const TCase cases[] = {
      {2, "1", 300},
      {1, "2.54", 300},
      {0, "250", 250},
      {0, "abc", 0},
      {1, "-3", 0},
      {0, "1e300", BoardSideHardCap},
      {2, "99999999999", BoardSideHardCap},
      {2, "nan", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // The unit is chosen before typing, because the same text means a different number of pixels
    // in each unit.
    SimulateChooseItem(grid->CBunits.get(), c.unit);
    Pump();
    EXPECT_EQ(GridUnit, c.unit);
    Type(grid->TFcellWidth, c.typed);
    EXPECT_EQ(GridCellWidth, c.pixels);
    Type(grid->TFcellHeight, c.typed);
    EXPECT_EQ(GridCellHeight, c.pixels);
  }
}

TEST_F(GridDialogTest, TheUnitSwitchShowsTheSidesAgain) {
  GridCellWidth = 1000;
  GridCellHeight = 300;
  // Indexed by unit: pixels, centimetres, inches. Digits are cut, not rounded: 1000 / 300 * 2.54
  // is 8.466..., shown as 8.46, and 1000 / 300 is shown as 3.333.
  const std::vector<std::vector<std::string>> shown = {
      {"1000", "300"}, {"8.46", "2.54"}, {"3.333", "1"}};
  // Pixels come last so that the switch passes through both shortened forms first. Had 8.46 cm
  // been read back, the width would be about 999 pixels and no longer 1000.
  for (int32_t unit : {1, 2, 0}) {
    SimulateChooseItem(grid->CBunits.get(), unit);
    Pump();
    EXPECT_EQ(grid->TFcellWidth->Text(), shown[static_cast<size_t>(unit)][0]);
    EXPECT_EQ(grid->TFcellHeight->Text(), shown[static_cast<size_t>(unit)][1]);
  }
  // Shown again, the sides are what they were.
  EXPECT_EQ(GridCellWidth, 1000);
}

TEST_F(GridDialogTest, OpacitySliderSetsTheGridAlphaAndOkCloses) {
  // The slider counts in percent, so the starting alpha of 0.3 stands at 30 and a move to 5 gives
  // 0.05.
  EXPECT_EQ(grid->OpacitySlider->Value(), 30);
  SimulateSliderMove(grid->OpacitySlider.get(), 5);
  Pump();
  EXPECT_FLOAT_EQ(GridColor->alpha, 0.05f);
  EXPECT_EQ(GridColor->B, 128);
  // The state is set by hand because the fixture makes the dialog without opening it through the
  // manager; the change to NORMAL then shows that Ok closed it.
  WindowsManagerState.state = TWindowsManagerState::GRID_SETUP;
  SimulateClick(grid->Bok.get());
  Pump();
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
}

TEST_F(GridDialogTest, ThePickedColourKeepsTheGridOpacity) {
  MainColorPicker = TMainColorPicker::Make(window.get(), nullptr, nullptr, nullptr);
  SimulateClick(grid->Bcolor->Panel.get());
  Pump();
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::COLOR_PICKER);
  ASSERT_EQ(WindowsManagerState.ColorPickerOwner, grid);
  // Both must be the same object, since a pick reaches the grid by being written into the shared
  // colour.
  EXPECT_EQ(MainColorPicker->Color, GridColor);
  GridColor->Set(200, 10, 10, 1);  // the picker writes an opaque colour
  // The update has to bring back the alpha of 0.3 from before the pick while leaving the new red
  // of 200 alone.
  grid->UpdateGadgets();
  // The owner is global state, so it is cleared before later tests can find this dialog in it.
  WindowsManagerState.ColorPickerOwner = nullptr;
  EXPECT_EQ(GridColor->R, 200);
  EXPECT_FLOAT_EQ(GridColor->alpha, 0.3f);
  EXPECT_EQ(grid->OpacitySlider->Value(), 30);
  MainColorPicker = nullptr;
}

namespace {

// Gives the dialog a folder with one PNG and one JPEG texture and counts the recomposites it
// causes. The list is filled by hand, so its order is fixed: a.png is item 0, b.jpg item 1.
class TextureDialogTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    savedTexture = BoardTexture;
    CreateFolderWithParents(folder + "textures");
    // The closing slash is needed because file names are appended to this path directly.
    GameCustom->pathBoardTextures = folder + "textures/";
    SaveGrey("a.png", 40, 30, 200, false);
    SaveGrey("b.jpg", 20, 20, 100, true);
    BoardTexture = std::make_shared<TBoardTexture>();
    for (const char* name : {"a.png", "b.jpg"}) {
      auto item = std::make_shared<TBoardTextureName>();
      item->name = name;
      BoardTexture->TextureNames.push_back(item);
    }
    ASSERT_TRUE(BoardTexture->UpdateTexture("a.png", 1.0));
    // A recomposite is counted through the pointer shape it asks for: shape 3 adds one, other
    // shapes add nothing. The hook is set after the first UpdateTexture, so that load is not
    // counted.
    PointerShapeCallback = [this](int32_t shape) { recomposited += shape == 3 ? 1 : 0; };
    BoardModified = 0;
    texture = TGGboardTexture::Make(0, 0, 360, 180, MakeWindow("Board Texture", 360, 180));
    texture->UpdateGadgets();
    Pump();
  }
  void TearDown() override {
    // The hook captures this fixture, so it must be reset before the fixture goes away.
    ResetHook(PointerShapeCallback, "PointerShapeCallback", false);
    BoardTexture = savedTexture;
    BoardModified = 0;
    DialogsTest::TearDown();
  }
  void SaveGrey(const std::string& name, int32_t w, int32_t h, uint8_t value, bool jpeg) {
    TPixmapRef p = TPixmap::Create(w, h, PF_RGB888);
    for (int32_t y = 0; y < h; y++)
      for (int32_t x = 0; x < w; x++) {
        uint8_t* px = p->PixelPtr(x, y);
        // The sum runs from 0 to 4, so a base of 200 gives greys from 200 to 204. No source pixel
        // is white, which lets a test tell the texture from blank paper.
        px[0] = px[1] = px[2] = static_cast<uint8_t>(value + (x + y) % 5);
      }
    const std::string path = GameCustom->pathBoardTextures + name;
    ASSERT_TRUE(jpeg ? SavePixmapJPEG(*p, path, 90) : SavePixmapPNG(*p, path, 5));
  }
  // The spinner takes over typed text when its field loses focus, so setting the text alone would
  // change nothing. The clock is left alone, so callers decide how much of the pause has passed.
  void SetScale(int32_t percent) {
    texture->ScaleSpinner->textfield->SetText(std::to_string(percent));
    SimulateFocusOut(texture->ScaleSpinner->textfield.get());
    Pump();
  }
  std::shared_ptr<TBoardTexture> savedTexture;
  std::shared_ptr<TGGboardTexture> texture;
  int32_t recomposited = 0;
};

}  // namespace

TEST_F(TextureDialogTest, ItemsShowNamesAndAJpegTextureLoadsAtOnce) {
  ASSERT_EQ(texture->CBtextures->CountItems(), 2);
  EXPECT_EQ(texture->CBtextures->ItemText(0), "a");
  EXPECT_EQ(texture->CBtextures->ItemText(1), "b");
  EXPECT_EQ(texture->CBtextures->SelectedItem(), 0);
  EXPECT_EQ(SpinnerValue(texture->ScaleSpinner), 100);
  EXPECT_EQ(SpinnerValue(texture->IntensitySpinner), 100);
  // Neither the clock nor Logic is advanced here: a chosen texture is loaded and recomposited at
  // once, unlike a scale change, which waits.
  SimulateChooseItem(texture->CBtextures.get(), 1);
  Pump();
  EXPECT_EQ(BoardTexture->activeName, "b.jpg");
  ASSERT_TRUE(BoardTexture->BasePixmap);
  EXPECT_EQ(recomposited, 1);
  EXPECT_EQ(BoardModified, 1);
  // The preview shows the texture: not all white.
  bool marked = false;
  // One row is enough, as a single pixel below 255 proves that something was drawn.
  for (int32_t x = 0; x < TexturePreviewSize; ++x)
    marked |= texture->PreviewPixmap->PixelPtr(x, 10)[0] != 255;
  EXPECT_TRUE(marked);
}

TEST_F(TextureDialogTest, QuickScaleChangesRecompositeOnceAfterThePause) {
  // Each change comes 100 ms after the one before, well within the pause, so the wait starts again
  // each time and only 180 is ever composited.
  for (int32_t percent : {120, 150, 180}) {
    SetScale(percent);
    now += 100;
    texture->Logic();
  }
  EXPECT_DOUBLE_EQ(BoardTexture->scale, 1.8);
  EXPECT_EQ(recomposited, 0);
  // The board counts as modified from the first change on, although nothing has been recomposited
  // yet.
  EXPECT_EQ(BoardModified, 1);
  now += 250;  // 350 ms after the last change: not yet more than that
  texture->Logic();
  EXPECT_EQ(recomposited, 0);
  now += 1;
  texture->Logic();
  EXPECT_EQ(recomposited, 1);
  // The wait is used up by one recomposite, so a further second must not cause another.
  now += 1000;
  texture->Logic();
  EXPECT_EQ(recomposited, 1);
  // Held to 50 .. 200.
  SetScale(500);
  EXPECT_DOUBLE_EQ(BoardTexture->scale, 2.0);
}

TEST_F(TextureDialogTest, IntensityChangesThePreviewAfterThePause) {
  texture->IntensitySpinner->textfield->SetText("0");
  SimulateFocusOut(texture->IntensitySpinner->textfield.get());
  Pump();
  EXPECT_DOUBLE_EQ(BoardTexture->intensity, 0.0);
  // One millisecond more than the 350 ms pause, the shortest wait that lets Logic act.
  now += 351;
  texture->Logic();
  EXPECT_EQ(recomposited, 1);
  // At no intensity the paper is plain white.
  for (int32_t x = 0; x < TexturePreviewSize; ++x)
    EXPECT_EQ(texture->PreviewPixmap->PixelPtr(x, 10)[0], 255);
}
