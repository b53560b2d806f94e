// Every own widget built in an offscreen window and grabbed as the toolkit
// paints it. Each grab must show, byte for byte, the opaque pixels of every
// pixmap the widgets gave their panels, at their places. With
// QUILLORA_GALLERY_DIR set (`make gallery`) the grabs are also written there
// as PNG files to be looked at.
#include <cmath>
#include <cstdlib>

#include "brushes/brush_data.h"
#include "brushes/painting_colors.h"
#include "brushes/tool_settings.h"
#include "foundation/gui_font.h"
#include "foundation/user_folders.h"
#include "gallery_support.h"
#include "platform/image_codecs.h"
#include "platform/temp_folder.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/ui_colors.h"
#include "widgets/color/brush_size_selector.h"
#include "widgets/color/color_gradients.h"
#include "widgets/color/hsb_color_picker.h"
#include "widgets/color/main_color_picker.h"
#include "widgets/color/selected_color_marker.h"
#include "widgets/color/swatches_group.h"
#include "widgets/color/two_color_components_picker.h"
#include "widgets/controls/gadgets_tree.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/pixmap_text_panel.h"
#include "widgets/controls/spinner.h"
#include "widgets/controls/text_field_b.h"
#include "widgets_test_setup.h"

namespace {

// Shared fixture: each test builds its widgets in a fresh window, drives them into the looks
// wanted, then hands the window to Show, which makes the pixel, layout and panel-count checks.
// What a test asserts itself is the state that a picture alone would not explain.
class Gallery : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // Runs before any widget is made, since the label tests pass GuiFont straight to their panels
    // and this is what loads it when it is still unset.
    PrepareGallery();
  }

  TGadgetRef Window(const std::string& title, int32_t w, int32_t h) {
    TGadgetRef win =
        CreateWindow(title, 40, 40, w, h, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    win->SetColor(236, 236, 236);
    return win;
  }

  // minimumPanels is a floor on the shown panels holding an RGBA pixmap, not an exact count. It
  // guards against a grab that passes because nothing was compared; above 0 it also demands at
  // least one compared pixel on a whole-number screen scale.
  void Show(const TGadgetRef& win, const std::string& name, int32_t minimumPanels) {
    ShowInGallery(win, name, minimumPanels);
  }
};

// Each icon set takes one column and its four looks run down it, 28 apart. After 19 sets the next
// band starts 120 lower: set 20 lands at x = 10 + 1 * 28 = 38, with its looks at y = 130, 158, 186
// and 214.
TEST_F(Gallery, ImageButtonsInEveryLook) {
  std::vector<TIconPixmapsRef> sets;
  for (const auto& s : IconsTransformTools) sets.push_back(s);
  for (const auto& s : IconsTools) sets.push_back(s);
  for (const auto& s : IconsLock) sets.push_back(s);
  sets.push_back(IconsResetTool);
  for (const auto& s : IconsSwatches) sets.push_back(s);
  for (const auto& s : IconsArrows) sets.push_back(s);
  sets.push_back(IconsSourceLayer);
  sets.push_back(IconsEye);
  const int32_t columns = 19;
  // The height has room for two bands of looks, so at most 38 sets fit; more icon sets need a
  // taller window, or their buttons fail the check that controls lie inside their holder.
  TGadgetRef win = Window("Image buttons", 10 + columns * 28, 10 + 8 * 30 + 30);
  std::vector<std::shared_ptr<TImageButton>> buttons;
  for (size_t k = 0; k < sets.size(); k++) {
    const int32_t side = sets[k]->Normal->width;
    const int32_t x = 10 + int32_t(k % columns) * 28, y0 = 10 + int32_t(k / columns) * 4 * 30;
    // Look 0 stays as made. Look 1 has no state to set and is reached by a simulated mouse entry,
    // while the last two are set directly.
    for (int32_t look = 0; look < 4; look++) {
      auto b = TImageButton::Make(sets[k], x, y0 + look * 28, side, side, win.get(), 0, owner, "");
      if (look == 1) SimulateMouseEnter(b.get(), 2, 2);
      if (look == 2) b->SetState(TImageButton::ACTIVE);
      if (look == 3) b->SetState(TImageButton::DISABLED);
      buttons.push_back(b);
    }
  }
  // The eye's greyed look.
  auto greyed = TSimpleImageButton::Make(IconsEye->Greyed, 10 + int32_t(sets.size() % columns) * 28,
                                         10 + 4 * 30, 16, 16, win.get(), 0, owner, "");
  // The greyed eye is not in the vector, so the floor covers only the four looks of each set.
  Show(win, "image_buttons", int32_t(buttons.size()));
}

