// What the program's own widgets need of the platform: the shown pixmap read
// back, grabs of what a gadget shows, held buttons on moves, raising a window
// without taking the focus, disabled panels passing the mouse to their parent,
// freed gadgets letting go of their extra, and groups, trackbars and fields
// shown anew after a change as painting them whole shows them.
#include <functional>

#include "gui_test_support.h"

namespace {

class GuiWidgetSupport : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window =
        CreateWindow("Support", 0, 0, 200, 150, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    ProcessToolkitEvents();
    FlushEvents();
  }
  TGadgetRef window;
};

std::vector<uint32_t> PixelsOf(const TPixmapRef& p) {
  std::vector<uint32_t> v;
  if (p)
    for (int32_t y = 0; y < p->height; y++)
      for (int32_t x = 0; x < p->width; x++) v.push_back(p->ReadPixel(x, y));
  return v;
}

TPixmapRef SolidPixmap(int32_t w, int32_t h, uint32_t rgba) {
  TPixmapRef p = TPixmap::Create(w, h, PF_RGBA8888);
  p->ClearPixels(rgba);
  return p;
}

TEST_F(GuiWidgetSupport, PanelGivesBackItsPixmapAndGrabShowsIt) {
  auto panel = CreatePanel(10, 10, 20, 10, window.get());
  EXPECT_EQ(panel->Pixmap(), nullptr);
  TPixmapRef red = SolidPixmap(6, 4, 0xFF0000FFu);
  panel->SetPixmap(red);
  EXPECT_EQ(panel->Pixmap(), red);
  // A proxy answers with its inner panel's pixmap.
  auto proxy = std::make_shared<TProxyGadget>();
  proxy->SetProxy(panel);
  EXPECT_EQ(proxy->Pixmap(), red);

  ProcessToolkitEvents();
  // Grabs count device pixels: s of them per interface pixel.
  const int32_t s = InterfaceImageScale();
  TPixmapRef grab = GrabGadgetPixmap(panel.get());
  ASSERT_TRUE(grab);
  EXPECT_EQ(grab->width, 20 * s);
  EXPECT_EQ(grab->height, 10 * s);
  // Centred: (20 - 6) / 2 = 7, (10 - 4) / 2 = 3.
  EXPECT_EQ(grab->ReadPixel(7 * s, 3 * s), 0xFF0000FFu);
  EXPECT_EQ(grab->ReadPixel(13 * s - 1, 7 * s - 1), 0xFF0000FFu);
  EXPECT_NE(grab->ReadPixel(7 * s - 1, 3 * s), 0xFF0000FFu);
  // The window's grab holds its children at their places.
  TPixmapRef whole = GrabGadgetPixmap(window.get());
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->width, 200 * s);
  EXPECT_EQ(whole->ReadPixel(17 * s, 13 * s), 0xFF0000FFu);
  panel->Free();
  EXPECT_EQ(GrabGadgetPixmap(panel.get()), nullptr);
}

