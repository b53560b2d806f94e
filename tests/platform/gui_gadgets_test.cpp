// Gadget actions (only from the user), windows, layout anchoring and menus on
// real Qt widgets.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "gui_test_support.h"
#include "platform/gui_requesters.h"
#include "platform/menus.h"

namespace {

// Attached to list items as their extra object; the value tells which item an extra came with
// after others are removed.
class TItemTag : public TObject {
 public:
  explicit TItemTag(int v) : value(v) {}
  int value;
};

// Gives a test a fresh window with a menu bar and a status bar, in which it places its gadgets.
class GuiGadgets : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // With WINDOW_CLIENTCOORDS the 400 by 300 is the inside of the window, without title, menu or
    // status bar. The layout test computes its expected positions from this size.
    window = CreateWindow(
        "Gadgets", 0, 0, 400, 300, nullptr,
        WINDOW_TITLEBAR | WINDOW_RESIZABLE | WINDOW_CLIENTCOORDS | WINDOW_STATUS | WINDOW_MENU);
    // Opening the window may itself queue events. They are delivered and thrown away here, so that
    // the tests can count from zero.
    ProcessToolkitEvents();
    FlushEvents();
  }
  TGadgetRef window;
};

TEST_F(GuiGadgets, ProgrammaticSetsRaiseNothingUserActionsDo) {
  auto push = CreateButton("Push", 0, 0, 60, 20, window.get());
  auto check = CreateButton("Check", 0, 30, 60, 20, window.get(), BUTTON_CHECKBOX);
  auto toggle =
      CreateButton("Toggle", 0, 60, 60, 20, window.get(), BUTTON_CHECKBOX | BUTTON_PUSHLIKE);
  auto field = CreateTextField(100, 0, 80, 20, window.get());
  auto area = CreateTextArea(100, 30, 80, 60, window.get());
  auto combo = CreateComboBox(200, 0, 80, 20, window.get());
  auto list = CreateListBox(200, 30, 80, 60, window.get());
  auto track = CreateSlider(300, 0, 80, 20, window.get(), SLIDER_HORIZONTAL | SLIDER_TRACKBAR);
  auto stepper = CreateSlider(300, 30, 12, 40, window.get(), SLIDER_VERTICAL | SLIDER_STEPPER);

  // Everything set from code.
  check->SetState(1);
  toggle->SetState(1);
  field->SetText("typed by code");
  area->SetText("lines\nby code");
  for (int i = 0; i < 3; ++i) {
    // Item 1 is selected while it is added and SelectItem(2) then moves the selection, so both
    // ways of selecting from code are covered by the check for silence.
    combo->AddItem("item" + std::to_string(i), i == 1 ? GADGETITEM_SELECTED : 0, -1, "",
                   std::make_shared<TItemTag>(i));
    list->AddItem("row" + std::to_string(i), 0, -1, "", std::make_shared<TItemTag>(10 + i));
  }
  combo->SelectItem(2);
  list->SelectItem(1);
  track->SetRange(-18, 18);
  track->SetValue(5);
  stepper->SetRange(1, 11);
  stepper->SetValue(3);
  // Lets the toolkit deliver whatever it put off, so that a late notification would be counted
  // below.
  ProcessToolkitEvents();
  EXPECT_EQ(QueuedEventCount(), 0);
  EXPECT_EQ(check->State(), 1);
  EXPECT_EQ(field->Text(), "typed by code");
  EXPECT_EQ(area->Text(), "lines\nby code");
  EXPECT_EQ(combo->SelectedItem(), 2);
  EXPECT_EQ(list->SelectedItem(), 1);
  EXPECT_EQ(track->Value(), 5);

  // The same gadgets used by the user.
  SimulateClick(push.get());
  // The box was checked from code, so this click unchecks it and the event carries 0.
  SimulateClick(check.get());
  SimulateClick(toggle.get());
  SimulateChooseItem(combo.get(), 0);
  SimulateSliderMove(track.get(), -7);
  SimulateSliderMove(stepper.get(), 4);
  // One action for each of the six user steps, in the order they were made.
  auto events = DrainIds({EVENT_GADGET_ACTION});
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0]->source, push);
  EXPECT_EQ(events[1]->source, check);
  EXPECT_EQ(events[1]->data, 0);  // unchecked by the click
  EXPECT_EQ(events[2]->source, toggle);
  EXPECT_EQ(events[3]->source, combo);
  EXPECT_EQ(events[3]->data, 0);
  EXPECT_EQ(events[4]->source, track);
  EXPECT_EQ(events[4]->data, -7);
  // The stepper reports its new value, 4, just as the slider does.
  EXPECT_EQ(events[5]->data, 4);
  EXPECT_EQ(combo->SelectedItem(), 0);
  EXPECT_EQ(combo->ItemText(0), "item0");
  EXPECT_EQ(std::dynamic_pointer_cast<TItemTag>(combo->ItemExtra(0))->value, 0);
  // Row 2 was added with a tag of 10 + 2.
  EXPECT_EQ(std::dynamic_pointer_cast<TItemTag>(list->ItemExtra(2))->value, 12);
  // The items after the removed one move down and take their extras along: item1 is now at index
  // 0, still with the tag 1.
  combo->RemoveItem(0);
  EXPECT_EQ(combo->CountItems(), 2);
  EXPECT_EQ(std::dynamic_pointer_cast<TItemTag>(combo->ItemExtra(0))->value, 1);
  combo->ClearItems();
  EXPECT_EQ(combo->CountItems(), 0);
  // An index past the end gives null, here on an emptied box.
  EXPECT_EQ(combo->ItemExtra(0), nullptr);
  // Removing the selected item and clearing the box count as changes from code and raise nothing.
  EXPECT_EQ(QueuedEventCount(), 0);
}

