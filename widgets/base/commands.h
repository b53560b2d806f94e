// The program's user operations as one table. A menu item, a shortcut key,
// a toolbar or toolbox button and a dialog's Ok all run a row of it, so an
// operation is written once and a key never walks another window's members
// to reach a control. Each folder registers its rows in its initialiser
// (app: the file, edit, board, panel, layer, select, view and help
// operations; the windows: the buttons that keys press), and a widget or
// panel reaches an app operation only through a row app registered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gadgets.h"

struct TCommand {
  // The tag of the menu item that carries the command; 0 when no menu item
  // does. Menus pass their tags, so a tag names one row.
  int32_t id = 0;
  // Short and stable, "area.operation": "file.save", "view.real-size".
  std::string name;
  // Does the operation. It checks what it needs itself (a board, a
  // selected layer, its button), so running a command that shows disabled
  // does what the menu command always did then: mostly nothing.
  std::function<void()> run;
  // What menus and buttons show; empty means always.
  std::function<bool()> enabled;
  // The control that shows the command pressed when it runs (a toolbox or
  // toolbar button); empty, or null at the time, when there is none.
  std::function<TGadgetRef()> gadget;
};

// Adds the row, or replaces the row of the same name (initialisers may run
// again in tests). A different row that has the same nonzero id loses it.
void RegisterCommand(TCommand command);
// Runs the row; false when no row has that id or name.
bool RunCommand(int32_t id);
bool RunCommand(const std::string& name);
// The row's enabled state; false for an id or name without a row.
bool CommandEnabled(int32_t id);
bool CommandEnabled(const std::string& name);
// The row, or null.
const TCommand* FindCommand(int32_t id);
const TCommand* FindCommand(const std::string& name);
// Every row, in the order registered.
const std::vector<TCommand>& RegisteredCommands();

// A command that presses a control as a click does: a gadget action from
// the control with the group as its extra, emitted so that the control's own
// handler does the work and the control shows pressed, in the same order of
// effects as a click. The control function gives null while its window or
// the control does not exist; then the command does nothing and shows
// disabled. The group function may be empty (the control carries no group).
TCommand PressCommand(int32_t id, std::string name, std::function<TGadgetRef()> control,
                      std::function<TObjectRef()> group = {});
