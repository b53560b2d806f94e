// Texts: keeping styles while the text changes, breaking into rows, the
// rendered rows and their stacking against slow twins, pinned qboxes
// pixels, tiles, resizing, the texts group, its chunks and undo records.
#include <cmath>

#include "brushes/painting_colors.h"
#include "document/records/undo_manager.h"
#include "platform/gui_application.h"
#include "raster/pixmap_pools.h"
#include "support/slow_text_pixmap.h"
#include "vector/text/text.h"
#include "vector/text/text_change_record.h"
#include "vector/text/text_transform_record.h"
#include "vector/text/text_units.h"
#include "vector/text/texts_group.h"
#include "vector_test_setup.h"

namespace {

// Copies each row through its own row pointer, so two images can be compared as strings with
// nothing assumed about how rows follow each other in memory. It counts four bytes per pixel, so
// it must not be given an A8 pixmap. The size is not part of the result.
std::string Bytes(const TPixmap& p) {
  std::string out;
  for (int32_t y = 0; y < p.height; ++y)
    out.append(reinterpret_cast<const char*>(p.PixelPtr(0, y)), static_cast<size_t>(p.width) * 4);
  return out;
}

}  // namespace

class TextTest : public VectorTest {
 protected:
  void SetUp() override {
    VectorTest::SetUp();
    // The base set-up creates the fonts folder and empties the font lists, so fonts can only be
    // added after it.
    qboxes = AddFont(QBoxesFont, "qboxes.ttf");
    dejavu = AddFont(DejaVuFont, "DejaVuSans.ttf");
    // New characters take their style from these globals; every test starts from 8 px black qboxes
    // unless it calls Style first.
    CurrentTextFont = qboxes;
    CurrentFontSize = 8;
    TextColor->Set(0, 0, 0, 1);
    panel = board->AddPanel(100, 100, 300, 200, 0);
    group = std::dynamic_pointer_cast<TTextsGroup>(panel->AddTextsGroup(0));
  }
  // The panel buffer is only scratch space for rendering, so it is rewound as soon as the text has
  // its tiles.
  std::shared_ptr<TText> NewText(const std::u16string& content) {
    auto text = group->AddNewText(0);
    text->SetText(content, PanelBuffer.get());
    PanelBuffer->ResetPosition();
    return text;
  }
  // Changes only the globals. Existing characters keep their look until UpdateSelection restyles
  // them, and later SetText calls use the new values for added characters.
  void Style(const std::shared_ptr<TIFont>& font, int32_t size, int32_t r, int32_t g, int32_t b) {
    CurrentTextFont = font;
    CurrentFontSize = size;
    TextColor->Set(r, g, b, 1);
  }
  std::shared_ptr<TIFont> qboxes, dejavu;
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TTextsGroup> group;
};

TEST_F(TextTest, ChangingTheTextKeepsTheStylesOfWhatStays) {
  auto text = NewText(u"ABC");
  // The range 1, 1 covers the single character B; the checks below show A's object surviving and
  // C's style unchanged.
  text->UpdateSelection(1, 1, PanelBuffer.get());
  Style(qboxes, 16, 255, 0, 0);
  text->UpdateSelection(1, 1, PanelBuffer.get());
  const auto a = text->Characters[0], b = text->Characters[1], c = text->Characters[2];
  // A third style, unlike that of A, B or C, so the inserted x can be told from a kept character.
  Style(qboxes, 32, 0, 255, 0);
  text->SetText(u"AxBC", PanelBuffer.get());
  // These compare pointers, not styles: the characters that stay must be the very same objects,
  // moved to their new positions.
  EXPECT_EQ(text->Characters[0], a);
  EXPECT_EQ(text->Characters[2], b);
  EXPECT_EQ(text->Characters[3], c);
  EXPECT_EQ(text->Characters[1]->size, 32);
  EXPECT_EQ(b->size, 16);
  // Red is the low byte of the word and alpha the top one, so the mask leaves 255 for pure red.
  EXPECT_EQ(b->RGBA & 0xFFFFFF, 255);
  // The character just after the restyled one keeps its own style.
  EXPECT_EQ(c->size, 8);
  EXPECT_EQ(c->RGBA & 0xFFFFFF, 0);
  text->SetText(u"AxBC", PanelBuffer.get());
  EXPECT_EQ(text->Characters[1]->size, 32);
  // Dropping the first letter moves B and C from positions 2 and 3 to 1 and 2 without replacing
  // them.
  text->SetText(u"xBC", PanelBuffer.get());
  EXPECT_EQ(text->Characters[1], b);
  EXPECT_EQ(text->Characters[2], c);
  // Equal letters: every position its own object.
  text->SetText(u"AA", PanelBuffer.get());
  // With equal letters the old ones match from the front as well as from the back, so one object
  // could end up at two positions. Restyling the middle letter below would then change a neighbour
  // too.
  text->SetText(u"AAA", PanelBuffer.get());
  EXPECT_NE(text->Characters[0], text->Characters[1]);
  EXPECT_NE(text->Characters[1], text->Characters[2]);
  Style(qboxes, 16, 0, 0, 255);
  text->UpdateSelection(1, 1, PanelBuffer.get());
  EXPECT_EQ(text->Characters[0]->size, 32);
  EXPECT_EQ(text->Characters[1]->size, 16);
  EXPECT_EQ(text->Characters[2]->size, 32);
  PanelBuffer->ResetPosition();
}

