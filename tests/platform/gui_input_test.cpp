// Mouse, key, wheel and tablet input on real Qt widgets, read back from the
// program's event queue.
#include <cmath>

#include "gui_test_support.h"
#include "platform/canvas_painter.h"
#include "platform/tablet.h"

namespace {

// Fixture for the tests below: each one starts with a fresh 300 by 200 window, a 200 by 150 canvas
// in its top left corner, and a queue emptied of whatever building them produced. Tests that need
// further gadgets place them inside this window and flush again.
class GuiInput : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window =
        CreateWindow("Input", 10, 10, 300, 200, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    canvas = CreateCanvas(0, 0, 200, 150, window.get());
    // Pending toolkit work has to run before the flush. The other way round, events it queues
    // would turn up among those a test counts.
    ProcessToolkitEvents();
    FlushEvents();
  }
  TGadgetRef window;
  TGadgetRef canvas;
};

// Compares one queued event field by field, the source by address. The ASSERT needs a void
// function and on a null event leaves only this helper, so the calling test goes on. Modifiers are
// not compared; a test that cares checks mods itself.
void ExpectEvent(const TEventRef& e, int32_t id, TGadget* source, int32_t data, int32_t x,
                 int32_t y) {
  ASSERT_TRUE(e);
  EXPECT_EQ(e->id, id);
  EXPECT_EQ(e->source.get(), source);
  EXPECT_EQ(e->data, data);
  EXPECT_EQ(e->x, x);
  EXPECT_EQ(e->y, y);
}

TEST_F(GuiInput, CanvasMouseButtonsMovesAndWheel) {
  SimulateMouseEnter(canvas.get(), 3, 4);
  SimulateMousePress(canvas.get(), 1, 10, 20, MODIFIER_CONTROL);
  SimulateMouseMove(canvas.get(), 15, 25);
  SimulateMouseRelease(canvas.get(), 1, 16, 26);
  SimulateMousePress(canvas.get(), 2, 1, 2);
  SimulateMouseRelease(canvas.get(), 2, 1, 2);
  SimulateMousePress(canvas.get(), 3, 7, 8);
  SimulateMouseRelease(canvas.get(), 3, 7, 8);
  SimulateWheel(canvas.get(), 30, 40, 120);   // away from the user
  SimulateWheel(canvas.get(), 30, 40, -240);  // two notches towards
  SimulateWheel(canvas.get(), 30, 40, 60);    // half a notch: nothing yet
  SimulateWheel(canvas.get(), 30, 40, 60);    // ... now one
  SimulateMouseLeave(canvas.get());

  // Only the listed ids come back, in queue order. The input above adds up to 13: one enter, three
  // for button 1 with its move, two each for buttons 2 and 3, four wheel steps and one leave.
  auto events = DrainIds({EVENT_MOUSE_DOWN, EVENT_MOUSE_UP, EVENT_MOUSE_MOVE, EVENT_MOUSE_WHEEL,
                          EVENT_MOUSE_ENTER, EVENT_MOUSE_LEAVE});
  // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
  // list.
  ASSERT_EQ(events.size(), 13u);
  TGadget* c = canvas.get();
  ExpectEvent(events[0], EVENT_MOUSE_ENTER, c, 0, 3, 4);
  ExpectEvent(events[1], EVENT_MOUSE_DOWN, c, 1, 10, 20);
  EXPECT_EQ(events[1]->mods, MODIFIER_CONTROL);
  ExpectEvent(events[2], EVENT_MOUSE_MOVE, c, 1, 15, 25);  // left button held
  ExpectEvent(events[3], EVENT_MOUSE_UP, c, 1, 16, 26);
  ExpectEvent(events[4], EVENT_MOUSE_DOWN, c, 2, 1, 2);
  ExpectEvent(events[5], EVENT_MOUSE_UP, c, 2, 1, 2);
  ExpectEvent(events[6], EVENT_MOUSE_DOWN, c, 3, 7, 8);
  ExpectEvent(events[7], EVENT_MOUSE_UP, c, 3, 7, 8);
  ExpectEvent(events[8], EVENT_MOUSE_WHEEL, c, 1, 30, 40);
  // A delta of -240 is expected as two events of -1, not one of -2, so a program can count events
  // as notches.
  ExpectEvent(events[9], EVENT_MOUSE_WHEEL, c, -1, 30, 40);
  ExpectEvent(events[10], EVENT_MOUSE_WHEEL, c, -1, 30, 40);
  // The first delta of 60 queues nothing and the second completes 120, so the two together give
  // this single step.
  ExpectEvent(events[11], EVENT_MOUSE_WHEEL, c, 1, 30, 40);
  EXPECT_EQ(events[12]->id, EVENT_MOUSE_LEAVE);
}

