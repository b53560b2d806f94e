// The Brush Images Manager with an image cut, and the Enter Name dialog, as
// the toolkit paints them. Each grab is checked against the pixmaps of its
// shown panels and, with QUILLORA_GALLERY_DIR set, written out.
#include "brush_images_manager_setup.h"

namespace {

using namespace brush_manager_test;

using GalleryBrushManager = BrushManagerTest;

TEST_F(GalleryBrushManager, ManagerWithCutPressed) {
  managerWindow->Show();
  ClickCell(1, 0);
  Press(manager->BcutBrush);
  ASSERT_EQ(manager->BcutBrush->State(), 1);
  SimulateMouseMove(manager->SwatchesGroup->Panel.get(), 25, 25);
  Pump();
  ASSERT_EQ(manager->BrushImageNameLabel->Text(), "Brush image: dot");
  ShowInGallery(managerWindow, "brush_images_manager", 4);
}

TEST_F(GalleryBrushManager, EnterName) {
  nameWindow->Show();
  GGsetName->Init(TGGsetName::BRUSH_IMAGE_NAME, "Enter the name for the defined brush image.",
                  nullptr);
  GGsetName->TFname->SetText("my brush");
  ShowInGallery(nameWindow, "enter_name", 0);
}

}  // namespace
