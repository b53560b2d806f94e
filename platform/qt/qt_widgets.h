// The Qt widget classes behind gadgets. Each forwards the toolkit's callbacks
// into the event queue through the exception boundary.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <functional>
#include <optional>

#include "platform/qt/qt_gadget_impl.h"
#include "platform/qt/qt_window_system.h"
#include "platform/window_placing.h"
#include "platform/x_window_system.h"

// Plain, bordered and active panels; also the client area of windows, groups
// and scroll panels, which is why it re-applies its children's anchoring.
class QuPanel : public QFrame {
 public:
  explicit QuPanel(QWidget* parent) : QFrame(parent) {}
  bool active = false;
  // Whether the panel's own painting covers all of it (its colour, or an
  // opaque picture at least its size), so what lies under it need not be
  // painted first.
  void UpdateOpaqueness();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
};

// A framed group with a title; children go into its inner panel.
class QuGroupPanel : public QGroupBox {
 public:
  explicit QuGroupPanel(QWidget* parent);
  QuPanel* inner;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The frame and title are drawn once per look and copied after: a control
  // inside that changes (a spinner's field on each trackbar step) repaints
  // the group under it, and the style reads its frame picture from the
  // resources again on every paint. Kept while hidden too: a dialog opening
  // again copies its groups' frames.
  void paintEvent(QPaintEvent* event) override;

 private:
  struct TLook {
    QStyle::State state;
    QRect rect;
    QString text;
    int textAlignment = 0;
    QRgb textColor = 0;
    qint64 palette = 0;
    QFont font;
    qreal ratio = 0;
    const QStyle* style = nullptr;
    int features = 0;
    int lineWidth = 0, midLineWidth = 0;
    int subControls = 0;
    bool operator==(const TLook&) const = default;
  };
  // Room below the title for what a style draws around it (a focus frame).
  static constexpr int TitleBandMargin = 4;
  TLook drawnLook;
  QPixmap drawn;
  QRect titleBand;
};

class QuCanvas : public QWidget {
 public:
  explicit QuCanvas(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;
};

// A stepper: a scroll bar shown as its two arrows only. A new value changes
// nothing on screen but at the ends (where a style may grey an arrow), so it
// repaints only there; spinners set theirs on every change of their value.
class QuStepper : public QScrollBar {
 public:
  QuStepper(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

 protected:
  void sliderChange(SliderChange change) override;

 private:
  bool atEnd = true;
};

// A trackbar. A new value moves the handle and what a style fills beside the
// groove up to it, nothing else, so it repaints only the strip across the
// trackbar from the handle it painted last to the new one (a spinner's
// trackbar steps on every move of a drag).
class QuTrackbar : public QSlider {
 public:
  QuTrackbar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect HandleRect() const;
  QRect paintedHandle;  // empty until painted
};

// A scroll area that can keep its client as wide as its viewport (the
// vertical scroll panel): whenever the viewport or the client changes size,
// the client's width is put back to the viewport's.
class QuScrollArea : public QScrollArea {
 public:
  QuScrollArea(QWidget* parent, bool fitWidth);
  void FitClientWidth();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool fitWidth;
};

class QuTextField : public QLineEdit {
 public:
  explicit QuTextField(QWidget* parent) : QLineEdit(parent) {}

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class QuWindow : public QWidget {
 public:
  QuWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}
  QuPanel* client = nullptr;
  QMenuBar* menuBar = nullptr;
  QStatusBar* statusBar = nullptr;
  int32_t flags = 0;
  // A disabled window only stops taking input (the application's event
  // filter drops it); its controls keep their own enabled state and look, so
  // opening a dialog does not repaint every other window greyed.
  bool takesNoInput = false;
  // Height taken by the menu bar and the status bar.
  int BarsHeight() const;
  void PlaceParts();
  // The bar's height follows its menus (an empty bar has none).
  void MenuBarChanged();

