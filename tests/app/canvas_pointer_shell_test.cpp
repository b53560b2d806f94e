// The canvas pointer in the running application: which pointer a pointer
// move brings, the picture each selection and tool shows, the busy pointer
// holding the system one, and the dab outline that zoom jitter leaves alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/files/board_activation.h"
#include "app/loop/loop_callbacks.h"
#include "app_test_setup.h"
#include "brushes/brush_point.h"
#include "brushes/other_tool_settings.h"
#include "brushes/painting_colors.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layers_group.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "foundation/shortcuts.h"
#include "platform/canvas_painter.h"
#include "platform/gui_test_driver.h"
#include "platform/image_codecs.h"
#include "tools/brush_engine.h"
#include "tools/tool_engine.h"
#include "widgets/base/commands.h"
#include "widgets/base/interface_windows.h"
#include "widgets/toolbar/canvas_pointer.h"

namespace {

class CanvasPointerShellTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (ActiveBoard) CloseActiveBoard();
    NewBoard();
    if (HasFatalFailure()) return;
    RunLogicStep();
    layer = ActiveBitmapLayer;
    ASSERT_TRUE(layer);
    tool = ActiveTool;
    graphics = CreateOffscreenGraphics(200, 200);
    SetGraphics(graphics);
    Mouse.xP = Mouse.yP = 100;
  }
  void TearDown() override {
    SetGraphics(TGraphicsRef());
    ActiveTool = tool;
    TransformMode = transformMode;
    ViewToolMode = viewToolMode;
    MouseOverPanel = mouseOverPanel;
    SelectFromSceneActive = selectFromScene;
    if (ActiveBoard) CloseActiveBoard();
    RunLogicStep();
    AppTest::TearDown();
  }
  static void MoveOver(const TGadgetRef& gadget) {
    UpdateCanvasPointer(TEvent::Make(EVENT_MOUSE_MOVE, gadget, 0));
  }

  std::shared_ptr<TBitmapLayer> layer;
  std::shared_ptr<TTool> tool;
  TGraphicsRef graphics;
  const std::string transformMode = TransformMode, viewToolMode = ViewToolMode;
  const int32_t mouseOverPanel = MouseOverPanel, selectFromScene = SelectFromSceneActive;
};