// A child's place in the window counts what its parents' own controls add:
// a titled group's title and frame, a scrolled client's offset.
TEST_F(GuiWidgetSupport, GadgetOriginInWindowCountsTitlesAndScrolling) {
  auto group = CreatePanel(10, 20, 150, 120, window.get(), PANEL_GROUP, "Title");
  auto inGroup = CreatePanel(0, 0, 10, 10, group.get());
  auto scroll = CreateScrollPanel(5, 5, 100, 50, window.get(), SCROLLPANEL_VERTICAL);
  scroll->SetScrollClientSize(100, 200);
  auto row = CreatePanel(0, 80, 10, 10, scroll->ScrollClient().get());
  ProcessToolkitEvents();
  int32_t x = -1, y = -1;
  ASSERT_TRUE(GadgetOriginInWindow(group.get(), x, y));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  ASSERT_TRUE(GadgetOriginInWindow(inGroup.get(), x, y));
  EXPECT_GE(x, 10);
  EXPECT_GT(y, 20);  // below the title
  scroll->ScrollTo(0, 30);
  ProcessToolkitEvents();
  ASSERT_TRUE(GadgetOriginInWindow(row.get(), x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 5 + 80 - scroll->ScrollY());
  EXPECT_GT(scroll->ScrollY(), 0);
  EXPECT_FALSE(GadgetOriginInWindow(nullptr, x, y));
}

// A scaled screen shows every picture pixel as a square of whole device
// pixels (the ratio rounded), never blurred.
TEST_F(GuiWidgetSupport, PanelPicturesStayPixelExactOnScaledScreens) {
  const int32_t scale = InterfaceImageScale();
  const uint32_t colors[2][3] = {{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u},
                                 {0xFFFFFFFFu, 0xFF000000u, 0xFF808080u}};
  TPixmapRef picture = TPixmap::Create(3, 2, PF_RGBA8888);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) picture->WritePixel(x, y, colors[y][x]);
  auto panel = CreatePanel(10, 10, 3, 2, window.get(), PANEL_ACTIVE);
  panel->SetPixmap(picture);
  ProcessToolkitEvents();
  TPixmapRef shown = GrabGadgetPixmap(panel.get());
  ASSERT_TRUE(shown);
  if (InterfaceScale() != scale) GTEST_SKIP() << "a screen scaled by a fraction";
  ASSERT_EQ(shown->width, 3 * scale);
  ASSERT_EQ(shown->height, 2 * scale);
  for (int32_t y = 0; y < shown->height; ++y)
    for (int32_t x = 0; x < shown->width; ++x)
      EXPECT_EQ(shown->ReadPixel(x, y), colors[y / scale][x / scale]) << x << ", " << y;
}

TEST_F(GuiWidgetSupport, MovesCarryTheButtonsHeld) {
  auto active = CreatePanel(0, 0, 100, 100, window.get(), PANEL_ACTIVE);
  // The simulated mouse keeps what earlier tests left held: let all go.
  for (int32_t button : {1, 2, 3}) SimulateMouseRelease(active.get(), button, 0, 0);
  FlushEvents();
  SimulateMouseMove(active.get(), 1, 1);
  SimulateMousePress(active.get(), 1, 2, 2);
  SimulateMouseMove(active.get(), 3, 3);
  SimulateMousePress(active.get(), 3, 3, 3);
  SimulateMouseMove(active.get(), 4, 4);
  SimulateMouseRelease(active.get(), 1, 4, 4);
  SimulateMousePress(active.get(), 2, 4, 4);
  SimulateMouseMove(active.get(), 5, 5);
  SimulateMouseRelease(active.get(), 2, 5, 5);
  SimulateMouseRelease(active.get(), 3, 5, 5);
  SimulateMouseMove(active.get(), 6, 6);
  std::vector<int32_t> held;
  for (const TEventRef& e : DrainIds({EVENT_MOUSE_MOVE})) held.push_back(e->data);
  EXPECT_EQ(held, (std::vector<int32_t>{0, 1, 1 | 4, 2 | 4, 0}));
}

TEST_F(GuiWidgetSupport, DisabledPanelReportsNothingAndPassesTheMouseToItsParent) {
  auto parent = CreatePanel(0, 0, 150, 100, window.get(), PANEL_ACTIVE);
  auto child = CreatePanel(20, 30, 50, 40, parent.get(), PANEL_ACTIVE);
  auto canvas = CreateCanvas(80, 30, 40, 40, parent.get());
  child->Disable();
  canvas->Disable();
  SimulateMousePress(child.get(), 1, 5, 6);
  SimulateMouseMove(child.get(), 7, 8);
  SimulateMouseRelease(child.get(), 1, 7, 8);
  // The canvas counts device pixels: (1, 2) interface pixels into it.
  const int32_t scale = InterfaceImageScale();
  SimulateMousePress(canvas.get(), 1, scale, 2 * scale);
  auto events = DrainIds({EVENT_MOUSE_DOWN, EVENT_MOUSE_UP, EVENT_MOUSE_MOVE});
  ASSERT_EQ(events.size(), 4u);
  for (const TEventRef& e : events) EXPECT_EQ(e->source, parent);
  // In the parent's coordinates.
  EXPECT_EQ(events[0]->x, 25);
  EXPECT_EQ(events[0]->y, 36);
  EXPECT_EQ(events[1]->x, 27);
  EXPECT_EQ(events[3]->x, 81);

  // Disabled through the window: nothing at all.
  child->Enable();
  window->Disable();
  SimulateMousePress(child.get(), 1, 5, 6);
  SimulateMouseRelease(child.get(), 1, 5, 6);
  EXPECT_TRUE(DrainIds({EVENT_MOUSE_DOWN, EVENT_MOUSE_UP}).empty());
  window->Enable();
  SimulateMousePress(child.get(), 1, 5, 6);
  SimulateMouseRelease(child.get(), 1, 5, 6);
  auto again = DrainIds({EVENT_MOUSE_DOWN});
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]->source, child);
}