TEST_F(GuiGadgets, IconStripCellsAreSquaresOfItsHeight) {
  // 72 wide and 24 high makes three cells.
  TPixmapRef strip = TPixmap::Create(72, 24, PF_RGBA8888);
  ASSERT_TRUE(strip->pixels);
  TIconStripRef icons = LoadIconStrip(strip);
  ASSERT_EQ(icons->icons.size(), 3u);
  EXPECT_EQ(icons->size, 24);
  // The third cell starts at x 48, with 4 bytes a pixel 192 bytes into the first row. The icon
  // points into the strip's own pixels instead of holding a copy.
  EXPECT_EQ(icons->icons[2]->pixels, strip->pixels + 48 * 4);
  // Ten pixels are less than one cell of 24, so the strip yields no icon.
  EXPECT_TRUE(LoadIconStrip(TPixmap::Create(10, 24, PF_RGBA8888))->icons.empty());
  auto combo = CreateComboBox(0, 0, 80, 24, window.get());
  combo->SetIconStrip(icons);
  combo->AddItem("50%", 0, 2, "half", nullptr);
  // Index 7 lies past the three icons; the item is added and selected all the same.
  combo->AddItem("bad icon", GADGETITEM_SELECTED, 7);
  EXPECT_EQ(combo->CountItems(), 2);
  EXPECT_EQ(combo->SelectedItem(), 1);
  EXPECT_EQ(QueuedEventCount(), 0);
}

// A group is made up of the radio buttons that share a parent. Clicking one unchecks its siblings,
// and no button has to be checked at the start.
TEST_F(GuiGadgets, RadiosAreExclusiveWithinTheirParentAndMayAllBeOff) {
  auto a = CreateButton("A", 0, 0, 50, 20, window.get(), BUTTON_RADIO);
  auto b = CreateButton("B", 0, 20, 50, 20, window.get(), BUTTON_RADIO);
  auto other = CreatePanel(100, 0, 100, 50, window.get());
  auto c = CreateButton("C", 0, 0, 50, 20, other.get(), BUTTON_RADIO);
  // Set from code, so it raises no event and is missing from the count at the end.
  c->SetState(1);
  SimulateClick(a.get());
  SimulateClick(b.get());
  EXPECT_EQ(a->State(), 0);
  EXPECT_EQ(b->State(), 1);
  EXPECT_EQ(c->State(), 1);  // another parent, another group
  SimulateClick(b.get());    // clicking the checked radio keeps it checked
  EXPECT_EQ(b->State(), 1);
  // Code can switch off the checked button and leave the group with none, which a click cannot do.
  b->SetState(0);
  EXPECT_EQ(a->State() + b->State(), 0);
  // Three clicks give three actions, the one on the already checked button included.
  EXPECT_EQ(DrainIds({EVENT_GADGET_ACTION}).size(), 3u);
}

