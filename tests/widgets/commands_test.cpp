// The command table itself: rows found by id and by name, a row registered
// again replaces the old one, and a press command presses its control as a
// click does, or nothing while the control does not exist.
#include "widgets/base/commands.h"

#include <string>
#include <vector>

#include "widgets_test_setup.h"

namespace {

using CommandsTable = WidgetTest;

TEST_F(CommandsTable, RowsAreFoundByIdAndNameAndReplacedByName) {
  int32_t runs = 0;
  bool enabled = false;
  TCommand row;
  row.id = 9101;
  row.name = "test.first";
  row.run = [&] { runs++; };
  row.enabled = [&] { return enabled; };
  RegisterCommand(row);
  EXPECT_TRUE(RunCommand(9101));
  EXPECT_TRUE(RunCommand("test.first"));
  EXPECT_EQ(runs, 2);
  // A row runs whatever it shows: its run checks what it needs.
  EXPECT_FALSE(CommandEnabled(9101));
  enabled = true;
  EXPECT_TRUE(CommandEnabled("test.first"));

  // The same name again replaces the row; another name with the same id
  // takes the id.
  row.run = [&] { runs += 10; };
  RegisterCommand(row);
  RunCommand("test.first");
  EXPECT_EQ(runs, 12);
  TCommand other;
  other.id = 9101;
  other.name = "test.second";
  other.run = [&] { runs += 100; };
  RegisterCommand(other);
  RunCommand(9101);
  EXPECT_EQ(runs, 112);
  EXPECT_EQ(FindCommand("test.first")->id, 0);
  // An empty enabled function means always; unknown rows neither run nor
  // show enabled.
  EXPECT_TRUE(CommandEnabled("test.second"));
  EXPECT_FALSE(RunCommand("test.none"));
  EXPECT_FALSE(RunCommand(9199));
  EXPECT_FALSE(CommandEnabled(9199));
  EXPECT_EQ(FindCommand(0), nullptr);
  // The table outlives the test: its rows let go of the test's variables.
  for (const char* name : {"test.first", "test.second"})
    RegisterCommand(TCommand{0, name, {}, {}, {}});
}

TEST_F(CommandsTable, APressCommandPressesItsControlWithItsGroup) {
  TGadgetRef button;
  RegisterCommand(PressCommand(
      0, "test.press", [&] { return button; }, [&] { return owner; }));
  EXPECT_FALSE(CommandEnabled("test.press"));
  EXPECT_TRUE(RunCommand("test.press"));  // no control: nothing happens
  Pump();
  EXPECT_TRUE(owner->events.empty());

  button = CreateButton("Press", 0, 0, 60, 20, window.get());
  button->extra = owner;
  EXPECT_TRUE(CommandEnabled("test.press"));
  EXPECT_EQ(FindCommand("test.press")->gadget(), button);
  RunCommand("test.press");
  Pump();
  ASSERT_EQ(owner->events.size(), 1u);
  EXPECT_EQ(owner->events[0]->id, EVENT_GADGET_ACTION);
  EXPECT_EQ(owner->events[0]->source, button);
  EXPECT_EQ(owner->events[0]->extra, owner);
  RegisterCommand(TCommand{0, "test.press", {}, {}, {}});
}

}  // namespace
