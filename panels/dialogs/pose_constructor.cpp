#include "panels/dialogs/pose_constructor.h"

std::shared_ptr<TGGPoseConstructor> GGPoseConstructor;

std::shared_ptr<TGGPoseConstructor> TGGPoseConstructor::Make(int32_t x, int32_t y, int32_t width,
                                                             int32_t height, TGadget* parent) {
  auto dialog = MakeFillingGroup<TGGPoseConstructor>(x, y, width, height, parent);
  dialog->PECanvas = CreateCanvas(10, 35, 800, 780, dialog->Group.get());
  return dialog;
}

int32_t TGGPoseConstructor::Init() {
  return 0;
}

int32_t TGGPoseConstructor::Logic() {
  return 0;
}

int32_t TGGPoseConstructor::Draw() {
  return 0;
}