// Key-downs are stored as positive codes and characters as negative ones, so a single list shows
// both kinds and their order.
std::vector<int32_t> FilteredKeys;

// Returns nonzero to let a key through. Only the character 'x' is refused, while the key-down
// before it passes.
int DropX(const TEventRef& event, TObject*) {
  FilteredKeys.push_back(event->id == EVENT_KEY_DOWN ? event->data : -event->data);
  return !(event->id == EVENT_KEY_CHAR && event->data == 'x');
}

TEST_F(GuiGadgets, TextFieldTypingIsTextNotKeysAndFilterSeesKeys) {
  auto field = CreateTextField(0, 0, 120, 20, window.get());
  auto ok = CreateButton("OK", 0, 40, 50, 20, window.get(), BUTTON_OK);
  FilteredKeys.clear();
  // The filter is a plain function without a context, so it reports through the global list
  // cleared just above.
  field->SetFilter(DropX, nullptr);
  field->Activate();
  SimulateTyping(field.get(), "axb");
  EXPECT_EQ(field->Text(), "ab");
  // The key-down comes before its character. It carries the code of the key, 65 for the A key,
  // whatever the case of the letter typed.
  EXPECT_EQ(FilteredKeys, (std::vector<int32_t>{65, -'a', 88, -'x', 66, -'b'}));
  SimulateKeyPress(field.get(), {SIM_KEY_RETURN, "\r"});
  SimulateFocusOut(field.get());
  auto events = Drain();
  // Gathers actions and focus losses with their source, leaving out other events that the toolkit
  // may add in between.
  std::vector<std::pair<int32_t, TGadget*>> seen;
  for (const TEventRef& e : events) {
    // Typing in a text field never produces key events.
    EXPECT_NE(e->id, EVENT_KEY_DOWN);
    EXPECT_NE(e->id, EVENT_KEY_CHAR);
    if (e->id == EVENT_GADGET_ACTION || e->id == EVENT_GADGET_LOST_FOCUS)
      seen.emplace_back(e->id, static_cast<TGadget*>(e->source.get()));
  }
  // Two edits (x was dropped); Enter pressed the default button (taking the
  // focus, so a focused field reports its focus loss before it); the focus
  // loss at the end.
  ASSERT_GE(seen.size(), 4u);
  // Typing "axb" changed the text twice, for a and for b. The refused x changed nothing and so
  // reports no action.
  EXPECT_EQ(seen[0], std::make_pair(int32_t(EVENT_GADGET_ACTION), field.get()));
  EXPECT_EQ(seen[1], std::make_pair(int32_t(EVENT_GADGET_ACTION), field.get()));
  // Counted from the end, since a focus loss of the field may come before the button's action.
  EXPECT_EQ(seen[seen.size() - 2], std::make_pair(int32_t(EVENT_GADGET_ACTION), ok.get()));
  EXPECT_EQ(seen.back(), std::make_pair(int32_t(EVENT_GADGET_LOST_FOCUS), field.get()));
}

TEST_F(GuiGadgets, EnterPressesTheNearestDefaultButtonEvenWhenHidden) {
  // Two own-widget-like panels, each a field with its hidden OK button.
  TGadgetRef fields[2], oks[2];
  // Panel i lies 30 pixels lower per step and is 25 high, so the two do not overlap.
  for (int i = 0; i < 2; ++i) {
    auto panel = CreatePanel(0, 30 * i, 200, 25, window.get());
    fields[i] = CreateTextField(0, 0, 100, 20, panel.get());
    oks[i] = CreateButton("", 0, 0, 20, 20, panel.get(), BUTTON_OK);
    oks[i]->Hide();
  }
  // Enter goes to the second field while the first panel also has a default button, so the search
  // has to start close to the field and not at the window.
  SimulateKeyPress(fields[1].get(), {SIM_KEY_RETURN, "\r"});
  auto actions = DrainIds({EVENT_GADGET_ACTION});
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]->source, oks[1]);
}

