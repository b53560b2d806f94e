// The Colors window driven by simulated clicks routed from the queue: the
// swatch modes (presses between the cells do nothing), the buttons and the
// colour marker, the fold and the window's height range, the swatch sets and
// the "dynamic" set written back into a temporary user folder.
#include "widgets/toolbar/colors_window.h"

#include <list>

#include "brushes/painting_colors.h"
#include "brushes/swatches_set.h"
#include "foundation/user_folders.h"
#include "gallery_support.h"
#include "platform/files.h"
#include "platform/gui_windows.h"
#include "platform/temp_folder.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets_test_setup.h"

namespace {

// Builds a Colors window on painting colours, swatch sets and a user folder of its own, then
// presses its controls and checks the globals they change. The fixture replaces those globals
// before the window is made and puts them back at the end, so a test starts from a blue primary
// colour, a white secondary one and the set "Warm". Presses travel through the event queue, which
// Press pumps; after that the painting colour, the cells, the buttons and the window's size can be
// read. Requests for another window are caught by a hook and kept in states.
constexpr int32_t Red = int32_t(0xFF0000FFu), Green = int32_t(0xFF00FF00u),
                  Blue = int32_t(0xFFFF0000u), Grey = int32_t(0xFF808080u);

// The colours are assigned after Make, so they replace whatever list it leaves.
TSwatchesSetRef Set(const std::string& name, std::vector<int32_t> colors) {
  auto set = std::make_shared<TSwatchesSet>();
  set->Make(name);
  set->colors = std::move(colors);
  return set;
}

class ColorsWindow : public WidgetTest {
 protected:
  // The globals are saved first and replaced before the gadgets are made and filled, so that the
  // window shows known colours and not those left by earlier code.
  void SetUp() override {
    WidgetTest::SetUp();
    savedPrimary = PrimaryColor, savedSecondary = SecondaryColor;
    savedSets = SwatchesSets, savedCurrent = CurrentSwatchesSet;
    savedDynamic = DynamicSwatchesSet, savedShow = ShowColorsSwatches;
    savedCustom = GameCustom;
    GameCustom = std::make_shared<TGameCustom>();
    // The swatch files go under the temporary folder, which keeps SaveDynamicSwatches away from
    // the user's own.
    GameCustom->pathPresetsSwatches = folder.path + "/swatches/";
    CreateFolder(GameCustom->pathPresetsSwatches);

    PrimaryColor = std::make_shared<TColor>(TColor::CreateFromRGBA(Blue));
    SecondaryColor = std::make_shared<TColor>(TColor::Create(255, 255, 255, 1));
    // Seven reds fill a row of six cells and the first cell of the next. "Short" has a single
    // colour, so changing to it leaves cells that must be cleared.
    SwatchesSets = {Set("Warm", {Red, Red, Red, Red, Red, Red, Red}), Set("Short", {Green})};
    CurrentSwatchesSet = SwatchesSets.front();
    DynamicSwatchesSet = Set("dynamic", {Red, Green});
    ShowColorsSwatches = 1;
    // The hook captures this, so it must not outlive the test; TearDown resets the hooks.
    SetWindowStateHook = [this](int32_t state) { states.push_back(state); };

    colorsWindow =
        CreateWindow("Colors", 20, 20, 130, 600, nullptr,
                     WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS | WINDOW_RESIZABLE);
    colors = TGGcolors::Make(0, 0, 130, 600, colorsWindow.get());
    colors->UpdateGadgets();
    colors->FillSwatches();
    Pump();
  }

  void TearDown() override {
    // The gadgets are let go while the globals they were filled from are still in place.
    colors = nullptr;
    PrimaryColor = savedPrimary, SecondaryColor = savedSecondary;
    SwatchesSets = savedSets, CurrentSwatchesSet = savedCurrent;
    DynamicSwatchesSet = savedDynamic, ShowColorsSwatches = savedShow;
    GameCustom = savedCustom;
    ResetWidgetsHooks();
    WidgetTest::TearDown();
  }

