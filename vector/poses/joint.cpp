/*
 * Moves, links, stores and draws the joints of a figure, each working on its own position and
 * reaching the others through raw pointers. Links come first: SetParentJoint fixes the bone length
 * that Move later respects and Draw divides into helper circles. A drag passes from Move down the
 * subtree through MoveChildren, and with a negated step to the mirror partner. Remove and
 * DeleteData undo the links while the linked joints are still alive, since a link is followed
 * before it is cleared.
 */
#include "vector/poses/joint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/chunk_io.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "foundation/numbers.h"
#include "foundation/polygon_routines.h"
#include "foundation/shortcuts.h"
#include "platform/canvas_painter.h"
#include "vector/poses/pose.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int32_t kMaxHelpers = 4096;

// Clears the link on both sides, but leaves the partner alone if it has meanwhile been paired with
// another joint. The link is passed by reference so that the caller's own field becomes null.
void Unlink(TJoint*& link, TJoint* self) {
  if (link && link->OpposingJoint == self) link->OpposingJoint = nullptr;
  link = nullptr;
}

void UnlinkConnected(TJoint*& link, TJoint* self) {
  if (link && link->ConnectedJoint == self) link->ConnectedJoint = nullptr;
  link = nullptr;
}

}  // namespace

// The rounded-up quotient is a first guess, and the two loops correct it where float division
// lands just beside a whole number. With scale 1 the limit is 30: a bone of 70 gives 3 circles
// (spacing 23.3), one of 60 gives 2.
int32_t LimbCircleCount(double bone, double poseScale) {
  const float length = static_cast<float>(bone);
  const float limit = 30.0f * static_cast<float>(poseScale);
  // Written as a negated test so that a NaN limit also ends here, before the division and the cast
  // to an integer.
  if (!(limit > 0) || !std::isfinite(length)) return 1;
  // A bone of absurd length from a file draws at most kMaxHelpers circles.
  int32_t n = static_cast<int32_t>(
      std::clamp(std::ceil(length / limit), 1.0f, static_cast<float>(kMaxHelpers)));
  while (n > 1 && length / static_cast<float>(n - 1) <= limit) --n;
  while (length / static_cast<float>(n) > limit && n < kMaxHelpers) ++n;
  return n;
}

// The position starts equal to the preset offset; for a child it becomes a canvas position once
// SetParentJoint adds the parent's.
TJoint* TJoint::Make(TPose* pose, double px, double py, double radius, int32_t change) {
  Pose = pose;
  xR = x = px;
  yR = y = py;
  r = radius;
  colorChange = change;
  return this;
}

// Load reads the same order, eight floats and then four ints, so the two lists must change
// together. Doubles are narrowed to float here.
int32_t TJoint::Save(TChunkWriter& writer) const {
  for (double v : {xR, yR, r, x, y, distParentMax, distParentX, distParentY})
    writer.Float(static_cast<float>(v));
  for (int32_t v : {id, parentID, opposingID, connectedID}) writer.Int(v);
  return 0;
}

// The floats pass through a buffer, so a read that fails among them leaves the joint unchanged;
// the ids are read straight into their fields.
int32_t TJoint::Load(TChunkReader& reader) {
  float f[8];
  for (float& v : f)
    if (!reader.Float(v)) return -1;
  for (int32_t* v : {&id, &parentID, &opposingID, &connectedID})
    if (!reader.Int(*v)) return -1;
  xR = f[0];
  yR = f[1];
  r = f[2];
  x = f[3];
  y = f[4];
  distParentMax = f[5];
  distParentX = f[6];
  distParentY = f[7];
  return 1;
}

// With keepPositions 0 the parent must already stand at its final place. A parent at (100, 50) and
// an offset of (3, 4) give the position (103, 54) and a bone length of 5. Otherwise the position
// and the stored distances are left as they are.
int32_t TJoint::SetParentJoint(TJoint* parent, int32_t keepPositions) {
  Parent = parent;
  parent->Children.push_back(this);
  if (keepPositions == 0) {
    x += parent->x;
    y += parent->y;
    distParentX = x - parent->x;
    distParentY = y - parent->y;
    distParentMax = std::sqrt(distParentX * distParentX + distParentY * distParentY);
  }
  return 0;
}

