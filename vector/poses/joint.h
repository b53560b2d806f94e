// TJoint: one joint of a pose's skeleton, at a canvas position, joined to its
// parent by a bone that may shorten but never stretch. A joint may have a
// mirror partner (moved the opposite way while dragging) and a joint joined
// to it by an extra line. The pose owns its joints; the links are plain
// pointers the pose clears.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry.h"

class TPose;
class TChunkWriter;
class TChunkReader;

class TJoint : public TXYFloatPosition {
 public:
  TPose* Pose = nullptr;
  std::vector<TJoint*> Children;
  TJoint* Parent = nullptr;
  TJoint* OpposingJoint = nullptr;
  TJoint* ConnectedJoint = nullptr;
  double xR = 0, yR = 0;  // offset from the parent in preset units (the root: its position)
  double r = 10.0;        // circle diameter in preset units
  int32_t colorChange = 0;
  double distParentMax = 0;  // bone length in canvas pixels
  double distParentX = 0, distParentY = 0;
  double mouseDx = 0, mouseDy = 0;
  double xMouseStart = 0, yMouseStart = 0;
  int32_t mouseOver = 0;
  double mouseXshift = 0, mouseYshift = 0;
  int32_t id = -1, parentID = -1, opposingID = -1, connectedID = -1;

  TJoint* Make(TPose* pose, double px, double py, double radius, int32_t change);
  // The joint record of a "jont" chunk (44 bytes).
  int32_t Save(TChunkWriter& writer) const;
  int32_t Load(TChunkReader& reader);
  int32_t SetParentJoint(TJoint* parent, int32_t keepPositions);
  int32_t Reset();
  int32_t GetMouseOverJoint() const;
  // Follows the pointer while dragged; the subtree and the mirror partner
  // follow.
  int32_t Move();
  int32_t MoveChildren(double dx, double dy);
  int32_t HasChild(const TJoint* joint) const;
  // Takes the joint and its subtree out of the pose (the preset editor).
  int32_t Remove();
  int32_t DeleteData();
  // a: the alpha on entry.
  int32_t Draw(float a);
  int32_t DrawInEditor(int32_t selected);
};

// The limb circles along a bone: the fewest (at least 1) whose spacing
// bone / n stays within 30 x the pose's scale, in single precision.
int32_t LimbCircleCount(double bone, double poseScale);