  // The point is relative to the gadget. Press and release are both simulated before the queue is
  // pumped, so the whole click has been handled on return.
  void Press(const TGadgetRef& gadget, int32_t x = 5, int32_t y = 5) {
    SimulateMousePress(gadget.get(), 1, x, y);
    SimulateMouseRelease(gadget.get(), 1, x, y);
    Pump();
  }
  TSwatchRef Cell(int32_t column, int32_t row) const {
    return colors->SwatchesGroup->Swatch[column][row];
  }
  // The press goes to the grid, which has to find the cell from the point. Adding 9 to the cell's
  // corner lands inside it, clear of the edge.
  void PressCell(int32_t column, int32_t row) {
    Press(colors->SwatchesGroup, Cell(column, row)->x + 9, Cell(column, row)->y + 9);
  }
  int32_t ColorOf(int32_t column, int32_t row) const { return Cell(column, row)->Color->RGBA; }
  static bool Marked(const TSwatchRef& cell) {
    // The selection mark draws a black ring inside the white one.
    auto shown = std::static_pointer_cast<TColorSwatch>(cell)->Panel->Pixmap();
    return shown->ReadPixel(2, 2) == 0xFF000000u;
  }

  TTempFolder folder;
  TGadgetRef colorsWindow;
  std::shared_ptr<TGGcolors> colors;
  std::vector<int32_t> states;

