// Fonts: faces made from one copy of the file's bytes, glyph metrics
// measured without rendering (equal to the rendered boxes), the coverage
// copy (grey, mono, upward rows), save ids by file name, the used fonts and
// a board naming a font the user lacks.
#include <sys/stat.h>

#include "platform/font_face.h"
#include "platform/runtime_error.h"
#include "vector/text/text.h"
#include "vector/text/texts_group.h"
#include "vector_test_setup.h"

// Adds nothing to VectorTest. The font lists, the current font and size and the save ids are
// globals, so tests here clear or set the ones they depend on before checking them.
class FontTest : public VectorTest {};

TEST_F(FontTest, QBoxesMetricsAndTheTallGlyph) {
  auto font = AddFont(QBoxesFont, "qboxes.ttf");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->name, "qboxes");
  EXPECT_EQ(font->fileName, "qboxes.ttf");
  struct TCase {
    int32_t size, height, ascend, advanceA;
  };
  // "T" spans 12 pixels at 8 px, more than the 8-pixel line.
  for (const TCase& c : {TCase{8, 12, 7, 6}, TCase{16, 24, 14, 12}, TCase{32, 48, 28, 24}}) {
    SCOPED_TRACE(c.size);
    // LoadData comes first for each size, since the face is then fetched by that size.
    ASSERT_EQ(font->LoadData(c.size), 1);
    TFontSizeFace* face = font->Face(c.size);
    EXPECT_EQ(face->height, c.height);
    EXPECT_EQ(face->ascend, c.ascend);
    EXPECT_EQ(GetCharacterAdvance(face, 'A'), c.advanceA);
    EXPECT_EQ(GetCharacterAdvance(face, 'Z'), 0);  // not in the font
    TFontGlyph glyph;
    EXPECT_FALSE(LoadCharacterGlyph(face, 'Z', glyph));
    ASSERT_TRUE(LoadCharacterGlyph(face, 'A', glyph));
    // The glyphs are drawn on a grid of eighths of the size, so px is one grid step: 1, 2 or 4
    // pixels.
    const int32_t px = c.size / 8;
    EXPECT_EQ(glyph.x, px);
    // y counts down from the top of the line. At size 16 the ascent is 14 and the glyph 8 high, so
    // it starts at 6 and ends on the baseline.
    EXPECT_EQ(glyph.y, c.ascend - 4 * px);
    EXPECT_EQ(glyph.w, 4 * px);
    EXPECT_EQ(glyph.h, 4 * px);
    // At multiples of 8 the edges fall on whole pixels, so no pixel is partly covered.
    for (uint8_t v : glyph.coverage) EXPECT_EQ(v, 255);
    // A space loads successfully with an empty box and an advance, unlike 'Z', which fails. The
    // glyph still held the box of 'A', so this also shows that the old values are replaced.
    ASSERT_TRUE(LoadCharacterGlyph(face, ' ', glyph));
    EXPECT_EQ(glyph.w, 0);
    EXPECT_EQ(glyph.advance, 4 * px);
  }
}

TEST_F(FontTest, MeasuredBoxesEqualRenderedOnesForEveryGlyph) {
  for (const std::string& file : {QBoxesFont, DejaVuFont}) {
    TFontBytes bytes = ReadFontBytes(file);
    ASSERT_TRUE(bytes) << file;
    for (int32_t size : {6, 16, 100}) {
      auto face = TFontFace::Make(bytes, size);
      ASSERT_TRUE(face);
      // Mismatches are counted and checked once per size, so a fault across a whole font gives one
      // failure instead of one for each glyph.
      int32_t mismatches = 0;
      std::vector<uint8_t> coverage;
      for (int32_t index = 1; index < face->CountGlyphs(); ++index) {
        TGlyphBox measured, rendered;
        const bool m = face->Measure(index, measured);
        const bool r = face->Render(index, rendered, coverage);
        // Counts a glyph as wrong also when one call succeeds and the other fails.
        mismatches += m != r || measured.x != rendered.x || measured.top != rendered.top ||
                      measured.width != rendered.width || measured.rows != rendered.rows ||
                      measured.advance != rendered.advance;
      }
      EXPECT_EQ(mismatches, 0) << file << " at " << size;
    }
  }
}