// A key that edits text must reach the text gadget even if a menu uses it as a hot key. Keys that
// write nothing, and keys on a canvas, stay available as hot keys.
TEST_F(GuiGadgets, PlainKeysInTextFieldsAreNotHotKeys) {
  auto field = CreateTextField(0, 0, 120, 20, window.get());
  auto area = CreateTextArea(0, 30, 120, 60, window.get());
  auto canvas = CreateCanvas(150, 0, 100, 100, window.get());
  const TSimKey del{SIM_KEY_DELETE, "\x7f"};
  const TSimKey letter{'B', "b"};
  // Control with S still carries a text, the control character 0x13, so having a text is not
  // enough for a key to count as typing.
  const TSimKey ctrlS{'S', "\x13", MODIFIER_CONTROL};
  EXPECT_TRUE(KeyOverridesHotKeys(field.get(), del));
  EXPECT_TRUE(KeyOverridesHotKeys(field.get(), letter));
  EXPECT_TRUE(KeyOverridesHotKeys(area.get(), letter));
  EXPECT_FALSE(KeyOverridesHotKeys(field.get(), ctrlS));
  // F1 has no text and edits nothing, so the field leaves it to the hot keys.
  EXPECT_FALSE(KeyOverridesHotKeys(field.get(), {SIM_KEY_F1, ""}));
  EXPECT_FALSE(KeyOverridesHotKeys(canvas.get(), letter));
  EXPECT_FALSE(KeyOverridesHotKeys(canvas.get(), del));
}

TEST_F(GuiGadgets, ScrollPanelLabelsAndTextArea) {
  auto scroll = CreateScrollPanel(0, 0, 100, 100, window.get());
  TGadgetRef client = scroll->ScrollClient();
  ASSERT_TRUE(client);
  // A client 400 high behind a panel of 100 leaves enough range for the scroll to 120 below.
  scroll->SetScrollClientSize(100, 400);
  auto row = CreateLabel("Row", 0, 350, 80, 20, client.get(), LABEL_RIGHT);
  // The row belongs to the client and not to the scroll panel, which is why it moves along when
  // scrolling.
  EXPECT_EQ(row->parent, client.get());
  EXPECT_EQ(client->Height(), 400);
  scroll->ScrollTo(0, 120);
  EXPECT_EQ(scroll->ScrollY(), 120);
  auto link = CreateHyperlink("https://example.org/<b>", 0, 0, 100, 20, window.get());
  EXPECT_EQ(link->Text(), "https://example.org/<b>");  // shown as text, not markup
  auto area = CreateTextArea(0, 120, 100, 60, window.get());
  area->SetText("hello world");
  // Selects "world", from character 6 for a length of 5. The cursor position then reports the
  // start of the selection, not its end at 11.
  area->SetSelection(6, 5);
  EXPECT_EQ(area->CursorPosition(), 6);
  EXPECT_EQ(area->SelectionLength(), 5);
  area->SelectAll();
  EXPECT_EQ(area->SelectionLength(), 11);
  // Freeing the panel takes its client and the row inside it along. The row's reference keeps the
  // object itself alive, so its freed flag can still be read.
  scroll->Free();
  EXPECT_TRUE(row->freed);
  EXPECT_EQ(QueuedEventCount(), 0);
}

