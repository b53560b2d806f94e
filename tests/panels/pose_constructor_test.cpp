// The pose constructor driven as the shell drives it: its buttons clicked,
// the pointer state of each step fed, Logic run. Presets go to the test's
// own poses folder.
#include "panels/dialogs/pose_constructor.h"

#include <string>
#include <vector>

#include "panels/dialogs_test_setup.h"
#include "platform/image_codecs.h"
#include "support/read_file.h"

namespace {

// Feeds the dialog through the global mouse and key state and calls Logic by hand, so each test
// decides exactly what one step sees.
class PoseConstructorTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    dialog = TGGPoseConstructor::Make(0, 0, 940, 825, MakeWindow("Pose Constructor", 940, 825));
    Open();
  }
  void TearDown() override {
    // Both buttons are let go even when an ASSERT ended the test in the middle of a drag; a button
    // left down would reach the next test.
    Release(1);
    Release(2);
    DialogsTest::TearDown();
  }
  // Init leaves the dialog without a pose, so a test must click New or Copy before it touches
  // joints. The manager state is set here because no shell opens the dialog.
  void Open() {
    dialog->Init();
    WindowsManagerState.state = TWindowsManagerState::POSE_CONSTRUCTOR;
    Pump();
  }
  void Click(const TGadgetRef& button) {
    SimulateClick(button.get());
    Pump();
  }
  // One logic step with the pointer at (x, y) of the dialog's canvas.
  void StepAt(double x, double y) {
    Mouse.xP = static_cast<float>(x);
    Mouse.yP = static_cast<float>(y);
    dialog->Logic();
    // Cleared after Logic so that a press counts as a fresh hit in one step only; later steps see
    // the button merely held.
    Mouse.ClearMouseHit();
  }
  void Press(int32_t button) { InputMouseDown(button); }
  void Release(int32_t button) { InputMouseUp(button); }
  // A left click on a joint: pressed in one step, released in the next.
  void ClickJoint(const TJoint* joint) {
    Press(1);
    StepAt(joint->x, joint->y);
    Release(1);
    StepAt(joint->x, joint->y);
  }
  // Reads the pose anew on each call, since New and Copy replace it. There must be a pose.
  TJoint* Centre() { return dialog->Pose->CenterJoint; }
  // A child of the selected joint, then selected, moved to parent + (dx, dy).
  TJoint* AddChild(double dx, double dy) {
    // The parent has to be taken before the click, because adding a child moves the selection to
    // that child.
    TJoint* parent = dialog->SelectedJoint;
    Click(dialog->BAddChildJoint);
    TJoint* child = dialog->SelectedJoint;
    child->x = parent->x + dx;
    child->y = parent->y + dy;
    // Stores the offset from the parent again after the direct move. Without it xR and yR would
    // still describe the place where the button put the child.
    dialog->JointSetDefaultValues(child);
    return child;
  }
  std::string PresetPath(const std::string& name) const {
    return GameCustom->pathPoses + name + ".pos";
  }
  std::shared_ptr<TGGPoseConstructor> dialog;
};

TEST_F(PoseConstructorTest, ButtonsFollowThePoseAndTheSelectedJoint) {
  const auto enabled = [](const TGadgetRef& g) { return !g->Disabled(); };
  struct TCase {
    const char* what;
    std::function<void()> arrange;
    bool field, addChild, others;
  };
  // The rows build on each other: the pose of the second row gets its second joint in the third
  // and loses its selection in the fourth. They cannot be reordered or run alone.
  const TCase cases[] = {
      {"no pose", [] {}, false, false, false},
      {"one joint, selected", [&] { Click(dialog->Bnew); }, true, true, false},
      {"two joints, one selected", [&] { Click(dialog->BAddChildJoint); }, true, true, true},
      {"two joints, none selected",
       [&] {
         Press(1);
         StepAt(20, 20);  // a click beside every joint
         Release(1);
       },
       true, false, false},
  };
  for (const TCase& c : cases) {
    c.arrange();
    EXPECT_EQ(enabled(dialog->TFname), c.field) << c.what;
    EXPECT_EQ(enabled(dialog->BloadBG), c.field) << c.what;
    EXPECT_EQ(enabled(dialog->BshowBG), c.field) << c.what;
    EXPECT_EQ(enabled(dialog->BAddChildJoint), c.addChild) << c.what;
    // These buttons need a selected joint and a second one besides it, so a lone centre joint
    // leaves them disabled.
    for (const TGadgetRef& b : {dialog->BDeleteJoint, dialog->BaddYmirror, dialog->BallignY,
                                dialog->BallignX, dialog->BsetOpposing, dialog->BclearOpposing,
                                dialog->BsetConnected, dialog->BclearConnected})
      EXPECT_EQ(enabled(b), c.others) << c.what << " " << b->Text();
  }
}