// Adds the parent's present position, so the parent has to be reset before its children.
int32_t TJoint::Reset() {
  x = xR;
  y = yR;
  if (Parent) {
    x += Parent->x;
    y += Parent->y;
  }
  return 0;
}

// r is a diameter, hence the half; the radius is cut to whole pixels, so r 10 at scale 1.5 gives
// 7.
int32_t TJoint::GetMouseOverJoint() const {
  const double scale = Pose ? Pose->scale : 1.0;
  return PointInCircle(static_cast<int32_t>(Mouse.xP), static_cast<int32_t>(Mouse.yP),
                       static_cast<int32_t>(x), static_cast<int32_t>(y),
                       static_cast<int32_t>(scale * r / 2));
}

// The shift keeps the joint at the distance from the pointer at which it was grabbed. A root goes
// wherever the pointer leads; a child beyond its bone length is put on the circle around its
// parent, in the pointer's direction.
int32_t TJoint::Move() {
  const float tx = Mouse.xP - static_cast<float>(mouseXshift);
  const float ty = Mouse.yP - static_cast<float>(mouseYshift);
  if (!Parent) {
    x = tx;
    y = ty;
  } else {
    const double d = std::hypot(tx - Parent->x, ty - Parent->y);
    if (d > distParentMax) {
      const double a = GetAngleBetweenPoints(static_cast<float>(Parent->x),
                                             static_cast<float>(Parent->y), tx, ty) *
                       kDegree;
      x = Parent->x + distParentMax * std::cos(a);
      // The sine is subtracted because canvas y grows downwards while the angle is counted with y
      // upwards.
      y = Parent->y - distParentMax * std::sin(a);
    } else {
      x = tx;
      y = ty;
    }
  }
  // The total is taken from the joint's limited position, not from the pointer, so children don't
  // run ahead of a bone at full length. mouseDx keeps the previous total: 4 before and 10 now
  // makes a step of 6. A drag must therefore begin with mouseDx and mouseDy matching its start.
  const double totalX = x - xMouseStart + mouseXshift, totalY = y - yMouseStart + mouseYshift;
  const double dx = totalX != mouseDx ? totalX - mouseDx : 0;
  const double dy = totalY != mouseDy ? totalY - mouseDy : 0;
  mouseDx = totalX;
  mouseDy = totalY;
  for (TJoint* child : Children) child->MoveChildren(dx, dy);
  // Holding the Ctrl shortcut moves this side alone.
  if (OpposingJoint && !(ControlKeyShortcut && ControlKeyShortcut->IsDown() == 1)) {
    OpposingJoint->x -= dx;
    OpposingJoint->y -= dy;
    for (TJoint* child : OpposingJoint->Children) child->MoveChildren(-dx, -dy);
  }
  return 0;
}

// Moves this joint too, not just those below it, which keeps the bones of the subtree unchanged.
int32_t TJoint::MoveChildren(double dx, double dy) {
  x += dx;
  y += dy;
  for (TJoint* child : Children) child->MoveChildren(dx, dy);
  return 0;
}

// Searches at any depth; a joint doesn't count as its own child.
int32_t TJoint::HasChild(const TJoint* joint) const {
  for (const TJoint* child : Children)
    if (child == joint || child->HasChild(joint)) return 1;
  return 0;
}

int32_t TJoint::Remove() {
  Unlink(OpposingJoint, this);
  UnlinkConnected(ConnectedJoint, this);
  if (Parent) {
    auto& siblings = Parent->Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    Parent = nullptr;
  }
  // Each child's Remove erases it from Children, so the loop runs over a copy.
  const std::vector<TJoint*> children = Children;
  for (TJoint* child : children) child->Remove();
  Children.clear();
  if (TPose* pose = Pose) {
    // RemoveJoint's returned reference is dropped at once and may have been the last one, so no
    // member may be touched after this call.
    Pose = nullptr;
    pose->RemoveJoint(this);
  }
  return 0;
}

