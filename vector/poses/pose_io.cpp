// The "pose" chunk of one pose: its variables ("cvar") and its joints
// ("jont", 44 bytes each). A pose read from outside is checked before it is
// used: finite values in range, one root, and every parent an earlier joint
// (a later one could close a cycle the joint walks would follow for ever).
#include <cmath>

#include "document/chunk_io.h"
#include "foundation/run_log.h"
#include "vector/poses/pose.h"

namespace {

constexpr double kMaxPosition = 1e7;
constexpr double kMinScale = 0.004;  // 0.005 stored as a float reads back just below it
constexpr int32_t kJointBytes = 44;

bool InRange(double v) {
  return std::isfinite(v) && std::fabs(v) <= kMaxPosition;
}

bool JointsLinkable(const std::vector<TJointRef>& joints) {
  if (joints.empty()) return false;
  int32_t roots = 0;
  for (size_t i = 0; i < joints.size(); ++i) {
    const TJoint& joint = *joints[i];
    for (double v : {joint.xR, joint.yR, joint.r, joint.x, joint.y, joint.distParentMax,
                     joint.distParentX, joint.distParentY})
      if (!InRange(v)) return false;
    if (joint.parentID == -1) {
      ++roots;
      continue;
    }
    // The first joint of that id is the parent; it must come earlier.
    size_t parent = 0;
    while (parent < joints.size() && joints[parent]->id != joint.parentID) ++parent;
    if (parent >= i) return false;
  }
  return roots == 1;
}

}  // namespace

int32_t TPose::Save(TChunkWriter& writer) {
  DebugLine("save pose dxPanel:", dxPanel, " dyPanel:", dyPanel, " scaleBoard:", scaleBoard);
  writer.Begin(PoseChunkSignature);
  writer.Begin(VariablesChunkSignature);
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  for (double v : {x, y, scale, angle}) writer.Float(static_cast<float>(v));
  writer.Byte(showHelpers);
  writer.Int(Color ? Color->RGBA : 0);
  for (double v : {dxPanel, dyPanel, scaleBoard}) writer.Float(static_cast<float>(v));
  writer.End();
  writer.Begin(JointsChunkSignature);
  writer.Int(static_cast<int32_t>(Joints.size()));
  for (const auto& joint : Joints) joint->Save(writer);
  writer.End();
  writer.End();
  return 0;
}

int32_t TPose::Load(TChunkReader& reader) {
  TChunkReader::THandlers handlers;
  handlers[VariablesChunkSignature] = [this](TChunkReader& r, int32_t) {
    int32_t lockedByte, hiddenByte, helpersByte, rgba;
    float f[4], p[3];
    if (!r.String(name) || !r.Byte(lockedByte) || !r.Byte(hiddenByte)) return -1;
    for (float& v : f)
      if (!r.Float(v)) return -1;
    if (!r.Byte(helpersByte) || !r.Int(rgba)) return -1;
    for (float& v : p)
      if (!r.Float(v)) return -1;
    if (!InRange(f[0]) || !InRange(f[1]) || !std::isfinite(f[2]) || f[2] < kMinScale ||
        f[2] > kMaxPosition || !std::isfinite(f[3]) || !InRange(p[0]) || !InRange(p[1]) ||
        !std::isfinite(p[2]) || !(p[2] > 0))
      return r.Fail("Load Pose error! Wrong variables");
    locked = lockedByte;
    hidden = hiddenByte;
    x = f[0];
    y = f[1];
    scale = f[2];
    angle = f[3];
    showHelpers = helpersByte;
    Color = std::make_shared<TColor>(TColor::CreateFromRGBA(rgba));
    dxPanel = p[0];
    dyPanel = p[1];
    scaleBoard = p[2];
    return 1;
  };
  handlers[JointsChunkSignature] = [this](TChunkReader& r, int32_t) {
    int32_t count;
    // One joint list per pose: a second one would link the first again.
    if (!Joints.empty()) return r.Fail("Load Pose error! Wrong joints");
    if (!r.Count(count, kJointBytes)) return -1;
    for (int32_t i = 0; i < count; ++i) {
      auto joint = std::make_shared<TJoint>();
      joint->Pose = this;
      if (joint->Load(r) != 1) return -1;
      Joints.push_back(joint);
    }
    if (!JointsLinkable(Joints)) return r.Fail("Load Pose error! Wrong joints");
    SetJointsLinks(1);
    return 1;
  };
  if (reader.ReadElementChunk("Load Pose", PoseChunkSignature, handlers) != 1) return -1;
  if (!CenterJoint) return reader.Fail("Load Pose error! Wrong joints");
  return 1;
}