TEST_F(PoseConstructorTest, NewPoseChildrenAndArmedModes) {
  Click(dialog->Bnew);
  ASSERT_TRUE(dialog->Pose);
  EXPECT_EQ(dialog->TFname->Text(), "PoseName");
  EXPECT_EQ(dialog->SelectedJoint, Centre());
  // Other tests count from this start: centre at (400, 390) with radius 30.
  EXPECT_EQ(Centre()->x, 400);
  EXPECT_EQ(Centre()->y, 390);
  EXPECT_EQ(Centre()->r, 30);
  // The comma runs the click first and then reads the selection, which by then is the new child.
  TJoint* a = (Click(dialog->BAddChildJoint), dialog->SelectedJoint);
  EXPECT_EQ(a->y, 340);  // (0, -50) from a parentless joint
  // Moves a to (407, 340), an offset of (7, -50) from the centre. The next child repeats that
  // offset from a, which gives (414, 290).
  a->x += 7;
  dialog->JointSetDefaultValues(a);
  TJoint* b = (Click(dialog->BAddChildJoint), dialog->SelectedJoint);
  EXPECT_EQ(b->x, 414);  // the parent's own offset again
  EXPECT_EQ(b->y, 290);

  // Arming, switching and releasing.
  Click(dialog->BallignX);
  EXPECT_EQ(dialog->Bactive, dialog->BallignX);
  EXPECT_EQ(dialog->BallignX->State(), 1);
  // Only one mode can be armed: arming the second releases the first, and clicking the armed one
  // again leaves none.
  Click(dialog->BallignY);
  EXPECT_EQ(dialog->Bactive, dialog->BallignY);
  EXPECT_EQ(dialog->BallignX->State(), 0);
  Click(dialog->BallignY);
  EXPECT_FALSE(dialog->Bactive);
  EXPECT_EQ(dialog->BallignY->State(), 0);

  // Align X with the centre joint: b takes its x, the mode is released.
  Click(dialog->BallignX);
  ClickJoint(Centre());
  EXPECT_EQ(b->x, 400);
  // The alignment also renews the stored offset: a stands at 407, so xR becomes -7.
  EXPECT_EQ(b->xR, 400 - a->x);
  EXPECT_FALSE(dialog->Bactive);
  // In an armed mode the clicked joint is the target, so the selection stays on b.
  EXPECT_EQ(dialog->SelectedJoint, b);

  // The centre joint cannot be deleted; another joint goes with its subtree.
  ClickJoint(Centre());
  Click(dialog->BDeleteJoint);
  // The three joints are the centre, a and b, all still there after the refused delete.
  EXPECT_EQ(dialog->Pose->Joints.size(), 3u);
  ClickJoint(a);
  // Takes b along as the child of a, so neither pointer may be followed after this.
  Click(dialog->BDeleteJoint);
  EXPECT_EQ(dialog->Pose->Joints.size(), 1u);
  EXPECT_FALSE(dialog->SelectedJoint);
}

TEST_F(PoseConstructorTest, MirrorJointsCopyAChainLeftRightUnderTheClickedJoint) {
  Click(dialog->Bnew);
  TJoint* root = Centre();
  // With the centre at (400, 390) this puts a at (430, 350), and the next line puts b at (450,
  // 360).
  TJoint* a = AddChild(30, -40);
  TJoint* b = AddChild(20, 10);
  b->r = 17.8;
  // Horizontal offsets change sign and vertical ones stay: a at +30 is copied to 400 - 30 = 370,
  // and b at +20 from a to 370 - 20 = 350. The copies are appended after the three joints, parent
  // first, hence the indexes 3 and 4.
  dialog->AddMirrorJoints(root, a, nullptr);
  ASSERT_EQ(dialog->Pose->Joints.size(), 5u);
  TJoint* ma = dialog->Pose->Joints[3].get();
  TJoint* mb = dialog->Pose->Joints[4].get();
  EXPECT_EQ(ma->Parent, root);
  EXPECT_EQ(mb->Parent, ma);
  EXPECT_EQ(ma->x, 370);
  EXPECT_EQ(ma->y, 350);
  EXPECT_EQ(mb->x, 350);
  EXPECT_EQ(mb->y, 360);
  // The copied radius is cut to a whole number, 17.8 to 17, not rounded to 18.
  EXPECT_EQ(mb->r, 17);

  // From the canvas: a joint inside the selected subtree takes no mirror,
  // but the mode is released all the same.
  ClickJoint(a);
  Click(dialog->BaddYmirror);
  ClickJoint(b);
  EXPECT_EQ(dialog->Pose->Joints.size(), 5u);
  EXPECT_FALSE(dialog->Bactive);
  ClickJoint(a);
  Click(dialog->BaddYmirror);
  // This joint lies outside the subtree of a, so both joints of the chain are copied: 5 + 2 = 7.
  ClickJoint(ma);
  EXPECT_EQ(dialog->Pose->Joints.size(), 7u);
}