TEST_F(GuiWidgetSupport, FreedGadgetDropsItsExtra) {
  struct TOwner : TObject {
    TGadgetRef Group;
  };
  auto owner = std::make_shared<TOwner>();
  std::weak_ptr<TOwner> watch = owner;
  owner->Group = CreatePanel(0, 0, 50, 50, window.get());
  auto button = CreateButton("B", 0, 0, 40, 20, owner->Group.get());
  button->extra = owner;  // owner -> panel -> button -> owner
  owner.reset();
  ASSERT_FALSE(watch.expired());
  auto panel = watch.lock()->Group;
  panel->Free();
  panel.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(button->extra, nullptr);

  // An own widget: its owner holds it, it holds the owner in its extra, and
  // only its inner panel sits in the window. Freeing the window frees it.
  auto widgetOwner = std::make_shared<TOwner>();
  std::weak_ptr<TOwner> watchWidgetOwner = widgetOwner;
  auto proxy = std::make_shared<TProxyGadget>();
  proxy->SetProxy(CreatePanel(0, 0, 20, 20, window.get()));
  proxy->extra = widgetOwner;
  widgetOwner->Group = proxy;  // owner -> widget -> owner
  widgetOwner.reset();
  proxy.reset();
  ASSERT_FALSE(watchWidgetOwner.expired());
  window->Free();
  EXPECT_TRUE(watchWidgetOwner.expired());
}

TEST_F(GuiWidgetSupport, RaiseWindowKeepsTheFocus) {
  auto tool = CreateWindow("Tool", 20, 20, 80, 60, window.get(), WINDOW_TITLEBAR | WINDOW_TOOL);
  auto field = CreateTextField(0, 0, 80, 20, window.get());
  window->Activate();
  field->Activate();
  ProcessToolkitEvents();
  bool focused = field->HasFocus();
  RaiseWindow(tool.get());
  RaiseWindow(tool.get(), window.get());
  RaiseWindow(nullptr);
  RaiseWindow(field.get());  // no window: nothing
  ProcessToolkitEvents();
  EXPECT_EQ(field->HasFocus(), focused);
  EXPECT_FALSE(tool->Hidden());
}