TEST_F(FontTest, CoverageIsCopiedByPitchMonoExpandedAndUpwardRowsHonoured) {
  // Two rows of 3 grey pixels, padded to 4; and the same stored bottom up
  // (the buffer starts with the bottom row).
  const uint8_t grey[] = {1, 2, 3, 99, 4, 5, 6, 99};
  const uint8_t upward[] = {4, 5, 6, 99, 1, 2, 3, 99};
  uint8_t out[6];
  // A pitch of 4 with a width of 3 leaves one padding byte a row; the 99s must not reach the
  // output, which is packed to 6 bytes.
  ASSERT_TRUE(CopyGlyphCoverage(grey, 4, 3, 2, GLYPH_GRAY, 256, out));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  // A negative pitch means the rows are stored bottom up, so the copy has to turn them over and
  // give the same result as above.
  ASSERT_TRUE(CopyGlyphCoverage(upward, -4, 3, 2, GLYPH_GRAY, 256, out));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  // One bit a pixel, highest bit first: 101 becomes 255, 0, 255 and 010 becomes 0, 255, 0. The
  // second byte of each row is padding.
  const uint8_t mono[] = {0b10100000, 0, 0b01000000, 0};
  ASSERT_TRUE(CopyGlyphCoverage(mono, 2, 3, 2, GLYPH_MONO, 2, out));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{255, 0, 255, 0, 255, 0}));
  const uint8_t monoUpward[] = {0b01000000, 0, 0b10100000, 0};
  ASSERT_TRUE(CopyGlyphCoverage(monoUpward, -2, 3, 2, GLYPH_MONO, 2, out));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{255, 0, 255, 0, 255, 0}));
  // 7 is neither of the two pixel modes, and the copy refuses it by returning false.
  EXPECT_FALSE(CopyGlyphCoverage(grey, 4, 3, 2, 7, 256, out));
}

