// TGGPoseConstructor: the content of the "Pose Constructor" dialog, where a
// pose preset's skeleton is built on the dialog's own canvas. While the
// dialog is open the main loop feeds the pointer state from PECanvas, runs
// Logic every step, paints PECanvas white and calls Draw; "Ok" and "Cancel"
// return to the NORMAL window state.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vector/poses/pose.h"
#include "widgets/base/gadgets_group.h"

class TGGPoseConstructor : public TGadgetsGroup {
 public:
  // The canvas states.
  enum : int32_t { NORMAL = 0, MOVE_JOINT = 1, SCALE_JOINT_MARKER = 2, MOVE_ALL_JOINTS = 3 };
  // A joint's marker never shrinks below this diameter.
  static constexpr double MinJointRadius = 5;

  TGadgetRef TFname;
  TGadgetRef PECanvas;  // 800 x 780
  TGadgetRef Bnew, Bcopy;
  TGadgetRef CBposes;
  TGadgetRef BAddChildJoint, BDeleteJoint;
  TGadgetRef BaddYmirror, BallignY, BallignX, BsetOpposing;
  TGadgetRef BclearOpposing;
  TGadgetRef BsetConnected;
  TGadgetRef BclearConnected;
  // The mode button that is armed, or null.
  TGadgetRef Bactive;
  TGadgetRef BloadBG, BshowBG;
  TGadgetRef Bok, Bcancel;
  TPoseRef Pose;
  TJoint* SelectedJoint = nullptr;
  int32_t showBackground = 1;
  int32_t xMouse = 0, yMouse = 0;
  int32_t state = NORMAL;

  static std::shared_ptr<TGGPoseConstructor> Make(int32_t x, int32_t y, int32_t width,
                                                  int32_t height, TGadget* parent);
  // A fresh opening: the presets listed, no pose.
  virtual int32_t Init();
  // Which controls can be used for the pose and joint at hand.
  int32_t SetButtons();
  int32_t ManageEvent(const TEventRef& event) override;
  // One step of the canvas: select, drag, resize and the armed modes.
  virtual int32_t Logic();
  virtual int32_t Draw();
  // The joint's offset from its parent and bone length from its place; the
  // centre joint also sets the pose's editor position.
  int32_t JointSetDefaultValues(TJoint* joint);
  // Hangs a left-right mirrored copy of source's subtree under parent;
  // reference (parent when null) is where source's offset is mirrored from.
  int32_t AddMirrorJoints(TJoint* parent, TJoint* source, TJoint* reference);
  // Adds the edited pose to the front of the presets and saves it; false
  // (the dialog stays open) when its name is refused.
  bool Ok();
  int32_t Cancel();

 private:
  // The presets as the combo lists them.
  std::vector<TPoseRef> listed_;

  std::vector<TGadgetRef> JointButtons() const;
  void Arm(const TGadgetRef& button);
  void Disarm();
  void NewPose();
  void CopyPose();
  void AddChildJoint();
  void DeleteJoint();
  void LoadBackground();
  void MoveToCanvasCentre();
  void Close();
  // The canvas step NORMAL: hover, pick, and the armed mode.
  void PickJoint();
  void ApplyMode(TJoint* joint);
};

extern std::shared_ptr<TGGPoseConstructor> GGPoseConstructor;

// The name a saved preset takes: the given one with " copy" appended until
// no preset and no file of the poses folder has it.
std::string FreePosePresetName(const std::string& name);
