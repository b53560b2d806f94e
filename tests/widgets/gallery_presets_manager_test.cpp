// The Presets Manager with a chosen brush row and the New Name window over
// it, as the toolkit paints them; with QUILLORA_GALLERY_DIR set the grabs
// are written out to be looked at.
#include "gallery_support.h"
#include "presets_manager_setup.h"

namespace {

class GalleryPresetsManager : public PresetsManagerFixture {
 protected:
  void SetUp() override {
    PresetsManagerFixture::SetUp();
    PrepareGallery();
    Open();
    ChooseRow(1);
  }
};

TEST_F(GalleryPresetsManager, Manager) {
  ShowInGallery(managerWindow, "presets_manager", 0);
  EXPECT_EQ(manager->LBPresetList->SelectedItem(), 1);
}

TEST_F(GalleryPresetsManager, NewName) {
  Click(manager->Brename);
  ASSERT_FALSE(renameWindow->Hidden());
  ShowInGallery(renameWindow, "presets_manager_new_name", 0);
  EXPECT_EQ(GGrename->TFtext->GetText(), "Ink");
}

}  // namespace