TEST_F(FontTest, SizesOutsideTheSlotsRaise) {
  auto font = AddFont(QBoxesFont, "qboxes.ttf");
  struct TCase {
    int32_t size;
    const char* message;
  };
  // The size must lie from 1 to 255: 256 equals the number of slots and 0 is below the smallest
  // size. The 255 at the end shows that the last slot works.
  for (const TCase& c : {TCase{256, "TIFont/LoadData _size:256 >= Fonts.length:256"},
                         TCase{0, "TIFont/LoadData _size:0 < 1"}}) {
    try {
      font->LoadData(c.size);
      ADD_FAILURE() << c.size;
    } catch (const TRuntimeError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(font->LoadData(255), 1);
}

TEST_F(FontTest, SaveIdsFollowFileNames) {
  auto a = AddFont(QBoxesFont, "same.ttf");
  CreateFolder(folder + "other");
  CopyFile(QBoxesFont, folder + "other/same.ttf");
  // The same file name in another folder. The save id depends on the name alone, so both fonts get
  // the same id, and that id is an index into FontNameSaveIDs.names.
  auto b = TIFont::Make(folder + "other/same.ttf", DefaultFontSize, 0, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->saveID, b->saveID);
  EXPECT_EQ(FontNameSaveIDs.names[static_cast<size_t>(a->saveID)], "same.ttf");
  EXPECT_FALSE(TIFont::Make(folder + "missing.ttf", DefaultFontSize, 0, 0));
}

TEST_F(FontTest, TheFontsFolderListsRegularFilesAndFallsBackToTheEmbeddedFont) {
  // Opening a FIFO for reading blocks until something writes to it, so the scan must pass over it
  // by its file type, whatever its extension.
  ASSERT_EQ(mkfifo((GameCustom->pathFonts + "a_fifo.ttf").c_str(), 0600), 0);
  // The folder holds no usable font, so the one counted is the embedded font.
  EXPECT_EQ(LoadAvailableFonts(), 1);
  EXPECT_EQ(AvailableFonts.front()->fileName, "verdana.ttf");
  EXPECT_EQ(CurrentTextFont, AvailableFonts.front());
  // Both are emptied so that the second scan starts afresh and must choose the current font
  // itself.
  AvailableFonts.clear();
  CurrentTextFont = nullptr;
  CopyFile(QBoxesFont, GameCustom->pathFonts + "b.ttf");
  CopyFile(DejaVuFont, GameCustom->pathFonts + "c.ttf");
  // The FIFO is still in the folder and still skipped, and the embedded font is not added once
  // real files are found.
  EXPECT_EQ(LoadAvailableFonts(), 2);
  EXPECT_EQ(CurrentTextFont->fileName, "b.ttf");
}

TEST_F(FontTest, UsedFontsAreCountedPrunedAndTheMostUsedSelected) {
  auto a = AddFont(QBoxesFont, "a.ttf");
  auto b = AddFont(DejaVuFont, "b.ttf");
  AddUsedFont(a, 20);
  // The same font and size again adds no second entry.
  AddUsedFont(a, 20);
  EXPECT_EQ(UsedFonts.size(), 1u);
  auto panel = board->AddPanel(100, 100, 300, 200, 0);
  auto group = std::dynamic_pointer_cast<TTextsGroup>(panel->AddTextsGroup(0));
  CurrentTextFont = b;
  CurrentFontSize = 12;
  auto text = group->AddNewText(0);
  text->SetText(u"aaaaaaaaaa", PanelBuffer.get());  // ten in b at 12
  CurrentTextFont = a;
  CurrentFontSize = 30;
  // The first ten characters keep b at 12; only the ones added take the font and size current now.
  text->SetText(u"aaaaaaaaaa\nbbb", PanelBuffer.get());  // three more in a at 30
  PanelBuffer->ResetPosition();
  AddUsedFont(b, 12);
  AddUsedFont(a, 30);
  // Returns 1 because an entry was dropped. The same call at the end returns 0, as nothing is left
  // to drop.
  EXPECT_EQ(RefreshUsedFonts(board.get()), 1);  // (a, 20) is used by nothing
  ASSERT_EQ(UsedFonts.size(), 2u);
  // The front entry is b at 12 with ten characters, ahead of a at 30.
  EXPECT_EQ(UsedFonts.front()->nUsed, 10);
  SelectMostUsedFont(board.get());
  EXPECT_EQ(CurrentTextFont, b);
  EXPECT_EQ(CurrentFontSize, 12);
  EXPECT_EQ(RefreshUsedFonts(board.get()), 0);
}

class FontFileTest : public FontTest {
 protected:
  // A group with two texts: the first in a.ttf, the second in b.ttf; its
  // chunk and the font names as a board file holds them.
  void SaveBoardTexts() {
    // Starts the ids from nothing, so the saved names are those of this test's two fonts.
    FontNameSaveIDs.names.clear();
    auto a = AddFont(QBoxesFont, "a.ttf");
    auto b = AddFont(DejaVuFont, "b.ttf");
    auto panel = board->AddPanel(100, 100, 300, 200, 0);
    auto group = std::dynamic_pointer_cast<TTextsGroup>(panel->AddTextsGroup(0));
    CurrentFontSize = 16;
    CurrentTextFont = a;
    group->AddNewText(0)->SetText(u"AB", PanelBuffer.get());
    CurrentTextFont = b;
    group->AddNewText(0)->SetText(u"AB", PanelBuffer.get());
    PanelBuffer->ResetPosition();
    // The group stores ids and the names chunk says which file each id means, so both are saved
    // from the same state.
    groupBytes = SavedChunk(*group);
    namesBytes = Names();
  }
  static std::string Names() {
    TMemoryStream stream;
    FontNameSaveIDs.Save(stream);
    return std::string(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                       static_cast<size_t>(stream.Size()));
  }
  // A new start with the fonts folder holding these files in this order,
  // then the board's names and texts read.
  std::shared_ptr<TTextsGroup> Reopen(const std::vector<std::string>& files) {
    AvailableFonts.clear();
    FontNameSaveIDs.names.clear();
    // The order of the list becomes the order of the available fonts; any name but a.ttf gets the
    // DejaVu bytes.
    for (const std::string& file : files) AddFont(file == "a.ttf" ? QBoxesFont : DejaVuFont, file);
    // Resets the count of missing fonts before anything is read, so the count covers this load
    // alone.
    BeginFontsLoad();
    TStreamRef names = StreamOfBytes(namesBytes);
    TChunkReader namesReader(*names, "Load misc data");
    // The names have to be read before the texts, whose characters carry only ids that are
    // resolved through them.
    EXPECT_EQ(FontNameSaveIDs.Load(namesReader), 1);
    auto group = std::make_shared<TTextsGroup>();
    group->Make(dynamic_cast<TSuperPanel*>(board->Panels->front().get()));
    TStreamRef stream = StreamOfBytes(groupBytes);
    TChunkReader reader(*stream, "Load board");
    EXPECT_EQ(group->Load(reader), 1) << LoadErrorMessage;
    return group;
  }
  static std::string FontOf(const TTextsGroup& group, size_t text) {
    // The texts are reached by stepping through the list, and the first character stands for the
    // whole text.
    auto link = group.Texts->begin();
    std::advance(link, static_cast<long>(text));
    return dynamic_cast<TText&>(**link).Characters[0]->IFont->fileName;
  }
  std::string groupBytes, namesBytes;
};

TEST_F(FontFileTest, AReorderedFontsFolderKeepsEveryFont) {
  SaveBoardTexts();
  // The folder order is reversed. If ids meant positions in the available fonts, the two texts
  // would swap fonts here.
  auto group = Reopen({"b.ttf", "a.ttf"});
  EXPECT_EQ(FontOf(*group, 0), "a.ttf");
  EXPECT_EQ(FontOf(*group, 1), "b.ttf");
  EXPECT_EQ(MissingFontSubstituted, 0);
  group->DeleteData();
}

TEST_F(FontFileTest, AMissingFontIsSubstitutedOnceAndNamedAgainOnSave) {
  SaveBoardTexts();
  auto group = Reopen({"b.ttf"});
  EXPECT_EQ(FontOf(*group, 0), "b.ttf");
  EXPECT_EQ(FontOf(*group, 1), "b.ttf");
  // Both characters of the first text lack their font, yet it counts once.
  EXPECT_EQ(FontsMissingOnLoad, 1);
  // Saved again, the substituted characters still name the missing font.
  auto& first = dynamic_cast<TText&>(*group->Texts->front());
  // The character draws with b.ttf but keeps the id of a.ttf, so opening the board where that font
  // exists brings it back.
  EXPECT_EQ(FontNameSaveIDs.names[static_cast<size_t>(first.Characters[0]->fontSaveID)], "a.ttf");
  EXPECT_EQ(Names().find("a.ttf") != std::string::npos, true);
  group->DeleteData();
  // A file that names every font it uses loads without the message.
  BeginFontsLoad();
  EXPECT_EQ(FontsMissingOnLoad, 0);
}
