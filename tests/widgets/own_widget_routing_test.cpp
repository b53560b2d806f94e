// What an own widget's hook hears: its own events, its controls' and its
// holder's, in the order of the whole hook chain; never another widget's,
// unless it asked for every event.
#include <memory>
#include <string>
#include <vector>

#include "widgets/base/own_widget.h"
#include "widgets_test_setup.h"

namespace {

std::vector<std::string> Heard;

// A panel with one button inside that notes every event its hook sees.
class TListeningWidget : public TOwnWidget {
 public:
  using TOwnWidget::THearing;
  static std::shared_ptr<TListeningWidget> Make(const std::string& name, int32_t y, TGadget* holder,
                                                THearing hearing) {
    auto w = std::make_shared<TListeningWidget>();
    w->name = name;
    w->panel = CreatePanel(0, y, 100, 40, holder, PANEL_ACTIVE);
    w->SetInner(w->panel, nullptr);
    w->button = CreateButton(name, 0, 0, 60, 20, w->panel.get());
    w->RegisterHook(hearing);
    return w;
  }
  std::string name;
  TGadgetRef panel, button;

 protected:
  TEventRef OnEvent(const TEventRef& event) override {
    Heard.push_back(name);
    return event;
  }
};

TEventRef Note(const TEventRef& event, TObject*) {
  Heard.push_back("chain");
  return event;
}

class OwnWidgetRouting : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Heard.clear();
  }
  void TearDown() override {
    for (auto* w : {&first, &second, &everything})
      if (*w) (*w)->Cleanup();
    RemoveEmitEventHook(Note, nullptr);
    WidgetTest::TearDown();
  }
  std::shared_ptr<TListeningWidget> first, second, everything;

  std::vector<std::string> HeardFrom(const TGadgetRef& source, int32_t id = EVENT_GADGET_ACTION) {
    Heard.clear();
    EmitEvent(TEvent::Make(id, source));
    return Heard;
  }
};

TEST_F(OwnWidgetRouting, AWidgetHearsItsOwnEventsItsControlsAndItsHolder) {
  first = TListeningWidget::Make("first", 0, window.get(), TListeningWidget::THearing::OWN_EVENTS);
  AddEmitEventHook(Note, nullptr);
  TGadgetRef box = CreatePanel(0, 100, 200, 100, window.get());
  second = TListeningWidget::Make("second", 0, box.get(), TListeningWidget::THearing::OWN_EVENTS);
  everything =
      TListeningWidget::Make("every", 50, box.get(), TListeningWidget::THearing::EVERY_EVENT);
  TGadgetRef loose = CreateButton("Loose", 200, 0, 60, 20, window.get());

  using TNames = std::vector<std::string>;
  EXPECT_EQ(HeardFrom(first), (TNames{"first", "chain", "every"}));
  EXPECT_EQ(HeardFrom(first->button), (TNames{"first", "chain", "every"}));
  EXPECT_EQ(HeardFrom(second->button), (TNames{"chain", "second", "every"}));
  EXPECT_EQ(HeardFrom(loose), (TNames{"chain", "every"}));
  // The holders: the window closing, the box of the second widget.
  EXPECT_EQ(HeardFrom(window, EVENT_WINDOW_CLOSE), (TNames{"first", "chain", "every"}));
  EXPECT_EQ(HeardFrom(box), (TNames{"chain", "second", "every"}));
  // The toolkit's own events of the inner panel carry the widget.
  Heard.clear();
  SimulateMousePress(first->panel.get(), 1, 50, 30);
  EXPECT_EQ(Heard, (TNames{"first", "chain", "every"}));

  first->Cleanup();
  EXPECT_EQ(HeardFrom(first->button), (TNames{"chain", "every"}));
}

}  // namespace
