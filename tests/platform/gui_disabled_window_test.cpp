// A disabled window refuses input but keeps its controls as they are, so
// opening a dialog repaints no other window.
#include <functional>

#include "gui_test_support.h"
#include "platform/tablet.h"

namespace {

class GuiDisabledWindow : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window = CreateWindow("Owner", 10, 10, 300, 200, nullptr,
                          WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS | WINDOW_MENU | WINDOW_STATUS);
    canvas = CreateCanvas(0, 0, 200, 100, window.get());
    button = CreateButton("Push", 210, 0, 80, 24, window.get());
    check = CreateButton("Check", 210, 30, 80, 24, window.get(), BUTTON_CHECKBOX);
    field = CreateTextField(210, 60, 80, 24, window.get());
    field->SetText("text");
    ProcessToolkitEvents();
    FlushEvents();
  }
  TGadgetRef window, canvas, button, check, field;
};

bool SamePixels(const TPixmapRef& a, const TPixmapRef& b) {
  if (!a || !b || a->width != b->width || a->height != b->height) return false;
  for (int32_t y = 0; y < a->height; ++y)
    for (int32_t x = 0; x < a->width; ++x)
      if (a->ReadPixel(x, y) != b->ReadPixel(x, y)) return false;
  return true;
}

TEST_F(GuiDisabledWindow, RefusesInputUntilEnabled) {
  struct Case {
    const char* name;
    int32_t id;
    std::function<void(TGadget*)> send;
  };
  const Case cases[] = {
      {"press", EVENT_MOUSE_DOWN, [](TGadget* g) { SimulateMousePress(g, 1, 10, 20); }},
      {"release", EVENT_MOUSE_UP, [](TGadget* g) { SimulateMouseRelease(g, 1, 10, 20); }},
      {"move", EVENT_MOUSE_MOVE, [](TGadget* g) { SimulateMouseMove(g, 11, 21); }},
      {"wheel", EVENT_MOUSE_WHEEL, [](TGadget* g) { SimulateWheel(g, 30, 40, 120); }},
      {"key", EVENT_KEY_DOWN,
       [](TGadget* g) {
         SimulateKeyPress(g, {'A', "a"});
       }},
  };
  for (const Case& c : cases) {
    window->Disable();
    c.send(canvas.get());
    EXPECT_TRUE(DrainIds({c.id}).empty()) << c.name;
    window->Enable();
    c.send(canvas.get());
    EXPECT_EQ(DrainIds({c.id}).size(), 1u) << c.name;
    if (c.id == EVENT_KEY_DOWN) SimulateKeyRelease(canvas.get(), {'A', "a"});
    FlushEvents();
  }
  // A click on a control of a disabled window does not reach it.
  window->Disable();
  SimulateClick(button.get());
  SimulateClick(check.get());
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(check->State(), 0);
  // Nor does a pen: its buttons are not even recorded.
  SimulateTablet(canvas.get(), SIM_TABLET_PRESS, 1, 0.5, 12, 13, true);
  EXPECT_EQ(TabletButtons(), 0);
  window->Enable();
  SimulateClick(button.get());
  EXPECT_EQ(DrainIds({EVENT_GADGET_ACTION}).size(), 1u);
}

TEST_F(GuiDisabledWindow, KeepsItsControlsAndTheirLook) {
  TPixmapRef before = GrabGadgetPixmap(window.get());
  window->Disable();
  ProcessToolkitEvents();
  TPixmapRef after = GrabGadgetPixmap(window.get());
  EXPECT_TRUE(SamePixels(before, after));
  EXPECT_TRUE(window->Disabled());
  // The controls are not disabled themselves; through their window they are.
  for (const TGadgetRef& g : {button, check, field, canvas}) {
    EXPECT_FALSE(g->Disabled()) << g->Text();
    EXPECT_TRUE(g->Disabled(true)) << g->Text();
  }
  // A control's own Disable still greys it, and stays after the window's Enable.
  button->Disable();
  window->Enable();
  EXPECT_FALSE(window->Disabled());
  EXPECT_TRUE(button->Disabled());
  EXPECT_FALSE(check->Disabled(true));
}

}  // namespace