TEST_F(CanvasPointerShellTest, APointerMoveChoosesThePointerBySourceAndSelection) {
  struct Case {
    const char* name;
    bool overCanvas;
    int select;  // 0 the layer, 1 the panel, 2 the layers group, 3 nothing
    const char* transform;
    const char* view;
    int32_t systemPointer;
  };
  const std::vector<Case> cases = {
      {"layer over the canvas", true, 0, "none", "none", 0},
      {"layer over another window", false, 0, "none", "none", 1},
      {"panel, no transform", true, 1, "none", "none", 1},
      {"panel, translate", true, 1, "translate", "none", 0},
      {"panel, panning", true, 1, "none", "pan", 0},
      {"layers group, translate", true, 2, "translate", "none", 1},
      {"nothing selected", true, 3, "translate", "none", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLayerElement* element[] = {layer.get(), ActivePanel.get(), ActiveLayersGroup.get(), nullptr};
    ChangeSelectedElementB(element[c.select]);
    TransformMode = c.transform;
    ViewToolMode = c.view;
    MoveOver(c.overCanvas ? Canvas : ToolsWindow);
    EXPECT_EQ(CustomCursor->systemPointer, c.systemPointer);
    ChangeSelectedElementB(layer.get());
    TransformMode = "none";
    ViewToolMode = "none";
    MoveOver(ToolsWindow);
  }
}

TEST_F(CanvasPointerShellTest, LeavingTheCanvasTakesTheDrawnPointerOffIt) {
  ChangeSelectedElementB(layer.get());
  MoveOver(Canvas);
  ASSERT_EQ(CustomCursor->systemPointer, 0);
  DispatchEvent(TEvent::Make(EVENT_MOUSE_LEAVE, Canvas));
  EXPECT_EQ(CustomCursor->systemPointer, 1);
  // Coming back brings it again.
  MoveOver(Canvas);
  EXPECT_EQ(CustomCursor->systemPointer, 0);
}

TEST_F(CanvasPointerShellTest, TheBusyPointerHoldsTheSystemPointerUntilTheOperationEnds) {
  ChangeSelectedElementB(layer.get());
  SetPointerShape(3);
  MoveOver(Canvas);
  EXPECT_EQ(CustomCursor->systemPointer, 1);
  CustomCursor->Draw();
  EXPECT_EQ(CustomCursor->systemPointer, 1);
  SetPointerShape(0);
  EXPECT_EQ(CustomCursor->systemPointer, 1);
  MoveOver(Canvas);
  EXPECT_EQ(CustomCursor->systemPointer, 0);
  // With nothing selected the frame gives the system pointer back.
  ChangeSelectedElementB(nullptr);
  CustomCursor->Draw();
  EXPECT_EQ(CustomCursor->systemPointer, 1);
}

TEST_F(CanvasPointerShellTest, EachSelectionAndToolShowsItsPicture) {
  const TColor primary = *PrimaryColor;
  const int32_t addKey = AddToSelectionShortcut->keyCode;
  struct Case {
    const char* name;
    std::function<void()> set;
    int32_t frame;
  };
  auto onLayer = [&](std::shared_ptr<TTool> t) {
    ChangeSelectedElementB(layer.get());
    ActiveTool = std::move(t);
  };
  auto onPanel = [&](const char* mode) {
    ChangeSelectedElementB(ActivePanel.get());
    TransformMode = mode;
    MouseOverPanel = 1;
  };
  const std::vector<Case> cases = {
      {"brush", [&] { onLayer(CurrentBrushTool); }, 8},
      {"brush, clear colour",
       [&] {
         onLayer(CurrentBrushTool);
         PrimaryColor->alpha = 0.0f;
       },
       9},
      {"eraser", [&] { onLayer(CurrentEraserTool); }, 9},
      {"bucket", [&] { onLayer(BucketToolSettings); }, 10},
      {"gradient", [&] { onLayer(GradientToolSettings); }, 24},
      {"eye dropper", [&] { onLayer(EyeDropperToolSettings); }, 11},
      {"magic wand", [&] { onLayer(MagicWandToolSettings); }, 20},
      {"magic wand, add key",
       [&] {
         onLayer(MagicWandToolSettings);
         KeyDownFlags[addKey] = 1;
       },
       21},
      {"lasso", [&] { onLayer(LassoToolSettings); }, 12},
      {"bitmap rotate",
       [&] {
         onLayer(BitmapTransformToolSettings);
         BitmapTransformToolSettings->operation = "rotate";
       },
       2},
      {"hidden layer, brush",
       [&] {
         onLayer(CurrentBrushTool);
         layer->hidden = 1;
       },
       16},
      {"panning",
       [&] {
         onLayer(CurrentBrushTool);
         ViewToolMode = "pan";
       },
       4},
      {"panel, scale", [&] { onPanel("scale"); }, 3},
      {"panel, pointer outside",
       [&] {
         onPanel("scale");
         MouseOverPanel = 0;
       },
       23},
      {"panel, select from scene",
       [&] {
         onPanel("scale");
         SelectFromSceneActive = 1;
       },
       7},
      {"locked panel",
       [&] {
         onPanel("rotate");
         ActivePanel->locked = 1;
       },
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    CustomCursor->SetCustomPointer();
    CustomCursor->frame = -1;
    SetClearColor(0, 0, 0);
    ClearGraphics();
    CustomCursor->Draw();
    EXPECT_EQ(CustomCursor->frame, c.frame);
    // The picture lands under the pointer.
    TPixmapRef shot = GrabGraphicsPixmap(82, 82, 36, 36);
    bool drawn = false;
    for (int32_t y = 0; y < 36 && !drawn; y++)
      for (int32_t x = 0; x < 36 && !drawn; x++) drawn = (shot->ReadPixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_TRUE(drawn);
    *PrimaryColor = primary;
    KeyDownFlags[addKey] = 0;
    layer->hidden = 0;
    ActivePanel->locked = 0;
    ViewToolMode = "none";
    TransformMode = "none";
    SelectFromSceneActive = 0;
  }
  // A case without a rule keeps the last picture.
  onLayer(nullptr);
  CustomCursor->Draw();
  EXPECT_EQ(CustomCursor->frame, 15);
}

TEST_F(CanvasPointerShellTest, TheOutlineIsRebuiltOnlyWhenTheZoomedSizeReallyChanges) {
  ChangeSelectedElementB(layer.get());
  ActiveTool = CurrentBrushTool;
  TSuperBrushTool& brush = *CurrentBrushTool;
  const int32_t size = brush.sizeDefault;
  const double scale = ActiveBoard->scale;
  brush.sizeDefault = 40;
  ActiveBoard->scale = 1.0;
  CustomCursor->SetCustomPointer();
  TBrushPointerShape& shape = *CustomCursor->BrushPointerShape;
  CustomCursor->Draw();
  ASSERT_TRUE(shape.Image);
  const int32_t fullWidth = shape.Image->width;
  const int64_t rebuilds = shape.rebuilds;
  // A pressure stroke, the zoom trembling by less than 0.1 pixel of size.
  for (int32_t k = 0; k < 100; k++) {
    TBrushPoint point;
    point.pressure = k / 100.0;
    point.x = 50 + k;
    point.y = 60;
    brush.GetBrushDab(point, 1.0);
    ActiveBoard->scale = 1.0 + 0.0024 * std::sin(k * 0.7);
    CustomCursor->Draw();
  }
  EXPECT_EQ(shape.rebuilds, rebuilds);
  ActiveBoard->scale = 1.0;
  brush.sizeDefault = 41;
  CustomCursor->Draw();
  EXPECT_EQ(shape.rebuilds, rebuilds + 1);
  brush.sizeDefault = 40;
  // At 200 % the outline keeps the full size (the drawing scales it); at
  // 50 % it is built at half size.
  ActiveBoard->scale = 2.0;
  CustomCursor->Draw();
  EXPECT_EQ(shape.Image->width, fullWidth);
  ActiveBoard->scale = 0.5;
  CustomCursor->Draw();
  EXPECT_EQ(shape.Image->width, MakeBrushPointerPixmap(brush, 0.5)->width);
  EXPECT_LT(shape.Image->width, fullWidth * 6 / 10);
  // No brush, no outline.
  ActiveTool = BucketToolSettings;
  shape.Draw(100, 100);
  EXPECT_FALSE(shape.Image);
  brush.sizeDefault = size;
  ActiveBoard->scale = scale;
}

}  // namespace

namespace {

// The outline drawn piece by piece shows exactly what the whole outline
// shows, zoomed out, at 100 % and zoomed in (scaled by the drawing), also
// with the view turned; on white and on black both its colours show. With
// QUILLORA_GALLERY_DIR set, the pointer is written there to be looked at.
TEST_F(CanvasPointerShellTest, TheOutlinePiecesDrawTheWholeOutline) {
  ChangeSelectedElementB(layer.get());
  ActiveTool = CurrentBrushTool;
  TSuperBrushTool& brush = *CurrentBrushTool;
  const int32_t size = brush.sizeDefault;
  const double scale = ActiveBoard->scale;
  const int32_t rotation = ViewRotation;
  brush.sizeDefault = 80;
  CustomCursor->SetCustomPointer();
  TBrushPointerShape& shape = *CustomCursor->BrushPointerShape;
  const auto grab = [&](uint8_t ground, bool whole) {
    SetClearColor(ground, ground, ground);
    ClearGraphics();
    SetDrawRotation(static_cast<float>(ViewRotation));
    if (whole) {
      if (ActiveBoard->scale > 1.01)
        SetDrawScale(static_cast<float>(ActiveBoard->scale),
                     static_cast<float>(ActiveBoard->scale));
      MirroredDrawImage(shape.Image, 100, 100, 0);
      SetDrawScale(1, 1);
    } else {
      shape.Draw(100, 100);
    }
    SetDrawRotation(0);
    return GrabGraphicsPixmap(0, 0, 200, 200);
  };
  for (const double zoom : {0.5, 1.0, 2.0}) {
    for (const int32_t turn : {0, 30}) {
      ActiveBoard->scale = zoom;
      ViewRotation = turn;
      for (const uint8_t ground : {uint8_t{255}, uint8_t{0}}) {
        const std::string name = "Pointer outline " + std::to_string(int(zoom * 100)) + "% turn " +
                                 std::to_string(turn) + (ground ? " on white" : " on black");
        SCOPED_TRACE(name);
        const TPixmapRef pieces = grab(ground, false);
        ASSERT_TRUE(shape.Image);
        EXPECT_GT(shape.Pieces.size(), 1u);
        // Fewer pixels than the whole dab's box.
        int64_t area = 0;
        for (const TImageRef& piece : shape.Pieces) area += int64_t{piece->width} * piece->height;
        EXPECT_LT(area, int64_t{shape.Image->width} * shape.Image->height * 3 / 4);
        const TPixmapRef whole = grab(ground, true);
        ASSERT_TRUE(pieces && whole);
        int64_t differ = 0, black = 0, white = 0;
        for (int32_t y = 0; y < 200; y++)
          for (int32_t x = 0; x < 200; x++) {
            const uint8_t* a = pieces->PixelPtr(x, y);
            const uint8_t* b = whole->PixelPtr(x, y);
            if (std::memcmp(a, b, 4) != 0) differ++;
            black += a[0] == 0 && a[1] == 0 && a[2] == 0;
            white += a[0] == 255 && a[1] == 255 && a[2] == 255;
          }
        EXPECT_EQ(differ, 0);
        // The other colour of the line shows on each ground.
        EXPECT_GT(ground ? black : white, 40);
        if (const char* folder = std::getenv("QUILLORA_GALLERY_DIR"))
          EXPECT_TRUE(SavePixmapPNG(*pieces, std::string(folder) + "/" + name + ".png", 6));
      }
    }
  }
  brush.sizeDefault = size;
  ActiveBoard->scale = scale;
  ViewRotation = rotation;
}

// The modifiers a press on the canvas carries are the ones held, whatever
// key events came: a Ctrl pressed while another program had the keyboard
// makes the press the Ctrl straight line, and a Ctrl let go where no key
// event reached the program (after a grab) leaves it a freehand stroke.
TEST_F(CanvasPointerShellTest, APressOnTheCanvasTakesTheModifiersItCarriesAsHeld) {
  struct TCase {
    const char* name;
    bool ctrlKeyEvent;  // Ctrl's press reached the canvas first
    int32_t mods;       // the press's
    bool line;
  };
  const TCase cases[] = {
      {"Ctrl with no key event", false, MODIFIER_CONTROL, true},
      {"Ctrl's release missed", true, 0, false},
      {"Ctrl held", true, MODIFIER_CONTROL, true},
      {"nothing held", false, 0, false},
  };
  ChangeSelectedElementB(layer.get());
  ActiveTool = CurrentBrushTool;
  RunLogicStep();
  ASSERT_EQ(ActiveToolEngine, BrushEngine);
  const int32_t x = Canvas->Width() / 2, y = Canvas->Height() / 2;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas->Activate();
    SimulateMouseMove(Canvas.get(), x, y);
    Pump();
    if (c.ctrlKeyEvent) DispatchEvent(TEvent::Make(EVENT_KEY_DOWN, Canvas, 162));
    ASSERT_EQ(BrushEngine->state, TBrushEngine::IDLE);
    SimulateMousePress(Canvas.get(), 1, x, y, c.mods);
    Pump();
    EXPECT_EQ(KeyDownBuffered(162), c.mods ? 1 : 0);
    EXPECT_EQ(BrushEngine->state,
              c.line ? TBrushEngine::STRAIGHT_LINE_STROKE : TBrushEngine::FREEHAND_STROKE);
    SimulateMouseRelease(Canvas.get(), 1, x, y, c.mods);
    Pump();
    // Ctrl let go ends the line unfinished.
    DispatchEvent(TEvent::Make(EVENT_KEY_UP, Canvas, 162));
    for (int32_t step = 0; step < 100 && ActiveToolEngine->ready == 0; step++) RunLogicStep();
    EXPECT_EQ(BrushEngine->state, TBrushEngine::IDLE);
  }
}

// A Ctrl held down in another program and then a click into the canvas:
// letting go of the Ctrl, the left key or the right one, lets it go in the
// program too, so a plain E picks the eraser and merges nothing down.
TEST_F(CanvasPointerShellTest, ACtrlTakenFromAPressIsLetGoByEitherKey) {
  struct TCase {
    const char* name;
    uint32_t keySym;
  };
  const TCase cases[] = {{"the left Ctrl", 0xffe3}, {"the right Ctrl", 0xffe4}};
  const int32_t x = Canvas->Width() / 2, y = Canvas->Height() / 2;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RunCommand("toolbox.bitmap.brush"));
    ChangeSelectedElementB(ActiveLayersGroup->AddNewBitmapLayer(0).get());
    RunLogicStep();
    Pump();
    ASSERT_TRUE(CommandEnabled("elements.merge"));
    const size_t layers = ActiveLayersGroup->Layers->size();
    Canvas->Activate();
    SimulateMouseMove(Canvas.get(), x, y);
    SimulateMousePress(Canvas.get(), 1, x, y, MODIFIER_CONTROL);
    SimulateMouseRelease(Canvas.get(), 1, x, y, MODIFIER_CONTROL);
    Pump();
    EXPECT_EQ(HeldModifiers(), MODIFIER_CONTROL);
    SimulateKeyRelease(Canvas.get(),
                       {SIM_KEY_CONTROL, "", MODIFIER_CONTROL, false, false, c.keySym});
    Pump();
    for (int32_t step = 0; step < 100 && ActiveToolEngine->ready == 0; step++) RunLogicStep();
    EXPECT_EQ(HeldModifiers(), 0);
    SimulateKeyPress(Canvas.get(), {'E', "e"});
    SimulateKeyRelease(Canvas.get(), {'E', "e"});
    Pump();
    RunLogicStep();
    Pump();
    EXPECT_EQ(ActiveTool, CurrentEraserTool);
    EXPECT_EQ(ActiveLayersGroup->Layers->size(), layers);
  }
  RunCommand("toolbox.bitmap.brush");
  Pump();
}