// A vertical scroll panel never scrolls sideways: its client takes the
// viewport's width whatever width it is given, so only a vertical bar can
// show. The plain style keeps the size it is given and scrolls both ways.
// Either shows a bar only where its client overhangs the viewport, counting
// what the other bar takes from it.
TEST_F(GuiGadgets, ScrollPanelStylesAndTheirBars) {
  struct Case {
    int32_t style, clientW, clientH;
    bool verticalBar, horizontalBar;
  };
  // The panel is 100 by 100 in each case. A client of exactly 100 fits and needs no bar. At 80 by
  // 400 the width still fits beside the vertical bar, but at 100 by 400 that bar takes part of the
  // width and so brings on the horizontal one.
  const Case cases[] = {
      {SCROLLPANEL_VERTICAL, 300, 400, true, false},
      {SCROLLPANEL_VERTICAL, 300, 100, false, false},
      {SCROLLPANEL_VERTICAL, 50, 60, false, false},
      {SCROLLPANEL_BOTH, 100, 100, false, false},
      {SCROLLPANEL_BOTH, 80, 400, true, false},
      {SCROLLPANEL_BOTH, 100, 400, true, true},  // under the vertical bar
      {SCROLLPANEL_BOTH, 300, 50, false, true},
      {SCROLLPANEL_BOTH, 300, 400, true, true},
  };
  for (const Case& c : cases) {
    // Adds the style and size to a failure message, as the cases share the same checks.
    SCOPED_TRACE(testing::Message()
                 << "style " << c.style << ", " << c.clientW << " x " << c.clientH);
    auto scroll = CreateScrollPanel(10, 10, 100, 100, window.get(), c.style);
    TGadgetRef client = scroll->ScrollClient();
    scroll->SetScrollClientSize(c.clientW, c.clientH);
    // The bars are looked at only after the toolkit has worked off its pending layout.
    ProcessToolkitEvents();
    EXPECT_EQ(ScrollBarShown(scroll.get(), SLIDER_VERTICAL), c.verticalBar);
    EXPECT_EQ(ScrollBarShown(scroll.get(), SLIDER_HORIZONTAL), c.horizontalBar);
    EXPECT_EQ(client->Height(), c.clientH);
    if (c.style == SCROLLPANEL_VERTICAL) {
      if (c.verticalBar) {
        // How wide a bar is depends on the toolkit's style, so only a range is checked: narrower
        // than the panel, but by less than half.
        EXPECT_GT(client->Width(), 50);
        EXPECT_LT(client->Width(), 100);
      } else {
        EXPECT_EQ(client->Width(), 100);
      }
    } else {
      EXPECT_EQ(client->Width(), c.clientW);
    }
    // Far beyond the end in both directions, so the panel stops at its limits and the position
    // reads as the largest scroll there is.
    scroll->ScrollTo(1000, 1000);
    EXPECT_EQ(scroll->ScrollX() > 0, c.horizontalBar);
    // No horizontal bar takes height from the viewport: the vertical range
    // is exactly what the client overhangs.
    if (!c.horizontalBar) {
      // For a client height of 400 this is 300; a client lower than the panel gives 0.
      EXPECT_EQ(scroll->ScrollY(), std::max(0, c.clientH - 100));
    }
    // Removes the panel so that the next case has the same place to itself.
    scroll->Free();
  }
}

TEST_F(GuiGadgets, VerticalScrollPanelRowsFollowTheBar) {
  auto scroll = CreateScrollPanel(10, 10, 100, 100, window.get(), SCROLLPANEL_VERTICAL);
  TGadgetRef client = scroll->ScrollClient();
  // Without a bar the client is 100 wide. The panels below are placed against that width, and
  // their distances to its edges are what the layout keeps.
  scroll->SetScrollClientSize(100, 50);
  ProcessToolkitEvents();
  ASSERT_EQ(client->Width(), 100);
  auto row = CreatePanel(5, 0, 90, 20, client.get());
  // The edges are given as left, right, top, bottom. Held at left and right with 5 pixels on
  // either side, the row is always 10 narrower than the client.
  row->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);
  // Ends at 90, so it stays 10 from the right edge. With its width of 20 that puts it at the
  // client's width less 30.
  auto right = CreatePanel(70, 25, 20, 20, client.get());
  right->SetLayout(EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);

  scroll->SetScrollClientSize(100, 400);  // the vertical bar comes
  ProcessToolkitEvents();
  // Read from the client instead of assumed, since the width of the bar is up to the toolkit.
  const int32_t narrow = client->Width();
  ASSERT_LT(narrow, 100);
  EXPECT_EQ(client->Height(), 400);
  EXPECT_EQ(row->Width(), narrow - 10);
  EXPECT_EQ(right->X(), narrow - 30);

  scroll->SetScrollClientSize(100, 80);  // and goes: the width grows back
  ProcessToolkitEvents();
  EXPECT_EQ(client->Width(), 100);
  EXPECT_EQ(client->Height(), 80);
  // Back to exactly 100 - 10, and the right panel to 100 - 30: the trip to the narrow width leaves
  // no rounding behind.
  EXPECT_EQ(row->Width(), 90);
  EXPECT_EQ(right->X(), 70);

  // The client follows the viewport in this style, so 160 gives 150 for the row and 130 for the
  // right panel.
  scroll->SetShape(10, 10, 160, 100);  // a wider panel widens its client
  ProcessToolkitEvents();
  EXPECT_EQ(client->Width(), 160);
  EXPECT_EQ(row->Width(), 150);
  EXPECT_EQ(right->X(), 130);
  EXPECT_EQ(QueuedEventCount(), 0);
}

