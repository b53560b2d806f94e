// Swatch grids: cell geometry, hits (never on a shared border line), the
// clicked swatch, colour arrays of the two parts, brush swatches and the
// hover messages to the owner.
#include "brushes/brush_data.h"
#include "widgets/color/swatches_group.h"
#include "widgets_test_setup.h"

namespace {

class Swatches : public WidgetTest {};

TEST_F(Swatches, GeometryAndHits) {
  auto grid = TSwatchesGroup::MakeColorSwatches(5, 5, 17, 17, 6, 3, 2, window.get(), owner);
  EXPECT_EQ(grid->Panel->Width(), 97);  // 6 x 17 - 6 + 1
  EXPECT_EQ(grid->Panel->Height(), 3 * 17 - 3 + 1 + 10);
  EXPECT_EQ(grid->Swatch[1][0]->x, 16);
  EXPECT_EQ(grid->Swatch[0][1]->y, 16);
  EXPECT_EQ(grid->Swatch[0][2]->y, 2 * 16 + 10);  // below the gap
  // Strictly inside a cell's box: a line two cells share belongs to the
  // first one found (column by column); the outer edge and the gap to none.
  EXPECT_EQ(grid->SwatchAt(20, 5), grid->Swatch[1][0]);
  EXPECT_EQ(grid->SwatchAt(16, 5), grid->Swatch[0][0]);
  EXPECT_EQ(grid->SwatchAt(17, 5), grid->Swatch[1][0]);
  EXPECT_EQ(grid->SwatchAt(0, 5), nullptr);
  EXPECT_EQ(grid->SwatchAt(5, 0), nullptr);
  EXPECT_EQ(grid->SwatchAt(5, 40), nullptr);  // in the gap
  EXPECT_EQ(grid->SwatchAt(5, 42), nullptr);  // the lower part's top edge
  EXPECT_EQ(grid->SwatchAt(5, 45), grid->Swatch[0][2]);

  SimulateMousePress(grid.get(), 1, 20, 5);
  SimulateMousePress(grid.get(), 1, 5, 40);  // between cells: reports, keeps the swatch
  Pump();
  EXPECT_EQ(grid->ClickedSwatch, grid->Swatch[1][0]);
  ASSERT_EQ(OwnerReports().size(), 2u);
  EXPECT_EQ(OwnerReports()[1]->data, 0);
  EXPECT_EQ(OwnerReports()[1]->extra, owner);
  EXPECT_TRUE(DrainIds({EVENT_MOUSE_DOWN}).empty());  // swallowed
  // Cells start with their grey, never without a colour.
  EXPECT_EQ(grid->Swatch[3][1]->Color->RGBA, TColor::Create(128, 128, 128, 1).RGBA);
  // The owner answers no "ok": a move sends " " and reports nothing.
  SimulateMouseMove(grid.get(), 20, 5);
  Pump();
  EXPECT_EQ(owner->messages, (std::vector<std::string>{" "}));
  EXPECT_EQ(OwnerReports().size(), 2u);
}

TEST_F(Swatches, ColourArraysReadAndWriteTheirPart) {
  auto grid = TSwatchesGroup::MakeColorSwatches(0, 0, 17, 17, 3, 3, 1, window.get(), owner);
  EXPECT_EQ(grid->GetColorsArray_FirstPart().size(), 3u);
  EXPECT_EQ(grid->GetColorsArray_SecondPart().size(), 6u);
  const int32_t grey = TColor::Create(128, 128, 128, 1).RGBA;
  grid->InitColors_SecondPart({0x11223344, int32_t(0x80FF0000u)});  // fewer than cells
  EXPECT_EQ(grid->GetColorsArray_SecondPart(),
            (std::vector<int32_t>{0x11223344, int32_t(0x80FF0000u), grey, grey, grey, grey}));
  EXPECT_EQ(grid->Swatch[1][1]->Color->B, 255);
  grid->InitColors_FirstPart({1, 2, 3, 4, 5});  // more than cells: the rest is ignored
  EXPECT_EQ(grid->GetColorsArray_FirstPart(), (std::vector<int32_t>{1, 2, 3}));
  // A transparent colour shows the chess pattern, inside the black frame.
  grid->InitColors_FirstPart({0x00FFFFFF});
  auto cell = std::static_pointer_cast<TColorSwatch>(grid->Swatch[0][0]);
  TPixmapRef shown = cell->Panel->Pixmap();
  EXPECT_EQ(shown->ReadPixel(0, 0), 0xFF000000u);
  EXPECT_EQ(shown->ReadPixel(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(shown->ReadPixel(6, 1), 0xFFCCCCCCu);
  cell->MarkAsSelected();
  EXPECT_EQ(cell->Panel->Pixmap()->ReadPixel(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(cell->Panel->Pixmap()->ReadPixel(2, 2), 0xFF000000u);
}

TBrushDataRef Brush(const std::string& name, uint32_t rgba) {
  auto data = std::make_shared<TBrushData>();
  data->name = name;
  data->SwatchPixmap = TPixmap::Create(50, 50, PF_RGBA8888);
  data->SwatchPixmap->ClearPixels(rgba);
  data->SwatchPixmapSelected = TPixmap::Create(50, 50, PF_RGBA8888);
  data->SwatchPixmapSelected->ClearPixels(~rgba | 0xFF000000u);
  return data;
}

TEST_F(Swatches, BrushGridsFillInRowOrderAndSendHoverNames) {
  auto grid = TSwatchesGroup::MakeBrushSwatches(0, 0, 50, 50, 2, 2, window.get(), owner);
  EXPECT_EQ(grid->Panel->Height(), 99);
  auto set = std::make_shared<TBrushDataSet>();
  for (const char* name : {"round_bran_", "chalk", "ink_bran_pen"})
    set->List.push_back(Brush(name, 0xFF102030u));
  grid->SetBrushDataSet(set, set->List.back());
  auto third = std::dynamic_pointer_cast<TBrushSwatch>(grid->Swatch[0][1]);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->BrushData, set->List.back());
  EXPECT_EQ(grid->ClickedSwatch, third);
  EXPECT_EQ(third->Panel->Pixmap(), set->List.back()->SwatchPixmapSelected);
  EXPECT_EQ(grid->Swatch[1][1], nullptr);
  EXPECT_TRUE(grid->AddBrushSwatch(Brush("fourth", 0xFF000000u)));
  // A full grid grows by a row instead of dropping the image.
  auto fifth = grid->AddBrushSwatch(Brush("fifth", 0xFF000000u));
  ASSERT_TRUE(fifth);
  EXPECT_EQ(grid->nY, 3);
  EXPECT_EQ(grid->Swatch[0][2], fifth);
  EXPECT_EQ(grid->Swatch[1][2], nullptr);
  EXPECT_EQ(grid->Panel->Height(), 49 * 3 + 1);

  owner->answer = "ok";
  SimulateMouseMove(grid.get(), 20, 20);  // over "round_bran_"
  SimulateMouseMove(grid.get(), 0, 20);   // on the outer edge: the clicked one's name
  SimulateMouseLeave(grid.get());
  Pump();
  EXPECT_EQ(owner->messages, (std::vector<std::string>{"round", "inkpen", "inkpen"}));
  ASSERT_EQ(OwnerReports().size(), 3u);
  for (const TEventRef& e : OwnerReports()) EXPECT_EQ(e->data, 1);
  EXPECT_TRUE(DrainIds({EVENT_MOUSE_MOVE}).empty());

  // A bigger grid of brushes grows to hold what it is given.
  auto small = TSwatchesGroup::MakeBrushSwatches(0, 120, 50, 50, 1, 3, window.get(), owner);
  small->Panel->SetShape(0, 120, 50, 10);
  small->AddBrushSwatch(Brush("a", 0xFF000000u));
  small->AddBrushSwatch(Brush("b", 0xFF000000u));
  EXPECT_EQ(small->Panel->Height(), 49 + 50);
}

}  // namespace