// The pictures 0 to 24 of the pointer strip on grey, in one strip for the
// gallery; each that a rule can choose shows something.
TEST_F(CanvasPointerShellTest, EveryPointerPictureShows) {
  ASSERT_TRUE(CustomCursor->Image);
  ASSERT_GE(CustomCursor->Image->FrameCount(), 25);
  TGraphicsRef strip = CreateOffscreenGraphics(25 * 40, 40);
  SetGraphics(strip);
  SetClearColor(128, 128, 128);
  ClearGraphics();
  for (int32_t frame = 0; frame < 25; frame++)
    DrawImage(CustomCursor->Image, frame * 40 + 20, 20, frame);
  const TPixmapRef shown = GrabGraphicsPixmap(0, 0, 25 * 40, 40);
  SetGraphics(graphics);
  ASSERT_TRUE(shown);
  for (int32_t frame = 0; frame < 25; frame++) {
    if (frame == 5 || frame == 6 || frame == 19) continue;  // no rule chooses these
    int64_t changed = 0;
    for (int32_t y = 0; y < 40; y++)
      for (int32_t x = frame * 40; x < frame * 40 + 40; x++) {
        const uint8_t* p = shown->PixelPtr(x, y);
        changed += p[0] != 128 || p[1] != 128 || p[2] != 128;
      }
    EXPECT_GT(changed, 20) << "frame " << frame;
  }
  if (const char* folder = std::getenv("QUILLORA_GALLERY_DIR"))
    EXPECT_TRUE(SavePixmapPNG(*shown, std::string(folder) + "/Pointer frames 0-24.png", 6));
}

}  // namespace
