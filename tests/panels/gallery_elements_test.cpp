// The Elements window's grabs for the gallery: the fixture board with a
// hidden group, a source layer and a selected row, once per parameters
// panel. Each grab must show the pixmaps the rows and panels gave, and is
// written as a PNG when QUILLORA_GALLERY_DIR is set.
#include <functional>
#include <vector>

#include "elements_test_setup.h"
#include "widgets/gallery_support.h"

namespace {

class GalleryElements : public ElementsTest {
 protected:
  void SetUp() override {
    PrepareGallery();
    ElementsTest::SetUp();
    MakeFixtureBoard();
    hires->hidden = 1;
    plain->clippedTransparency = 1;
    first->SelectionSourceLayer = painted;
    painted->name = "A layer with a name too long for its row";
    GGtreeView->Init();
    GGtreeView->Tree->ExpandNodeKids(GGtreeView->Tree->Root.get());
    GGtreeView->Tree->Refresh();
    window->Show();
    Pump();
  }
};

TEST_F(GalleryElements, TheWindowWithEachParametersPanel) {
  struct TCase {
    const char* name;
    std::function<TLayerElementRef()> select;
  };
  const std::vector<TCase> cases = {
      {"panel", [&] { return first; }},
      {"border", [&] { return TLayerElementRef(first->BorderSplineLayer); }},
      {"layers_group", [&] { return colour; }},
      {"bitmap_layer", [&] { return painted; }},
      {"splines_layer", [&] { return splines; }},
      {"mask", [&] { return painted->Mask; }},
      {"hires_layer", [&] { return hiresLayer; }},
      {"texts_group", [&] { return second->TextsGroups->front(); }},
      {"text", [&] { return text; }},
      {"poses_group", [&] { return second->PosesGroups->front(); }},
      {"pose", [&] { return pose; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClickRow(c.select());
    ShowInGallery(window, std::string("elements_") + c.name, 20);
  }
}

}  // namespace