TEST_F(PoseConstructorTest, TheRadiusChangesInStepsOfFivePixelsAndStaysAtLeastFive) {
  Click(dialog->Bnew);
  TJoint* joint = Centre();
  const double x = joint->x, y = joint->y;
  struct TStep {
    double dx;  // pointer x from where the drag began
    double r;
  };
  Press(2);
  StepAt(x, y);
  ASSERT_EQ(dialog->state, TGGPoseConstructor::SCALE_JOINT_MARKER);
  // A distance that is a multiple of five sets the radius to 30 plus that distance, so 15 gives 45
  // and 5 gives 35. At 3, 9, 12 and 13 the last radius stays. At -55 the sum would be -25 and is
  // held at 5.
  const TStep steps[] = {{3, 30},  {5, 35},  {9, 35}, {12, 35},
                         {15, 45}, {13, 45}, {5, 35}, {-55, 5}};
  for (const TStep& s : steps) {
    StepAt(x + s.dx, y);
    EXPECT_EQ(joint->r, s.r) << s.dx;
  }
  // Letting go changes only the input state; the dialog leaves the scaling state in the next Logic
  // step.
  Release(2);
  StepAt(x, y);
  EXPECT_EQ(dialog->state, TGGPoseConstructor::NORMAL);
}

TEST_F(PoseConstructorTest, NewLinksDropTheOldOnesOnBothSides) {
  Click(dialog->Bnew);
  TJoint* a = AddChild(-60, 0);
  // Selects the centre again, as AddChild hangs the new joint under the selected one and b would
  // otherwise become a child of a.
  ClickJoint(Centre());
  TJoint* b = AddChild(60, 0);
  ClickJoint(Centre());
  TJoint* c = AddChild(0, 60);
  // a <-> b, then a <-> c: b keeps no link to a.
  for (TJoint* other : {b, c}) {
    ClickJoint(a);
    // The joint selected before arming is one end of the link, and the next joint clicked is the
    // other.
    Click(dialog->BsetOpposing);
    ClickJoint(other);
  }
  EXPECT_EQ(a->OpposingJoint, c);
  EXPECT_EQ(c->OpposingJoint, a);
  EXPECT_EQ(b->OpposingJoint, nullptr);
  // Deleting c leaves nothing pointing at it.
  ClickJoint(c);
  Click(dialog->BDeleteJoint);
  EXPECT_EQ(a->OpposingJoint, nullptr);

  ClickJoint(a);
  Click(dialog->BsetConnected);
  ClickJoint(b);
  EXPECT_EQ(a->ConnectedJoint, b);
  EXPECT_EQ(b->ConnectedJoint, a);
  ClickJoint(b);
  // Cleared from the side of b although the link was made from a: both ends have to go together.
  Click(dialog->BclearConnected);
  EXPECT_EQ(a->ConnectedJoint, nullptr);
  EXPECT_EQ(b->ConnectedJoint, nullptr);
}