TEST_F(Gallery, SpinnersTextFieldsAndLabels) {
  TGadgetRef win = Window("Spinners and labels", 360, 260);
  std::vector<TSpinnerRef> spinners;
  // The three styles get 12.5, 25 and 37.5, so fractional and whole values are both painted.
  for (int32_t style : {0, 1, 2}) {
    TSpinnerRef s =
        CreateSpinner(10, 10 + style * 30, style == 0 ? 80 : 200, 22, win.get(), style, owner);
    SetSpinnerRange(s, 0, 100, 1);
    SetSpinnerValue(s, 12.5 * (style + 1));
    spinners.push_back(s);
  }
  TSpinnerRef rgb = CreateSpinner(230, 10, 50, 22, win.get(), 0, owner);  // the picker's R, G, B
  SetSpinnerRange(rgb, 0, 255, 0);
  SetSpinnerValue(rgb, 255);
  // Checks the text as well as the picture: the top of the range must read as plain digits, with
  // no decimals.
  EXPECT_EQ(rgb->textfield->Text(), "255");
  TTextFieldBRef field = CreateTextFieldB(10, 100, 150, 20, win.get(), 0, owner);
  field->SetText("Layer name");

  std::vector<std::shared_ptr<TPixmapTextPanel>> labels;
  const std::string name = "A rather long layer name";
  int32_t y = 130;
  // The same name in ever narrower labels: at 200 it must stay whole, and at 25 it must be cut to
  // end in two dots, as asserted further down.
  for (int32_t w : {200, 105, 60, 25}) {
    labels.push_back(TPixmapTextPanel::Make(name, 10, y, w, 18, win.get(), PANEL_PLAIN, GuiFont));
    y += 20;
  }
  labels[1]->Panel->SetColor(0, 0, 128);
  labels[1]->SetTextColor(255, 255, 255);
  auto withIcon = TPixmapTextPanelWithExtraPixmap::Make(
      "", 220, 130, 105, 18, win.get(), PANEL_PLAIN, GuiFont, PixmapClipping->Copy(), 96, 0, 0);
  withIcon->SetUseExtraPixmap(1);
  withIcon->SetText("Clipped layer with a long name");
  // The label's text field holds the string as fitted to the panel, not the one passed to SetText,
  // so the dots can be looked for there.
  EXPECT_NE(withIcon->text.find(".."), std::string::npos);
  EXPECT_EQ(labels[0]->text, name);
  EXPECT_EQ(labels[3]->text.substr(labels[3]->text.size() - 2), "..");
  // The four plain labels and the one with an icon already make five.
  Show(win, "spinners_and_labels", 5);
}

TEST_F(Gallery, TreeWithAFoldedAndASelectedRow) {
  TGadgetRef win = Window("Elements", 230, 220);
  auto tree = std::make_shared<TGadgetsTreeB>();
  tree->MakeGadgetsTreeB(3, 5, 224, 210, win.get(), LoadInterfacePixmap("i_expanded.png"),
                         LoadInterfacePixmap("i_collapsed.png"));
  tree->SetOffsets(16, 5, 10);
  tree->Owner = owner;
  // Builds one row: an eye button, a kind icon picked by index from the strip, and a label. The
  // node is returned so that the test can nest rows under it, fold it or press its label.
  const auto row = [&](const TgtNodeRef& parent, int32_t position, int32_t icon,
                       const std::string& text, bool panelRow) {
    TgtNodeRef node = tree->AddNode(18, parent, position, nullptr);
    // The row's colours are settled before the label is made, because the label's panel copies
    // them below; set later, the label would stand out from its row.
    if (panelRow) node->redBack = node->greenBack = node->blueBack = 210;
    node->SetBackColor();
    auto eye =
        TImageButton::Make(IconsEye->Copy(), 3, 0, 16, 16, node->Group.get(), 0, nullptr, "");
    node->Gadget1 = node->AddGadget(eye, 1);
    auto kind = CreatePanel(24, 0, 12, 12, node->Group.get());
    kind->SetPixmap(IconStripTreeView->icons[icon]);
    node->Gadget2 = node->AddGadget(kind, 1);
    auto label =
        TPixmapTextPanelWithExtraPixmap::Make(text, 38, 0, 105, 18, node->Group.get(), PANEL_ACTIVE,
                                              GuiFont, PixmapClipping->Copy(), 0, 0, 0);
    label->Panel->SetColor(node->redBack, node->greenBack, node->blueBack);
    node->Gadget3 = node->AddGadget(label, 2);
    return node;
  };
  TgtNodeRef panel = row(nullptr, 0, 0, "Panel 1", true);
  TgtNodeRef group = row(panel, 0, 1, "Layers Group 1", false);
  row(group, 0, 5, "Layer 2", false);
  TgtNodeRef selected = row(group, 1, 5, "Background layer with a long name", false);
  TgtNodeRef folded = row(panel, 1, 1, "Layers Group 2", false);
  row(folded, 0, 5, "Hidden by the fold", false);
  TgtNodeRef other = row(nullptr, 1, 0, "Panel 2", true);
  row(other, 0, 8, "Texts", false);
  tree->ExpandNodeKids(tree->Root.get());
  // Folded after the expand call, so that the call cannot open it again, and before Refresh, which
  // lays the rows out by these flags.
  folded->kidsExpanded = 0;
  std::static_pointer_cast<TImageButton>(panel->Gadget1)->SetState(TImageButton::ACTIVE);
  tree->Refresh();
  // Selects through a press on the label, as a user would, instead of setting SelectedNode; the
  // events are pumped before the result is read.
  SimulateMousePress(selected->Gadget3.get(), 1, 5, 5);
  Pump();
  EXPECT_EQ(tree->SelectedNode, selected);
  EXPECT_TRUE(folded->Kids[0]->Group->Hidden());
  // Seven of the eight rows stay shown with three gadgets each, so ten is a loose floor.
  Show(win, "tree", 10);
}

