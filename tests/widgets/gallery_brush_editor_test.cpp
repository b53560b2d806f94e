// The Brush Editor as the dialog shows it (585 x 750): on a brush of the
// bitmap layer and on the splines layer's pen, whose coloring and pressure
// controls are disabled. Each grab is checked against the pixmaps of its
// shown panels (swatches, dab and stroke previews) and, with
// QUILLORA_GALLERY_DIR set, written out to be looked at.
#include "brush_editor_setup.h"
#include "gallery_support.h"

namespace {

class GalleryBrushEditor : public BrushEditorFixture {
 protected:
  void SetUp() override {
    // The font first: the swatches print their sizes with it as the sets load.
    PrepareGallery();
    BrushEditorFixture::SetUp();
    editorWindow->SetColor(236, 236, 236);
    editorWindow->Show();
  }
  // No control of a group box overlaps another, and each fits in its box.
  static void ExpectApart(const TGadgetRef& holder) {
    std::vector<TGadget*> shown;
    for (const TGadgetRef& control : holder->kids)
      if (!control->Hidden(true)) shown.push_back(control.get());
    for (size_t a = 0; a < shown.size(); a++) {
      TGadget& c = *shown[a];
      EXPECT_LE(c.X() + c.Width(), holder->ClientWidth()) << c.Text();
      EXPECT_LE(c.Y() + c.Height(), holder->ClientHeight()) << c.Text();
      for (size_t b = a + 1; b < shown.size(); b++) {
        TGadget& d = *shown[b];
        const bool apart = c.X() + c.Width() <= d.X() || d.X() + d.Width() <= c.X() ||
                           c.Y() + c.Height() <= d.Y() || d.Y() + d.Height() <= c.Y();
        EXPECT_TRUE(apart) << "\"" << c.Text() << "\" and \"" << d.Text() << "\"";
      }
    }
  }
  void Grab(const std::string& name) {
    Pump();
    for (const TGadgetRef& box : {editor->TypeGroup, editor->CommonGroup, editor->JitterGroup})
      ExpectApart(box);
    // Three swatches, the dab and the stroke.
    ShowInGallery(editorWindow, "brush_editor_" + name, 5);
  }
};

TEST_F(GalleryBrushEditor, OnABrush) {
  Select(bitmap.get());
  CurrentBrushTool->sizeDefault = 40;
  CurrentBrushTool->sizeFromPressure = 1;
  CurrentBrushTool->opacityDefault = 0.8;
  Open();
  ASSERT_EQ(editor->EditedBrush, CurrentBrushTool);
  EXPECT_FALSE(editor->BcoloringCover->Disabled());
  EXPECT_EQ(editor->BrushImageNameLabel->Text(), "Brush image: round");
  Grab("brush");
}

TEST_F(GalleryBrushEditor, OnTheSplinePen) {
  ShowLayer();
  Open();
  ASSERT_EQ(editor->EditedBrush, SplineBrushTool);
  for (const TGadgetRef& g :
       {editor->BcoloringCover, editor->BcoloringBlend, editor->BtransparencyAdd,
        editor->BpressureSize, editor->BpressureOpacity})
    EXPECT_TRUE(g->Disabled()) << g->Text();
  Grab("spline_pen");
}

}  // namespace
