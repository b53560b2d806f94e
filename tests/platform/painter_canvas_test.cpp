// The canvas painter drawing into a real canvas gadget's back buffer, from
// code and from the canvas' paint event.
#include <algorithm>
#include <cmath>

#include "gui_test_support.h"
#include "platform/canvas_painter.h"
#include "platform/dialog_responder.h"

namespace {

class PainterCanvas : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window = CreateWindow("Canvas", 0, 0, 300, 200, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    canvas = CreateCanvas(10, 10, 120, 80, window.get());
    ProcessToolkitEvents();
    FlushEvents();
    // The canvas draws in device pixels: 120 x 80 of them unscaled.
    w = static_cast<int>(std::lround(120 * InterfaceScale()));
    h = static_cast<int>(std::lround(80 * InterfaceScale()));
  }
  void TearDown() override {
    SetGraphics(nullptr);
    GuiTest::TearDown();
  }

  static uint32_t PixelAt(int x, int y) { return GrabGraphicsPixmap(x, y, 1, 1)->ReadPixel(0, 0); }

  TGadgetRef window, canvas;
  int w = 0, h = 0;
};

TEST_F(PainterCanvas, DrawsInDevicePixelsIntoTheBackBuffer) {
  SetGraphics(canvas.get());
  ASSERT_TRUE(CurrentGraphics());
  EXPECT_EQ(GraphicsWidth(), w);
  EXPECT_EQ(GraphicsHeight(), h);
  SetClearColor(0, 0, 255);
  ClearGraphics();
  SetDrawColor(255, 0, 0);
  DrawRect(w - 1, h - 1, 1, 1);
  EXPECT_EQ(PixelAt(w - 1, h - 1), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(w - 2, h - 1), 0xFFFF0000u);
  FlipGraphics();
  ProcessToolkitEvents();
  // The same canvas gives the same graphics, so its state outlives frames.
  SetDrawOrigin(-60, -40);
  EXPECT_EQ(CanvasGraphics(canvas.get()), CurrentGraphics());
  SetGraphics(nullptr);
  SetGraphics(canvas.get());
  float ox, oy;
  GetDrawOrigin(ox, oy);
  EXPECT_EQ(ox, -60);
  EXPECT_EQ(oy, -40);
  EXPECT_EQ(PixelAt(w - 1, h - 1), 0xFF0000FFu);  // the buffer kept the frame
}

TEST_F(PainterCanvas, OnlyLiveCanvasesHaveGraphics) {
  auto panel = CreatePanel(0, 100, 50, 50, window.get());
  EXPECT_FALSE(CanvasGraphics(panel.get()));
  EXPECT_FALSE(CanvasGraphics(nullptr));
  TGraphicsRef graphics = CanvasGraphics(canvas.get());
  ASSERT_TRUE(graphics);
  SetGraphics(graphics);
  canvas->Free();
  canvas.reset();
  ProcessToolkitEvents();
  // Drawing into a freed canvas does nothing and does not crash.
  DrawRect(0, 0, 10, 10);
  FlipGraphics();
  EXPECT_EQ(GraphicsWidth(), 0);
}

TEventRef PaintHook(const TEventRef& event, TObject* context) {
  auto* canvas = static_cast<TGadget*>(context);
  if (event->id == EVENT_GADGET_PAINT && event->source.get() == canvas) {
    SetGraphics(canvas);
    SetClearColor(0, 255, 0);
    ClearGraphics();
    FlipGraphics();
  }
  return event;
}

TEST_F(PainterCanvas, PaintEventDrawsThroughTheHook) {
  window->Show();
  AddEmitEventHook(PaintHook, canvas.get());
  canvas->Redraw();
  const bool painted =
      ProcessToolkitEventsUntil([] { return !DrainIds({EVENT_GADGET_PAINT}).empty(); });
  RemoveEmitEventHook(PaintHook, canvas.get());
  ASSERT_TRUE(painted);
  SetGraphics(canvas.get());
  EXPECT_EQ(PixelAt(5, 5), 0xFF00FF00u);
}

TEST_F(PainterCanvas, AFlipRepaintsOnlyWhatChanged) {
  window->Show();
  SetGraphics(canvas.get());
  SetClearColor(0, 0, 255);
  ClearGraphics();
  FlipGraphics();
  EXPECT_EQ(CanvasPresentedPixels(canvas.get()), w * h);
  // The same frame again changes nothing on screen.
  ClearGraphics();
  FlipGraphics();
  EXPECT_EQ(CanvasPresentedPixels(canvas.get()), 0);
  // A dot at (70, 10) lies in the second 64-pixel tile of the first row.
  SetDrawColor(255, 255, 255);
  DrawRect(70, 10, 2, 2);
  FlipGraphics();
  EXPECT_EQ(CanvasPresentedPixels(canvas.get()), std::min(64, w - 64) * std::min(64, h));
  ProcessToolkitEvents();
  const TPixmapRef shown = GrabGadgetPixmap(canvas.get());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->ReadPixel(70, 10), 0xFFFFFFFFu);
  EXPECT_EQ(shown->ReadPixel(5, 5), 0xFFFF0000u);
}

TEST_F(PainterCanvas, ANewSizeReachesTheBackBufferShownOrHidden) {
  const auto scaled = [](int side) {
    return static_cast<int>(std::lround(side * InterfaceScale()));
  };
  // Hidden: laid out through several sizes, it draws at the last one.
  canvas->SetShape(10, 10, 90, 60);
  canvas->SetShape(10, 10, 150, 100);
  SetGraphics(canvas.get());
  EXPECT_EQ(GraphicsWidth(), scaled(150));
  EXPECT_EQ(GraphicsHeight(), scaled(100));
  SetClearColor(0, 0, 255);
  ClearGraphics();
  FlipGraphics();
  // Shown: a larger canvas keeps the picture it had and is black beyond it.
  window->Show();
  ProcessToolkitEvents();
  canvas->SetShape(10, 10, 170, 120);
  ProcessToolkitEvents();
  EXPECT_EQ(GraphicsWidth(), scaled(170));
  EXPECT_EQ(GraphicsHeight(), scaled(120));
  EXPECT_EQ(PixelAt(scaled(150) - 1, scaled(100) - 1), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(scaled(150), 0), 0xFF000000u);
}

TEventRef NoticeHook(const TEventRef& event, TObject* context) {
  if (event->id == EVENT_GADGET_PAINT && event->source.get() == context) {
    Notify("out of memory");
    // Nothing shows while the canvas paints.
    EXPECT_EQ(PendingNoticeCount(), 1);
  }
  return event;
}

TEST_F(PainterCanvas, AMessageRaisedWhilePaintingShowsAfterThePaint) {
  auto responder = std::make_shared<TScriptedDialogResponder>();
  SetDialogResponder(responder);
  window->Show();
  AddEmitEventHook(NoticeHook, canvas.get());
  canvas->Redraw();
  const bool shown = ProcessToolkitEventsUntil([&] { return !responder->Texts().empty(); });
  RemoveEmitEventHook(NoticeHook, canvas.get());
  EXPECT_TRUE(shown);
  EXPECT_EQ(responder->Texts(), std::vector<std::string>{"out of memory"});
  EXPECT_EQ(PendingNoticeCount(), 0);
  SetDialogResponder(nullptr);
}

}  // namespace
