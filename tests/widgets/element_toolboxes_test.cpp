// The element toolboxes on a real board: the transform row's layout and
// modes, the panel's target and pivot, the pose's helpers box, and the
// row's mirror and reset acting on the selected element with undo.
#include "widgets/toolboxes/element_toolboxes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "platform/gui_test_driver.h"
#include "tools_state_setup.h"
#include "vector/perspective/perspective.h"
#include "vector/poses/pose.h"
#include "vector/poses/poses_group.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/interface_windows.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/spinner.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/splines_toolboxes.h"
#include "widgets_test_setup.h"

namespace {

// Runs the element toolboxes against a real board with one selected panel and compares globals
// such as TransformMode and PanelHandlePoint, the look of the buttons, and the saved bytes of the
// elements. A click goes from a control to the globals or the active element; UpdateGadgets goes
// the other way and brings the controls in line with them. The toolboxes are reached through
// globals that are filled by MakeElementToolboxes and given up by ForgetElementToolboxes. The
// transform mode is shared between toolboxes, so the fixture sets it to "translate" before and
// after a test.
int32_t Look(const TGadgetRef& gadget) {
  auto button = std::dynamic_pointer_cast<TImageButton>(gadget);
  // A null gadget, or one that is no image button, gives -1 and is not dereferenced.
  return button ? button->state : -1;
}

class ElementToolboxTest : public WidgetTest {
 protected:
  // The board has to run before a panel can be added, and the mode and the Tools window are set
  // before the toolboxes are made. Adding the panel also selects it, which the tests count on.
  void SetUp() override {
    WidgetTest::SetUp();
    boards.Start();
    TransformMode = "translate";
    savedToolsWindow = ToolsWindow;
    ToolsWindow = CreateWindow("Tools", 0, 0, 250, 400, nullptr, WINDOW_CLIENTCOORDS);
    MakeElementToolboxes();
    panel = boards.board->AddPanel(100, 100, 300, 200, 0);
    ASSERT_TRUE(panel);
    ASSERT_EQ(SelectedElement.get(), panel.get());
  }
  // Takes things down in the reverse order: the panel reference and the toolboxes go while the
  // board still exists.
  void TearDown() override {
    panel = nullptr;
    ForgetElementToolboxes();
    ToolsWindow = savedToolsWindow;
    TransformMode = "translate";
    boards.Stop();
    WidgetTest::TearDown();
  }
  // A failed ASSERT_TRUE here leaves only this helper; the calling test goes on and fails at its
  // own checks.
  void Press(const TGadgetRef& button) {
    ASSERT_TRUE(button);
    SimulateMousePress(button.get(), 1, 4, 4);
    SimulateMouseRelease(button.get(), 1, 4, 4);
    Pump();
  }
  // Meant for check boxes and radio buttons, where SimulateClick chooses the point; Press always
  // uses (4, 4).
  void Click(const TGadgetRef& control) {
    ASSERT_TRUE(control);
    SimulateClick(control.get());
    Pump();
  }
  // A pose of a fresh poses group of the panel, selected.
  std::shared_ptr<TPose> AddPose() {
    auto group = std::dynamic_pointer_cast<TPosesGroup>(panel->AddPosesGroup(0));
    auto figure = std::make_shared<TPose>();
    figure->Make();
    figure->name = "Figure";
    TJoint* root = figure->AddJoint(100, 100, 20, 0);
    root->id = 0;
    // -1 marks the joint without a parent; the hand names the root by its id, 0. The ids are
    // filled in before SetJointsLinks is called.
    root->parentID = -1;
    TJoint* hand = figure->AddJoint(30, -20, 10, 0);
    hand->id = 1;
    hand->parentID = 0;
    figure->SetJointsLinks(0);
    // AddPose takes no figure as an argument, so the figure is handed over through this global.
    CurrentPosePreset = figure;
    group->AddPose(1);
    // The new pose is picked up from ActivePose. The cast gives null if that is not a TPose, so
    // callers check the result first.
    return std::dynamic_pointer_cast<TPose>(ActivePose);
  }