// A line feed stays as the last character of the row it ends, while a row with nothing but a feed
// has no characters. A feed at the very end opens no further row, so "A\n" is one row.
TEST_F(TextTest, RowsBreakAtLineFeeds) {
  auto text = NewText(u"A\n\nB");
  ASSERT_EQ(text->Lines.size(), 3u);
  EXPECT_TRUE(text->Lines[1].Characters.empty());
  EXPECT_EQ(text->Lines[1].Pixmap->height, text->heightEmptyLine);
  // Half the height of an 8 px qboxes row, which is 12, so the three rows below add up to 12 + 6 +
  // 12 = 30.
  EXPECT_EQ(text->heightEmptyLine, 12 / 2);
  const int32_t row = text->Lines[0].Pixmap->height;
  EXPECT_EQ(text->ComposedTiles->height, row + text->heightEmptyLine + row);
  text->SetText(u"A\n", PanelBuffer.get());
  ASSERT_EQ(text->Lines.size(), 1u);
  EXPECT_EQ(text->Lines[0].Characters.back()->value, 10);
  text->SetText(u"", PanelBuffer.get());
  EXPECT_TRUE(text->Lines.empty());
  // An empty text has no tiles at all, so code that uses them must check for null first.
  EXPECT_FALSE(text->ComposedTiles);
  PanelBuffer->ResetPosition();
}

TEST_F(TextTest, RowsOverlapWithASmallRowDistance) {
  auto text = NewText(u"A\nA");
  text->dyFactor = 0.5;
  text->Render(PanelBuffer.get());
  // The first row advances by 12 * 0.5 = 6 and the last counts in full, so the image is 18 high
  // rather than 24.
  EXPECT_EQ(text->ComposedTiles->height, 12 / 2 + 12);
}

TEST_F(TextTest, StackedRowsEqualTheSlowTwinAtEveryRowDistance) {
  // Rows of different widths and an empty one, stacked apart, with gaps
  // and overlapping; the full block fills its row from the top line to the
  // bottom one.
  auto text = NewText(u"");
  const struct {
    std::shared_ptr<TIFont> font;
    int32_t size, r, g, b;
    const char16_t* add;
  } pieces[] = {{dejavu, 24, 200, 10, 10, u"Wide gy"},
                {dejavu, 36, 10, 150, 220, u"\n\nAj\u2588"},
                {qboxes, 16, 30, 30, 30, u"\nBB"}};
  std::u16string content;
  // The content only grows at its end, so each SetText keeps the earlier pieces' characters and
  // gives the current style to the added ones.
  for (const auto& piece : pieces) {
    Style(piece.font, piece.size, piece.r, piece.g, piece.b);
    content += piece.add;
    text->SetText(content, PanelBuffer.get());
  }
  PanelBuffer->ResetPosition();
  for (double dy : {1.0, 1.4, 0.5, 0.8}) {
    SCOPED_TRACE(dy);
    text->dyFactor = dy;
    // Setting the factor alone leaves the tiles as they were; they must be rebuilt before their
    // size and pixels are read.
    text->Update(PanelBuffer.get());
    std::vector<TPixmapRef> rows;
    for (const TTLine& row : text->Lines) rows.push_back(row.Pixmap);
    // The slow twin is given the size of the composed tiles, so this test checks the pixels and
    // not the size.
    const std::string slow =
        Bytes(*SlowStackedRows(rows, dy, text->ComposedTiles->width, text->ComposedTiles->height));
    EXPECT_EQ(Bytes(*text->ComposedTiles->ConvertToPixmap(PanelBuffer.get())), slow);
    // The rows are stacked by two routes, into tiles and into one pixmap, and both must match the
    // same reference.
    EXPECT_EQ(Bytes(*text->StackRows(PanelBuffer.get())), slow);
    PanelBuffer->ResetPosition();
  }
}