TEST_F(GuiGadgets, LayoutAnchorsFollowTheParentsSize) {
  // Held at four edges, so it takes up the whole growth of the window: 100 more in width makes
  // 200, 50 more in height makes 100.
  auto stretch = CreatePanel(10, 20, 100, 50, window.get());
  stretch->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  // Its right edge lies 10 from the window's 400. At 500 it has to start at 500 - 10 - 40 = 450
  // with its width unchanged.
  auto right = CreatePanel(350, 5, 40, 20, window.get());
  right->SetLayout(EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);
  auto fixed = CreatePanel(5, 5, 30, 30, window.get());
  fixed->SetLayout(EDGE_ALIGNED, EDGE_FREE, EDGE_ALIGNED, EDGE_FREE);
  int32_t cw = window->ClientWidth();
  int32_t ch = window->ClientHeight();
  EXPECT_EQ(cw, 400);
  EXPECT_EQ(ch, 300);
  // The shape counts the inside of the window here as well, so the client becomes exactly 500 by
  // 350.
  window->SetShape(0, 0, 500, 350);
  ProcessToolkitEvents();
  EXPECT_EQ(window->ClientWidth(), 500);
  EXPECT_EQ(window->ClientHeight(), 350);
  EXPECT_EQ(stretch->X(), 10);
  EXPECT_EQ(stretch->Width(), 200);
  EXPECT_EQ(stretch->Height(), 100);
  EXPECT_EQ(right->X(), 450);
  EXPECT_EQ(right->Width(), 40);
  EXPECT_EQ(fixed->X(), 5);
  EXPECT_EQ(fixed->Width(), 30);
}

