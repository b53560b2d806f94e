// The magic wand and the lasso on a real board: every way they make, add
// to, take from and move the selection, each change one undo step.
#include "brushes/other_tool_settings.h"
#include "tool_test_setup.h"
#include "tools/lasso_engine.h"
#include "tools/magic_wand_engine.h"

namespace {

// Drives the magic wand and the lasso by scripted pointer and keys and checks the mask they leave
// in the global Selection. Two separate black squares on the working layer give the wand something
// to match, while the lasso tests draw boxes of their own. UseWand and UseLasso set up an engine
// and make it active; after that a held Shift adds, a held Alt subtracts, and a plain action
// replaces or moves. ExpectOneSelectionStep runs a change and checks its undo and redo.
constexpr uint32_t Black = 0xFF000000u;

class SelectionToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // Two black squares apart on the working layer.
    Paint(*colour, 20, 20, 40, 40, Black);
    Paint(*colour, 120, 20, 40, 40, Black);
    panel->UpdateCompositeTiles(nullptr, 0);
    UndoManager->Reset();
    LassoToolSettings->mode = 0;
  }
  void TearDown() override {
    LassoToolSettings->mode = 0;
    ToolTest::TearDown();
  }
  void UseWand(int32_t contigous) {
    auto tool = std::make_shared<TMagicWandTool>();
    tool->contigous = contigous;
    MagicWandEngine->Init(tool, colour, 1);
    ActiveToolEngine = MagicWandEngine;
  }
  void UseLasso(int32_t mode) {
    LassoToolSettings->mode = mode;
    LassoEngine->Init(LassoToolSettings, colour);
    ActiveToolEngine = LassoEngine;
  }
  static bool Selected(int32_t x, int32_t y) { return Selection->PointInsideMask(x, y) != 0; }
  std::string ExpectOneSelectionStep(const std::function<void()>& change) {
    // The state holds the mask's x and y as well as its bytes, so a pure move counts as a change
    // too.
    return ExpectOneUndoStep<std::string>(SelectionBytes, change);
  }

 public:
  // A freehand outline around the box, drawn in 3-px steps.
  void FreehandBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    std::vector<std::pair<double, double>> path;
    // Each side stops short of its corner and the next one starts there. The last side does not
    // come back to the start, so the lasso has to close the outline.
    for (int32_t x = x0; x < x1; x += 3) path.push_back({x, y0});
    for (int32_t y = y0; y < y1; y += 3) path.push_back({x1, y});
    for (int32_t x = x1; x > x0; x -= 3) path.push_back({x, y1});
    for (int32_t y = y1; y > y0; y -= 3) path.push_back({x0, y});
    Drag(path);
  }
};

}  // namespace

TEST_F(SelectionToolTest, WandSelectsByColour) {
  struct TCase {
    const char* name;
    int32_t contigous;
    bool second;  // the unconnected square is taken too
  } cases[] = {{"contiguous", 1, false}, {"every matching pixel", 0, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseWand(c.contigous);
    ExpectOneSelectionStep([&] { Click(30, 30); });
    // The first square covers 20 to 59, so 59 is its last pixel and 60 the first that must stay
    // out.
    EXPECT_TRUE(Selected(30, 30));
    EXPECT_TRUE(Selected(59, 59));
    EXPECT_FALSE(Selected(60, 30));
    EXPECT_EQ(Selected(140, 30), c.second);
    EXPECT_EQ(ShowSelectionLine, 1);
    Selection->Reset();
    UndoManager->Reset();
  }
}

TEST_F(SelectionToolTest, WandAddsAndSubtractsWithTheHeldKeys) {
  UseWand(1);
  // Subtracting from nothing does nothing; adding to nothing selects.
  Hold(KeyLeftAlt);
  Click(30, 30);
  Lift(KeyLeftAlt);
  EXPECT_EQ(SelectionBytes(), "");
  Hold(KeyLeftShift);
  ExpectOneSelectionStep([&] { Click(30, 30); });
  ExpectOneSelectionStep([&] { Click(130, 30); });
  Lift(KeyLeftShift);
  EXPECT_TRUE(Selected(30, 30));
  EXPECT_TRUE(Selected(130, 30));
  Hold(KeyLeftAlt);
  ExpectOneSelectionStep([&] { Click(30, 30); });
  Lift(KeyLeftAlt);
  EXPECT_FALSE(Selected(30, 30));
  EXPECT_TRUE(Selected(130, 30));
  // A plain click replaces.
  ExpectOneSelectionStep([&] { Click(30, 30); });
  EXPECT_FALSE(Selected(130, 30));
  // The grid's 2-px border takes no clicks.
  const std::string before = SelectionBytes();
  Click(1, 30);
  EXPECT_EQ(SelectionBytes(), before);
}

TEST_F(SelectionToolTest, LassoOutlines) {
  struct TCase {
    const char* name;
    int32_t mode;
    std::function<void(SelectionToolTest&)> draw;
  };
  const TCase cases[] = {
      {"free hand, slow steps", 0, [](SelectionToolTest& t) { t.FreehandBox(40, 40, 100, 90); }},
      {"polygon ended by a double click", 1,
       [](SelectionToolTest& t) {
         for (auto [x, y] : std::vector<std::pair<int, int>>{{40, 40}, {100, 40}, {100, 90}}) {
           t.Click(x, y);
           // 30 steps of 16 ms are 480 ms, past the 350 ms double-click limit, so the next click
           // is a new vertex and not the end.
           t.Steps(30);
         }
         t.Click(40, 90);
         t.Click(40, 90);  // under 350 ms: no vertex on the same spot
       }},
      {"polygon ended by Enter", 1,
       [](SelectionToolTest& t) {
         for (auto [x, y] :
              std::vector<std::pair<int, int>>{{40, 40}, {100, 40}, {100, 90}, {40, 90}}) {
           t.Click(x, y);
           t.Steps(30);
         }
         t.Hit(KeyEnter);
         t.Step();
       }},
      {"rectangle dragged from its far corner", 2,
       [](SelectionToolTest& t) {
         t.Drag({{100, 90}, {80, 70}, {40, 40}});
       }},
  };
  // The four ways draw the same box, 40 to 100 by 40 to 90, so one set of probes serves them.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseLasso(c.mode);
    ExpectOneSelectionStep([&] { c.draw(*this); });
    EXPECT_EQ(LassoEngine->state, TLassoEngine::IDLE);
    EXPECT_EQ(LassoEngine->ready, 1);
    EXPECT_TRUE(Selected(70, 65));
    EXPECT_TRUE(Selected(42, 42));
    EXPECT_FALSE(Selected(30, 65));
    EXPECT_FALSE(Selected(70, 100));
    EXPECT_TRUE(LassoEngine->Points.empty());
    Selection->Reset();
    UndoManager->Reset();
  }
}