TEST_F(TextTest, QBoxesRowsArePinnedPixels) {
  // "A" at 8 px (4 x 4 box, one pixel in, bottom on the baseline) and "B"
  // at 16 px (6 x 14 from one pixel below the baseline), black and red.
  auto text = NewText(u"A");
  Style(qboxes, 16, 255, 0, 0);
  text->SetText(u"AB", PanelBuffer.get());
  const TTLine& row = text->Lines[0];
  ASSERT_TRUE(row.Pixmap);
  // Advances 6 + 8 = 14, plus 14 / 2 of room; the 16-px font is 24 high.
  EXPECT_EQ(row.Pixmap->width, 21);
  EXPECT_EQ(row.Pixmap->height, 24);
  // The row is drawn as a grid of letters, so a failure prints a readable picture instead of pixel
  // words.
  std::string rendered;
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 21; ++x) {
      const uint32_t p = row.Pixmap->ReadPixel(x, y);
      rendered += (p >> 24) == 0 ? '.' : (p & 0xFF) == 255 ? 'r' : 'k';
    }
    rendered += '\n';
  }
  // The 8-px row box (12 high) is centred: it starts (24 - 12) / 2 = 6 down;
  // its ascender is 7, so "A" covers rows 6 + 3 .. 6 + 6. "B" at 16 px:
  // ascender 14, top 12 above the baseline: rows 2 .. 15, columns 6 .. 11.
  std::string expected;
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 21; ++x) {
      const bool a = y >= 9 && y < 13 && x >= 1 && x < 5;
      const bool b = y >= 2 && y < 16 && x >= 6 && x < 12;
      expected += b ? 'r' : a ? 'k' : '.';
    }
    expected += '\n';
  }
  EXPECT_EQ(rendered, expected);
  // The picture above counts any alpha over zero as covered, so partly covered edge pixels would
  // pass there. Boxes on the pixel grid must have none.
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 21; ++x) {
      const uint32_t alpha = row.Pixmap->ReadPixel(x, y) >> 24;
      EXPECT_TRUE(alpha == 0 || alpha == 255);
    }
  PanelBuffer->ResetPosition();
}

TEST_F(TextTest, MixedDejaVuRowsEqualTheSlowTwin) {
  auto text = NewText(u"Wo");
  const struct {
    int32_t size, r, g, b;
    const char16_t* add;
  } pieces[] = {{12, 200, 10, 10, u"Wo"},
                {36, 10, 150, 220, u"rld f"},
                {20, 30, 30, 30, u"ig\nA"},
                {48, 250, 200, 0, u"VAW"},
                // Boxes that reach over their neighbours': f's hook, j's tail.
                {48, 0, 120, 60, u"\nf"},
                {40, 220, 0, 200, u"jf"},
                {48, 0, 0, 255, u"j"}};
  std::u16string content;
  for (const auto& piece : pieces) {
    Style(dejavu, piece.size, piece.r, piece.g, piece.b);
    content += piece.add;
    text->SetText(content, PanelBuffer.get());
  }
  // The tighter row distance makes the rows overlap in the stacked image, but each row's own
  // pixmap must still hold that row alone.
  text->dyFactor = 0.5;
  text->Render(PanelBuffer.get());
  for (const TTLine& row : text->Lines) {
    // The text is plain ASCII, so narrowing each UTF-16 unit to a char keeps it readable in the
    // trace.
    SCOPED_TRACE(std::string(row.text.begin(), row.text.end()));
    TPixmapRef slow = SlowTextPixmap(row.Pixmap->width, row.Pixmap->height, row.Characters);
    EXPECT_EQ(Bytes(*row.Pixmap), Bytes(*slow));
  }
  PanelBuffer->ResetPosition();
}