// On a scaled screen the canvas draws and reads the pointer in device pixels,
// while windows and every other gadget keep their interface pixels, as the
// own widgets lay out their pictures in them.
TEST_F(GuiInput, CanvasesCountDevicePixelsOtherGadgetsInterfacePixels) {
  // Starts 10 interface pixels to the right of the canvas, which ends at 200, so the two never
  // overlap.
  auto panel = CreatePanel(210, 0, 60, 40, window.get(), PANEL_ACTIVE);
  EXPECT_EQ(window->ClientWidth(), 300);
  EXPECT_EQ(canvas->Width(), 200);
  EXPECT_EQ(panel->Width(), 60);
  const double scale = InterfaceScale();
  // The expected size is rounded, not cut off: at a scale of 1.25 the height 150 becomes 187.5 and
  // so 188. At 1.5 the canvas is 300 by 225.
  const int32_t w = static_cast<int32_t>(std::lround(200 * scale));
  const int32_t h = static_cast<int32_t>(std::lround(150 * scale));
  // GraphicsWidth and GraphicsHeight take no gadget, so the canvas has to be the current drawing
  // target before they are read.
  SetGraphics(canvas.get());
  EXPECT_EQ(GraphicsWidth(), w);
  EXPECT_EQ(GraphicsHeight(), h);
  SetGraphics(nullptr);
  FlushEvents();
  // The last pixel of the canvas in device pixels, 299, 224 at a scale of 1.5, which lies beyond
  // its 200 by 150 interface size. The panel is pressed at its own last interface pixel, 59, 39,
  // whatever the scale.
  SimulateMousePress(canvas.get(), 1, w - 1, h - 1);
  SimulateMouseRelease(canvas.get(), 1, w - 1, h - 1);
  SimulateMousePress(panel.get(), 1, 59, 39);
  SimulateMouseRelease(panel.get(), 1, 59, 39);
  auto events = DrainIds({EVENT_MOUSE_DOWN});
  ASSERT_EQ(events.size(), 2u);
  ExpectEvent(events[0], EVENT_MOUSE_DOWN, canvas.get(), 1, w - 1, h - 1);
  ExpectEvent(events[1], EVENT_MOUSE_DOWN, panel.get(), 1, 59, 39);
  // The client origins the pointer is measured from count device pixels
  // too: the panel lies 210 interface pixels right of the canvas.
  int32_t cx = 0, cy = 0, px = 0, py = 0;
  ASSERT_TRUE(GetClientOrigin(canvas.get(), cx, cy));
  ASSERT_TRUE(GetClientOrigin(panel.get(), px, py));
  // At a scale of 1.5 the origins lie 315 device pixels apart. Both gadgets sit at y 0 in the
  // window, so their vertical origins must match.
  EXPECT_EQ(px - cx, std::lround(210 * scale));
  EXPECT_EQ(py, cy);
}

// One row of the key table: a simulated key, the key code that its down and up events must both
// carry, and the characters that must arrive between them.
struct TKeyCase {
  const char* name;
  TSimKey key;
  int32_t vk;
  // Character codes in the order expected, empty for a key that types nothing.
  std::vector<int32_t> chars;
};