TEST_F(PoseConstructorTest, DraggingMovesOneJointOrSpaceMovesThemAll) {
  Click(dialog->Bnew);
  TJoint* a = AddChild(0, -60);
  Press(1);
  // The press lands 3 and 2 pixels off the middle of the joint and still grabs it. That gap is
  // kept, so moving the pointer from 403 to 423 shifts the joint by 20 and does not centre it
  // under the pointer.
  StepAt(a->x + 3, a->y + 2);
  ASSERT_EQ(dialog->state, TGGPoseConstructor::MOVE_JOINT);
  StepAt(a->x + 23, a->y + 2);
  Release(1);
  // This step ends the drag. The pointer is far away on purpose, to show that the joint no longer
  // follows.
  StepAt(0, 0);
  EXPECT_EQ(a->x, 420);
  EXPECT_EQ(a->xR, 20);
  EXPECT_EQ(Centre()->x, 400);

  InputKeyDown(32);
  // With the space key down the dialog enters the mode before a button is pressed, and this
  // position is where the later move starts: (110, 95) is a shift of (10, -5).
  StepAt(100, 100);
  EXPECT_EQ(dialog->state, TGGPoseConstructor::MOVE_ALL_JOINTS);
  Press(1);
  StepAt(110, 95);
  Release(1);
  InputKeyUp(32);
  StepAt(110, 95);
  EXPECT_EQ(Centre()->x, 410);
  EXPECT_EQ(Centre()->y, 385);
  EXPECT_EQ(a->x, 430);
  // The editor origin moves with the joints, from 400 to 410.
  EXPECT_EQ(dialog->Pose->xEditor, 410);
}

TEST_F(PoseConstructorTest, OkSavesWhatIsShownAtTheHeadOfTheList) {
  Click(dialog->Bnew);
  Click(dialog->Bok);
  ASSERT_EQ(PosePresets.size(), 1u);
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
  EXPECT_TRUE(IsRegularFile(PresetPath("PoseName")));

  Open();
  ASSERT_EQ(dialog->CBposes->CountItems(), 1);
  Click(dialog->Bcopy);
  EXPECT_EQ(dialog->TFname->Text(), "PoseName copy");
  ASSERT_TRUE(dialog->Pose);
  // The copy is put back at the canvas position, although presets store joints relative to the
  // centre.
  EXPECT_EQ(Centre()->x, 400);
  ClickJoint(Centre());
  // Puts a at (400, 330), and the next child at (425, 290).
  TJoint* a = AddChild(0, -60);
  AddChild(25, -40);
  // The parent moved alone: the child keeps its place, and is saved there.
  Press(1);
  StepAt(a->x, a->y);
  StepAt(a->x + 30, a->y);
  Release(1);
  StepAt(0, 0);
  dialog->TFname->SetText("Reach");
  Click(dialog->Bok);
  ASSERT_EQ(PosePresets.size(), 2u);
  EXPECT_EQ(PosePresets.front()->name, "Reach");
  // The place at the head has to be kept in the order number as well, since reloading from files
  // cannot know the order of the list in memory.
  EXPECT_LT(PosePresets.front()->listOrder, PosePresets.back()->listOrder);
  EXPECT_FALSE(dialog->Pose);

  // After a restart it is still first, and its joints lie where they were.
  EXPECT_EQ(LoadPosePresets(), 2);
  const TPoseRef& reach = PosePresets.front();
  ASSERT_EQ(reach->name, "Reach");
  // Joints are stored relative to the centre at (400, 390). The parent ended at (430, 330), giving
  // (30, -60), and the child stayed at (425, 290), giving (25, -100).
  ASSERT_EQ(reach->Joints.size(), 3u);
  EXPECT_EQ(reach->Joints[0]->x, 0);
  EXPECT_EQ(reach->Joints[1]->x, 30);
  EXPECT_EQ(reach->Joints[1]->y, -60);
  EXPECT_EQ(reach->Joints[2]->x, 25);
  EXPECT_EQ(reach->Joints[2]->y, -100);
}