// A titled group keeps what it drew and copies it on the next paint: after
// a new title, size or state (also while hidden) it shows what a group made
// so shows.
TEST_F(GuiWidgetSupport, AChangedGroupLooksAsOneMadeSo) {
  struct Case {
    const char* change;
    const char* title;
    void (*apply)(TGadget& group);
    const char* madeTitle;
    int32_t madeW, madeH;
    bool madeDisabled;
  };
  const Case cases[] = {
      {"title given", "", [](TGadget& g) { g.SetText("Layer"); }, "Layer", 120, 80, false},
      {"title dropped", "Layer", [](TGadget& g) { g.SetText(""); }, "", 120, 80, false},
      {"resized", "Layer", [](TGadget& g) { g.SetShape(5, 5, 150, 95); }, "Layer", 150, 95, false},
      {"disabled", "Layer", [](TGadget& g) { g.Disable(); }, "Layer", 120, 80, true},
      // A hidden group keeps what it drew for when it shows again.
      {"retitled while hidden", "Layer",
       [](TGadget& g) {
         g.Hide();
         g.SetText("Colors");
         g.Show();
       },
       "Colors", 120, 80, false},
  };
  for (const Case& c : cases) {
    auto group = CreatePanel(5, 5, 120, 80, window.get(), PANEL_GROUP, c.title);
    ProcessToolkitEvents();
    const std::vector<uint32_t> before = PixelsOf(GrabGadgetPixmap(group.get()));
    c.apply(*group);
    ProcessToolkitEvents();
    const std::vector<uint32_t> after = PixelsOf(GrabGadgetPixmap(group.get()));
    group->Free();
    auto made = CreatePanel(5, 5, c.madeW, c.madeH, window.get(), PANEL_GROUP, c.madeTitle);
    if (c.madeDisabled) made->Disable();
    ProcessToolkitEvents();
    const std::vector<uint32_t> expected = PixelsOf(GrabGadgetPixmap(made.get()));
    made->Free();
    ASSERT_FALSE(expected.empty()) << c.change;
    EXPECT_NE(after, before) << c.change;
    EXPECT_EQ(after, expected) << c.change;
  }
}

// A trackbar repaints only the strip its handle moved over; after every kind
// of change the screen shows what painting it whole shows.
TEST_F(GuiWidgetSupport, ATrackbarShowsItsValueAfterEveryChange) {
  auto wide = CreateSlider(10, 10, 150, 20, window.get(), SLIDER_HORIZONTAL | SLIDER_TRACKBAR);
  auto tall = CreateSlider(170, 10, 20, 120, window.get(), SLIDER_VERTICAL | SLIDER_TRACKBAR);
  // One in a group, whose frame's picture lies under it: read with the group
  // around it.
  auto group = CreatePanel(10, 40, 150, 90, window.get(), PANEL_GROUP, "Layer");
  auto grouped = CreateSlider(5, 25, 130, 20, group.get(), SLIDER_HORIZONTAL | SLIDER_TRACKBAR);
  const std::pair<TGadget*, TGadget*> trackbars[] = {
      {wide.get(), wide.get()}, {tall.get(), tall.get()}, {grouped.get(), group.get()}};
  struct Change {
    const char* what;
    void (*apply)(TGadget& trackbar);
  };
  const Change changes[] = {
      {"a step up", [](TGadget& t) { SimulateSliderMove(&t, t.Value() + 2); }},
      {"a step down", [](TGadget& t) { SimulateSliderMove(&t, t.Value() - 3); }},
      {"to the end", [](TGadget& t) { SimulateSliderMove(&t, 101); }},
      {"to the start", [](TGadget& t) { t.SetValue(1); }},
      {"a jump", [](TGadget& t) { SimulateSliderMove(&t, 77); }},
      {"two steps before a paint",
       [](TGadget& t) {
         SimulateSliderMove(&t, 60);
         SimulateSliderMove(&t, 20);
       }},
      {"a new range", [](TGadget& t) { t.SetRange(1, 11); }},
      {"a step in it", [](TGadget& t) { t.SetValue(9); }},
      {"shortened",
       [](TGadget& t) {
         const bool wide = t.Width() > t.Height();
         t.SetShape(t.X(), t.Y(), t.Width() - (wide ? 30 : 0), t.Height() - (wide ? 0 : 30));
       }},
      {"a step after", [](TGadget& t) { t.SetValue(2); }},
  };
  for (const auto& [trackbar, read] : trackbars) {
    trackbar->SetRange(1, 101);
    trackbar->SetValue(30);
  }
  ProcessToolkitEvents();
  for (const Change& c : changes) {
    for (const auto& [trackbar, read] : trackbars) c.apply(*trackbar);
    ProcessToolkitEvents();
    for (const auto& [trackbar, read] : trackbars) {
      const std::vector<uint32_t> shown = PixelsOf(GrabShownPixmap(read));
      ASSERT_FALSE(shown.empty()) << c.what;
      EXPECT_EQ(shown, PixelsOf(GrabGadgetPixmap(read))) << c.what;
    }
  }
  FlushEvents();
}