TEST_F(GuiGadgets, WindowCloseDropStatusAndEnabling) {
  // Owned by the main window, which matters further down, where the owner is disabled.
  auto tool = CreateWindow("Tool", 10, 10, 100, 100, window.get(),
                           WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_HIDDEN);
  EXPECT_TRUE(tool->Hidden());
  auto drop = CreateWindow("Drop", 10, 10, 100, 100, nullptr, WINDOW_TITLEBAR | WINDOW_ACCEPTFILES);
  auto button = CreateButton("B", 0, 0, 50, 20, window.get());
  // Only asks the window to close, as its title bar button would; the event is what the program
  // gets to see.
  SimulateWindowClose(window.get());
  SimulateFileDrop(drop.get(), "/tmp/some picture.png");
  auto events = DrainIds({EVENT_WINDOW_CLOSE, EVENT_WINDOW_ACCEPT});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->source, window);
  EXPECT_FALSE(window->Hidden());  // closing is the program's decision
  EXPECT_EQ(events[1]->id, EVENT_WINDOW_ACCEPT);
  EXPECT_EQ(events[1]->text, "/tmp/some picture.png");

  SetStatusText(window.get(), "left\tcentre\tright");
  EXPECT_EQ(StatusText(window.get()), "left\tcentre\tright");
  SetStatusText(window.get(), "only left");
  // The status line has three fields parted by tabs. Fields that were not given come back empty,
  // hence the two tabs at the end.
  EXPECT_EQ(StatusText(window.get()), "only left\t\t");

  window->Disable();
  EXPECT_TRUE(window->Disabled());
  // With true the question includes the parents, so the button counts as disabled although its own
  // state was not touched.
  EXPECT_TRUE(button->Disabled(true));
  // The question stops at a window: an owner that is disabled does not reach the windows it owns.
  // A dialog would otherwise be unusable while its owner is blocked.
  EXPECT_FALSE(tool->Disabled(true));  // its tool window stays usable
  window->Enable();
  EXPECT_FALSE(button->Disabled(true));
  // A dialog the user cannot resize still takes the program's shapes.
  auto dialog = CreateWindow("Dialog", 20, 30, 300, 150, window.get(),
                             WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN);
  EXPECT_EQ(dialog->ClientWidth(), 300);
  // The new size is given from code, which works without WINDOW_RESIZABLE, and it again means the
  // inside.
  dialog->SetShape(20, 30, 200, 120);
  EXPECT_EQ(dialog->ClientWidth(), 200);
  EXPECT_EQ(dialog->ClientHeight(), 120);
  // The canvas hides the system pointer while the program draws its own,
  // but the busy pointer shows over it.
  auto canvas = CreateCanvas(0, 0, 50, 50, window.get());
  canvas->SetPointerHidden(true);
  EXPECT_TRUE(PointerInvisibleOver(canvas.get()));
  // Set for the whole program, it outranks the canvas's hidden pointer without clearing that
  // setting, as the default pointer shows three lines further on.
  SetPointer(POINTER_WAIT);
  EXPECT_EQ(CurrentPointer(), POINTER_WAIT);
  EXPECT_FALSE(PointerInvisibleOver(canvas.get()));
  SetPointer(POINTER_DEFAULT);
  EXPECT_TRUE(PointerInvisibleOver(canvas.get()));
  canvas->SetPointerHidden(false);
  EXPECT_FALSE(PointerInvisibleOver(canvas.get()));
  EXPECT_GT(DesktopWidth(), 0);
  EXPECT_GT(DesktopHeight(), 0);
}

// The interface takes the scale the user (QT_SCALE_FACTOR) or the desktop
// asks for; CTest runs these tests at 100 % and at 200 % both ways, naming
// the desktop's in QUILLORA_TEST_SCALE. Windows and the desktop keep
// counting interface pixels.
TEST_F(GuiGadgets, TheInterfaceFollowsTheDesktopsScale) {
  // The variable of the test setup comes first, then the user's scale, and without either the
  // scale is taken as 1.
  const char* expected = std::getenv("QUILLORA_TEST_SCALE");
  if (!expected) expected = std::getenv("QT_SCALE_FACTOR");
  const double scale = expected ? std::atof(expected) : 1.0;
  EXPECT_EQ(InterfaceScale(), scale);
  // Images come in whole scales, so the factor is rounded: 1.0 asks for 1 and 2.0 for 2.
  EXPECT_EQ(InterfaceImageScale(), static_cast<int32_t>(std::lround(scale)));
  // Position and size must read back unchanged at any scale, as they count interface pixels and
  // not those of the screen.
  window->SetShape(30, 40, 320, 200);
  EXPECT_EQ(window->X(), 30);
  EXPECT_EQ(window->Y(), 40);
  EXPECT_EQ(window->ClientWidth(), 320);
  EXPECT_EQ(window->ClientHeight(), 200);
  const std::vector<TScreenRect> areas = ScreenAreas();
  ASSERT_FALSE(areas.empty());
  // Both sides are in interface pixels. If one of them were in screen pixels, the comparison could
  // fail at 200 %.
  EXPECT_LE(areas[0].w, DesktopWidth());
  EXPECT_LE(areas[0].h, DesktopHeight());
}