  TBoardFixture boards;
  TGadgetRef savedToolsWindow;
  std::shared_ptr<TPicturePanel> panel;
};

TEST_F(ElementToolboxTest, RowButtonsSitLeftByOrderAndActionsAtTheRightEdge) {
  using T = TGGtransformTools;
  struct TCase {
    int32_t width;
    std::vector<std::string> ids;
    // Pairs a button's field with its expected x. Fields not listed must stay null, which the
    // count below checks.
    std::vector<std::pair<TGadgetRef T::*, int32_t>> x;
  };
  const std::vector<std::string> panelIds = {
      "move", "scale", "rotate", "pointer", "resetRotation", "flipHorizontal", "flipVertical"};
  // Buttons are 24 apart. Mode buttons fill up from x 0 in the order of the ids, so shearY before
  // shearX gives 0 and 24. Actions end at the right: the last one is at 250 - 32 = 218 or 200 - 32
  // = 168, with the others 24 and 48 before it. An action named first in the list still goes
  // right, and an unknown id takes no room.
  const TCase cases[] = {
      {250,
       panelIds,
       {{&T::IBmove, 0},
        {&T::IBscale, 24},
        {&T::IBrotate, 48},
        {&T::IBpointer, 72},
        {&T::IBresetRotation, 170},
        {&T::IBmirrorHorizontally, 194},
        {&T::IBmirrorVertically, 218}}},
      {200,
       {"move", "rotate", "resetRotation", "flipHorizontal", "flipVertical"},
       {{&T::IBmove, 0},
        {&T::IBrotate, 24},
        {&T::IBresetRotation, 120},
        {&T::IBmirrorHorizontally, 144},
        {&T::IBmirrorVertically, 168}}},
      {200,
       {"flipVertical", "shearY", "bogus", "shearX"},
       {{&T::IBshearY, 0}, {&T::IBshearX, 24}, {&T::IBmirrorVertically, 168}}},
  };
  for (const TCase& c : cases) {
    TGadgetRef parent = CreatePanel(0, 0, c.width, 40, window.get());
    auto row = T::Make(6, parent.get(), c.ids);
    int32_t made = 0;
    // Counting every button made catches one that was not asked for, which the loop over the
    // expected positions would miss.
    for (auto field :
         {&T::IBmove, &T::IBscale, &T::IBrotate, &T::IBpointer, &T::IBshearX, &T::IBshearY,
          &T::IBresetRotation, &T::IBmirrorHorizontally, &T::IBmirrorVertically})
      made += (row.get()->*field) != nullptr;
    EXPECT_EQ(made, static_cast<int32_t>(c.x.size())) << c.width;
    for (const auto& [field, x] : c.x) {
      ASSERT_TRUE(row.get()->*field) << c.width << " " << x;
      EXPECT_EQ((row.get()->*field)->X(), x) << c.width;
      EXPECT_EQ((row.get()->*field)->Y(), 6);
    }
    EXPECT_EQ(row->h, 24);
  }
}

TEST_F(ElementToolboxTest, ARowWithoutModeButtonsChoosesNoneAndWritesNothing) {
  TGadgetRef parent = CreatePanel(0, 0, 200, 40, window.get());
  // A mode other than the fixture's "translate" is used, so that falling back to the default would
  // be noticed.
  TransformMode = "rotate";
  auto row = TGGtransformTools::Make(6, parent.get(), {"flipHorizontal", "flipVertical"});
  EXPECT_FALSE(row->IBtoolActive);
  EXPECT_EQ(TransformMode, "rotate");
}

TEST_F(ElementToolboxTest, PressedButtonFollowsClicksAndResyncsFromTheMode) {
  auto row = GGpicturePanel->TransformTools;
  EXPECT_EQ(row->IBtoolActive, row->IBmove);
  EXPECT_EQ(Look(row->IBmove), TImageButton::ACTIVE);
  Press(row->IBrotate);
  EXPECT_EQ(TransformMode, "rotate");
  EXPECT_EQ(row->IBtoolActive, row->IBrotate);
  EXPECT_EQ(Look(row->IBrotate), TImageButton::ACTIVE);
  EXPECT_EQ(Look(row->IBmove), TImageButton::NORMAL);
  // A pressed mode button stays pressed when clicked again; the row always keeps one mode.
  Press(row->IBrotate);
  EXPECT_EQ(TransformMode, "rotate");

  struct TCase {
    const char* mode;
    const char* after;
  };
  // Another mode than the pressed one's, "none" and the frame modes fall
  // back to the row's first button; the pressed one's own mode stays.
  const TCase cases[] = {{"rotate", "rotate"},
                         {"scale", "translate"},
                         {"none", "translate"},
                         {"translate perspective frame", "translate"},
                         {"scale perspective frame", "translate"}};
  for (const TCase& c : cases) {
    // Each case starts with rotate pressed. For "scale" the pressed button's mode differs from
    // TransformMode, so the row takes its first button, move, and writes "translate" back, even
    // though another mode was asked for.
    Press(row->IBrotate);
    TransformMode = c.mode;
    GGpicturePanel->UpdateGadgets();
    EXPECT_EQ(TransformMode, c.after) << c.mode;
    EXPECT_EQ(row->ModeOf(row->IBtoolActive.get()), c.after) << c.mode;
    EXPECT_EQ(Look(row->IBrotate),
              std::string(c.after) == "rotate" ? TImageButton::ACTIVE : TImageButton::NORMAL);
  }
}

TEST_F(ElementToolboxTest, PivotButtonsChooseTheHandlePoint) {
  auto& box = *GGpicturePanel;
  EXPECT_EQ(box.IBpivotActive, box.IBpivotCenter);
  // The global is put out of step with the pressed centre button. Had the click been acted on, it
  // would have become 5.
  PanelHandlePoint = 1;
  Press(box.IBpivotCenter);  // already pressed: nothing
  EXPECT_EQ(PanelHandlePoint, 1);
  // The corners are numbered clockwise from the top left, 1 to 4, and 5 is the centre. The centre
  // comes last because it is pressed at the start and a click on it would do nothing.
  const std::pair<TGadgetRef, int32_t> cases[] = {{box.IBpivotDownLeft, 4},
                                                  {box.IBpivotDownRight, 3},
                                                  {box.IBpivotUpRight, 2},
                                                  {box.IBpivotUpLeft, 1},
                                                  {box.IBpivotCenter, 5}};
  for (const auto& [button, point] : cases) {
    // Remembered before the click, to check that the old button is released when the new one goes
    // down.
    TGadgetRef before = box.IBpivotActive;
    Press(button);
    EXPECT_EQ(PanelHandlePoint, point);
    EXPECT_EQ(box.IBpivotActive, button);
    EXPECT_EQ(Look(button), TImageButton::ACTIVE);
    EXPECT_EQ(Look(before), TImageButton::NORMAL);
  }
  // The centre button is still pressed from the last case, so the refresh has to move the choice
  // to another button.
  PanelHandlePoint = 4;
  box.UpdateGadgets();
  EXPECT_EQ(box.IBpivotActive, box.IBpivotDownLeft);
  PanelHandlePoint = 9;  // unknown: the pressed button stays
  box.UpdateGadgets();
  EXPECT_EQ(box.IBpivotActive, box.IBpivotDownLeft);
}

TEST_F(ElementToolboxTest, PanelOrContentChoosesWhatATransformMoves) {
  auto& box = *GGpicturePanel;
  // "Content" switches the frame flag off, and "panel" switches it on again; the content flag is 1
  // in both. The boxes are compared after UpdateGadgets, which derives them from the two flags.
  Click(box.BtransformContent);
  EXPECT_EQ(PanelTransformFrame, 0);
  EXPECT_EQ(PanelTransformContent, 1);
  box.UpdateGadgets();
  EXPECT_EQ(box.BtransformContent->State(), 1);
  EXPECT_EQ(box.BtransformPanel->State(), 0);
  Click(box.BtransformPanel);
  EXPECT_EQ(PanelTransformFrame, 1);
  EXPECT_EQ(PanelTransformContent, 1);
  box.UpdateGadgets();
  EXPECT_EQ(box.BtransformPanel->State(), 1);
  PanelTransformContent = 0;  // anything but both: "content"
  box.UpdateGadgets();
  EXPECT_EQ(box.BtransformContent->State(), 1);
  EXPECT_EQ(box.BtransformPanel->State(), 0);
}

TEST_F(ElementToolboxTest, WithoutAnActiveElementTheToolboxesDoNothing) {
  ClearActiveElements();
  // Set to 1 because a click on "content" that took effect would turn it to 0.
  PanelTransformFrame = 1;
  Click(GGpicturePanel->BtransformContent);
  EXPECT_EQ(PanelTransformFrame, 1);
  Press(GGpicturePanel->IBpivotDownLeft);
  EXPECT_EQ(PanelHandlePoint, 1);
  Press(GGpicturePanel->TransformTools->IBresetRotation);
  Press(GGpicturePanel->TransformTools->IBmirrorHorizontally);
  Click(GGpose->BshowIntermediateCircles);
  GGpose->UpdateGadgets();
  GGperspective->UpdateGadgets();
  // The clicks on reset, mirror and the helpers box must not leave an undo step behind either.
  EXPECT_FALSE(UndoManager->LastState);
}

TEST_F(ElementToolboxTest, PoseBoxFlipsTheModelAndShowsIt) {
  auto pose = AddPose();
  ASSERT_TRUE(pose);
  pose->showHelpers = 1;
  GGpose->UpdateGadgets();
  EXPECT_EQ(GGpose->BshowIntermediateCircles->State(), 1);
  // The click is checked on both sides: the pose's flag goes from 1 to 0 and the box follows.
  Click(GGpose->BshowIntermediateCircles);
  EXPECT_EQ(pose->showHelpers, 0);
  EXPECT_EQ(GGpose->BshowIntermediateCircles->State(), 0);
  // Box and model out of step: a click still flips the model and shows it.
  GGpose->BshowIntermediateCircles->SetState(0);
  Click(GGpose->BshowIntermediateCircles);
  EXPECT_EQ(pose->showHelpers, 1);
  EXPECT_EQ(GGpose->BshowIntermediateCircles->State(), 1);
}

TEST_F(ElementToolboxTest, MirrorAndResetThroughTheRowUndoToTheSameBytes) {
  auto pose = AddPose();
  ASSERT_TRUE(pose);
  // Gives the pose a rotation, so that its saved bytes hold more than a default angle when it is
  // mirrored and reset.
  pose->angle = 30;
  struct TCase {
    const char* what;
    std::function<TLayerElement*()> select;
    // Kept as a member pointer because the panel and the pose have rows of their own; the loop
    // applies it to the row of the selected element.
    TGadgetRef TGGtransformTools::*button;
  };
  const TCase cases[] = {
      {"panel mirrored horizontally", [&] { return static_cast<TLayerElement*>(panel.get()); },
       &TGGtransformTools::IBmirrorHorizontally},
      {"panel mirrored vertically", [&] { return static_cast<TLayerElement*>(panel.get()); },
       &TGGtransformTools::IBmirrorVertically},
      {"pose mirrored", [&] { return static_cast<TLayerElement*>(pose.get()); },
       &TGGtransformTools::IBmirrorHorizontally},
      {"pose reset", [&] { return static_cast<TLayerElement*>(pose.get()); },
       &TGGtransformTools::IBresetRotation},
  };
  for (const TCase& c : cases) {
    TLayerElement* element = c.select();
    // The row acts on the selected element, so the selection has to change before the button is
    // pressed.
    ChangeSelectedElementB(element);
    ASSERT_EQ(SelectedElement.get(), element) << c.what;
    const bool isPanel = element == panel.get();
    // Reads the bytes anew at each call, from the same panel or pose object, so undo and redo have
    // to bring the change back in that object.
    auto saved = [&] { return isPanel ? SavedChunk(*panel) : SavedChunk(*pose); };
    auto row = isPanel ? GGpicturePanel->TransformTools : GGpose->TransformTools;
    const std::string before = saved();
    Press(row.get()->*c.button);
    const std::string after = saved();
    EXPECT_NE(after, before) << c.what;
    UndoManager->Undo();
    EXPECT_EQ(saved(), before) << c.what;
    // The change stays redone, so the next case starts from it: the panel is mirrored vertically
    // while already mirrored horizontally, and the pose is reset after being mirrored.
    UndoManager->Redo();
    EXPECT_EQ(saved(), after) << c.what;
  }
}

}  // namespace