// When a field and a trackbar in a titled group change, what lies under the
// group shows through it where they are repainted, whatever came to lie
// there since the first paint. The band above the group's frame shows what
// lies under it, and the screen shows what the same controls made so from
// the start show.
TEST_F(GuiWidgetSupport, WhatLiesUnderAGroupShowsThroughIt) {
  struct Layout {
    TGadgetRef panel, blank, below, group, field, trackbar;
  };
  // A plain panel over the client; lower in its stack, where the group lies,
  // a hidden panel that paints nothing and a hidden green picture reaching
  // into the band above the group's frame; the group with a field and a
  // trackbar.
  const auto make = [this]() {
    Layout l;
    l.panel = CreatePanel(0, 0, 200, 150, window.get());
    l.blank = CreatePanel(20, 90, 60, 20, l.panel.get());
    l.blank->Hide();
    l.below = CreatePanel(120, 2, 60, 14, l.panel.get());
    l.below->SetPixmap(SolidPixmap(60, 14, 0xFF20C020u));
    l.below->Hide();
    l.group = CreatePanel(5, 5, 170, 120, l.panel.get(), PANEL_GROUP, "Layer");
    l.field = CreateTextField(10, 30, 40, 20, l.group.get());
    l.trackbar = CreateSlider(60, 30, 100, 20, l.group.get(), SLIDER_HORIZONTAL | SLIDER_TRACKBAR);
    l.trackbar->SetRange(1, 101);
    return l;
  };
  const auto step = [](Layout& l) {
    l.field->SetText("41");
    l.trackbar->SetValue(41);
  };
  // In the band above the frame, clear of the title.
  const int32_t s = InterfaceImageScale(), bandX = 150 * s, bandY = 8 * s;
  const TPixmapRef empty = GrabShownPixmap(window.get());
  ASSERT_TRUE(empty);
  const uint32_t background = empty->ReadPixel(bandX, bandY);
  struct Case {
    const char* what;
    std::function<void(Layout&)> change;  // after the first paint
    std::function<void(Layout&)> made;    // before it
    uint32_t under;                       // 0: the window's background
  };
  const Case cases[] = {
      // Painted under the group, as when anything else lay there.
      {"nothing under it", [](Layout&) {}, [](Layout& l) { l.blank->Show(); }, 0},
      {"a colour under it", [](Layout& l) { l.panel->SetColor(200, 40, 40); },
       [](Layout& l) { l.panel->SetColor(200, 40, 40); }, 0xFF2828C8u},
      {"a picture under it",
       [](Layout& l) { l.panel->SetPixmap(SolidPixmap(200, 150, 0xFF2020C0u)); },
       [](Layout& l) { l.panel->SetPixmap(SolidPixmap(200, 150, 0xFF2020C0u)); }, 0xFF2020C0u},
      {"a control shown under it", [](Layout& l) { l.below->Show(); },
       [](Layout& l) { l.below->Show(); }, 0xFF20C020u},
      {"the colour taken away",
       [](Layout& l) {
         l.panel->SetColor(200, 40, 40);
         ProcessToolkitEvents();
         l.panel->RemoveColor();
       },
       [](Layout&) {}, 0},
  };
  for (const Case& c : cases) {
    Layout changed = make();
    ProcessToolkitEvents();
    c.change(changed);
    ProcessToolkitEvents();
    step(changed);
    ProcessToolkitEvents();
    const TPixmapRef shown = GrabShownPixmap(changed.panel.get());
    changed.panel->Free();
    ASSERT_TRUE(shown) << c.what;
    EXPECT_EQ(shown->ReadPixel(bandX, bandY), c.under ? c.under : background) << c.what;
    Layout made = make();
    c.made(made);
    step(made);
    ProcessToolkitEvents();
    const std::vector<uint32_t> expected = PixelsOf(GrabShownPixmap(made.panel.get()));
    made.panel->Free();
    EXPECT_EQ(PixelsOf(shown), expected) << c.what;
  }
  FlushEvents();
}

}  // namespace