TEST_F(GuiInput, KeysBecomeVirtualKeyCodes) {
  // Key codes name the key, characters the text: 'a' gives key 65 and character 97, while Q with
  // shift gives 81 for both. The same number can mean either, as keypad 1 has key code 97 and
  // types 49. For shift, control and alt the sixth value tells right from left; without it shift
  // counts as the left one, 160.
  const TKeyCase cases[] = {
      {"left shift", {SIM_KEY_SHIFT, "", 0, false, false, 0xffe1}, 160, {}},
      {"right shift", {SIM_KEY_SHIFT, "", 0, false, false, 0xffe2}, 161, {}},
      {"shift, side unknown", {SIM_KEY_SHIFT, "", 0}, 160, {}},
      {"left ctrl", {SIM_KEY_CONTROL, "", 0, false, false, 0xffe3}, 162, {}},
      {"right ctrl", {SIM_KEY_CONTROL, "", 0, false, false, 0xffe4}, 163, {}},
      {"left alt", {SIM_KEY_ALT, "", 0, false, false, 0xffe9}, 164, {}},
      {"right alt", {SIM_KEY_ALT, "", 0, false, false, 0xffea}, 165, {}},
      {"alt gr", {SIM_KEY_ALTGR, ""}, 165, {}},
      {"letter", {'A', "a"}, 65, {97}},
      {"shifted letter", {'Q', "Q", MODIFIER_SHIFT}, 81, {81}},
      {"digit", {'5', "5"}, 53, {53}},
      {"keypad digit", {'1', "1", 0, true}, 97, {49}},
      {"keypad plus", {SIM_KEY_PLUS, "+", 0, true}, 107, {43}},
      {"keypad minus", {SIM_KEY_MINUS, "-", 0, true}, 109, {45}},
      {"minus", {SIM_KEY_MINUS, "-"}, 189, {45}},
      {"bracket left", {SIM_KEY_BRACKETLEFT, "["}, 219, {91}},
      {"bracket right", {SIM_KEY_BRACKETRIGHT, "]"}, 221, {93}},
      {"extra European key", {SIM_KEY_LESS, "<", 0, false, false, 0x3c, 94}, 226, {60}},
      {"F1", {SIM_KEY_F1, ""}, 112, {}},
      {"F12", {SIM_KEY_F12, ""}, 123, {}},
      {"escape", {SIM_KEY_ESCAPE, "\x1b"}, 27, {27}},
      {"return", {SIM_KEY_RETURN, "\r"}, 13, {13}},
      {"backspace", {SIM_KEY_BACKSPACE, "\b"}, 8, {8}},
      {"delete types nothing", {SIM_KEY_DELETE, "\x7f"}, 46, {}},
      {"home", {SIM_KEY_HOME, ""}, 36, {}},
      {"left", {SIM_KEY_LEFT, ""}, 37, {}},
      {"down", {SIM_KEY_DOWN, ""}, 40, {}},
      {"space", {' ', " "}, 32, {32}},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what an earlier row may have left over, so that the count below belongs to this key
    // alone.
    FlushEvents();
    SimulateKeyPress(canvas.get(), c.key);
    SimulateKeyRelease(canvas.get(), c.key);
    auto events = DrainIds({EVENT_KEY_DOWN, EVENT_KEY_UP, EVENT_KEY_CHAR});
    // One down, one up and the characters: three events for a letter, two for delete, whose text
    // must not come through. Stopping here also keeps front and back off an empty list.
    ASSERT_EQ(events.size(), 2 + c.chars.size());
    EXPECT_EQ(events.front()->id, EVENT_KEY_DOWN);
    EXPECT_EQ(events.front()->data, c.vk);
    EXPECT_EQ(events.front()->source, canvas);
    for (size_t i = 0; i < c.chars.size(); ++i) {
      EXPECT_EQ(events[1 + i]->id, EVENT_KEY_CHAR);
      EXPECT_EQ(events[1 + i]->data, c.chars[i]);
    }
    EXPECT_EQ(events.back()->id, EVENT_KEY_UP);
    EXPECT_EQ(events.back()->data, c.vk);
    // The generic modifier codes never appear.
    for (const TEventRef& e : events) {
      // Character events are left out because their data is a character, not a key code.
      if (e->id != EVENT_KEY_CHAR) {
        EXPECT_TRUE(e->data != 16 && e->data != 17 && e->data != 18);
      }
    }
  }
}