TEST_F(TextTest, TilesCutTheImageAndGiveItBack) {
  // The pool first holds opaque tiles given back, so the next cut gets
  // slots with old pixels: the edge tiles must come clear past the image.
  TPixmapRef opaque = TPixmap::Create(200, 140, PF_RGBA8888);
  opaque->ClearPixels(0xFFFFFFFFu);
  // A 200 x 140 image takes 4 x 3 = 12 tiles of 64 pixels, as many as the two cuts of 3 x 2 below
  // need together.
  TComposedTiles::Make(opaque, PF_RGBA8888)->DeleteData();
  TPixmapRef image = TPixmap::Create(130, 70, PF_RGBA8888);
  // No two pixels share a value: 7 * dx = 131 * dy needs a dx of at least 131, wider than the
  // image. A swapped tile or shifted row therefore cannot go unnoticed.
  for (int32_t y = 0; y < 70; ++y)
    for (int32_t x = 0; x < 130; ++x)
      image->WritePixel(x, y, static_cast<uint32_t>(x * 7 + y * 131) | 0x80000000u);
  // The same image given line by line: from column y, with every third
  // line and everything outside the pixels clear.
  std::vector<uint32_t> source(130);
  for (int32_t x = 0; x < 130; ++x) source[x] = static_cast<uint32_t>(x * 7) | 0x80000000u;
  TPixmapRef partial = TPixmap::Create(130, 70, PF_RGBA8888);
  partial->ClearPixels(0);
  for (int32_t y = 0; y < 70; ++y)
    for (int32_t x = y; y % 3 != 0 && x < std::min(130, y + 100); ++x)
      partial->WritePixel(x, y, source[x - y]);
  // A line is its pixels, the column where they start and their count; a default one stands for a
  // clear line. The lambda refers to source, which must outlive the cutting.
  auto byLine = [&source](int32_t y) {
    return y % 3 == 0 ? TImageLine()
                      : TImageLine{reinterpret_cast<const uint8_t*>(source.data()), y, 100};
  };
  const struct {
    const char* form;
    std::shared_ptr<TComposedTiles> tiles;
    TPixmapRef expected;
  } cuts[] = {{"whole image", TComposedTiles::Make(image, PF_RGBA8888), image},
              {"by line", TComposedTiles::Make(130, 70, PF_RGBA8888, byLine), partial}};
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.form);
    ASSERT_EQ(cut.tiles->Pixmaps.size(), 2u);
    ASSERT_EQ(cut.tiles->Pixmaps[0].size(), 3u);
    TPixmapRef back = cut.tiles->ConvertToPixmap(PanelBuffer.get());
    PanelBuffer->ResetPosition();
    EXPECT_EQ(Bytes(*back), Bytes(*cut.expected));
    // Walks the full 192 x 128 area of the tile grid, because converting back gives only the 130 x
    // 70 image and cannot show leftovers beyond it.
    for (int32_t y = 0; y < 128; ++y)
      for (int32_t x = 0; x < 192; ++x)
        if (x >= 130 || y >= 70)
          ASSERT_EQ(cut.tiles->Pixmaps[y / 64][x / 64]->ReadPixel(x % 64, y % 64), 0u)
              << x << "," << y;
  }
  for (const auto& cut : cuts) cut.tiles->DeleteData();
}

