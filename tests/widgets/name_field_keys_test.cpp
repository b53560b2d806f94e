// The name fields' key filter: what the user types into a name field keeps
// only 7-bit characters.
#include "widgets/controls/name_field_keys.h"

#include "platform/gui_test_driver.h"
#include "widgets_test_setup.h"

namespace {

// Typing into a real field shows that the filter drops single characters and keeps the rest of the
// text, and direct calls then check its verdict event by event.
class NameFieldKeys : public WidgetTest {};

TEST_F(NameFieldKeys, CharactersAbove126NeverReachTheField) {
  auto field = CreateTextField(10, 10, 180, 20, window.get());
  field->SetFilter(FilterNameFieldKeys, nullptr);
  field->Activate();
  SimulateTyping(field.get(), "Ink \xc3\xa9t\xc3\xa9 ~2-b.[x]");
  EXPECT_EQ(field->Text(), "Ink t ~2-b.[x]");
}

TEST_F(NameFieldKeys, OnlyCharactersAreJudged) {
  struct Case {
    int32_t id, data, accepted;
  };
  // 126 is the last character accepted and 127 the first refused. The same limit must not touch
  // key codes or action data: 0xbd and 500 pass.
  const Case cases[] = {{EVENT_KEY_CHAR, 'a', 1},     {EVENT_KEY_CHAR, 126, 1},
                        {EVENT_KEY_CHAR, 127, 0},     {EVENT_KEY_CHAR, 0xe9, 0},
                        {EVENT_KEY_DOWN, 65, 1},      {EVENT_KEY_DOWN, 0xbd, 1},
                        {EVENT_GADGET_ACTION, 500, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(FilterNameFieldKeys(TEvent::Make(c.id, nullptr, c.data), nullptr), c.accepted)
        << c.id << " " << c.data;
  }
}

}  // namespace