// A held key arrives as release and press pairs marked as repeats. The three presses must give
// three downs, so a program counting hits sees each repeat, while of the three releases only the
// last, unmarked one gives an up.
TEST_F(GuiInput, AutoRepeatCountsAsHitsAndItsKeyUpIsIgnored) {
  TSimKey key{'W', "w"};
  TSimKey repeat = key;
  repeat.autoRepeat = true;
  SimulateKeyPress(canvas.get(), key);
  SimulateKeyRelease(canvas.get(), repeat);
  SimulateKeyPress(canvas.get(), repeat);
  SimulateKeyRelease(canvas.get(), repeat);
  SimulateKeyPress(canvas.get(), repeat);
  SimulateKeyRelease(canvas.get(), key);
  // Character events are not asked for, so the typed w does not enter the count.
  auto events = DrainIds({EVENT_KEY_DOWN, EVENT_KEY_UP});
  ASSERT_EQ(events.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(events[i]->id, EVENT_KEY_DOWN);
  EXPECT_EQ(events[3]->id, EVENT_KEY_UP);
  EXPECT_EQ(events[3]->data, 87);
}

// A key released while another application has the focus would otherwise seem held for good, so
// going inactive must queue the missing key ups. Right control and Z are still down at that point;
// X has already come up.
TEST_F(GuiInput, LosingApplicationFocusReleasesKeysSeenDown) {
  SimulateKeyPress(canvas.get(), {SIM_KEY_CONTROL, "", 0, false, false, 0xffe4});
  SimulateKeyPress(canvas.get(), {'Z', "z"});
  SimulateKeyPress(canvas.get(), {'X', "x"});
  SimulateKeyRelease(canvas.get(), {'X', "x"});
  // Removes the downs and the real key up of X, so any key up found later comes from the loss of
  // focus.
  FlushEvents();
  SimulateApplicationActive(false);
  auto events = Drain();
  std::vector<int32_t> released;
  bool suspended = false;
  for (const TEventRef& e : events) {
    if (e->id == EVENT_KEY_UP) {
      released.push_back(e->data);
      EXPECT_EQ(e->source, canvas);
    }
    if (e->id == EVENT_APP_SUSPEND) suspended = true;
  }
  // Z, 90, is expected before right control, 163, although control went down first. X, 88, must be
  // missing.
  EXPECT_EQ(released, (std::vector<int32_t>{90, 163}));
  EXPECT_TRUE(suspended);
  SimulateApplicationActive(true);
  EXPECT_EQ(DrainIds({EVENT_APP_RESUME}).size(), 1u);
  // Nothing is left to release a second time.
  SimulateApplicationActive(false);
  EXPECT_TRUE(DrainIds({EVENT_KEY_UP}).empty());
  SimulateApplicationActive(true);
}

TEST_F(GuiInput, OnlyActivePanelsReportMouseAndKeys) {
  auto plain = CreatePanel(0, 0, 50, 50, window.get());
  auto active = CreatePanel(60, 0, 50, 50, window.get(), PANEL_ACTIVE);
  auto group = CreatePanel(120, 0, 80, 80, window.get(), PANEL_GROUP | PANEL_ACTIVE, "Group");
  FlushEvents();
  SimulateMousePress(plain.get(), 1, 5, 5);
  SimulateKeyPress(plain.get(), {'A', "a"});
  // The plain panel was made without PANEL_ACTIVE, so neither its press nor its key, nor the
  // character typed, may reach the queue.
  EXPECT_TRUE(DrainIds({EVENT_MOUSE_DOWN, EVENT_KEY_DOWN, EVENT_KEY_CHAR}).empty());

  SimulateMousePress(active.get(), 1, 5, 6);
  // The point 70, 80 is outside the 50 by 50 panel but still counted from its own corner, and the
  // held button 1 is the event's data.
  SimulateMouseMove(active.get(), 70, 80);  // grabbed: outside still reported
  SimulateMouseRelease(active.get(), 1, 70, 80);
  SimulateKeyPress(active.get(), {'A', "a"});
  SimulateMousePress(group.get(), 2, 4, 4);
  auto events = DrainIds({EVENT_MOUSE_DOWN, EVENT_MOUSE_UP, EVENT_MOUSE_MOVE, EVENT_KEY_DOWN});
  // Three mouse events and one key down from the active panel, then the group's press. The
  // character of the A key is queued under an id not listed here.
  ASSERT_EQ(events.size(), 5u);
  ExpectEvent(events[0], EVENT_MOUSE_DOWN, active.get(), 1, 5, 6);
  ExpectEvent(events[1], EVENT_MOUSE_MOVE, active.get(), 1, 70, 80);
  ExpectEvent(events[2], EVENT_MOUSE_UP, active.get(), 1, 70, 80);
  // Key events carry no pointer position, so x and y are 0.
  ExpectEvent(events[3], EVENT_KEY_DOWN, active.get(), 65, 0, 0);
  ExpectEvent(events[4], EVENT_MOUSE_DOWN, group.get(), 2, 4, 4);
  // No button stays down for the next test.
  SimulateMouseRelease(group.get(), 2, 4, 4);
  SimulateMouseRelease(plain.get(), 1, 5, 5);
}

// The wheel over a scroll panel's content scrolls the panel, whatever of
// the content lies under the pointer: the client itself, a label, an active
// panel (an own widget's); a slider turns with it instead. Content that
// fits the panel moves nowhere.
TEST_F(GuiInput, TheWheelScrollsAScrollPanelOverItsContent) {
  auto scroll = CreateScrollPanel(210, 0, 80, 100, window.get(), SCROLLPANEL_VERTICAL);
  TGadget* client = scroll->ScrollClient().get();
  // Panel, label and slider stand one below the other within the first 70 of the 100 visible
  // pixels, so each can be reached with the content scrolled to the top.
  auto own = CreatePanel(0, 0, 40, 20, client, PANEL_ACTIVE);
  auto label = CreateLabel("Row", 0, 25, 40, 20, client);
  auto slider = CreateSlider(0, 50, 40, 20, client);
  slider->SetRange(0, 10);
  struct TCase {
    const char* over;
    TGadget* gadget;
    int32_t x, y;  // in the gadget
    // Against a view 100 high, 400 leaves room to scroll and 100 leaves none.
    int32_t clientHeight;
    bool scrolls;
  };
  // The client is tried at 50, 30, to the right of its children, which are 40 wide, so the wheel
  // meets the bare client there.
  const TCase cases[] = {
      {"the client", client, 50, 30, 400, true},
      {"a label", label.get(), 5, 5, 400, true},
      {"an active panel", own.get(), 5, 5, 400, true},
      {"a slider", slider.get(), 5, 5, 400, false},
      {"the client", client, 50, 30, 100, false},
      {"an active panel", own.get(), 5, 5, 100, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.over << ", content " << c.clientHeight << " high");
    scroll->SetScrollClientSize(80, c.clientHeight);
    // Each row starts from the top with the slider in the middle of its range, so a scroll or a
    // turn left over from the row before cannot pass for a new one, and the slider has room to
    // move either way.
    scroll->ScrollTo(0, 0);
    slider->SetValue(5);
    ProcessToolkitEvents();
    SimulateWheel(c.gadget, c.x, c.y, -120);  // towards the user: down the content
    ProcessToolkitEvents();
    EXPECT_EQ(scroll->ScrollY() > 0, c.scrolls);
    // The slider may change only when the wheel is over it. Together with the check above, this
    // shows that one notch never moves both.
    EXPECT_EQ(slider->Value() != 5, c.gadget == slider.get());
  }
}

// A proxy stands in for a gadget in both directions: events of the inner panel name the proxy as
// their source, and calls on the proxy act on the inner panel.
TEST_F(GuiInput, ProxyReportsItsInnerPanelsEvents) {
  auto proxy = std::make_shared<TProxyGadget>();
  // Has to be an active panel, since a plain one reports no mouse presses at all.
  auto inner = CreatePanel(10, 10, 40, 20, window.get(), PANEL_ACTIVE);
  proxy->SetProxy(inner);
  auto button = CreateButton("in", 0, 0, 20, 20, inner.get());
  FlushEvents();
  SimulateMousePress(inner.get(), 1, 3, 4);
  SimulateClick(button.get());
  auto events = DrainIds({EVENT_MOUSE_DOWN, EVENT_GADGET_ACTION});
  ASSERT_EQ(events.size(), 2u);
  ExpectEvent(events[0], EVENT_MOUSE_DOWN, proxy.get(), 1, 3, 4);
  // Controls inside the inner panel keep their own identity.
  EXPECT_EQ(events[1]->source, button);
  // Calls on the proxy reach the inner panel.
  proxy->SetShape(5, 6, 70, 30);
  EXPECT_EQ(inner->X(), 5);
  EXPECT_EQ(inner->Width(), 70);
  EXPECT_EQ(proxy->Height(), 30);
}

// Each row sends one tablet event and then reads the recorded state back. The state is that of the
// latest event, so the rows are run in order, from a pen stroke to the eraser and the cursor.
TEST_F(GuiInput, TabletEventsAreRecordedButNotAccepted) {
  TabletReset();
  struct TCase {
    int32_t kind;
    int32_t pointer;
    double pressure;
    bool tip;
    // Expected after the event: 1 while the tip is down, 0 otherwise.
    int32_t buttons;
    // Expected after the event: 1 for the pen, 2 for the eraser, 0 for the cursor. It stays at 1
    // when the pen is lifted.
    int32_t cursor;
    // The values used, such as 0.25 and 0.75, are exact in binary, so they can be compared without
    // a tolerance.
    float expectedPressure;
  };
  const TCase cases[] = {
      {SIM_TABLET_ENTER, SIM_POINTER_PEN, 0, false, 0, 1, 0.0f},
      {SIM_TABLET_PRESS, SIM_POINTER_PEN, 0.5, true, 1, 1, 0.5f},
      {SIM_TABLET_MOVE, SIM_POINTER_PEN, 1.5, true, 1, 1, 1.0f},  // clamped
      {SIM_TABLET_RELEASE, SIM_POINTER_PEN, 0, false, 0, 1, 0.0f},
      {SIM_TABLET_PRESS, SIM_POINTER_ERASER, 0.25, true, 1, 2, 0.25f},
      {SIM_TABLET_LEAVE, SIM_POINTER_ERASER, 0, false, 0, 2, 0.0f},
      {SIM_TABLET_PRESS, SIM_POINTER_CURSOR, 0.75, true, 1, 0, 0.75f},
  };
  for (const TCase& c : cases) {
    // Kind in the tens and pointer in the units, to tell the rows apart in a failure message.
    SCOPED_TRACE(c.kind * 10 + c.pointer);
    SimulateTablet(canvas.get(), c.kind, c.pointer, c.pressure, 12, 13, c.tip);
    // Unaccepted, Qt goes on to make the mouse events from it. (Proximity
    // events belong to the application, not a widget.)
    if (c.kind != SIM_TABLET_ENTER && c.kind != SIM_TABLET_LEAVE) {
      EXPECT_FALSE(LastSimulatedEventAccepted());
    }
    EXPECT_EQ(TabletButtons(), c.buttons);
    EXPECT_EQ(TabletCursor(), c.cursor);
    EXPECT_EQ(TabletNormalPressure(), c.expectedPressure);
  }
  // The tablet events themselves put nothing in the queue.
  EXPECT_TRUE(DrainIds({EVENT_MOUSE_DOWN, EVENT_MOUSE_MOVE}).empty());
  // Offscreen Qt delivers no tablet events, so there the tablet does not open.
  EXPECT_EQ(TabletOpen(0), GuiPlatformName() == "offscreen" ? 0 : 1);
  // The last row leaves the tip down at a pressure of 0.75, which must not carry over into another
  // test.
  TabletReset();
}

}  // namespace