TEST_F(Gallery, StripsSquaresAndTheHsbPicker) {
  TGadgetRef win = Window("Strips and squares", 500, 300);
  TPixmapRef marker = LoadInterfacePixmap("i_color_marker.png");
  TPixmapRef markerB = LoadInterfacePixmap("i_color_markerB.png");
  std::vector<TColorComponentPickerRef> strips;
  for (int32_t kind : {0, 1, 2}) {
    strips.push_back(
        CreateColorComponentPicker(10, 10 + kind * 27, 200, 22, win.get(), kind, owner, marker, 0));
    strips.back()->SetComponentValue(kind == 0 ? 120 : 60);
  }
  auto hsb = THSBColorPicker::Make(250, 10, 200, 22, win.get(), owner, marker, 0);
  hsb->SetRGB(40, 120, 200);
  std::vector<TTwoColorComponentsPickerRef> squares;
  for (int32_t kind : {0, 1, 2}) {
    // The squares start at x = 10, 170 and 330; the last ends at 480, inside the 500 wide window.
    squares.push_back(CreateTwoColorComponentsPicker(10 + kind * 160, 120, 150, 150, win.get(),
                                                     kind, owner, markerB));
    squares.back()->SetComponentsValues(kind == 0 ? 70 : 200, 40);
  }
  // Redraws the first square's pixmap in place for another value; the box is updated afterwards so
  // that the panel shows the new picture.
  UpdateSBpixmap(squares[0]->Pixmap, 210);
  squares[0]->UpdateColorBox();
  // Only seven widgets are made here, so the floor of twelve needs some of them to show several
  // panels.
  Show(win, "strips_and_squares", 12);
}

TEST_F(Gallery, PickerWindowOnRedAndOnTransparent) {
  for (bool transparent : {false, true}) {
    TGadgetRef win = Window("Color Picker", 415, 200);
    auto picker =
        TMainColorPicker::Make(win.get(), nullptr, LoadInterfacePixmap("i_color_marker.png"),
                               LoadInterfacePixmap("i_color_markerB.png"));
    auto color = std::make_shared<TColor>(TColor::Create(255, 0, 0, transparent ? 0.0f : 1.0f));
    // Replaces the red as well, so the second pass has a colour of its own behind zero alpha.
    if (transparent) color->Set(40, 160, 90, 0);
    picker->InitByColorObject(color);
    Show(win, transparent ? "picker_transparent" : "picker_red", 8);
    // Each pass has its own window, freed before the next one opens.
    win->Free();
  }
}