  // A window shaped by its outer size (made without WINDOW_CLIENTCOORDS):
  // Qt places a window's frame but sizes its client area, and the window
  // system gives the frame only once the window is shown. So the client is
  // sized to the outer size less the frame known now, and sized again when
  // the frame arrives or changes, keeping the outer size.
  void SetOuterShape(int x, int y, int w, int h);
  // A window made with WINDOW_CLIENTCOORDS: its frame's corner and its
  // client area below the menu bar. Either shape is brought onto the
  // screens (see KeepWindowsClearOf).
  void SetClientShape(int x, int y, int w, int h);
  // The client's size, also for a window the user cannot resize.
  void SetClientSize(const QSize& size);
  // The size limits the program sets, counted as the window's shape is.
  void SetMinimumShape(int w, int h);
  void SetMaximumShape(int w, int h);
  // The size of the window's client: the one kept while the window stands
  // smaller and scrolls it.
  QSize ClientSize() const;
  // The window's size as TGadget::Width() and Height() count it: the one
  // it keeps.
  QSize ShapeSize() const;
  // Brings the shape the window keeps onto the screens again after they
  // changed, where it scrolls, lies on no screen or is larger than its
  // screen.
  void FitToScreens();
  // Whether a window sized by its client area, shown in the frame `before`
  // wholly on the screens, would run past their edge in `frame` (a window
  // manager that came after it was shown frames it): it is then fitted
  // again. One still to be fitted to its first frame is fitted as it shows.
  bool FrameTakesItOffScreens(const QMargins& before, const QMargins& frame) const;
  // The strip of the main window (see KeepWindowsClearOf) windows keep
  // clear of, the main window itself (`asking`) none; empty for none.
  static TScreenRect ClearStrip(const QuWindow* asking);
  // Runs `change`, the program's own change of the window's shape, and fits
  // a frame the window system brought meanwhile after it: fitted while Qt
  // moves or resizes the window, the frame would be fitted to the shape
  // asked before, and the window system asked for that shape after the new
  // one.
  void ChangeShape(const std::function<void()>& change);
  // Runs `change`, which resizes the window otherwise (a size limit, the
  // menu bar), as a change of shape, and asks for the new size at the place
  // asked last.
  void ChangeSize(const std::function<void()>& change);
  // Where the frame lies and how large it is; the client area's rectangle
  // for a window without a frame.
  QRect OuterGeometry() const;
  // While Qt knows no frame for the window, asks the window system once
  // more for the place Qt has for the window, by its frame's top left
  // corner, at the client's size asked for last. Qt asks for a window's place by its client
  // area, the frame's corner plus the frame it knows: none before a window
  // manager has framed the window, and one that frames it late (slow, busy
  // or stopped) then keeps the client area at the corner, puts the frame
  // above and to the left of it and tells the window nothing. Asked for by
  // the frame's corner last, the place holds whenever the window is framed.
  // Once Qt knows the frame, its own request is right, and one by the frame
  // would have Qt count the client area at the frame's corner until the
  // window system answers: a report it read meanwhile would keep the window
  // there for good. Nothing for a window that does not exist yet (Qt makes
  // it where its frame is to be) or is maximised.
  void AskFrameCorner();
  // Whether the window system has yet to put the window where the program
  // set it last, or would not; `shape` gets the shape the window keeps (see
  // WindowPlacementPending) in the terms of TGadget::X(), Y(), Width() and
  // Height(). False, and nothing set, for a window without a title bar.
  bool PlacementPending(QRect& shape) const;
  // Set once the user moved or resized the window, until the program sets
  // a shape (see WindowShapedByUser); the program's own fits onto the
  // screens leave it.
  bool shapedByUser = false;
  // News of the window from the window system's watch, in order; once all
  // that came together is told, DecidePlacement asks again where the window
  // manager answered elsewhere.
  void WindowSystemNews(const TXNotice& notice);
  // Whether the window manager's answer put the window elsewhere: it is to
  // be asked again after `mark` (0: a mark of its own) in DecidePlacement.
  bool AnsweredElsewhere() const;
  void DecidePlacement(uint32_t mark);
  // Set when the program asked to maximise the window, until a window
  // manager maximised it or the program sets a shape: a window manager that
  // does not maximise windows (a tiling one) places it as it likes
  // meanwhile.
  bool maximizeAsked = false;
  // Asks for the maximise again where the window manager has not done it:
  // one that came after it was asked never heard of it.
  void FollowMaximize();
  // Whether the window's place is the window manager's: maximised (asked
  // to be), full screen or minimised.
  bool ManagerPlaces() const;
  // Set from a shape the program set on a window shaped by its client area
  // before the window system told the window's frame, until the window next
  // stands on the screen: the shape is then fitted onto the screen again
  // with the frame.
  bool frameOnScreen = false;
  // Tests: the window system is taken to report no frame for the window,
  // or (unless withheld) this frame instead of its own.
  bool frameWithheld = false;
  std::optional<QMargins> frameReported;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QMargins fittedFrame;
  QSize minimumShape{0, 0};
  QSize maximumShape{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  bool limited = false;  // set by SetMinimumShape or SetMaximumShape
  // While the window stands smaller than the shape it keeps, fitted to its
  // screen: the size it keeps (as Asked() counts sizes). Its client keeps
  // its size then, in a scroll area, so its layout stays as made.
  std::optional<QSize> keptSize;
  QScrollArea* scroller = nullptr;

  // Placing (platform/window_placing.h): each shape the program sets, and
  // each show, is a request the window manager answers in its own time;
  // the window asks again where the answer put it elsewhere, and a move
  // after the answer is the user's. Under X the news comes from the window
  // system's watch, elsewhere from Qt.
  TWindowPlacing placing;
  // The frame the news of the window's moves is read with, asked of the
  // window system when the window comes on the screen or its frame changes.
  QMargins newsFrame;
  // Checks now and then, while the window waits for an answer, whether it
  // stands where asked (a request that changes nothing may bring no news).
  QTimer* placeTimer = nullptr;
  QElapsedTimer placeClock;
  bool watched = false;
  // How far from the area asked a window manager put the window each time,
  // asked for the other way (see DecidePlacement).
  QPoint askOffset;
  // Whether the last request was made by the frame the window system told
  // (PlaceAsAsked), not by Qt's idea of it: only its answer shows such an
  // offset.
  bool askedByFrame = false;
  // Whether the news told last had the window sized for another frame than
  // the one it stands in (see Tell): such an answer tells no offset.
  bool answerUnfitted = false;
  // Set while the program changes the window's shape (ChangeShape).
  bool changingShape = false;
  // What the window system says of the window, as tests may have it say.
  bool Report(TWindowReport& report) const;
  // The frame the window system gives now; the last fitted one while the
  // window has no platform window, is not shown or does not stand on the
  // screen (again) yet.
  QMargins CurrentFrame() const;
  // The shape (as placing's) of a window whose client area lies at
  // `client` in a frame of `frame`.
  QRect ShapeAround(const QRect& client, const QMargins& frame) const;
  QRect Asked() const;
  // The shape the window keeps, as Asked() counts it.
  QRect Kept() const;
  // The widget's size limits the program set, and the shape's size
  // (as Asked() counts it) within them.
  void ProgramLimits(QSize& least, QSize& most) const;
  QSize WithinLimits(const QSize& shapeSize) const;
  // The program's size limits, widened to `standing` (the widget's size)
  // while the window stands smaller than the shape it keeps.
  void ApplySizeLimits(const QSize& standing);
  // Sets the shape `wanted`, as Asked() counts it, brought onto the screens.
  // A shape the window keeps already (the user's, or one fitted before)
  // stays where it stands, unless `refit`.
  void ApplyShape(const QRect& wanted, bool refit);
  // Where the window stands for the shape `wanted`, as Asked() counts it,
  // in a frame of `frame`: brought onto the screens. Sets keptSize and the
  // client's scrolling.
  QRect FitShape(const QRect& wanted, const QMargins& frame);
  // The client's size for the size the window keeps, in a frame of `frame`.
  QSize ContentSize(const QSize& kept, const QMargins& frame) const;
  // The client scrolls at `content` (the size kept) or, with none, fills
  // the window.
  void ScrollClient(const std::optional<QSize>& content);
  // Whether the window system has told the window's frame by now.
  bool FrameKnown() const;
  void ResizeClient(const QSize& outer);
  // The program set the window's shape after `mark`: it is placed there.
  // `qtAsked`: whether Qt asked the window system for a new area.
  void Ask(const QRect& shape, uint32_t mark, bool qtAsked);
  // Where the shown window stands now (`now`), as the window system's news
  // read so far tells, once the program has asked for a new shape; null
  // while it does not stand on the screen. Asks the window system for the
  // window's own area at `wanted` where Qt did not (`qtAsked`) and the window
  // stands elsewhere.
  const TScreenRect* StandingAt(TScreenRect& now, bool qtAsked, const QRect& wanted);
  void StartChecking();
  void CheckPlacement();
  // The window came to stand on the screen in a frame of `frame`, or the
  // window system told it where it stands now (`shown` false).
  void Tell(uint32_t sequence, const QRect& client, const QMargins& frame, bool shown);
  // A window kept on the screen by its frame: the frame is known now.
  void FitFrameOnScreen(const QMargins& frame);
  // Asks for the client area that puts the frame at the shape asked, after
  // `mark` (0: a mark of its own).
  void PlaceAsAsked(const QMargins& frame, uint32_t mark);
  // Sizes the client again when the window system's frame differs from the
  // fitted one; true when it did.
  bool FollowFrame();
  // A move or resize Qt reported.
  void FollowWindowSystem(bool spontaneous);
};

// Whether `widget` lies in a window that is disabled (see QuWindow).
bool InDisabledWindow(const QWidget* widget);

// A click at X server time `time` into a window made with WINDOW_UNFOCUSED
// that has not the keyboard gives it the keyboard.
void TakeKeyboardOnClick(const QWidget* widget, unsigned long time);

// A window that gains or loses the activation tells its widgets, and each
// repaints whose palette differs between the two (the style's highlight
// does), which would repaint the whole main window (its canvas too) each time
// a dialog opens or closes. A widget whose pixels come only from `roles` of
// its palette, all alike in both, passes the news on to its children and does
// not repaint. True when it did so.
bool PassActivationOn(QWidget* widget, QEvent* event,
                      std::initializer_list<QPalette::ColorRole> roles);
