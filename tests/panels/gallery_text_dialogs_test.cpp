// Grabs of the grid, paper texture and text dialogs (written to
// QUILLORA_GALLERY_DIR when set), each checked against what its controls
// were given and for controls lying inside their window.
#include "document/board_parameters.h"
#include "document/board_texture.h"
#include "document/view_state.h"
#include "foundation/user_folders.h"
#include "panels/dialogs/board_texture_dialog.h"
#include "panels/dialogs/grid_setup.h"
#include "panels/dialogs/text_dialog.h"
#include "panels/dialogs_test_setup.h"
#include "platform/image_codecs.h"
#include "vector/text/text.h"
#include "vector/text/texts_group.h"
#include "widgets/gallery_support.h"

namespace {

// Searches depth first and returns the first match in kid order, or nullptr when nothing below the
// holder has that text. The holder's own text is not compared. The result is a bare pointer, so it
// is good only while the gadget tree keeps that kid.
TGadget* FindByText(TGadget* holder, const std::string& text) {
  for (const TGadgetRef& kid : holder->kids) {
    if (kid->Text() == text) return kid.get();
    if (TGadget* found = FindByText(kid.get(), text)) return found;
  }
  return nullptr;
}

class GalleryDialogsText : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    PrepareGallery();
  }
  // The control's bottom right corner lies inside the window's client area.
  void ExpectInside(TGadget* control) {
    int32_t x = 0, y = 0;
    // A failed ASSERT leaves only this helper; the calling test goes on with its next control.
    ASSERT_TRUE(GadgetOriginInWindow(control, x, y));
    EXPECT_LE(x + control->Width(), window->ClientWidth());
    EXPECT_LE(y + control->Height(), window->ClientHeight());
  }
};

TEST_F(GalleryDialogsText, Grid) {
  // The dialog works on globals that outlive the test, so the unit and width are put back at the
  // end.
  const int32_t savedUnit = GridUnit, savedWidth = GridCellWidth;
  ActiveBoard->PP->dpi = 300;
  GridUnit = 1;
  GridCellWidth = 300;
  auto grid = TGGgridSetup::Make(0, 0, 300, 150, MakeWindow("Grid", 300, 150));
  grid->UpdateGadgets();
  // At 300 dpi a cell of 300 pixels is one inch wide, which unit 1 shows as 2.54 centimetres.
  EXPECT_EQ(grid->TFcellWidth->Text(), "2.54");
  EXPECT_EQ(grid->CBunits->ItemText(grid->CBunits->SelectedItem()), "cm");
  for (TGadget* control : {grid->Bok.get(), grid->CBunits.get(), grid->OpacitySlider.get()})
    ExpectInside(control);
  window->Show();
  ShowInGallery(window, "grid_dialog", 0);
  GridUnit = savedUnit;
  GridCellWidth = savedWidth;
}

TEST_F(GalleryDialogsText, BoardTexture) {
  const auto savedTexture = BoardTexture;
  CreateFolderWithParents(folder + "textures");
  GameCustom->pathBoardTextures = folder + "textures/";
  TPixmapRef paper = TPixmap::Create(30, 30, PF_RGB888);
  for (int32_t y = 0; y < 30; y++)
    for (int32_t x = 0; x < 30; x++) {
      uint8_t* p = paper->PixelPtr(x, y);
      // Squares of five pixels alternate by the parity of x / 5 + y / 5: (0, 0) gives 0 and the
      // light 240, (5, 0) gives 1 and the dark 160, (5, 5) gives 2 and 240 again.
      p[0] = p[1] = p[2] = static_cast<uint8_t>((x / 5 + y / 5) % 2 ? 160 : 240);
    }
  ASSERT_TRUE(SavePixmapPNG(*paper, GameCustom->pathBoardTextures + "checks.png", 5));
  BoardTexture = std::make_shared<TBoardTexture>();
  auto item = std::make_shared<TBoardTextureName>();
  item->name = "checks.png";
  BoardTexture->TextureNames.push_back(item);
  // The file must be on disk before this call, since the texture is loaded from the folder by its
  // name.
  ASSERT_TRUE(BoardTexture->UpdateTexture("checks.png", 1.0));
  auto dialog = TGGboardTexture::Make(0, 0, 360, 180, MakeWindow("Board Texture", 360, 180));
  dialog->UpdateGadgets();
  // The list shows the name without its extension, while the texture itself is still addressed as
  // checks.png.
  EXPECT_EQ(dialog->CBtextures->ItemText(0), "checks");
  for (TGadget* control :
       {dialog->Bok.get(), dialog->GpreviewPanel.get(), dialog->ScaleSpinner->panel.get()})
    ExpectInside(control);
  window->Show();
  ShowInGallery(window, "board_texture_dialog", 0);
  BoardTexture = savedTexture;
}

TEST_F(GalleryDialogsText, Text) {
  // Font and size are set before the text is added, because the font list checked below is
  // expected to show both.
  CurrentTextFont = AddFont(QBoxesFont, "qboxes.ttf");
  CurrentFontSize = 16;
  auto panel = board->AddPanel(100, 100, 300, 200, 0);
  auto group = std::dynamic_pointer_cast<TTextsGroup>(panel->AddTextsGroup(0));
  auto text = group->AddNewText(0);
  auto dialog = TGGenterText::Make(0, 0, 380, 370, MakeWindow("Text", 380, 370));
  dialog->UpdateGadgets();
  EXPECT_EQ(dialog->TextArea->Text(), "Some text here...");
  EXPECT_EQ(dialog->CBfontsUsed->ItemText(0), "qboxes  size:16");
  for (TGadget* control : {dialog->Bok.get(), dialog->Bupdate.get(), dialog->BloadFont.get(),
                           dialog->HeightEmptyLineSpinner->panel.get()})
    ExpectInside(control);
  window->Show();
  ShowInGallery(window, "text_dialog", 0);
  // The label right of the Size spinner stands clear of its arrows.
  TGadget* size = dialog->SizeSpinner->panel.get();
  TGadget* rows = FindByText(size->parent, "Rows distance factor:");
  ASSERT_TRUE(rows);
  TControlLayout layout;
  ASSERT_TRUE(GadgetControlLayout(rows, layout));
  // The text offset is measured inside the label, so the label's X is added before comparing with
  // the spinner's right edge. A spinner at 100 that is 60 wide needs the text to start at 165 or
  // later.
  EXPECT_GE(rows->X() + layout.text.x, size->X() + size->Width() + 5);
  // Lets go of the undo reference while the text, its panel and the board are still alive, not
  // later during teardown.
  dialog->TextChangeUNDO = nullptr;
}

}  // namespace