TEST_F(TextTest, ExportImagesHoldTheLettersWhereTheTextShowsThem) {
  // The pinned row ("A" 8 px black, "B" 16 px red): on the qboxes grid
  // every glyph doubles exactly, so the image at factor 2 is the one at
  // factor 1 with every pixel doubled.
  auto text = NewText(u"A");
  Style(qboxes, 16, 255, 0, 0);
  text->SetText(u"AB", PanelBuffer.get());
  PanelBuffer->ResetPosition();
  text->x = 140.5;
  text->y = 77.25;
  // Counted before exporting, so the check further down shows that neither export keeps any tiles.
  const int64_t slots = TileBuffer->UsedSlots();
  double tx = 0, ty = 0;
  TPixmapRef one = text->MakeExportImage(1.0, PanelBuffer.get(), tx, ty);
  // Both coordinates are exact in binary, so equality also shows that the position comes back
  // unrounded.
  EXPECT_EQ(tx, 140.5);
  EXPECT_EQ(ty, 77.25);
  TPixmapRef two = text->MakeExportImage(2.0, PanelBuffer.get(), tx, ty);
  ASSERT_TRUE(one && two);
  ASSERT_EQ(one->width, 21);
  ASSERT_EQ(one->height, 24);
  ASSERT_EQ(two->width, 42);
  ASSERT_EQ(two->height, 48);
  EXPECT_EQ(two->ReadPixel(2, 18), 0xFF000000u);  // A's top-left corner
  EXPECT_EQ(two->ReadPixel(12, 4), 0xFF0000FFu);  // B's
  // Column 11 comes from column 5 at factor 1, the empty one between A's box (1 to 4) and B's (6
  // to 11).
  EXPECT_EQ(two->ReadPixel(11, 4) >> 24, 0u);
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 42; ++x)
      ASSERT_EQ(two->ReadPixel(x, y), one->ReadPixel(x / 2, y / 2)) << x << "," << y;
  // The text itself keeps its size and tiles.
  EXPECT_EQ(text->Characters[0]->size, 8);
  EXPECT_EQ(text->Characters[1]->size, 16);
  EXPECT_EQ(text->ComposedTiles->width, 21);
  EXPECT_EQ(TileBuffer->UsedSlots(), slots);
  PanelBuffer->ResetPosition();
  // No image without tiles, at any factor.
  text->SetText(u"", PanelBuffer.get());
  EXPECT_FALSE(text->MakeExportImage(1.0, PanelBuffer.get(), tx, ty));
  EXPECT_FALSE(text->MakeExportImage(2.0, PanelBuffer.get(), tx, ty));
  PanelBuffer->ResetPosition();
}

TEST_F(TextTest, TheHiresFlatteningHoldsTheTextAtTwiceItsSizeAndPlace) {
  auto text = NewText(u"A");  // 8 px: a 12 x 12 image, its box at (1..5, 3..7)
  text->x = 200;
  text->y = 150;
  // The fields were written directly, so the position held relative to the panel has to be brought
  // up to date before the board is flattened.
  text->UpdatePositionInsidePanel();
  TPixmapRef flat = board->MakeFlattenedPixmapHires(nullptr);
  ASSERT_TRUE(flat);
  ASSERT_EQ(flat->width, 2000);
  // Doubled and centred on (400, 300): the box covers (390..398, 294..302).
  for (int32_t y = 280; y < 320; ++y)
    for (int32_t x = 380; x < 420; ++x) {
      // Relative to the centre (6, 6) of its image the box spans -5 to -1 across and -3 to 1 down.
      // Doubled and moved to (400, 300), that gives 390 to 398 and 294 to 302.
      const bool box = x >= 390 && x < 398 && y >= 294 && y < 302;
      ASSERT_EQ(flat->PixelPtr(x, y)[0], box ? 255 : 0) << x << "," << y;
    }
  EXPECT_EQ(text->Characters[0]->size, 8);
  PanelBuffer->ResetPosition();
}

TEST_F(TextTest, ResizingHoldsSizesToTheFaceSlots) {
  Style(qboxes, 150, 0, 0, 0);
  auto text = NewText(u"AB");
  // Growing from 150 would pass the largest size and stops at 255; the strong shrink that follows
  // stops at 6.
  text->Resize(1.0, PanelBuffer.get());
  EXPECT_EQ(text->Characters[0]->size, 255);
  text->Resize(-0.99, PanelBuffer.get());
  EXPECT_EQ(text->Characters[0]->size, 6);
  PanelBuffer->ResetPosition();
}

