// A pose preset file (".pos"): a preset that reads is linked and copied.
#include "fuzz_support.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_presets.h"
#include "vector/vector_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool done = false;
  if (!done) {
    done = true;
    InitFuzzModules();
    InitVectorModule();
  }
  TMemoryStream stream(data, static_cast<int64_t>(size));
  double sum = 0;
  if (auto pose = ReadPosePreset(stream, "fuzz")) {
    auto copy = pose->Copy(nullptr, nullptr);
    for (const auto& joint : copy->Joints) sum += joint->x + joint->distParentMax;
    copy->DeleteData();
    pose->DeleteData();
  }
  return sum == 1.5 ? 1 : 0;
}
