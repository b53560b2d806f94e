// A poses group's "pogr" chunk (variables, poses with their joints). A
// group that loads is placed again, its joint trees walked and saved again.
#include "fuzz_layers.h"
#include "vector/poses/pose.h"
#include "vector/poses/poses_group.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzLayers layers(0);
  auto group = std::make_shared<TPosesGroup>();
  group->Make(layers.panel.get());
  TMemoryStream stream(data, static_cast<int64_t>(size));
  LoadErrorMessage.clear();
  TChunkReader reader(stream, "Load board");
  double sum = 0;
  if (group->Load(reader) == 1) {
    group->TransformToStoredPanelPosition();
    for (const auto& element : *group->Poses) {
      auto& pose = dynamic_cast<TPose&>(*element);
      for (const auto& joint : pose.Joints)
        sum += joint->x + pose.CenterJoint->HasChild(joint.get());
      pose.Transform(pose.x, pose.y, 1, 1, 30, 0.5, 1);
    }
    SaveAgain(*group);
  }
  group->DeleteData();
  return sum == 1.5 ? 1 : 0;
}