TEST_F(TextTest, RendersKeepOneTextsTilesAndRewindTheBuffer) {
  auto text = NewText(u"AAAAAAAAAAAAAAAAAAAAAAAAAAAA\nB");
  const int64_t slots = TileBuffer->UsedSlots();
  // Moves the buffer off its start, so Render must return to the position it found. Both a render
  // that leaves memory taken and one that rewinds to zero would fail.
  PanelBuffer->GetPixmap(10, 10, PF_RGBA8888);
  const int64_t used = PanelBuffer->used;
  for (int i = 0; i < 100; ++i) text->Render(PanelBuffer.get());
  EXPECT_EQ(TileBuffer->UsedSlots(), slots);
  EXPECT_EQ(PanelBuffer->used, used);
  PanelBuffer->ResetPosition();
}

TEST_F(TextTest, ThePointerMarksTheTopmostTextAndMovesUndo) {
  auto first = NewText(u"AAAA");
  auto second = NewText(u"AAAA");
  group->GetTextMouseOver(first->x, first->y);
  // Both texts lie under this point, and the one added later wins until it is hidden.
  EXPECT_EQ(TextMouseOver, second);
  second->hidden = 1;
  group->GetTextMouseOver(first->x, first->y);
  EXPECT_EQ(TextMouseOver, first);
  group->GetTextMouseOver(first->x + 1000, first->y);
  EXPECT_FALSE(TextMouseOver);
  UndoManager->Reset();
  const double x = first->x;
  UndoManager->AddStoredState(TUTextTransform::Make(*first));
  first->x += 30;
  first->UpdatePositionInsidePanel();
  // The states before and after the move form one step, so a single Undo takes the text back.
  UndoManager->AddStoredState(TUTextTransform::Make(*first));
  board->TransformCamera(0, 0, 0, 0, 0, 1);
  UndoManager->Undo();
  // The camera change doubles distances on the board after the states were stored, so the undone
  // place is checked relative to the panel, which began at 100. An x of 250 would give 2 * (250 -
  // 100) = 300.
  EXPECT_NEAR(first->x - panel->x, 2 * (x - 100), 1e-9);
}

TEST_F(TextTest, UndoRestoresTextStylesAndRowValues) {
  auto text = NewText(u"AB");
  // Taken before any edit, since it has to hold the old styles and row values as well as the old
  // string.
  auto before = TUTextChange::Make(1, *text);
  Style(qboxes, 16, 255, 0, 0);
  text->SetText(u"AxB", PanelBuffer.get());
  text->dyFactor = 1.4;
  text->heightEmptyLine = 3;
  EXPECT_EQ(text->Different(*before->TextStoredData), 1);
  auto after = TUTextChange::Make(2, *text);
  UndoManager->Reset();
  UndoManager->AddActionStates(before, after);
  UndoManager->Undo();
  EXPECT_EQ(text->text, u"AB");
  // After undo, position 1 holds B at 8 px again; after redo it holds the red x.
  EXPECT_EQ(text->Characters[1]->size, 8);
  EXPECT_DOUBLE_EQ(text->dyFactor, 1.0);
  EXPECT_EQ(text->heightEmptyLine, 6);
  EXPECT_EQ(text->Different(*before->TextStoredData), 0);
  UndoManager->Redo();
  EXPECT_EQ(text->text, u"AxB");
  EXPECT_EQ(text->Characters[1]->RGBA & 0xFFFFFF, 255);
  EXPECT_EQ(text->heightEmptyLine, 3);
  PanelBuffer->ResetPosition();
}

TEST_F(TextTest, PastedCopiesAreNamedOnceAndPlacedAtTheFocus) {
  auto text = NewText(u"A");
  // The name already ends in "copy", so a paste that added the word again would show.
  text->name = "Text 3 copy";
  text->MakeCPelement();
  auto a = group->CPpaste(1), b = group->CPpaste(1);
  EXPECT_EQ(a->name, "Text 3 copy");
  EXPECT_EQ(b->name, "Text 3 copy");
  EXPECT_DOUBLE_EQ(dynamic_cast<TText&>(*b).x, panel->xFocus);
  // The original and the two pastes.
  EXPECT_EQ(group->Texts->size(), 3u);
}

