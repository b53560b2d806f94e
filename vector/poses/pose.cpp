#include "vector/poses/pose.h"

#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/stream.h"

std::list<TPoseRef> PosePresets;
TPoseRef CurrentPosePreset;
TColorRef PoseColor;

namespace {
constexpr int32_t PoseFileVersion = 1001;
}

int32_t LoadPosePresets() {
  PosePresets.clear();
  CurrentPosePreset = nullptr;
  if (!GameCustom) return 0;
  const std::string folder = GameCustom->pathPoses;
  for (const std::string& name : ListFolder(folder)) {
    if (ExtractExtension(name) != "pos") continue;
    TStreamRef stream = OpenReadStream(folder + name);
    if (!stream) continue;
    const int32_t version = stream->ReadInt();
    const bool ok = !stream->Failed() && version == PoseFileVersion;
    stream->Close();
    if (!ok) continue;
    auto pose = std::make_shared<TPose>();
    pose->name = StripExtension(name);
    PosePresets.push_back(pose);
  }
  if (!PosePresets.empty()) CurrentPosePreset = PosePresets.front();
  return 0;
}