 private:
  TColorRef savedPrimary, savedSecondary;
  std::list<TSwatchesSetRef> savedSets;
  TSwatchesSetRef savedCurrent, savedDynamic;
  int32_t savedShow = 1;
  std::shared_ptr<TGameCustom> savedCustom;
};

TEST_F(ColorsWindow, SwatchModesAndPressesThatHitNoCell) {
  // a and b: the first two cells (red, green); S and W: the Save and Swap
  // buttons; m: between the two blocks; e: the grid's outer edge. The
  // painting colour starts blue.
  struct Case {
    // One letter for each press, carried out in order. The other fields are what must hold after
    // the last one.
    const char* script;
    int32_t primary, a, b;
    char mode;      // '-', 'S' or 'W'
    char selected;  // '-', 'a' or 'b'
  };
  // In "bSma", b makes the primary colour green, S turns Save on, the miss at m leaves it on, and
  // a then receives green and ends the mode. In "aWmba" the miss does not count as a pick, so b
  // and a are swapped. In "WaWWb" the second W cancels the swap and its first pick, so b is again
  // only a first pick and nothing moves. In "WaSb" S takes over from W, and b receives the blue.
  const Case cases[] = {
      {"m", Blue, Red, Green, '-', '-'},    {"e", Blue, Red, Green, '-', '-'},
      {"a", Red, Red, Green, '-', 'a'},     {"ab", Green, Red, Green, '-', 'b'},
      {"am", Red, Red, Green, '-', 'a'},    {"Sa", Blue, Blue, Green, '-', 'a'},
      {"Sm", Blue, Red, Green, 'S', '-'},   {"bSma", Green, Green, Green, '-', 'a'},
      {"SS", Blue, Red, Green, '-', '-'},   {"SW", Blue, Red, Green, 'W', '-'},
      {"WS", Blue, Red, Green, 'S', '-'},   {"Wab", Blue, Green, Red, '-', '-'},
      {"Waa", Blue, Red, Green, '-', '-'},  {"aWab", Red, Green, Red, '-', 'b'},
      {"aWmb", Red, Red, Green, 'W', 'a'},  {"aWmbe", Red, Red, Green, 'W', 'a'},
      {"aWmba", Red, Green, Red, '-', 'b'}, {"WaWWb", Blue, Red, Green, 'W', '-'},
      {"WaSb", Blue, Red, Blue, '-', 'b'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    PrimaryColor = std::make_shared<TColor>(TColor::CreateFromRGBA(Blue));
    // A script may end with a mode on or a swap half done: "Sm" leaves Save on, while the next
    // script begins with a press that must only pick a colour. These calls bring back the starting
    // state.
    colors->SwatchesGroup->ClickedSwatch = nullptr;
    colors->SwatchesGroup->InitColors_FirstPart({Red, Green});
    colors->UpdateGadgets();
    for (const char* step = c.script; *step; step++) {
      switch (*step) {
        case 'a':
          PressCell(0, 0);
          break;
        case 'b':
          PressCell(1, 0);
          break;
        case 'S':
          Press(colors->IBsaveColor);
          break;
        case 'W':
          Press(colors->IBswapColor);
          break;
        case 'm':
          Press(colors->SwatchesGroup, 5, 95);
          break;
        case 'e':
          Press(colors->SwatchesGroup, 0, 5);
          break;
      }
    }
    EXPECT_EQ(PrimaryColor->RGBA, c.primary);
    EXPECT_EQ(ColorOf(0, 0), c.a);
    EXPECT_EQ(ColorOf(1, 0), c.b);
    const auto mode = c.mode == 'S'   ? colors->IBsaveColor
                      : c.mode == 'W' ? colors->IBswapColor
                                      : nullptr;
    // The mode shows both in IBactive and in the look of the two buttons, so all three are
    // compared.
    EXPECT_EQ(colors->IBactive, mode);
    EXPECT_EQ(colors->IBsaveColor->state,
              c.mode == 'S' ? TImageButton::ACTIVE : TImageButton::NORMAL);
    EXPECT_EQ(colors->IBswapColor->state,
              c.mode == 'W' ? TImageButton::ACTIVE : TImageButton::NORMAL);
    // A swap takes the selection along with its colour: in "aWab" red is selected at a and is
    // still selected when it arrives at b. Without an earlier selection, as in "Wab", none
    // appears.
    const TSwatchRef selected = c.selected == 'a'   ? Cell(0, 0)
                                : c.selected == 'b' ? Cell(1, 0)
                                                    : nullptr;
    EXPECT_EQ(colors->SelectedSwatch, selected);
    EXPECT_EQ(Marked(Cell(0, 0)), c.selected == 'a');
    EXPECT_EQ(Marked(Cell(1, 0)), c.selected == 'b');
  }
  // No press on cells, Save or Swap may ask for another window.
  EXPECT_TRUE(states.empty());
}

TEST_F(ColorsWindow, ButtonsStripsAndMarkerSetThePaintingColour) {
  PrimaryColor = std::make_shared<TColor>(TColor::Create(255, 0, 0, 1));
  const TColorRef before = PrimaryColor;
  colors->UpdateGadgets();
  // "Transparent" keeps the hue; the strips stay on red.
  Press(colors->PcolorTransparent);
  // Alpha is the top byte and red the lowest, so this is red with alpha 0.
  EXPECT_EQ(PrimaryColor->RGBA, 0x000000FF);
  EXPECT_EQ(before->RGBA, Red);  // a new object: holders of the old keep it
  EXPECT_EQ(colors->HSBColorPicker->red, 255);
  Press(colors->PcolorBlack);
  EXPECT_EQ(PrimaryColor->RGBA, int32_t(0xFF000000u));
  EXPECT_EQ(colors->HSBColorPicker->brightness, 0);
  // A transparent swatch sets the colour and leaves the strips.
  colors->SwatchesGroup->InitColors_FirstPart({0x0000FF00});
  // The strips are set to blue, unlike the swatch's green, so that following the swatch would
  // show.
  colors->HSBColorPicker->SetRGB(0, 0, 255);
  PressCell(0, 0);
  EXPECT_EQ(PrimaryColor->RGBA, 0x0000FF00);
  EXPECT_EQ(colors->HSBColorPicker->blue, 255);
  EXPECT_EQ(colors->HSBColorPicker->green, 0);
  // The brightness strip at its top: the colour follows the strips, opaque.
  Press(colors->HSBColorPicker->BrightnessPicker->ActiveArea,
        colors->HSBColorPicker->Panel->Width() - 1, 5);
  const THSBColorPicker& hsb = *colors->HSBColorPicker;
  // Blue already has full brightness, so the strip's value does not change; the press still
  // reports, and the transparent green gives way to opaque blue.
  EXPECT_EQ(PrimaryColor->RGBA, TColor::Create(hsb.red, hsb.green, hsb.blue, 1).RGBA);
  EXPECT_EQ(hsb.brightness, 1);

  // The marker's swap before any square was clicked opens no picker; the
  // strips take the new (opaque) primary colour.
  const TColorRef primary = PrimaryColor, secondary = SecondaryColor;
  Press(colors->SelectedColorMarker->Bswap, 2, 2);
  EXPECT_EQ(PrimaryColor, secondary);
  EXPECT_EQ(SecondaryColor, primary);
  // The new primary is white; red at 255 tells it from the blue the strips showed before.
  EXPECT_EQ(colors->HSBColorPicker->red, 255);
  EXPECT_EQ(colors->HSBColorPicker->blue, 255);
  EXPECT_TRUE(states.empty());
  // A square opens the colour picker on that colour, once.
  Press(colors->SelectedColorMarker->MainArea, 3, 10);
  EXPECT_EQ(states, std::vector<int32_t>{TWindowsManagerState::COLOR_PICKER});
  EXPECT_EQ(colors->SelectedColorMarker->ActivatedColor, nullptr);
  // The request for the picker left no square activated, so this swap must not add a second one.
  Press(colors->SelectedColorMarker->Bswap, 2, 2);
  EXPECT_EQ(states.size(), 1u);
}

TEST_F(ColorsWindow, FoldSetsTheWindowHeightWithinItsRange) {
  EXPECT_EQ(colors->SwatchesGroup->Panel->Width(), 109);
  EXPECT_EQ(colors->SwatchesGroup->Panel->Height(), 551);
  // The window was made 600 high; the unfolded toolbox has brought it to 775.
  EXPECT_EQ(colorsWindow->Height(), 775);
  EXPECT_EQ(colors->PshowSwatches->Panel->Pixmap(), PixmapClose);
  Press(colors->PshowSwatches, 3, 3);
  EXPECT_EQ(ShowColorsSwatches, 0);
  EXPECT_EQ(colorsWindow->Height(), 149);
  EXPECT_EQ(colorsWindow->Width(), 130);
  EXPECT_EQ(colors->PshowSwatches->Panel->Pixmap(), PixmapArrowDownA);
  // The window keeps its width and stays between the two heights.
  colorsWindow->SetShape(colorsWindow->X(), colorsWindow->Y(), 300, 60);
  // The events are processed before the size is read, so that the window's response to the new
  // shape is included.
  ProcessToolkitEvents();
  EXPECT_EQ(colorsWindow->Height(), 149);
  EXPECT_EQ(colorsWindow->Width(), 130);
  colorsWindow->SetShape(colorsWindow->X(), colorsWindow->Y(), 60, 2000);
  ProcessToolkitEvents();
  EXPECT_EQ(colorsWindow->Height(), 775);
  EXPECT_EQ(colorsWindow->Width(), 130);
  // UpdateGadgets follows the flag.
  colors->UpdateGadgets();
  // The window was left at 775 while the flag is still 0, so UpdateGadgets has a height to
  // correct.
  EXPECT_EQ(colorsWindow->Height(), 149);
  Press(colors->PshowSwatches, 3, 3);
  EXPECT_EQ(ShowColorsSwatches, 1);
  EXPECT_EQ(colorsWindow->Height(), 775);
  EXPECT_EQ(colors->PshowSwatches->Panel->Pixmap(), PixmapClose);
}

TEST_F(ColorsWindow, ChoosingASetLeavesTheModeAndShowsOnlyItsColours) {
  TGadget* combo = colors->CBswatchesSets.get();
  ASSERT_EQ(combo->CountItems(), 2);
  EXPECT_EQ(combo->ItemText(1), "Short");
  EXPECT_EQ(combo->SelectedItem(), 0);
  // Index 6 is the seventh red. Rows hold six cells and the second block begins at grid row 5, so
  // this is cell (0, 6), the one pressed next.
  EXPECT_EQ(colors->SwatchesGroup->GetColorsArray_SecondPart()[6], Red);
  PressCell(0, 6);
  // With a cell selected and Save on, the change of set has to clear both; a mode left on would
  // make the next press write into a cell of the new set.
  Press(colors->IBsaveColor);
  SimulateChooseItem(combo, 1);
  Pump();
  EXPECT_EQ(CurrentSwatchesSet, SwatchesSets.back());
  EXPECT_EQ(colors->IBactive, nullptr);
  EXPECT_EQ(colors->SelectedSwatch, nullptr);
  EXPECT_FALSE(Marked(Cell(0, 6)));
  const std::vector<int32_t> second = colors->SwatchesGroup->GetColorsArray_SecondPart();
  EXPECT_EQ(second[0], Green);
  // Cells past the end of the new set turn grey and do not keep the reds of "Warm".
  for (size_t i = 1; i < second.size(); i++) ASSERT_EQ(second[i], Grey) << i;
  // Refreshing the gadgets must not send the list back to its first item.
  colors->UpdateGadgets();
  EXPECT_EQ(combo->SelectedItem(), 1);
}

TEST_F(ColorsWindow, DynamicColoursGoBackToTheirFileAndComeBack) {
  EXPECT_EQ(ColorOf(0, 0), Red);
  EXPECT_EQ(ColorOf(1, 0), Green);
  // The dynamic set has two colours, so the third cell is already a grey filler.
  EXPECT_EQ(ColorOf(2, 0), Grey);
  // Save stores the primary colour, blue here, in the next cell pressed. Using the last cell
  // proves that the block is written to its end.
  Press(colors->IBsaveColor);
  PressCell(5, 4);  // the last cell of the first block
  colors->SaveDynamicSwatches();
  const std::string path = folder.path + "/swatches/dynamic.txt";
  ASSERT_EQ(FileType(path), FILETYPE_FILE);

  // An empty set of the same name takes the old one's place, so the colours can only come from the
  // file.
  DynamicSwatchesSet = Set("dynamic", {});
  ASSERT_EQ(DynamicSwatchesSet->LoadParameters(nullptr), 0);
  // The block is 6 columns by 5 rows, and all 30 cells are stored, greys included, although the
  // set began with two colours.
  ASSERT_EQ(DynamicSwatchesSet->colors.size(), 30u);
  // A second toolbox is filled from the reloaded set while the first still holds the colours to
  // compare with.
  auto again = TGGcolors::Make(0, 0, 130, 600, colorsWindow.get());
  again->FillSwatches();
  EXPECT_EQ(again->SwatchesGroup->GetColorsArray_FirstPart(),
            colors->SwatchesGroup->GetColorsArray_FirstPart());
  EXPECT_EQ(again->SwatchesGroup->Swatch[5][4]->Color->RGBA, Blue);
  EXPECT_EQ(again->SwatchesGroup->Swatch[0][5]->Color->RGBA, Red);  // the current set
  // The second toolbox was made inside the fixture's window, so its group is freed here and not
  // left beside the first.
  again->Group->Free();
}

// Grabs (written to QUILLORA_GALLERY_DIR when set) with Save mode on: every
// picture shown where its panel is, unfolded and folded.
class GalleryColors : public ColorsWindow {};

TEST_F(GalleryColors, UnfoldedAndFoldedInSaveMode) {
  PrepareGallery();
  colorsWindow->Show();
  // Storing a colour in a cell ends Save mode, so the button is pressed once more to have it lit
  // in the pictures.
  Press(colors->IBsaveColor);
  PressCell(2, 1);
  Press(colors->IBsaveColor);
  ShowInGallery(colorsWindow, "colors_unfolded_save", 10);
  Press(colors->PshowSwatches, 3, 3);
  ShowInGallery(colorsWindow, "colors_folded_save", 5);
}

}  // namespace
