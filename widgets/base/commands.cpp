/*
 * Holds the table of commands and finds them by id or by name to run them or ask whether they are
 * enabled. Registration keeps names unique and lets a non-zero id belong to one row. Both kinds of
 * lookup share Run and Enabled, so they behave alike.
 */
#include "widgets/base/commands.h"

#include <utility>

#include "widgets/base/event_routing.h"

namespace {

// Few enough rows (about a hundred) that a search beats keeping indexes in
// step with replacements.
std::vector<TCommand>& Rows() {
  static std::vector<TCommand> rows;
  return rows;
}

TCommand* Find(int32_t id) {
  // Id 0 marks a row without an id, reachable by name only.
  if (id == 0) return nullptr;
  for (TCommand& row : Rows())
    if (row.id == id) return &row;
  return nullptr;
}

TCommand* Find(const std::string& name) {
  for (TCommand& row : Rows())
    if (row.name == name) return &row;
  return nullptr;
}

// True means the command was found, even if it has nothing to run.
bool Run(const TCommand* row) {
  if (!row) return false;
  // A copy: the run may register rows and move the table.
  const std::function<void()> run = row->run;
  if (run) run();
  return true;
}

bool Enabled(const TCommand* row) {
  // A command without an enabled function counts as enabled, an unknown one as disabled.
  return row && (!row->enabled || row->enabled());
}

}  // namespace

void RegisterCommand(TCommand command) {
  // The newcomer takes the id over; the earlier holder stays reachable by name.
  if (command.id != 0)
    for (TCommand& row : Rows())
      if (row.id == command.id && row.name != command.name) row.id = 0;
  if (TCommand* row = Find(command.name))
    *row = std::move(command);
  else
    Rows().push_back(std::move(command));
}

bool RunCommand(int32_t id) {
  return Run(Find(id));
}

bool RunCommand(const std::string& name) {
  return Run(Find(name));
}

bool CommandEnabled(int32_t id) {
  return Enabled(Find(id));
}

bool CommandEnabled(const std::string& name) {
  return Enabled(Find(name));
}

// The pointer is good only until the next registration, which may move or replace rows.
const TCommand* FindCommand(int32_t id) {
  return Find(id);
}

const TCommand* FindCommand(const std::string& name) {
  return Find(name);
}

const std::vector<TCommand>& RegisteredCommands() {
  return Rows();
}

TCommand PressCommand(int32_t id, std::string name, std::function<TGadgetRef()> control,
                      std::function<TObjectRef()> group) {
  TCommand command;
  command.id = id;
  command.name = std::move(name);
  // The control is looked up at each run, so it need not exist at registration; without one,
  // nothing is pressed.
  command.run = [control, group] {
    if (TGadgetRef gadget = control()) PressControl(gadget, group ? group() : nullptr);
  };
  command.enabled = [control] { return control() != nullptr; };
  command.gadget = control;
  return command;
}
