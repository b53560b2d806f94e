// TPose: a posable stick figure drawn over a panel as a drawing aid: a tree
// of joints in canvas coordinates, moved, rotated, scaled and mirrored about
// its centre joint, and placed again from its stored panel offsets when the
// view zooms or pans. Poses never print. Presets are poses of no group
// (pose_presets.h); the group, its chunks and the undo record are beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/panel_element_group.h"
#include "foundation/color.h"
#include "vector/poses/joint.h"

class TPosesGroup;
class TImage;

using TJointRef = std::shared_ptr<TJoint>;

inline constexpr const char* PoseChunkSignature = "pose";
inline constexpr const char* JointsChunkSignature = "jont";

// The colour of every new pose (dark red); the shell may replace it.
extern TColorRef PoseColor;

class TPose : public TPanelGroupItem {
 public:
  std::weak_ptr<TPosesGroup> PosesGroup;
  std::vector<TJointRef> Joints;  // a parent before its children
  TJoint* CenterJoint = nullptr;
  double x = 0, y = 0;
  double scale = 1.0;
  double angle = 0;
  int32_t showHelpers = 1;
  TColorRef Color;
  int32_t colorID = 0;
  std::shared_ptr<TImage> Image;
  std::string pathImage;
  int32_t xEditor = 0, yEditor = 0;
  double dxPanel = 0, dyPanel = 0;
  double scaleBoard = 0;

  ~TPose() override;

  TPose* Make();
  TJoint* AddJoint(int32_t px, int32_t py, int32_t radius, int32_t change);
  // Resolves the ids into links; the root becomes CenterJoint. keepPositions
  // 0 turns the offsets into positions. Two roots or a missing parent raise.
  int32_t SetJointsLinks(int32_t keepPositions);
  int32_t SetJointIDsFromObjects();
  // A copy in the group (null: none) or into target, whose data goes first.
  std::shared_ptr<TPose> Copy(TPosesGroup* group, TPose* target);
  int32_t Save(TChunkWriter& writer);
  int32_t Load(TChunkReader& reader);
  int32_t InitPose(double x0, double y0, double scale0, double angle0);
  int32_t ResetPose();
  // Moves by (dx, dy), turns by dAngle degrees and scales by
  // (scale + dScale) / scale about (cx, cy); update 1 stores the panel
  // offsets afterwards.
  int32_t Transform(double cx, double cy, double dx, double dy, double dAngle, double dScale,
                    int32_t update);
  int32_t UpdatePositionInsidePanel();
  int32_t TransformToStoredPanelPosition() override;
  int32_t ResetRotation();
  // Mirrors the figure about the line through (cx, cy) (the panel's mirror),
  // without undo records.
  int32_t MirrorAbout(double cx, double cy, int32_t kind);
  int32_t Draw();
  // Takes a joint out of Joints (the joint's own Remove calls it); the
  // returned reference keeps it alive for the caller.
  TJointRef RemoveJoint(TJoint* joint);

  TPanelElementsGroup* GetGroup() override;
  int32_t MakeCPelement() override;
  int32_t Mirror(int32_t kind, int32_t addUndo) override;
  int32_t DeleteData() override;
  int32_t SaveParameters(TStream* stream) override;
  int32_t Rename(const std::string& newName) override;

  TPosesGroup* GetPosesGroup() const;
  TSuperPanel* GetPanel() const;
};

using TPoseRef = std::shared_ptr<TPose>;