TEST_F(SelectionToolTest, LassoModeKeyAndOutlineDrawing) {
  UseLasso(0);
  MoveTo(40, 40);
  Press();
  Step();
  for (int32_t x = 43; x <= 100; x += 3) {
    MoveTo(x, 40);
    Step();
  }
  const size_t vertices = LassoEngine->Points.size();
  EXPECT_GT(vertices, 5u);
  // M: on as a polygon from the last vertex; the button is let go.
  Hit('M');
  Step();
  EXPECT_EQ(LassoEngine->mode, 1);
  // In free hand the release would end the outline; as a polygon it goes on, with the vertices so
  // far kept.
  Release();
  MoveTo(100, 90);
  Step();
  EXPECT_EQ(LassoEngine->state, TLassoEngine::SELECTING);
  EXPECT_EQ(LassoEngine->ready, 0);
  EXPECT_EQ(LassoEngine->Points.size(), vertices);
  // The pending line to the cursor is kept apart from Points until a click adds a vertex.
  EXPECT_EQ(LassoEngine->PointsToCursor.size(), 2u);
  EXPECT_TRUE(DrawsSomething());
  Click(100, 90);
  EXPECT_EQ(LassoEngine->Points.size(), vertices + 1);
  Hit(KeyEscape);
  Step();
  EXPECT_EQ(LassoEngine->state, TLassoEngine::IDLE);
  EXPECT_FALSE(DrawsSomething());
}

TEST_F(SelectionToolTest, LassoEscapeWhileAddingClearsTheWholeSelection) {
  UseLasso(2);
  Drag({{40, 40}, {60, 60}});
  UndoManager->Reset();
  Hold(KeyLeftShift);
  ExpectOneSelectionStep([&] {
    MoveTo(100, 100);
    Press();
    Step();
    MoveTo(120, 120);
    Hit(KeyEscape);
    Step();
    // The button comes up after Escape was handled, and that must not bring anything back or start
    // an outline.
    Release();
    Step();
  });
  Lift(KeyLeftShift);
  EXPECT_EQ(SelectionBytes(), "");
}

TEST_F(SelectionToolTest, LassoClickOutsideDropsTheSelectionWithoutUndo) {
  UseLasso(2);
  Drag({{40, 40}, {60, 60}});
  UndoManager->Reset();
  // Starts outside the first selection with no key held, so that one is dropped. The drop is not
  // recorded, which is why one undo leads to no selection rather than back to the first box.
  Drag({{100, 100}, {120, 120}});
  EXPECT_FALSE(Selected(50, 50));
  EXPECT_TRUE(Selected(110, 110));
  UndoManager->Undo();
  EXPECT_EQ(SelectionBytes(), "");
}

TEST_F(SelectionToolTest, LassoDragInsideMovesTheSelection) {
  UseLasso(2);
  Drag({{40, 40}, {60, 60}});
  UndoManager->Reset();
  // A press and release in place records nothing.
  Drag({{50, 50}});
  EXPECT_EQ(UndoManager->LastState, nullptr);
  // The pen moves by (20, 12), so the box ends up about 60 to 80 across and 52 to 72 down: (75,
  // 65) is in it and (45, 45) no longer is.
  ExpectOneSelectionStep([&] { Drag({{50, 50}, {60, 55}, {70, 62}}); });
  EXPECT_EQ(Selection->dxMove, 0);
  EXPECT_TRUE(Selected(75, 65));
  EXPECT_FALSE(Selected(45, 45));
}

TEST_F(SelectionToolTest, LassoMoveOnAHalfScaleBoard) {
  MakePanel(0.5);
  // MakePanel builds a new board, so the squares painted by SetUp are gone with the old one.
  Paint(*colour, 20, 20, 40, 40, Black);
  UseLasso(2);
  Drag({{40, 40}, {60, 60}});
  const int32_t x = Selection->x, y = Selection->y;
  // The drag is 20 by 10 layer pixels but half that on the canvas, 10 by 5; the selection must
  // move by the layer distance.
  Drag({{50, 50}, {70, 60}});
  EXPECT_EQ(Selection->x, x + 20);
  EXPECT_EQ(Selection->y, y + 10);
}
