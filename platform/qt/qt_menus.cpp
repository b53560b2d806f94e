// Window menus on QMenuBar, QMenu and QAction.
#include <QKeySequence>

#include "platform/menus.h"
#include "platform/qt/qt_widgets.h"

namespace {

QuWindow* WindowWidgetOf(TGadget* window) {
  TGadget* t = window ? window->Target() : nullptr;
  if (!t || t->kind != GADGET_WINDOW || !t->impl->widget) return nullptr;
  return static_cast<QuWindow*>(t->impl->widget.data());
}

// The menu a child item is added to; a plain item becomes a submenu on its
// first child.
QMenu* SubmenuOf(TGadget* parent) {
  if (parent->impl->menu) return parent->impl->menu;
  if (!parent->impl->action) return nullptr;
  auto* menu = new QMenu();
  parent->impl->menu = menu;
  parent->impl->action->setMenu(menu);
  return menu;
}

}  // namespace

TGadgetRef WindowMenu(TGadget* window) {
  QuWindow* q = WindowWidgetOf(window);
  if (!q || !q->menuBar) return nullptr;
  TGadget* t = window->Target();
  for (const TGadgetRef& kid : t->kids) {
    if (kid->kind == GADGET_MENU && kid->impl->widget == q->menuBar) return kid;
  }
  auto bar = std::make_shared<TGadget>(GADGET_MENU, 0);
  bar->impl->widget = q->menuBar;
  bar->parent = t;
  t->kids.push_back(bar);
  return bar;
}

TGadgetRef CreateMenu(const std::string& text, int32_t tag, TGadget* parent, int32_t hotKey,
                      int32_t modifier) {
  TGadget* owner = parent ? parent->Target() : nullptr;
  if (!owner || owner->kind != GADGET_MENU) return nullptr;
  auto item = std::make_shared<TGadget>(GADGET_MENU, 0);
  item->impl->tag = tag;
  item->parent = owner;
  owner->kids.push_back(item);
  QString label = QString::fromStdString(text);
  auto* bar = qobject_cast<QMenuBar*>(owner->impl->widget.data());
  QWidget* window = nullptr;
  if (bar) {
    // Entries of the bar are menus from the start.
    auto* menu = new QMenu(label, bar);
    bar->addMenu(menu);
    item->impl->menu = menu;
    item->impl->action = menu->menuAction();
    window = bar->window();
    if (auto* q = dynamic_cast<QuWindow*>(window)) q->MenuBarChanged();
  } else {
    QMenu* menu = SubmenuOf(owner);
    if (!menu) return item;
    QAction* action = text.empty() ? menu->addSeparator() : menu->addAction(label);
    item->impl->action = action;
    for (TGadget* g = owner; g; g = g->parent) {
      if (auto* b = qobject_cast<QMenuBar*>(g->impl->widget.data())) {
        window = b->window();
        break;
      }
    }
  }
  QAction* action = item->impl->action;
  if (hotKey && !text.empty()) {
    int key = QtKeyFromVirtualKey(hotKey);
    if (key) {
      int combo = key;
      if (modifier & MODIFIER_CONTROL) combo |= Qt::CTRL;
      if (modifier & MODIFIER_SHIFT) combo |= Qt::SHIFT;
      if (modifier & MODIFIER_ALT) combo |= Qt::ALT;
      action->setShortcut(QKeySequence(combo));
      // The window owns the shortcut, so it works while the menu is closed,
      // and it acts in the program's tool windows too; the program ignores
      // commands while one of its dialogs holds the input.
      action->setShortcutContext(Qt::ApplicationShortcut);
      if (window) window->addAction(action);
    }
  }
  if (!text.empty() && !bar) {
    TGadget* raw = item.get();
    QObject::connect(action, &QAction::triggered, action, [raw](bool) {
      // The program sets check marks itself; undo Qt's own toggle.
      if (raw->impl->action && raw->impl->action->isCheckable())
        raw->impl->action->setChecked(raw->impl->checked);
      EmitFromToolkit(TEvent::Make(EVENT_MENU_ACTION, raw->EventSource(), raw->impl->tag));
    });
  }
  return item;
}

void CheckMenu(TGadget* menu) {
  TGadget* t = menu ? menu->Target() : nullptr;
  if (!t || !t->impl->action) return;
  t->impl->checked = true;
  t->impl->action->setCheckable(true);
  t->impl->action->setChecked(true);
}

void UncheckMenu(TGadget* menu) {
  TGadget* t = menu ? menu->Target() : nullptr;
  if (!t || !t->impl->action) return;
  t->impl->checked = false;
  t->impl->action->setCheckable(true);
  t->impl->action->setChecked(false);
}

bool MenuChecked(TGadget* menu) {
  TGadget* t = menu ? menu->Target() : nullptr;
  return t && t->impl->checked;
}

int32_t MenuTag(TGadget* menu) {
  TGadget* t = menu ? menu->Target() : nullptr;
  return t ? t->impl->tag : 0;
}

void UpdateWindowMenu(TGadget* window) {
  if (QuWindow* q = WindowWidgetOf(window); q && q->menuBar) q->menuBar->update();
}