TEST_F(GuiGadgets, MenuChoicesEmitTheirTagAndKeepProgramCheckMarks) {
  TGadgetRef bar = WindowMenu(window.get());
  ASSERT_TRUE(bar);
  // Menus that only open a submenu get the tag 0. The entries that are chosen below have tags of
  // their own, which arrive as the data of the event.
  auto file = CreateMenu("&File", 0, bar.get());
  auto save = CreateMenu("&Save", 102, file.get(), 'S', MODIFIER_CONTROL);
  CreateMenu("", 0, file.get());
  auto view = CreateMenu("&View", 0, bar.get());
  auto grid = CreateMenu("Grid", 715, view.get());
  auto sub = CreateMenu("Zoom", 0, view.get());
  auto zoomIn = CreateMenu("Zoom in", 705, sub.get(), 107);
  // Checking an entry from code is silent, like other settings made by the program.
  CheckMenu(grid.get());
  EXPECT_EQ(QueuedEventCount(), 0);
  SimulateMenuChoice(save.get());
  SimulateMenuChoice(grid.get());
  // An entry in a nested submenu reports just like one directly below the menu bar.
  SimulateMenuChoice(zoomIn.get());
  auto events = DrainIds({EVENT_MENU_ACTION});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]->data, 102);
  EXPECT_EQ(events[0]->source, save);
  EXPECT_EQ(events[1]->data, 715);
  EXPECT_EQ(events[2]->data, 705);
  EXPECT_TRUE(MenuChecked(grid.get()));  // the program unchecks, not the click
  UncheckMenu(grid.get());
  EXPECT_FALSE(MenuChecked(grid.get()));
  save->Disable();
  EXPECT_TRUE(save->Disabled());
  EXPECT_EQ(MenuTag(zoomIn.get()), 705);
  // The reference outlives the entry, so choosing it afterwards is still a valid call; it just has
  // to raise nothing.
  save->Free();
  SimulateMenuChoice(save.get());
  EXPECT_EQ(QueuedEventCount(), 0);
}

TEST(GuiDesktopUrl, RefusesWhatIsNeitherWebNorAnExistingFile) {
  // Covers other schemes, missing files with and without the file scheme, a relative path and the
  // empty text. Entries that are accepted would open something on the desktop, so the list holds
  // only refused ones.
  for (const char* url : {"javascript:alert(1)", "smb://host/share", "/no/such/file.qlr",
                          "relative/path.txt", "file:///no/such/file", ""}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(OpenDesktopUrl(url));
  }
}

TEST(GuiNameFilter, ConvertsGroups) {
  // Each letter turns into a pair of both cases, so that matching does not depend on the case of
  // the file name.
  EXPECT_EQ(QtNameFilter("Quillora file:qlr"), "Quillora file (*.[qQ][lL][rR])");
  // Groups are parted by ";" on the way in and ";;" on the way out. The extension jpg also brings
  // in jpeg, and a lone * is passed on as it is.
  EXPECT_EQ(QtNameFilter("Images:png,jpg;All:*"),
            "Images (*.[pP][nN][gG] *.[jJ][pP][gG] *.[jJ][pP][eE][gG]);;All (*)");
  EXPECT_EQ(QtNameFilter(""), "");
}

// Asks whether a name would be listed under a filter, so it checks what the converted patterns
// match and not how they are written.
TEST(GuiNameFilter, MatchesExtensionsInAnyCase) {
  const char* images = "Image file:psd,png,jpg,tga,bmp";
  // Two groups, and a name is listed if either of them matches: page.QLR by the first, page.qlt by
  // the second.
  const char* boards = "Quillora file:qlr;Quillora template file:qlt";
  // x.jpeg is listed through jpg. x.jpg.txt is not, since only the end of the name counts, nor is
  // xjpg, which has no dot.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {images, "x.jpg", true},     {images, "x.JPG", true},      {images, "x.jpeg", true},
      {images, "x.JPEG", true},    {images, "scan.Png", true},   {images, "layers.PSD", true},
      {images, "x.gif", false},    {images, "x.jpg.txt", false}, {images, "xjpg", false},
      {boards, "page.QLR", true},  {boards, "page.qlt", true},   {boards, "page.qlw", false},
      {"All:*", "anything", true},
  };
  for (const auto& [filter, name, listed] : cases)
    EXPECT_EQ(RequesterListsFile(filter, name), listed) << filter << " " << name;
}

}  // namespace