TEST_F(PoseConstructorTest, NamesAreCheckedAndNeverOverwriteAnotherPreset) {
  struct TCase {
    std::string typed;
    std::string saved;  // empty: refused with the message
  };
  // The refused names come first; the three equal ones then rely on the presets saved by the rows
  // before them.
  const TCase cases[] = {
      {"", ""},
      {"..", ""},
      {"a/b", ""},
      {" x", ""},
      {std::string(65, 'n'), ""},
      {"Taken", "Taken"},
      {"Taken", "Taken copy"},
      {"Taken", "Taken copy copy"},
  };
  // A file no preset of the list holds is not overwritten either.
  ASSERT_TRUE(SaveFileAtomically(PresetPath("Taken copy copy"),
                                 [](TStream& s) { return s.WriteLine("kept"); }));
  const TCase* last = nullptr;
  for (const TCase& c : cases) {
    Open();
    Click(dialog->Bnew);
    dialog->TFname->SetText(c.typed);
    // Both counts are taken just before Ok, so each row checks only what its own click added.
    const size_t messages = Messages().size();
    const size_t presets = PosePresets.size();
    Click(dialog->Bok);
    if (c.saved.empty()) {
      ASSERT_EQ(Messages().size(), messages + 1) << c.typed;
      EXPECT_EQ(Messages().back(), "The name is not valid!");
      EXPECT_EQ(PosePresets.size(), presets);
      EXPECT_TRUE(dialog->Pose) << "the dialog stays open";
      // A refused name leaves the dialog open with its pose, so it is closed before the next row
      // opens it.
      dialog->Cancel();
      continue;
    }
    ASSERT_EQ(PosePresets.size(), presets + 1) << c.typed;
    last = &c;
    // The last row meets two obstacles: Taken and Taken copy are in the list, and Taken copy copy
    // exists only as a file. The name therefore gets one more copy than the table says.
    const std::string expected = c.saved == "Taken copy copy" ? "Taken copy copy copy" : c.saved;
    EXPECT_EQ(PosePresets.front()->name, expected);
    EXPECT_TRUE(IsRegularFile(PresetPath(expected))) << expected;
  }
  ASSERT_TRUE(last);
  // The file still holds its single line, with the line end that WriteLine adds.
  EXPECT_EQ(ReadAll(PresetPath("Taken copy copy")), "kept\r\n");
}

TEST_F(PoseConstructorTest, PicturesThatDoNotLoadKeepThePreviousOne) {
  const std::string png = folder + "picture.png";
  auto pixmap = TPixmap::Create(40, 30, PF_RGBA8888);
  pixmap->ClearPixels(0xFF3060A0u);
  ASSERT_TRUE(SavePixmapPNG(*pixmap, png, 6));
  const std::string notPicture = folder + "notes.png";
  ASSERT_TRUE(SaveFileAtomically(notPicture, [](TStream& s) { return s.WriteLine("x"); }));

  Click(dialog->Bnew);
  // Answers for three openings of the file dialog: a real picture, a text file named like one, and
  // a folder.
  responder->paths = {png, notPicture, folder};
  Click(dialog->BloadBG);
  ASSERT_TRUE(dialog->Pose->Image);
  EXPECT_EQ(dialog->Pose->pathImage, png);
  for (int k = 0; k < 2; ++k) {
    Click(dialog->BloadBG);
    EXPECT_TRUE(dialog->Pose->Image);
    EXPECT_EQ(dialog->Pose->pathImage, png);
  }
  EXPECT_EQ(responder->records.front().title, "Load Background Image");
  EXPECT_EQ(responder->records.front().filter, "Image File:jpg,png,tga,bmp");

  // Presets whose picture is missing or a folder copy without one.
  for (const std::string& path : {png, folder + "gone.png", folder}) {
    Open();
    Click(dialog->Bnew);
    // Only the path is set, without loading a picture, so that the later copy has to load it from
    // the path.
    dialog->Pose->pathImage = path;
    dialog->TFname->SetText("With picture");
    Click(dialog->Bok);
    ASSERT_EQ(LoadPosePresets(), 1);
    Open();
    Click(dialog->Bcopy);
    EXPECT_EQ(static_cast<bool>(dialog->Pose->Image), path == png) << path;
    EXPECT_EQ(dialog->BshowBG->State(), 1);
    dialog->Cancel();
    // File and list are both emptied, otherwise the next round would save under a name with copy
    // added and reload two presets.
    ASSERT_TRUE(DeleteFile(PresetPath("With picture")));
    PosePresets.clear();
  }
}

}  // namespace

namespace {

TEST_F(PoseConstructorTest, APresetThatCannotBeSavedStaysForTheSessionWithAMessage) {
  const std::string poses = GameCustom->pathPoses;
  // This folder is never created, so writing the preset fails.
  GameCustom->pathPoses = folder + "missing/";
  Click(dialog->Bnew);
  Click(dialog->Bok);
  // Put back before the checks, so that a failing ASSERT cannot leave the wrong folder set.
  GameCustom->pathPoses = poses;
  EXPECT_EQ(Messages(), std::vector<std::string>{"The pose preset could not be saved!"});
  // The failed write does not take the preset out of the list.
  ASSERT_EQ(PosePresets.size(), 1u);
  EXPECT_EQ(PosePresets.front()->name, "PoseName");
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
}

}  // namespace
