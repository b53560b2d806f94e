/*
 * Keeps the preset poses as a list in memory and as one file each on disk. Loading runs from
 * LoadPosePresets through LoadPosePreset to ReadPosePreset, which refuses bad data with a reason;
 * saving runs through WritePosePreset inside an atomic file save. Writer and reader must agree on
 * the order and type of the values. The pose's name is not stored in the file but comes from the
 * file name, so PresetPath ties the two together.
 */
#include "vector/poses/pose_presets.h"

#include <cmath>

#include "foundation/entry_name.h"
#include "foundation/list_item.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "platform/canvas_painter.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/stream.h"
#include "vector/poses/pose.h"

std::list<std::shared_ptr<TPose>> PosePresets;
std::shared_ptr<TPose> CurrentPosePreset;

namespace {

// Size of one joint as WritePosePreset writes it: three floats and four integers, 7 * 4 = 28
// bytes. It must change together with that layout.
constexpr int32_t kJointBytes = 28;

// PresetPath and LoadPosePresets append a file name directly to this, so pathPoses has to end with
// its separator.
std::string PosesFolder() {
  return GameCustom ? GameCustom->pathPoses : std::string();
}

std::string PresetPath(const std::string& name) {
  return PosesFolder() + EntryFileName(name) + PosePresetExtension;
}

std::shared_ptr<TPose> Refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return nullptr;
}

}  // namespace

void InitPoses() {
  // A second run would empty a PosePresets list that has been loaded since.
  static bool done = false;
  if (done) return;
  done = true;
  PosePresets.clear();
  if (!PoseColor) PoseColor = std::make_shared<TColor>(TColor::Create(150, 0, 0, 1));
}

bool WritePosePreset(TPose& pose, TStream& stream) {
  stream.WriteInt(PosePresetFormat);
  stream.WriteInt(pose.listOrder);
  stream.WriteLine(pose.pathImage);
  stream.WriteInt(pose.xEditor);
  stream.WriteInt(pose.yEditor);
  stream.WriteInt(static_cast<int32_t>(pose.Joints.size()));
  for (const auto& joint : pose.Joints) {
    // The fraction is cut toward zero, so 12.7 is stored as 12 and -3.9 as -3. The reader casts to
    // integers anyway, so a saved preset reads back unchanged.
    for (double v : {joint->xR, joint->yR, joint->r})
      stream.WriteFloat(static_cast<float>(std::trunc(v)));
    for (int32_t v : {joint->id, joint->parentID, joint->opposingID, joint->connectedID})
      stream.WriteInt(v);
  }
  return !stream.Failed();
}

int32_t SavePosePreset(TPose& pose) {
  const bool saved = SaveFileAtomically(PresetPath(pose.name),
                                        [&](TStream& s) { return WritePosePreset(pose, s); });
  return saved ? 1 : -1;
}

std::shared_ptr<TPose> ReadPosePreset(TStream& stream, const std::string& name, std::string* why) {
  if (stream.ReadInt() != PosePresetFormat || stream.Failed())
    return Refuse(why, "wrong format number");
  auto pose = std::make_shared<TPose>();
  pose->Make();
  pose->name = name;
  pose->listOrder = stream.ReadInt();
  pose->pathImage = stream.ReadLine();
  pose->xEditor = stream.ReadInt();
  pose->yEditor = stream.ReadInt();
  const int32_t count = stream.ReadInt();
  if (stream.Failed()) return Refuse(why, "cut short");
  if (count < 1) return Refuse(why, "no joints");
  // Tested before a joint is made, so a false count cannot cause a huge run of allocations. The
  // product needs 64 bits: 100,000,000 joints give 2,800,000,000 bytes, more than an int32_t
  // holds.
  if (static_cast<int64_t>(count) * kJointBytes > stream.Remaining())
    return Refuse(why, "more joints than the file holds");
  int32_t roots = 0;
  for (int32_t i = 0; i < count; ++i) {
    const float fx = stream.ReadFloat(), fy = stream.ReadFloat(), fr = stream.ReadFloat();
    // Must come before the casts below: converting NaN or a float beyond the integer range to
    // int32_t is undefined.
    for (float v : {fx, fy, fr})
      if (!std::isfinite(v) || std::fabs(v) > 1e7f) return Refuse(why, "a joint out of range");
    TJoint* joint = pose->AddJoint(static_cast<int32_t>(fx), static_cast<int32_t>(fy),
                                   static_cast<int32_t>(fr), 0);
    joint->id = stream.ReadInt();
    joint->parentID = stream.ReadInt();
    joint->opposingID = stream.ReadInt();
    joint->connectedID = stream.ReadInt();
    if (joint->parentID == -1) {
      ++roots;
      continue;
    }
    // Offsets become positions by adding the parent's: it must come first.
    bool earlier = false;
    // The search stops before i, so a joint that names itself or a later joint is refused as well.
    for (int32_t k = 0; k < i && !earlier; ++k) earlier = pose->Joints[k]->id == joint->parentID;
    if (!earlier) return Refuse(why, "a parent that is not an earlier joint");
  }
  // Reads inside the loop are not tested one by one; a stream that ran out there is caught here,
  // before the joints are linked.
  if (stream.Failed()) return Refuse(why, "cut short");
  if (roots != 1) return Refuse(why, "not one root");
  pose->SetJointsLinks(0);
  return pose;
}

std::shared_ptr<TPose> LoadPosePreset(const std::string& path) {
  if (!IsRegularFile(path)) return nullptr;
  TStreamRef stream = OpenReadStream(path);
  if (!stream) return nullptr;
  std::string why;
  auto pose = ReadPosePreset(*stream, StripExtension(StripFolder(path)), &why);
  stream->Close();
  if (!pose) {
    RunDebugLog->Out("pose preset skipped (", why, "):", path);
    return nullptr;
  }
  // The picture is optional: if it is missing or cannot be decoded, the preset still loads, just
  // without an Image.
  if (!pose->pathImage.empty() && IsRegularFile(pose->pathImage))
    if (TPixmapRef pixmap = LoadPixmap(pose->pathImage)) pose->Image = TImage::Create(pixmap);
  DebugLine("Pose.pathImage:", pose->pathImage);
  return pose;
}

int32_t LoadPosePresets() {
  const std::string folder = PosesFolder();
  // A reload replaces the list.
  PosePresets.clear();
  CurrentPosePreset = nullptr;
  for (const std::string& entry : ListFolder(folder)) {
    if (ExtractExtension(entry) != "pos") continue;
    if (auto pose = LoadPosePreset(folder + entry)) PosePresets.push_back(pose);
  }
  // Sorting has to come first, because the renumbering follows the order the list is in.
  SortByListOrder(PosePresets);
  MakeListOrderConsecutive(PosePresets);
  if (!PosePresets.empty()) CurrentPosePreset = PosePresets.front();
  return static_cast<int32_t>(PosePresets.size());
}

int32_t SavePosePresetsAll() {
  for (const auto& pose : PosePresets) SavePosePreset(*pose);
  return 0;
}

int32_t RenamePosePreset(TPose& pose, const std::string& newName) {
  // Both paths derive from names, so the file moves while pose.name still gives the old one.
  if (!RenameFile(PresetPath(pose.name), PresetPath(newName))) return -1;
  pose.name = newName;
  return 1;
}
