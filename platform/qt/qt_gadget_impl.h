// The Qt side of a gadget: the widget (or menu action) behind it, its layout
// anchoring, and the per-kind state (canvas back buffer, panel pixmap, items,
// key filter). Shared by the files of platform/qt/.
#pragma once

#include <QAction>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>
#include <set>

#include "platform/gadgets.h"

class QEvent;
class QKeyEvent;

struct TGadgetImpl {
  // The control the shape applies to.
  QPointer<QWidget> widget;
  // Where children go (a window's client panel, a group's inner panel, a
  // scroll panel's client); the widget itself for most kinds.
  QPointer<QWidget> client;
  // Menus: the item's action, and its submenu once it has children.
  QPointer<QAction> action;
  QPointer<QMenu> menu;
  int32_t tag = 0;
  bool checked = false;

  // Layout anchoring, with the distances recorded when it was set.
  int32_t edges[4] = {EDGE_FREE, EDGE_FREE, EDGE_FREE, EDGE_FREE};
  QRect anchorRect;
  QSize anchorParentSize;
  bool anchored = false;

  // Windows.
  int32_t windowFlags = 0;
  QPointer<QLabel> statusParts[3];

  // Panels: the copy shown (ScaledForScreen) and the pixmap it was taken
  // from.
  QImage pixmap;
  bool pixmapOpaque = false;  // every pixel of `pixmap` fully opaque
  TPixmapRef pixmapSource;
  int32_t pixmapFlags = PANELPIXMAP_CENTER;
  bool hasColor = false;
  QColor color;

  // Canvases: the buffer the program draws into, a copy of what was last
  // put on screen (so a flip repaints only what changed), whether the paint
  // hooks run now and whether a render waits in the toolkit's queue. A
  // canvas resized while hidden fits its buffer when it is next drawn.
  QImage backBuffer;
  QImage presented;
  bool backBufferStale = false;
  bool painting = false;
  bool renderQueued = false;
  int64_t presentedPixels = 0;  // what the last flip repainted

  // Combo and list boxes.
  TIconStripRef iconStrip;
  std::vector<TObjectRef> itemExtras;

  // Text fields.
  TKeyFilter filter = nullptr;
  TObject* filterContext = nullptr;

  // Scroll panels.
  TGadgetRef scrollClient;

  // Canvases: wheel turn short of a whole notch.
  int32_t wheelRemainder = 0;
};

// ---- helpers shared by the Qt files ----

// The process is exiting and the toolkit half torn down: gadgets let go now
// touch no widget (they go with the process).
bool ToolkitTornDown();

// The live gadget whose control is `widget`, or nullptr.
TGadget* GadgetOfWidget(QObject* widget);
void BindWidget(TGadget* gadget, QWidget* widget, QWidget* client = nullptr);
// The widget children of `parent` go into (the desktop when null).
QWidget* ClientWidgetOf(TGadget* parent);
// Builds a gadget of `kind`, places `widget` in the parent and registers it.
TGadgetRef AttachGadget(int32_t kind, int32_t style, TGadget* parent, QWidget* widget, int32_t x,
                        int32_t y, int32_t w, int32_t h, QWidget* client = nullptr);
// Re-applies the anchoring of the children of `parentClient` after a resize.
void ApplyChildLayouts(QWidget* parentClient);

// Emits an event that comes from a Qt callback: nothing while a modal box is
// open, and any exception thrown by the hooks goes to the guard.
void EmitFromToolkit(const TEventRef& event);
// Runs program code from a Qt callback behind the exception boundary.
void GuardToolkitCallback(const std::function<void()>& work);

// Mouse and key input of canvases and active panels.
int32_t ModifiersFromQt(Qt::KeyboardModifiers modifiers);
int32_t VirtualKeyFromQt(const QKeyEvent* event);
// Qt key for a virtual-key code (menu hot keys); 0 when unknown.
int QtKeyFromVirtualKey(int32_t vk);
bool HandleInputEvent(TGadget* gadget, QWidget* widget, QEvent* event);
// Keys the platform saw down and not yet up, with the gadget that saw them.
void ReleaseKeysSeenDown();
// A line edit, text edit, spin box or editable combo box: where keys type.
bool IsTextEntry(const QObject* object);
// Runs `deliver` for a key event the application hands to `receiver`, once
// per event and before any widget or filter has it. Shift, Ctrl and Alt are
// followed here wherever the focus is: a text field takes their releases
// and tells nobody, so a modifier would otherwise stay held in the program.
bool DeliverKeyEvent(QWidget* receiver, QKeyEvent* key, const std::function<bool()>& deliver);

QColor ColorFromRgb(int32_t r, int32_t g, int32_t b);
QFont QtFontOf(const TGuiFont& font);
QImage ImageFromPixmap(const TPixmapRef& pixmap);
// The image enlarged by the screen's pixel ratio rounded to a whole number,
// nearest pixel, and marked with that ratio; its size in interface pixels
// stays the same. The image itself at a ratio below 1.5.
QImage ScaledForScreen(const QImage& image, qreal ratio);
