// Every element toolbox as the Tools window shows it (250 x 600), with each
// option group of the bitmap and splines toolboxes chosen through its
// button. Each grab is checked against the pixmaps of its shown panels and,
// with QUILLORA_GALLERY_DIR set, written out to be looked at.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "brushes/brush_data.h"
#include "brushes/other_tool_settings.h"
#include "brushes/pixel_helpers.h"
#include "brushes/tool_settings.h"
#include "foundation/user_folders.h"
#include "gallery_support.h"
#include "platform/temp_folder.h"
#include "splines_toolbox_setup.h"
#include "tools/brush_engine.h"
#include "tools/tools_module.h"
#include "tools_state_setup.h"
#include "vector/perspective/perspective.h"
#include "vector/poses/pose.h"
#include "vector/text/text.h"
#include "widgets/toolbar/presets_window.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"

namespace {

using B = TGGbitmapLayer;

class GalleryToolboxes : public SplinesToolboxFixture {
 protected:
  void SetUp() override {
    InitToolsModule();
    SplinesToolboxFixture::SetUp();
    PrepareGallery();
    pathPresets = GameCustom->pathPresetsTools;
    GameCustom->pathPresetsTools = presets.path + "/";
    MakePenAndInkPresets(MakeHardRoundBrushData());
    // The one-pixel pen the oval previews outline with.
    auto pixel = std::make_shared<TBrushTool>();
    pixel->Make("pixel brush", MakePixelBrushData());
    pixel->antialiasing = 0;
    PixelBrushTool = pixel;
    // The toolboxes again, into a titled window of the Tools window's size.
    ToolsWindow->Free();
    ToolsWindow =
        CreateWindow("Tools", 40, 40, 250, 600, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    ToolsWindow->SetColor(236, 236, 236);
    MakeElementToolboxes();
    bitmap = group->AddNewBitmapLayer(0);
    ASSERT_TRUE(bitmap);
  }
  void TearDown() override {
    ForgetElementToolboxes();
    ToolsWindow->Free();
    GameCustom->pathPresetsTools = pathPresets;
    saved.Restore();
    bitmap = nullptr;
    SplinesToolboxFixture::TearDown();
  }

  // What selecting a row of the Elements window does to the Tools window.
  static void Select(TLayerElement* element) {
    ChangeSelectedElementB(element);
    ShowElementToolbox();
  }
  // An element no list holds yet, made active by hand.
  static void SelectByHand(TLayerElementRef& active, const TLayerElementRef& element) {
    ChangeSelectedElementB(nullptr);
    active = element;
    SelectedElement = element;
    ShowElementToolbox();
  }
  void Grab(const std::string& name, int32_t minimumPanels) {
    Pump();
    ShowInGallery(ToolsWindow, "toolbox_" + name, minimumPanels);
  }
  // The shown controls of a row holder lie inside the client's width, which
  // the vertical scroll bar leaves free, and overlap no other (a label under
  // its spinner loses its end). x is the holder's place in the client.
  static void ExpectRowsApart(TGadget* holder, int32_t x, int32_t clientWidth,
                              const std::string& name) {
    std::vector<TGadget*> shown;
    for (const TGadgetRef& control : holder->kids)
      if (!control->Hidden(true)) shown.push_back(control.get());
    for (size_t a = 0; a < shown.size(); a++) {
      TGadget& c = *shown[a];
      EXPECT_LE(x + c.X() + c.Width(), clientWidth) << name << ": " << c.Text();
      for (size_t b = a + 1; b < shown.size(); b++) {
        TGadget& d = *shown[b];
        const bool apart = c.X() + c.Width() <= d.X() || d.X() + d.Width() <= c.X() ||
                           c.Y() + c.Height() <= d.Y() || d.Y() + d.Height() <= c.Y();
        EXPECT_TRUE(apart) << name << ": \"" << c.Text() << "\" " << c.X() << "," << c.Y() << " "
                           << c.Width() << "x" << c.Height() << " and \"" << d.Text() << "\" "
                           << d.X() << "," << d.Y() << " " << d.Width() << "x" << d.Height();
      }
    }
  }
  // The same for every shown option group of a toolbox's scroll client.
  static void ExpectLaidOutInClient(const TGadgetRef& client, const std::string& name) {
    for (const TGadgetRef& group : client->kids)
      if (!group->Hidden(true)) ExpectRowsApart(group.get(), group->X(), client->Width(), name);
  }

  TSavedTools saved;
  std::string pathPresets;
  TTempFolder presets;
  std::shared_ptr<TBitmapLayer> bitmap;
};

TEST_F(GalleryToolboxes, BitmapLayerWithEachOptionGroup) {
  struct Case {
    const char* name;
    TGadgetRef B::*button;
    std::function<void()> then;
  };
  const std::vector<Case> cases = {
      {"bitmap_brush", &B::IBbrush, nullptr},
      {"bitmap_brush_blend", &B::IBbrush,
       [] { SimulateClick(GGbitmapLayer->GGbrush->BmodeBlend.get()); }},
      {"bitmap_eraser", &B::IBeraser, nullptr},
      {"bitmap_bucket", &B::IBbucket, nullptr},
      {"bitmap_gradient", &B::IBgradient, nullptr},
      {"bitmap_eye_dropper", &B::IBeyeDropper, nullptr},
      {"bitmap_lasso", &B::IBlasso, nullptr},
      {"bitmap_magic_wand", &B::IBmagicWand, nullptr},
      {"bitmap_transform", &B::IBtransform, nullptr},
  };
  Select(bitmap.get());
  ASSERT_EQ(ActiveToolbox, GGbitmapLayer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press((*GGbitmapLayer).*c.button);
    if (c.then) c.then();
    Pump();
    EXPECT_EQ(Look((*GGbitmapLayer).*c.button), TImageButton::ACTIVE);
    ExpectLaidOutInClient(GGbitmapLayer->ScrGroup, c.name);
    Grab(c.name, 9);
  }
  Press(GGbitmapLayer->IBbrush);
  EXPECT_EQ(CurrentBrushTool->kind, 1);
}

TEST_F(GalleryToolboxes, BitmapToolboxOfAMask) {
  // The eye dropper chosen on the layer gives way to the brush on its mask.
  Select(bitmap.get());
  Press(GGbitmapLayer->IBeyeDropper);
  bitmap->AddMaskLayer(0);
  ASSERT_TRUE(bitmap->Mask);
  Select(bitmap->Mask.get());
  ASSERT_EQ(ActiveToolbox, GGbitmapLayer);
  EXPECT_EQ(Look(GGbitmapLayer->IBeyeDropper), TImageButton::DISABLED);
  EXPECT_EQ(Look(GGbitmapLayer->IBtransform), TImageButton::DISABLED);
  EXPECT_EQ(Look(GGbitmapLayer->IBbrush), TImageButton::ACTIVE);
  Grab("bitmap_mask", 9);
}

TEST_F(GalleryToolboxes, SplinesLayerWithEachOptionGroup) {
  using S = TGGsplinesLayer;
  struct Case {
    const char* name;
    TGadgetRef S::*button;
  };
  Select(layer.get());
  ASSERT_EQ(ActiveToolbox, GGsplinesLayer);
  for (const Case& c :
       {Case{"splines_make", &S::IBmakeSpline}, Case{"splines_eye_dropper", &S::IBeyeDropper},
        Case{"splines_modify", &S::IBpointer}, Case{"splines_move", &S::IBmove}}) {
    SCOPED_TRACE(c.name);
    Press((*GGsplinesLayer).*c.button);
    EXPECT_EQ(Look((*GGsplinesLayer).*c.button), TImageButton::ACTIVE);
    ExpectLaidOutInClient(GGsplinesLayer->ScrGroup, c.name);
    Grab(c.name, 8);
  }
  Press(GGsplinesLayer->IBmakeSpline);
  const TGadgetRef oval = GGsplinesLayer->GGmakeSpline->BsplineShapeOval;
  SimulateMousePress(oval.get(), 1, 6, oval->Height() / 2);
  SimulateMouseRelease(oval.get(), 1, 6, oval->Height() / 2);
  Pump();
  EXPECT_EQ(oval->State(), 1);
  Grab("splines_make_oval", 9);
}

// A shorter Tools window: the tallest option groups scroll, and the bar
// takes its width from the client, never from the rows.
TEST_F(GalleryToolboxes, TallOptionGroupsScrollBesideTheirBar) {
  ToolsWindow->SetShape(40, 40, 250, 300);
  struct Case {
    const char* name;
    std::function<void()> show;
    std::function<TGadgetRef()> scroll, client;
  };
  const std::vector<Case> cases = {
      {"bitmap_brush_scrolled",
       [&] {
         Select(bitmap.get());
         Press(GGbitmapLayer->IBbrush);
       },
       [] { return GGbitmapLayer->ScrollPanel; }, [] { return GGbitmapLayer->ScrGroup; }},
      {"splines_modify_scrolled",
       [&] {
         Select(layer.get());
         Press(GGsplinesLayer->IBpointer);
       },
       [] { return GGsplinesLayer->Scroll; }, [] { return GGsplinesLayer->ScrGroup; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    Pump();
    const TGadgetRef scroll = c.scroll(), client = c.client();
    EXPECT_LT(scroll->Height(), client->Height());
    EXPECT_LT(client->Width(), scroll->Width());  // the bar is shown
    ExpectLaidOutInClient(client, c.name);
    Grab(c.name, 4);
  }
}

TEST_F(GalleryToolboxes, FrameWithItsModifyAndTransformGroups) {
  Select(frame.get());
  ASSERT_EQ(ActiveToolbox, GGborderSpline);
  ExpectLaidOutInClient(GGborderSpline->ScrGroup, "frame");
  Grab("frame_modify", 6);
  Press(GGborderSpline->IBrotate);
  EXPECT_EQ(Look(GGborderSpline->IBrotate), TImageButton::ACTIVE);
  Grab("frame_rotate", 6);
}

TEST_F(GalleryToolboxes, TransformToolboxesAndAGroup) {
  struct Case {
    const char* name;
    std::function<void()> select;
    std::function<TGadgetsGroupRef()> shown;
    int32_t panels;
  };
  const std::vector<Case> cases = {
      {"panel", [&] { Select(panel.get()); }, [] { return GGpicturePanel; }, 8},
      {"pose", [] { SelectByHand(ActivePose, std::make_shared<TPose>()); }, [] { return GGpose; },
       4},
      {"text", [] { SelectByHand(ActiveText, std::make_shared<TText>()); }, [] { return GGtext; },
       1},
      {"perspective", [] { SelectByHand(ActivePerspective, std::make_shared<TPerspective>()); },
       [] { return GGperspective; }, 4},
      {"layers_group", [&] { Select(group.get()); }, [] { return GGlayersGroup; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.select();
    EXPECT_EQ(ActiveToolbox, c.shown());
    if (auto box = std::dynamic_pointer_cast<TGGtransformToolbox>(c.shown()); box && box->Scroll) {
      const TGadgetRef client = box->Scroll->ScrollClient();
      ExpectRowsApart(client.get(), 0, client->Width(), c.name);
    }
    Grab(c.name, c.panels);
  }
}

}  // namespace

namespace {

// The Presets window beside the bitmap toolbox, its second brush's row
// pressed by a click.
TEST_F(GalleryToolboxes, PresetsWindowWithAPressedRow) {
  const TGadgetRef savedWindow = PresetsWindow;
  const std::shared_ptr<TBrushPresetsList> savedList = GGbrushPresetsList;
  PresetsWindow =
      CreateWindow("Presets", 300, 40, 160, 240, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
  PresetsWindow->SetColor(236, 236, 236);
  // A one-tone brush: its picture has fully opaque pixels to compare (a
  // soft edge blends with the window).
  BrushPresets.back()->oneTone = 1;
  GGbrushPresetsList = TBrushPresetsList::Make(0, 0, PresetsWindow->ClientWidth(),
                                               PresetsWindow->ClientHeight(), PresetsWindow.get());
  GGbrushPresetsList->Init();
  Select(bitmap.get());
  GGbrushPresetsList->UpdateGadgets();
  ASSERT_EQ(GGbrushPresetsList->BrushToolsButtons.size(), 2u);
  SimulateClick(GGbrushPresetsList->BrushToolsButtons[1].get());
  Pump();
  EXPECT_EQ(CurrentBrushTool, BrushPresets.back());
  EXPECT_EQ(GGbrushPresetsList->BrushToolsButtons[1]->State(), 1);
  EXPECT_EQ(GGbrushPresetsList->BrushToolsButtons[0]->State(), 0);
  ShowInGallery(PresetsWindow, "presets_window", 2);
  PresetsWindow->Free();
  PresetsWindow = savedWindow;
  GGbrushPresetsList = savedList;
}

}  // namespace