// Writes a black dot whose alpha is full up to hardness, a share of the radius, and then falls in
// a straight line to 0 at the rim. The radius stops one pixel short of half the side, so the
// outermost pixels stay transparent: with side 12 the centre is 5.5 and the radius 5, and column 0
// is already 5.5 away. The side must be above 2 for the radius to be positive.
void SaveSoftDot(const std::string& path, int32_t side, double hardness) {
  TPixmapRef p = TPixmap::Create(side, side, PF_RGBA8888);
  const double c = (side - 1) / 2.0, r = side / 2.0 - 1;
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      const double d = std::hypot(x - c, y - c) / r;
      // The two outer tests come first so that hardness 1 never reaches the division by 1 -
      // hardness. With hardness 0.2, a distance of 0.6 gives 0.4 / 0.8, half alpha.
      const double a = d >= 1 ? 0 : d <= hardness ? 1 : (1 - d) / (1 - hardness);
      p->WritePixel(x, y, uint32_t(std::lround(a * 255)) << 24);
    }
  // A failed ASSERT leaves only this helper; the calling test runs on and meets the missing image
  // when it loads the set.
  ASSERT_TRUE(SavePixmapPNG(*p, path, 5));
}

TEST_F(Gallery, SwatchGridsMarkerAndSizeSelector) {
  TTempFolder folder;
  auto savedCustom = GameCustom;
  // A fresh settings object points the brush loader at the temporary folder; the saved one is put
  // back at the end.
  GameCustom = std::make_shared<TGameCustom>();
  GameCustom->pathBrushImages = folder.path + "/";
  const std::string set = GameCustom->pathBrushImages + "gallery_QRK/";
  CreateFolder(set);
  SaveSoftDot(set + "round_bran_.png", 40, 0.9);
  SaveSoftDot(set + "soft_bran_.png", 60, 0.2);
  SaveSoftDot(set + "dot.png", 12, 1.0);
  // Emptied first, so the count of one below can only come from the folder just written.
  BrushDataSets.clear();
  LoadBrushDataSets();
  ASSERT_EQ(BrushDataSets.size(), 1u);
  TBrushDataSetRef brushes = BrushDataSets.front();

  TGadgetRef win = Window("Swatches, marker and size", 360, 260);
  auto colors = TSwatchesGroup::MakeColorSwatches(10, 10, 17, 17, 6, 3, 2, win.get(), owner);
  // The casts are needed because values with the top bit set do not fit a signed 32-bit integer,
  // and a braced list refuses the narrowing. 0x00FFFFFF fits without one; it is the sole entry
  // here with a zero top byte, the alpha.
  colors->InitColors_FirstPart({int32_t(0xFF0000FFu), int32_t(0xFF00FF00u), int32_t(0xFFFF0000u),
                                int32_t(0xFF00FFFFu), 0x00FFFFFF, int32_t(0xFF000000u),
                                int32_t(0xFFFFFFFFu), int32_t(0xFF808080u), int32_t(0xFF3060C0u)});
  colors->InitColors_SecondPart({int32_t(0xFF204080u), int32_t(0xFFC0A060u)});
  colors->Swatch[1][0]->MarkAsSelected();
  auto brushGrid = TSwatchesGroup::MakeBrushSwatches(120, 10, 50, 50, 3, 2, win.get(), owner);
  brushGrid->SetBrushDataSet(brushes, brushes->List.front());

  TColorRef savedPrimary = PrimaryColor, savedSecondary = SecondaryColor;
  // An opaque colour against a fully transparent one, in place before the marker is made and
  // updated.
  PrimaryColor = std::make_shared<TColor>(TColor::Create(200, 30, 30, 1));
  SecondaryColor = std::make_shared<TColor>(TColor::Create(0, 0, 0, 0));
  auto marker = TSelectedColorMarker::Make(10, 130, 30, 30, win.get(),
                                           LoadInterfacePixmap("i_color_marker_swap.png"), owner);
  marker->Update();

  auto tool = std::make_shared<TBrushTool>();
  tool->Make("gallery", brushes->List.front());
  // The dabs are loaded before the size selector is given the tool, whose dab picture it has to
  // show; the assertion below confirms that a pixmap arrived.
  tool->BrushData->LoadDataDabs();
  tool->sizeDefault = 28;
  auto size = TBrushSizeSelector::Make(120, 130, win.get(), IconsArrows[1], IconsArrows[0],
                                       IconsArrows[2], IconsArrows[3], 1000, owner);
  size->SetSize(28);
  size->SetDabPixmap(*tool);
  ASSERT_TRUE(size->DabPixmapPanel->Pixmap());
  Show(win, "swatches_marker_size", 20);

  // Restored only after Show, as the widgets may still be painted from these globals during the
  // grab. The brush sets are emptied so that the temporary one does not linger into later tests.
  PrimaryColor = savedPrimary;
  SecondaryColor = savedSecondary;
  BrushDataSets.clear();
  GameCustom = savedCustom;
}

}  // namespace
