// Image buttons read through the pixmap their panel shows, the icon set
// makers, and the compositing and fading of icon pixmaps.
#include "widgets/controls/image_button.h"

#include <random>

#include "support/runtime_error_text.h"
#include "widgets/base/interface_images.h"
#include "widgets_test_setup.h"

namespace {

// Pixel words keep alpha in the top byte and red in the lowest, so 0xFF00FF00 is opaque green.
// ClearPixels overwrites the whole pixmap, so every pixel has a defined value before a test reads
// one.
TPixmapRef Solid(int32_t w, int32_t h, uint32_t rgba) {
  TPixmapRef p = TPixmap::Create(w, h, PF_RGBA8888);
  p->ClearPixels(rgba);
  return p;
}

// Four distinct looks, so the shown one can be told by identity.
TIconPixmapsRef Looks() {
  // The four fills differ only in their lowest byte. The tests compare the pixmap references
  // rather than the pixels, so each slot needs a pixmap of its own. The other slots of the set are
  // left unset.
  auto set = std::make_shared<TIconPixmaps>();
  set->Normal = Solid(24, 24, 0xFF000001u);
  set->MouseOver = Solid(24, 24, 0xFF000002u);
  set->Active = Solid(24, 24, 0xFF000003u);
  set->Disabled = Solid(24, 24, 0xFF000004u);
  return set;
}

class ImageButton : public WidgetTest {};

TEST_F(ImageButton, LooksFollowThePointerAndTheState) {
  TIconPixmapsRef looks = Looks();
  // The 5 and the owner come back in each report as its data and extra, which the loop at the end
  // checks.
  auto button = TImageButton::Make(looks, 10, 10, 24, 24, window.get(), 5, owner, "Brush");
  // A second panel is needed so that a release can be delivered to something other than the
  // button.
  auto elsewhere = CreatePanel(100, 100, 20, 20, window.get(), PANEL_ACTIVE);
  TGadget* b = button.get();
  struct TStep {
    const char* what;
    std::function<void()> act;
    TPixmapRef shown;
    // A running total since the button was made, not the number for this step: "press" takes it
    // from 0 to 1, and "release" leaves it at 1.
    size_t reports;
  };
  // The order matters, because each step starts from the state the one before it left. Reports
  // come with the press and not with the release. A press while the button is already held adds
  // none, so the total stays at 1 until the press has ended and a new one begins.
  const std::vector<TStep> steps = {
      {"made", [] {}, looks->Normal, 0},
      {"enter", [&] { SimulateMouseEnter(b, 5, 5); }, looks->MouseOver, 0},
      {"press", [&] { SimulateMousePress(b, 1, 5, 5); }, looks->Active, 1},
      {"press again while held", [&] { SimulateMousePress(b, 1, 5, 5); }, looks->Active, 1},
      {"release", [&] { SimulateMouseRelease(b, 1, 5, 5); }, looks->MouseOver, 1},
      {"leave", [&] { SimulateMouseLeave(b); }, looks->Normal, 1},
      // A release lost elsewhere: the next move without a button ends the press.
      {"press", [&] { SimulateMousePress(b, 1, 5, 5); }, looks->Active, 2},
      {"release elsewhere", [&] { SimulateMouseRelease(elsewhere.get(), 1, 5, 5); }, looks->Active,
       2},
      {"move, no button", [&] { SimulateMouseMove(b, 6, 6); }, looks->Normal, 2},
      {"press works again", [&] { SimulateMousePress(b, 1, 5, 5); }, looks->Active, 3},
      {"leave ends it too", [&] { SimulateMouseLeave(b); }, looks->Normal, 3},
      {"switched on", [&] { button->SetState(TImageButton::ACTIVE); }, looks->Active, 3},
      {"hover keeps on", [&] { SimulateMouseEnter(b, 5, 5); }, looks->Active, 3},
      {"press on reports", [&] { SimulateMousePress(b, 1, 5, 5); }, looks->Active, 4},
      {"release keeps on", [&] { SimulateMouseRelease(b, 1, 5, 5); }, looks->Active, 4},
      {"toggled off", [&] { button->ToggleState(); }, looks->Normal, 4},
      {"toggled on", [&] { button->ToggleState(); }, looks->Active, 4},
      {"disabled", [&] { button->SetState(TImageButton::DISABLED); }, looks->Disabled, 4},
      {"disabled ignores press", [&] { SimulateMousePress(b, 1, 5, 5); }, looks->Disabled, 4},
      {"disabled ignores hover", [&] { SimulateMouseEnter(b, 5, 5); }, looks->Disabled, 4},
      {"toggle keeps disabled", [&] { button->ToggleState(); }, looks->Disabled, 4},
      {"normal again", [&] { button->SetState(TImageButton::NORMAL); }, looks->Normal, 4},
  };
  for (const TStep& step : steps) {
    step.act();
    // The simulated input has to be delivered before the look and the reports are read.
    Pump();
    EXPECT_EQ(button->Pixmap(), step.shown) << step.what;
    EXPECT_EQ(OwnerReports().size(), step.reports) << step.what;
  }
  // The last step left four reports, so this loop has something to check; all of them must carry
  // the same source, id and owner.
  for (const TEventRef& e : OwnerReports()) {
    EXPECT_EQ(e->source, button);
    EXPECT_EQ(e->data, 5);
    EXPECT_EQ(e->extra, owner);
  }
}

TEST_F(ImageButton, SimpleButtonReportsAndSwallowsItsPress) {
  TPixmapRef picture = Solid(17, 17, 0xFF00FF00u);
  auto button = TSimpleImageButton::Make(picture, 0, 0, 17, 17, window.get(), 3, owner, "Black");
  EXPECT_EQ(button->Pixmap(), picture);
  SimulateMousePress(button.get(), 1, 3, 3);
  // Nothing is left in the queue for other listeners: the button has consumed the mouse-down
  // itself.
  auto downs = DrainIds({EVENT_MOUSE_DOWN});
  EXPECT_TRUE(downs.empty());
  SimulateMousePress(button.get(), 1, 3, 3);
  Pump();
  // Two presses were simulated with no release between them, and exactly one report is expected
  // here.
  ASSERT_EQ(OwnerReports().size(), 1u);
  EXPECT_EQ(OwnerReports()[0]->data, 3);
  TPixmapRef other = Solid(17, 17, 0xFFFF0000u);
  button->SetButtonPixmap(other);
  EXPECT_EQ(button->Pixmap(), other);
}

// The compositing rule spelled out, in the same single precision.
uint32_t PasteTwin(uint32_t bottom, uint32_t top) {
  const float at = static_cast<float>(top >> 24), ab = static_cast<float>(bottom >> 24);
  // The combined alpha is what remains after both layers let light through. For bottom FF and top
  // 80 it is 255 - 127 * 0 / 255 = 255.
  const float a = 255.0f - (255.0f - at) * (255.0f - ab) / 255.0f;
  // Only two fully transparent pixels give 0 here. Returning early keeps the divisions below from
  // dividing by zero.
  if (a <= 0) return 0;
  // The share of the bottom colour that shows through. It is 0 under an opaque top, so the bottom
  // drops out entirely.
  const float k = (255.0f - at) / a;
  // The casts cut the fraction off instead of rounding. The comparison with the real compositing
  // is exact, so this has to stay the same.
  uint32_t out = static_cast<uint32_t>(static_cast<int32_t>(a)) << 24;
  for (int c = 0; c < 3; c++) {
    const float ct = static_cast<float>((top >> (8 * c)) & 255);
    const float cb = static_cast<float>((bottom >> (8 * c)) & 255);
    // For white at alpha 0x80 over opaque black, this is 128 * 255 / 255 + 255 * 0 * k / 255 =
    // 128, giving 0x80 in each channel.
    const float v = at * ct / a + ab * cb * k / 255.0f;
    out |= (static_cast<uint32_t>(static_cast<int32_t>(v)) & 255) << (8 * c);
  }
  return out;
}

TEST(IconPixmaps, PasteAndFadeFollowTheirRules) {
  struct {
    uint32_t bottom, top, result;
  } const cases[] = {
      {0x00000000u, 0x00000000u, 0x00000000u},  // transparent over transparent
      {0x80402010u, 0xFF0A141Eu, 0xFF0A141Eu},  // an opaque icon pixel keeps its colour
      {0xFFFFFFFFu, 0x00000000u, 0xFFFFFFFFu},  // a transparent icon pixel keeps the back
      {0xFF000000u, 0x80FFFFFFu, 0xFF808080u},
  };
  // The real function and its twin are both held to the same literal results, so the twin is
  // proven on known cases before it serves as the reference for random pixels.
  for (const auto& c : cases) {
    TPixmapRef out = PasteIconPixmap(Solid(2, 2, c.bottom), Solid(2, 2, c.top));
    EXPECT_EQ(out->ReadPixel(1, 1), c.result) << std::hex << c.bottom << " " << c.top;
    EXPECT_EQ(PasteTwin(c.bottom, c.top), c.result);
  }
  // The fixed seed gives the same pixels on every run, so a mismatch can be repeated.
  std::mt19937 random(7);
  TPixmapRef bottom = Solid(16, 16, 0), top = Solid(16, 16, 0);
  for (int32_t y = 0; y < 16; y++)
    for (int32_t x = 0; x < 16; x++)
      bottom->WritePixel(x, y, random()), top->WritePixel(x, y, random());
  TPixmapRef out = PasteIconPixmap(bottom, top);
  for (int32_t y = 0; y < 16; y++)
    for (int32_t x = 0; x < 16; x++)
      ASSERT_EQ(out->ReadPixel(x, y), PasteTwin(bottom->ReadPixel(x, y), top->ReadPixel(x, y)));

  // One fade divides alpha by four and drops the fraction: 255 becomes 63.
  TPixmapRef faded = MakeDisabledIcon(Solid(3, 1, 0xFF112233u));
  // Written after the first fade, so this pixel goes through only the second one.
  faded->WritePixel(1, 0, 0x03445566u);
  faded = MakeDisabledIcon(faded);  // twice: 255 -> 63 -> 15, 3 -> 0
  EXPECT_EQ(faded->ReadPixel(0, 0), 0x0F112233u);
  // The colour bytes survive even where alpha has reached 0.
  EXPECT_EQ(faded->ReadPixel(1, 0), 0x00445566u);
}

TEST(IconPixmaps, WrongFormatsRaiseTheirTexts) {
  // Both pixmaps have the same size, so only the format can be the reason for the error.
  TPixmapRef rgba = Solid(2, 2, 0), a8 = TPixmap::Create(2, 2, PF_A8);
  EXPECT_EQ(RuntimeErrorText([&] { PasteIconPixmap(a8, rgba); }),
            "PasteIconPixmap BottomPixmap.format<>PF_RGBA8888!");
  EXPECT_EQ(RuntimeErrorText([&] { PasteIconPixmap(rgba, a8); }),
            "PasteIconPixmap TopPixmap.format<>PF_RGBA8888!");
  EXPECT_EQ(RuntimeErrorText([&] { MakeDisabledIcon(a8); }),
            "MakeDisabledIcon Pixmap.format<>PF_RGBA8888!");
}

TEST(IconPixmaps, SetsCutTheirCellsAndCopiesKeepTheirSharing) {
  TPixmapRef strip = Solid(48, 16, 0);
  // Only row 0 is painted, with the cell number plus one: x 0 to 15 gives 1, 16 to 31 gives 2, 32
  // to 47 gives 3. The rows below stay transparent, which the Active check at row 5 relies on.
  for (int32_t x = 0; x < 48; x++) strip->WritePixel(x, 0, 0xFF000000u | uint32_t(x / 16 + 1));
  TIconPixmapsRef eye = TIconPixmaps::MakeEyeButtonPixmaps(strip, 16);
  EXPECT_EQ(eye->Normal->ReadPixel(0, 0), 0xFF000001u);
  EXPECT_EQ(eye->Active->ReadPixel(0, 0), 0xFF000002u);
  // Column 15 is the last of its cell, pixel 47 of the strip, so a cut that is off by one to the
  // right would show.
  EXPECT_EQ(eye->Greyed->ReadPixel(15, 0), 0xFF000003u);
  EXPECT_EQ(eye->MouseOver, eye->Normal);
  EXPECT_EQ(eye->NormalStored, eye->Normal);
  EXPECT_EQ(eye->Disabled, eye->Active);
  TIconPixmapsRef copy = eye->Copy();
  // The copy has pixmaps of its own, yet slots that shared one pixmap in the source share one in
  // the copy too.
  EXPECT_NE(copy->Normal, eye->Normal);
  EXPECT_EQ(copy->MouseOver, copy->Normal);
  EXPECT_EQ(copy->NormalStored, copy->Normal);
  EXPECT_EQ(copy->Disabled, copy->Active);
  EXPECT_EQ(copy->Greyed->ReadPixel(0, 0), 0xFF000003u);

  TIconPixmapsRef pivot = TIconPixmaps::MakeSelectPivotButtonPixmaps(strip, 16);
  EXPECT_EQ(pivot->MouseOver, pivot->Normal);
  EXPECT_EQ(pivot->Disabled, pivot->Normal);
  EXPECT_EQ(pivot->Active->ReadPixel(0, 0), 0xFF000002u);

  TPixmapRef over = Solid(16, 16, 0x40FF0000u), active = Solid(16, 16, 0xFF00FF00u);
  TIconPixmapsRef normal = TIconPixmaps::MakeNormalButtonPixmaps(strip, 2, 16, over, active);
  EXPECT_EQ(normal->Normal->ReadPixel(0, 0), 0xFF000003u);
  // The strip's cell is the top layer and is opaque at this pixel, so the hover background does
  // not show here.
  EXPECT_EQ(normal->MouseOver->ReadPixel(0, 0), PasteTwin(0x40FF0000u, 0xFF000003u));
  EXPECT_EQ(normal->Active->ReadPixel(0, 5), 0xFF00FF00u);  // transparent icon pixel
  // The disabled look is the faded cell without a background: alpha 255 / 4 = 63, which is 0x3F.
  EXPECT_EQ(normal->Disabled->ReadPixel(0, 0), 0x3F000003u);
  TIconPixmapsRef copied = normal->Copy();
  EXPECT_NE(copied->MouseOver, copied->Normal);
  // An empty slot stays empty in the copy.
  EXPECT_EQ(copied->NormalStored, nullptr);
}

}  // namespace