// Unlike Remove, this leaves the pose's Joints alone, so the pose can call it while looping over
// them.
int32_t TJoint::DeleteData() {
  Unlink(OpposingJoint, this);
  UnlinkConnected(ConnectedJoint, this);
  for (TJoint* child : Children) child->DeleteData();
  Children.clear();
  Pose = nullptr;
  Parent = nullptr;
  return 0;
}

int32_t TJoint::Draw(float a) {
  const double scale = Pose ? Pose->scale : 1.0;
  if (Parent) {
    if (Pose && Pose->showHelpers == 1) {
      const int32_t n = LimbCircleCount(distParentMax, scale);
      // Circle size follows the full bone length but spacing the present one, so the circles of a
      // shortened bone overlap. A bone of 60 at scale 1 gets three circles of 30: at both ends and
      // in the middle.
      const double s = distParentMax / n;
      const double b =
          GetAngleBetweenPoints(static_cast<float>(x), static_cast<float>(y),
                                static_cast<float>(Parent->x), static_cast<float>(Parent->y)) *
          kDegree;
      const double d = std::hypot(Parent->x - x, Parent->y - y);
      SetDrawAlpha(0.2f * a);
      for (int32_t i = 0; i <= n; ++i) {
        const double f = static_cast<double>(i) / n * d;
        const double cx = x + f * std::cos(b), cy = y - f * std::sin(b);
        MirroredDrawOval(static_cast<float>(cx - s / 2), static_cast<float>(cy - s / 2),
                         static_cast<float>(s), static_cast<float>(s));
      }
      SetDrawAlpha(a);
    }
    MirroredDrawLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(Parent->x),
                     static_cast<float>(Parent->y));
  }
  if (ConnectedJoint)
    MirroredDrawLine(static_cast<float>(x), static_cast<float>(y),
                     static_cast<float>(ConnectedJoint->x), static_cast<float>(ConnectedJoint->y));
  SetDrawAlpha(mouseOver == 1 ? 0.5f * a : 0.3f * a);
  // The pose sets the colour once for its joints, so a changed one has to be put back before
  // returning.
  int red, green, blue;
  GetDrawColor(red, green, blue);
  if (colorChange == 1)
    SetDrawColor(static_cast<int>(red * 1.3), static_cast<int>(green * 1.3),
                 static_cast<int>(blue * 1.3));
  const double d = r * scale;
  MirroredDrawOval(static_cast<float>(x - d / 2), static_cast<float>(y - d / 2),
                   static_cast<float>(d), static_cast<float>(d));
  SetDrawAlpha(a);
  SetDrawColor(red, green, blue);
  return 0;
}

int32_t TJoint::DrawInEditor(int32_t selected) {
  const double scale = Pose ? Pose->scale : 1.0;
  SetDrawColor(ColorDarkGray->R, ColorDarkGray->G, ColorDarkGray->B);
  SetDrawAlpha(0.7f);
  if (Parent)
    MirroredDrawLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(Parent->x),
                     static_cast<float>(Parent->y));
  if (ConnectedJoint)
    MirroredDrawLine(static_cast<float>(x), static_cast<float>(y),
                     static_cast<float>(ConnectedJoint->x), static_cast<float>(ConnectedJoint->y));
  int red = ColorDarkGray->R, green = ColorDarkGray->G, blue = ColorDarkGray->B;
  // Later tests win: a connected joint shows its own colour even if it is also the centre or has a
  // mirror partner.
  if (Pose && Pose->CenterJoint == this) red = green = blue = 0;
  if (OpposingJoint) red = 50, green = 100, blue = 150;
  if (ConnectedJoint) red = 150, green = 100, blue = 50;
  SetDrawColor(red, green, blue);
  const double d = r * scale;
  const float left = static_cast<float>(x - d / 2), top = static_cast<float>(y - d / 2);
  MirroredDrawOval(left, top, static_cast<float>(d), static_cast<float>(d));
  if (selected == 1 || mouseOver == 1) {
    SetDrawColor(ColorRed->R, ColorRed->G, ColorRed->B);
    MirroredDrawOval(left, top, static_cast<float>(d), static_cast<float>(d));
  }
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  return 0;
}
