// The controls' font: the program's own at its size in interface pixels,
// enlarged with the interface on a scaled screen, and still showing a name
// in a script it has no glyphs for.
#include <string>

#include "gui_test_support.h"
#include "platform/pixmap.h"

namespace {

class GuiInterfaceFont : public GuiTest {
 protected:
  // A shown label of `text`, black on white, grabbed as the toolkit paints it.
  TPixmapRef GrabLabel(const std::string& text) {
    window = CreateWindow("Font", 0, 0, 200, 60, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    TGadgetRef label = CreateLabel(text, 10, 10, 180, 40, window.get(), LABEL_LEFT);
    label->SetColor(255, 255, 255);
    label->SetTextColor(0, 0, 0);
    window->Show();
    ProcessToolkitEvents();
    return GrabGadgetPixmap(label.get());
  }
  // The rows of the grab with ink on them.
  static int32_t InkRows(const TPixmap& grab) {
    int32_t rows = 0;
    for (int32_t y = 0; y < grab.height; y++) {
      bool ink = false;
      for (int32_t x = 0; x < grab.width && !ink; x++) ink = (grab.ReadPixel(x, y) & 0xFF) < 128;
      rows += ink;
    }
    return rows;
  }
  TGadgetRef window;
};

TEST_F(GuiInterfaceFont, IsTheProgramsOwnAtItsPixelSize) {
  window = CreateWindow("Font", 0, 0, 200, 60, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
  TGadgetRef label = CreateLabel("Airbrush", 10, 10, 180, 20, window.get(), LABEL_LEFT);
  TControlLayout layout;
  ASSERT_TRUE(GadgetControlLayout(label.get(), layout));
  // DejaVu Sans at 12 pixels: a line of 14, "Airbrush" 51 wide.
  EXPECT_EQ(layout.text.h, 14);
  EXPECT_EQ(layout.text.w, 51);
}

TEST_F(GuiInterfaceFont, GrowsWithTheInterfaceScale) {
  TPixmapRef grab = GrabLabel("HHH");
  ASSERT_TRUE(grab);
  // Capitals 9 interface pixels high, in device pixels.
  EXPECT_NEAR(InkRows(*grab), 9 * InterfaceScale(), InterfaceScale());
}

TEST_F(GuiInterfaceFont, FallsBackForAScriptItLacks) {
  // Thai has no glyphs in the interface font: the system's fonts give them,
  // so two letters look different (the font's own missing-glyph box would
  // show the same for both).
  TPixmapRef ko = GrabLabel("\u0E01");
  TPixmapRef kho = GrabLabel("\u0E02");
  ASSERT_TRUE(ko && kho);
  EXPECT_GT(InkRows(*ko), 0);
  bool differ = false;
  for (int32_t y = 0; y < ko->height && !differ; y++)
    for (int32_t x = 0; x < ko->width && !differ; x++)
      differ = ko->ReadPixel(x, y) != kho->ReadPixel(x, y);
  EXPECT_TRUE(differ);
}

}  // namespace