TEST_F(TextTest, GroupChunksReadBackAndSkipWhatTheyDoNotKnow) {
  TBytes empty;
  // The exact bytes of an empty group: an outer chunk holding one chunk with the name and two zero
  // bytes.
  empty.Chunk("txgr", TBytes().Chunk("cvar", TBytes().String("Texts").Byte(0).Byte(0)));
  EXPECT_EQ(SavedChunk(*group), empty.data);
  auto text = NewText(u"AB\nA");
  text->dyFactor = 0.75;
  const std::string bytes = SavedChunk(*group);
  auto loaded = std::make_shared<TTextsGroup>();
  loaded->Make(panel.get());
  TStreamRef stream = StreamOfBytes(bytes);
  TChunkReader reader(*stream, "Load panel");
  ASSERT_EQ(loaded->Load(reader), 1) << LoadErrorMessage;
  ASSERT_EQ(loaded->Texts->size(), 1u);
  auto& read = dynamic_cast<TText&>(*loaded->Texts->front());
  EXPECT_EQ(read.text, u"AB\nA");
  EXPECT_EQ(read.Different(*text), 0);
  // Saving the loaded group again must give the same bytes, which also covers saved values that
  // Different might not compare.
  EXPECT_EQ(SavedChunk(*loaded), bytes);
  // This group was never added to the panel's layers, so the test releases its data itself.
  loaded->DeleteData();
}

TEST_F(TextTest, AScaledBlockShowsNoSeamBetweenTiles) {
  EnsureGuiApplication();
  TGraphicsRef graphics = CreateOffscreenGraphics(400, 300);
  SetGraphics(graphics);
  // "A" at 128 px: a 64 x 64 box at (16, 48) of the image, across the
  // first tile's right and bottom edges.
  Style(qboxes, 128, 0, 0, 0);
  auto text = NewText(u"A");
  ASSERT_TRUE(text->ComposedTiles);
  // The 8 px row is 12 high, so at 128 px it is 192 high, exactly three tiles.
  ASSERT_EQ(text->ComposedTiles->Pixmaps.size(), 3u);
  // Neither scale maps tile edges onto whole screen pixels, which is where a seam would show.
  for (double s : {0.35, 1.37}) {
    SCOPED_TRACE(s);
    board->scale = s;
    text->x = 200;
    text->y = 150;
    ClearActiveElements();
    // On white, any gap between the black box's tiles shows up as light pixels.
    SetClearColor(255, 255, 255);
    ClearGraphics();
    text->Draw();
    TPixmapRef shot = GrabGraphicsPixmap();
    const double left = 200 - (text->ComposedTiles->width / 2) * s;
    const double top = 150 - (text->ComposedTiles->height / 2) * s;
    int32_t light = 0;
    // Stays about two pixels inside the box, so its softened outer edges do not count. At 0.35 the
    // top is 150 - 96 * 0.35 = 116.4, so rows 135 to 153 are read, and the tile edge at 138.8 lies
    // among them.
    for (int32_t y = static_cast<int32_t>(top + 48 * s) + 2; y < top + 112 * s - 2; ++y)
      for (int32_t x = static_cast<int32_t>(left + 16 * s) + 2; x < left + 80 * s - 2; ++x)
        light += (shot->ReadPixel(x, y) & 0xFF) > 8;
    EXPECT_EQ(light, 0);
  }
  // The board scale and the current graphics outlive the drawing, so both are put back.
  board->scale = 1;
  SetGraphics(TGraphicsRef());
}

TEST(TextUnits, OneUnitPerPositionAndBackToUtf8) {
  const std::string utf8 = "A\xE2\x82\xAC\xF0\x9F\x98\x80";  // A, euro sign, U+1F600
  const std::u16string units = Utf8ToUtf16Units(utf8);
  // The euro sign fits in one unit, while U+1F600 needs a surrogate pair, so three characters give
  // four units.
  EXPECT_EQ(units, (std::u16string{u'A', 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(Utf16UnitsToUtf8(units), utf8);
  // Half a pair has no UTF-8 form of its own and becomes the replacement character U+FFFD.
  EXPECT_EQ(Utf16UnitsToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");  // a lone surrogate
}
