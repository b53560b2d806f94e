// Grabs of the Settings, Export Image, About, splash and Keyboard Shortcuts
// windows (written to QUILLORA_GALLERY_DIR when set), each checked against
// what its controls were given.
#include "panels/dialogs/about_dialog.h"
#include "panels/dialogs/export_dialog.h"
#include "panels/dialogs/settings_dialog.h"
#include "panels/dialogs/shortcuts_dialog.h"
#include "panels/dialogs/splash_window.h"
#include "panels/dialogs_test_setup.h"
#include "widgets/gallery_support.h"

namespace {

// Each test makes one window, fills its dialog, checks that chosen controls fit and then takes the
// grab. ExpectInside serves controls at any depth, so a dialog may nest them in groups.
class GalleryDialogsMisc : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    PrepareGallery();
  }
  // The control lies wholly inside the window's client area.
  static void ExpectInside(TGadget* control, TGadget* window) {
    int32_t x = 0, y = 0;
    // Each position is relative to its parent, so the offsets are added up to the window: a button
    // at 10, 20 in a group at 5, 30 lies at 15, 50. The walk also ends at a null parent, so a
    // control outside the window doesn't loop or crash.
    for (TGadget* g = control; g && g != window; g = g->parent) x += g->X(), y += g->Y();
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + control->Width(), window->ClientWidth());
    EXPECT_LE(y + control->Height(), window->ClientHeight());
  }
};

TEST_F(GalleryDialogsMisc, Settings) {
  TGadget* w = MakeWindow("Settings", 400, 370);
  auto dialog = TGGsettings::Make(0, 0, 400, 370, w);
  dialog->UpdateGadgets();
  ExpectInside(dialog->Bok.get(), w);
  ExpectInside(dialog->TFquickStraightLineBrushSize.get(), w);
  window->Show();
  ShowInGallery(window, "settings_dialog", 2);
}

TEST_F(GalleryDialogsMisc, ExportImage) {
  TGadget* w = MakeWindow("Export Image", 350, 510);
  auto dialog = TGGexportBoard::Make(0, 0, 350, 510, w);
  dialog->UpdateGadgets();
  ExpectInside(dialog->Bsave.get(), w);
  ExpectInside(dialog->BpngTransparentBackground.get(), w);
  // The width starts from the board's own, so the grab shows real values.
  EXPECT_EQ(dialog->TFwidth->Text(), std::to_string(board->PP->width));
  window->Show();
  ShowInGallery(window, "export_image_dialog", 0);
}

TEST_F(GalleryDialogsMisc, AboutAndSplash) {
  TGadget* w = MakeWindow("About", 250, 250);
  auto about = TGGabout::Make(0, 0, 250, 250, w);
  ExpectInside(about->Bok.get(), w);
  window->Show();
  ShowInGallery(window, "about_dialog", 1);
  // The text is copied before the window is freed, because the label goes with it. The splash must
  // then show the same version as the About dialog.
  const std::string version = about->VersionLabel->Text();
  // The first window is freed before the second is made, and from then on window means the splash.
  window->Free();
  TGadget* s = MakeWindow("", 450, 145);
  auto splash = TGGsplash::Make(0, 0, 450, 145, s);
  EXPECT_EQ(splash->VersionLabel->Text(), version);
  window->Show();
  ShowInGallery(window, "splash_window", 1);
}

TEST_F(GalleryDialogsMisc, KeyboardShortcutsTopAndBottom) {
  // The table is made before the dialog, which lists its entries.
  MakeShortcutTable();
  TGadget* w = MakeWindow("Keyboard Shortcuts", 800, 800);
  auto dialog = TGGshortcuts::Make(0, 0, 800, 800, w);
  dialog->UpdateGadgets();
  ExpectInside(dialog->Bok.get(), w);
  window->Show();
  ShowInGallery(window, "keyboard_shortcuts_top", 0);
  TGadgetRef content = dialog->ScrollPanel->ScrollClient();
  // The content's full height is further than the view can scroll, so the panel is expected to
  // stop at its end. An offset above 0 proves that the list is longer than the view and that the
  // second grab differs from the first.
  dialog->ScrollPanel->ScrollTo(0, content->Height());
  EXPECT_GT(dialog->ScrollPanel->ScrollY(), 0);
  ShowInGallery(window, "keyboard_shortcuts_bottom", 0);
}

}  // namespace
