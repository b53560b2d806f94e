// The splash and About windows: both show the one version text, the About
// picture comes from the embedded copy when the data folder lacks it, and
// Ok closes the About window.
#include <unistd.h>

#include <climits>

#include "foundation/program_identity.h"
#include "panels/dialogs/about_dialog.h"
#include "panels/dialogs/splash_window.h"
#include "panels/dialogs_test_setup.h"

namespace {

using AboutSplash = DialogsTest;

// Twice the label's X plus its width equals the window's width just when both side margins match,
// which is how centring is checked here.
TEST_F(AboutSplash, BothWindowsShowTheVersionCentred) {
  ASSERT_EQ(ApplicationVersion, "1.081");
  TGadget* splashWindow = MakeWindow("", 450, 145);
  auto splash = TGGsplash::Make(0, 0, 450, 145, splashWindow);
  EXPECT_EQ(splash->VersionLabel->Text(), "Version 1.081");
  EXPECT_EQ(splash->VersionLabel->X() * 2 + splash->VersionLabel->Width(), 450);
  EXPECT_EQ(splash->VersionLabel->Y() + splash->VersionLabel->Height(), 145 - 30);
  ASSERT_TRUE(splash->Image->Pixmap());
  EXPECT_EQ(splash->Image->Pixmap()->width, 450);

  // Made with CreateWindow directly, so the test frees this window itself at the end.
  TGadgetRef aboutWindow =
      CreateWindow("About", 0, 0, 250, 250, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
  auto about = TGGabout::Make(0, 0, 250, 250, aboutWindow.get());
  EXPECT_EQ(about->VersionLabel->Text(), splash->VersionLabel->Text());
  // The button and the framed texts lie inside the window.
  EXPECT_LE(about->Bok->Y() + about->Bok->Height(), 250);
  // One pixel of slack covers an odd remainder, which whole-pixel margins cannot split evenly.
  EXPECT_NEAR(about->Bok->X() * 2 + about->Bok->Width(), 250, 1);
  aboutWindow->Free();
}

TEST_F(AboutSplash, OkClosesAndALinkIsShownOnlyWithAnAddress) {
  // The address is a global, so it is kept here and put back after both rounds.
  const std::string storedUrl = ProductWebUrl;
  for (const std::string url : {"", "https://example.invalid/"}) {
    ProductWebUrl = url;
    TGadget* w = MakeWindow("About", 250, 250);
    auto about = TGGabout::Make(0, 0, 250, 250, w);
    EXPECT_EQ(about->WebLabel->Text(), url);
    // Set by hand so that finding NORMAL afterwards proves that the click on Ok changed it.
    WindowsManagerState.state = TWindowsManagerState::ABOUT;
    SimulateClick(about->Bok.get());
    Pump();
    EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
    window->Free();
    window = nullptr;
  }
  ProductWebUrl = storedUrl;
}

TEST_F(AboutSplash, ThePictureComesEmbeddedWhenTheDataFolderLacksIt) {
  char saved[PATH_MAX];
  ASSERT_TRUE(getcwd(saved, sizeof saved));
  // An empty working folder makes relative lookups of the data files fail, which leaves the
  // embedded picture.
  const std::string empty = folder + "no-data";
  ASSERT_TRUE(CreateFolder(empty));
  ASSERT_EQ(chdir(empty.c_str()), 0);
  TGadget* w = MakeWindow("About", 250, 250);
  auto about = TGGabout::Make(0, 0, 250, 250, w);
  // The working folder is restored before the checks on the picture, because a failing ASSERT_TRUE
  // returns at once and would leave later tests in the empty folder.
  ASSERT_EQ(chdir(saved), 0);
  TPixmapRef shown = about->Image->Pixmap();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width, 240);
  EXPECT_EQ(shown->height, 72);
  EXPECT_EQ(about->Image->X(), (250 - 240) / 2);
}

}  // namespace