namespace {

TEST_F(ElementToolboxTest, EveryToolboxIsBuiltHidden) {
  // Hidden is asked of each toolbox's group, so the group must exist before it is read.
  const std::vector<std::shared_ptr<TGadgetsGroup>> boxes = {
      GGpicturePanel, GGborderSpline, GGlayersGroup, GGbitmapLayer,
      GGsplinesLayer, GGtextsGroup,   GGtext,        GGperspectivesGroup,
      GGperspective,  GGposesGroup,   GGpose};
  for (const auto& box : boxes) {
    ASSERT_TRUE(box && box->Group);
    EXPECT_TRUE(box->Group->Hidden());
  }
  EXPECT_FALSE(ActiveToolbox);
  // The text's row has the one button: its mode is always "pointer".
  TransformMode = "scale";
  GGtext->UpdateGadgets();
  EXPECT_EQ(TransformMode, "pointer");
}

TEST_F(ElementToolboxTest, PerspectiveFrameButtonsTakeTheRowsModeUnlessLocked) {
  auto guide = std::make_shared<TPerspective>();
  // The toolbox works on this global; a guide outside any group is enough here.
  ActivePerspective = guide;
  auto& box = *GGperspective;
  auto row = box.TransformTools;
  box.UpdateGadgets();
  EXPECT_EQ(TransformMode, "translate");

  // The frame buttons lie outside the row but share its active button: pressing one releases move,
  // and pressing the other releases the first.
  Press(box.IBMoveFrame);
  EXPECT_EQ(TransformMode, "translate perspective frame");
  EXPECT_EQ(row->IBtoolActive, box.IBMoveFrame);
  EXPECT_EQ(Look(row->IBmove), TImageButton::NORMAL);
  Press(box.IBScaleFrame);
  EXPECT_EQ(TransformMode, "scale perspective frame");
  EXPECT_EQ(Look(box.IBMoveFrame), TImageButton::NORMAL);
  // Unlike the row's own buttons, a pressed frame button is released by a second click.
  Press(box.IBScaleFrame);  // released: back to the row's first button
  EXPECT_EQ(TransformMode, "translate");
  EXPECT_EQ(row->IBtoolActive, row->IBmove);

  // Locking happens while a frame mode is on, so it must both disable the buttons and leave that
  // mode, or drags would still be set to move the locked frame.
  Press(box.IBMoveFrame);
  Click(box.BlockedToPanelFrame);
  EXPECT_EQ(guide->lockedToPanelFrame, 1);
  EXPECT_EQ(Look(box.IBMoveFrame), TImageButton::DISABLED);
  EXPECT_EQ(TransformMode, "translate");
  Press(box.IBScaleFrame);  // disabled: no report
  EXPECT_EQ(TransformMode, "translate");
  Click(box.BlockedToPanelFrame);
  EXPECT_EQ(guide->lockedToPanelFrame, 0);
  EXPECT_EQ(Look(box.IBScaleFrame), TImageButton::NORMAL);

  // On the radio's mark: its short label leaves the middle outside it.
  SimulateMousePress(box.Bpersp2point.get(), 1, 6, 10);
  SimulateMouseRelease(box.Bpersp2point.get(), 1, 6, 10);
  Pump();
  EXPECT_EQ(box.Bpersp2point->State(), 1);
  EXPECT_EQ(box.Bpersp3point->State(), 0);
  // The fields are changed directly, so only UpdateGadgets can bring the radio buttons and the
  // spinner up to date. The frame mode set here has no pressed button behind it and therefore
  // falls back to "translate".
  guide->VP = 1;
  guide->FOV = 50;
  TransformMode = "scale perspective frame";
  box.UpdateGadgets();
  EXPECT_EQ(TransformMode, "translate");
  EXPECT_EQ(box.Bpersp1point->State(), 1);
  EXPECT_EQ(box.Bpersp3point->State(), 0);
  EXPECT_EQ(SpinnerValue(box.SpinnerFOV), 50);
  // The global shares ownership of the guide, so it is cleared to keep the guide from living on
  // after the test.
  ActivePerspective = nullptr;
}

}  // namespace
