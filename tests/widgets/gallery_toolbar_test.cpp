// The toolbar as the main window shows it, once per selection that brings
// a different set of sections: a panel (view, snap), a colour layer with the
// brush (view, colours, brush), a splines layer (view, colours, spline) and
// a mask with the view toggles on. Each grab is checked against the pixmaps
// of its shown panels and, with QUILLORA_GALLERY_DIR set, written out.
#include <functional>
#include <memory>
#include <string>

#include "board_fixture.h"
#include "brushes/painting_colors.h"
#include "brushes/tool_settings.h"
#include "gallery_support.h"
#include "tools/tool_engine.h"
#include "tools/tools_module.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolbar/toolbar_module.h"
#include "widgets_test_setup.h"

namespace {

class GalleryToolbar : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    InitToolsModule();
    InitToolbarModule();
    PrepareGallery();
    boards.Start();
    main =
        CreateWindow("Quillora", 20, 20, 1200, 30, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    main->SetColor(236, 236, 236);
    GGToolbar = TGGToolbar::Make(0, 0, main->ClientWidth(), 30, main.get());
    GGToolbar->Group->Show();
    ActiveTool = std::make_shared<TBrushTool>();
    PrimaryColor = std::make_shared<TColor>(TColor::Create(200, 40, 30, 1.0f));
    SecondaryColor = std::make_shared<TColor>(TColor::Create(40, 90, 220, 1.0f));
    panel = boards.board->AddPanel(100, 100, 300, 200, 0);
    ASSERT_TRUE(panel);
    auto group = panel->AddLayersGroup(0, 0);
    layer = group->AddNewBitmapLayer(0);
    splines = group->AddNewSplinesLayer(0);
    ASSERT_TRUE(layer && splines);
  }
  void TearDown() override {
    main->Free();
    GGToolbar = saved.toolbar;
    ActiveTool = saved.tool;
    PrimaryColor = saved.primary;
    SecondaryColor = saved.secondary;
    AlphaOnlyLayerSelected = 0;
    ShowGrid = saved.grid;
    ViewFlippedHorizontally = 0;
    ViewMirrorFactorX = 1;
    layer = splines = nullptr;
    panel = nullptr;
    boards.Stop();
    ResetToolbarHooks();
    ResetWidgetsHooks();
    WidgetTest::TearDown();
  }
  void Grab(TLayerElement* element, const std::string& name, int32_t minimumPanels) {
    ChangeSelectedElementB(element);
    GGToolbar->UpdateGadgets();
    Pump();
    ShowInGallery(main, "toolbar_" + name, minimumPanels);
  }

  struct TSaved {
    std::shared_ptr<TGGToolbar> toolbar = GGToolbar;
    std::shared_ptr<TTool> tool = ActiveTool;
    TColorRef primary = PrimaryColor, secondary = SecondaryColor;
    int32_t grid = ShowGrid;
  } saved;
  TBoardFixture boards;
  TGadgetRef main;
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TBitmapLayer> layer, splines;
};

TEST_F(GalleryToolbar, EverySection) {
  // View buttons, spacers and the two switches; then the section's own.
  Grab(panel.get(), "panel", 16);
  EXPECT_FALSE(GGToolbar->GGpanel->Group->Hidden());
  Grab(layer.get(), "colour_layer_brush", 19);
  EXPECT_FALSE(GGToolbar->GGbrush->Group->Hidden());
  EXPECT_FALSE(GGToolbar->GGcolor->Group->Hidden());
  Grab(splines.get(), "splines_layer", 17);
  EXPECT_FALSE(GGToolbar->GGspline->Group->Hidden());
  // Pressed looks: the grid and a flip on, on a mask's black and
  // transparent.
  ShowGrid = 1;
  ViewFlippedHorizontally = 1;
  ViewMirrorFactorX = -1;
  ASSERT_EQ(layer->AddMaskLayer(0), 0);
  Grab(layer->Mask.get(), "mask_toggles_on", 19);
}

}  // namespace
