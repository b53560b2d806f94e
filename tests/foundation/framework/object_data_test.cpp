/*
 * Covers the readers for object data: animation and parameter lines, the keyword and bracket block
 * formats, sprite sheets, and nested values held inside a parameter. Text goes in through
 * TTextStream or a fixture file, and the tests look at the resulting object tree, the error
 * message or the debug dump. Two rules recur: an unfinished block keeps what was read so far, and
 * many lookups take a last argument that chooses between throwing and a harmless result when the
 * name is missing.
 */
#include "foundation/framework/object_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/foundation_fixture.h"
#include "foundation/foundation_module.h"
#include "foundation/framework/sprite_sheet.h"
#include "foundation/framework/value_data.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "support/read_file.h"

namespace {

// Turns a string into a stream ready for reading. Writing leaves the position at the end, so the
// rewind is needed or a reader would find nothing.
class TTextStream {
 public:
  explicit TTextStream(const std::string& text) {
    stream.WriteChars(text);
    stream.Seek(0);
  }
  TMemoryStream stream;
};

TDataListRef ReadKeywordText(const std::string& text) {
  TTextStream s(text);
  return ReadObjectData(s.stream, "test.txt", nullptr);
}

TDataListRef ReadBracketText(const std::string& text) {
  TTextStream s(text);
  return LoadData(s.stream, "test.txt", nullptr);
}

TObjectData& ObjectAt(const TDataListRef& list, size_t i) {
  // The cast is to a reference, so an entry of another kind, such as a composite, throws instead
  // of yielding a null pointer.
  return dynamic_cast<TObjectData&>(*list->at(i));
}

std::string Fixture(const std::string& name) {
  return std::string(QUILLORA_FIXTURES_DIR) + "/foundation/bad/" + name;
}

}  // namespace

TEST(ObjectData, AnimationLines) {
  // In the first line the numbers after the semicolon are defaults: length 8 and transition 2. A
  // frame's own brackets override them, so frame 3 gets length 10 and frame 4 gets transition 5.
  // MIRROR:0 takes the frames of animation 0 instead of listing its own.
  TTextStream s(
      "0-walk:1,2,3(10),4[5];(8),[2],LOOP\n1-walkLeft:;MIRROR:0\n\n"
      "2-jump:7(3)[1];MOTIONBLEND,COMPOSED:4,BACKFRAME:2\n3-idle:9;\nEND\nafter");
  const TAniPhaseArray phases = TAniPhase::LoadFromStream(s.stream, "END");
  ASSERT_EQ(phases.size(), 4u);
  const TAniPhase& walk = *phases[0];
  EXPECT_EQ(walk.name, "walk");
  EXPECT_EQ(walk.loop, 1);
  EXPECT_EQ(walk.mirror, -1);
  EXPECT_EQ(walk.blendMode, 2);
  EXPECT_EQ(walk.backFrame, -1);
  ASSERT_EQ(walk.nFrames, 4);
  // The columns are frame, length and transition length.
  const int expected[4][3] = {{1, 8, 2}, {2, 8, 2}, {3, 10, 2}, {4, 8, 5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(walk.sequence[i].frame, expected[i][0]);
    EXPECT_EQ(walk.sequence[i].length, expected[i][1]);
    EXPECT_EQ(walk.sequence[i].transLength, expected[i][2]);
  }
  const TAniPhase& left = *phases[1];
  EXPECT_EQ(left.name, "walkLeft");
  EXPECT_EQ(left.id, 1);
  EXPECT_EQ(left.mirror, 0);
  EXPECT_EQ(left.nFrames, 4);
  // The mirrored animation has four frames like its source but keeps them in a sequence of its
  // own.
  EXPECT_NE(&left.sequence, &walk.sequence);
  const TAniPhase& jump = *phases[2];
  EXPECT_EQ(jump.blendMode, 1);  // motion blend wins over transitions
  EXPECT_EQ(jump.composed, 4);
  EXPECT_EQ(jump.backFrame, 2);
  EXPECT_EQ(jump.sequence[0].length, 3);
  EXPECT_EQ(phases[3]->isStatic, 1);
  // The reader consumes the END line and nothing more, so the next block can be read from the same
  // stream.
  EXPECT_EQ(s.stream.ReadLine(), "after");
}

TEST(ObjectData, ParameterLines) {
  // A trailing comma or semicolon joins a line to the next one, and blank lines are skipped. That
  // leaves three parameters from six lines of content.
  TTextStream s("list:1,\n2\nflag\n\nend;\nx:a:b\nEND\n");
  const TParameterArray p = TParameterValue::LoadFromStream(s.stream, "END");
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0]->name, "list");
  EXPECT_EQ(p[0]->value, "1,2");
  EXPECT_EQ(p[1]->name, "flag");  // no ":": all of it is the name
  EXPECT_EQ(p[1]->value, "");
  EXPECT_EQ(p[2]->name, "end;x");  // ";" continues a parameter line too
  // The split is at the first colon, so later colons belong to the value.
  EXPECT_EQ(p[2]->value, "a:b");
  EXPECT_EQ(ParseParameterValue("k:")->value, "");
}

TEST(ObjectData, KeywordFormatWithComposites) {
  // Text outside a block is ignored. The object with a compID is kept out of the main list and
  // serves as a component that the composite looks up by its id of 7.
  const TDataListRef list = ReadKeywordText(
      "comment\nOBJECT\nBASE_PARAMETERS\nname:tree\nEND_BASE_PARAMETERS\n"
      "STATIC_GAME_PARAMETERS\nhp:5\nEND_STATIC_GAME_PARAMETERS\nEND_OBJECT\n"
      "OBJECT\nBASE_PARAMETERS\nid:7\ncompID:1\nname:leaf\nEND_BASE_PARAMETERS\nEND_OBJECT\n"
      "COMPOSED\nBASE_PARAMETERS\nname:bush\nEND_BASE_PARAMETERS\ncomps:7,8,7\nEND_COMPOSED\n"
      "OBJECT\nDYNAMIC_GAME_PARAMETERS\nspeed:2\nEND_DYNAMIC_GAME_PARAMETERS\nEND_OBJECT\n");
  ASSERT_EQ(list->size(), 3u);  // two plain objects, then the composite
  // A lookup needs no group name: hp is in the static parameters here, speed in the dynamic ones
  // below.
  EXPECT_EQ(ObjectAt(list, 0).GetParameter("hp", 1), "5");
  EXPECT_EQ(ObjectAt(list, 1).GetParameter("speed", 0), "2");
  // With a last argument of 0 a missing name gives the text "null", not an empty string. With 1 it
  // throws.
  EXPECT_EQ(ObjectAt(list, 1).GetParameter("none", 0), "null");
  EXPECT_THROW(ObjectAt(list, 1).GetParameter("none", 1), TRuntimeError);
  auto& composed = dynamic_cast<TComposedData&>(*list->at(2));
  EXPECT_EQ(composed.readOD, (std::vector<int32_t>{7, 8, 7}));
  ASSERT_EQ(composed.od.size(), 3u);
  ASSERT_TRUE(composed.od[0]);
  EXPECT_EQ(composed.od[0]->GetParameter("name", 1), "leaf");
  // No object has the id 8. The slot stays and holds null, so positions in od still match those in
  // readOD, and users must check for null.
  EXPECT_EQ(composed.od[1], nullptr);
  EXPECT_EQ(composed.od[2], composed.od[0]);  // one component serves twice
  EXPECT_EQ(GetObjectDataFromList(*list, "name", "leaf", 0), nullptr);  // only in the composite
}

TEST(ObjectData, BracketFormat) {
  const TDataListRef list = ReadBracketText(
      "<DATA\nid:3\nname:tree\n_health:10\n'a comment\n<DATA\nid:4\nDATA>\nDATA>\n"
      "<DATA  kind : x\nlist:a,\nb\nDATA>\n");
  ASSERT_EQ(list->size(), 2u);
  const TObjectData& tree = ObjectAt(list, 0);
  // Only id and name count as base parameters. The leading underscore sends health to the dynamic
  // ones, without the underscore, and the quoted comment is dropped.
  ASSERT_EQ(tree.BP.size(), 2u);
  EXPECT_EQ(tree.GetParameter("name", 1), "tree");
  EXPECT_EQ(tree.DGP.at(0)->name, "health");
  ASSERT_TRUE(tree.Data);
  // The inner block becomes a child of the tree, which is why the outer list holds two entries and
  // not three.
  ASSERT_EQ(tree.Data->size(), 1u);
  EXPECT_EQ(tree.Data->at(0)->GetParameter("id", 1), "4");
  const TObjectData& second = ObjectAt(list, 1);
  EXPECT_EQ(second.GetParameter("kind", 1), "x");  // the opening line's rest, blanks removed
  EXPECT_EQ(second.GetParameter("list", 1), "a,b");
}

TEST(ObjectData, HostileFilesEndWithTheirMessageOrCleanly) {
  InitFoundationModule();
  const struct {
    const char* file;
    // Chooses the reader: the bracket format goes to LoadDataFile, the keyword format to
    // ReadObjectDataFile.
    bool bracket;
    const char* error;  // "" = read cleanly
  } cases[] = {
      {"truncated_parameters.txt", false, ""},
      {"truncated_animations.txt", false, ""},
      {"truncated_sprite_sheet.txt", false, ""},
      {"truncated_sprite_parameters.txt", false, ""},
      {"truncated_object.txt", false, ""},
      {"truncated_composed.txt", false, ""},
      {"truncated_data_block.txt", true, ""},
      {"truncated_data_animations.txt", true, ""},
      {"animation_id_negative.txt", false,
       "TAniPhase.LoadFromStream - animation id error:$FFFFFFFB-walk:1;"},
      {"animation_id_huge.txt", false,
       "TAniPhase.LoadFromStream - animation id error:70000-walk:1;"},
      {"mirror_missing.txt", false, "Source animation for duplicate/mirror animation not defined!"},
      {"nesting_too_deep.txt", true, "F:ParseDataBlock nesting too deep!"},
      {"huge_cell_size.txt", false, "TSpriteFrameFromSheet/LoadFromStream - sheet size error!"},
      {"unknown_sprite_id.txt", false,
       "TSpriteFrameFromSheet.LoadParametersFromStream - SFS=null!"},
  };
  for (const auto& c : cases) {
    // Starts empty so that a clean read compares equal to the "" in the table. An exception of
    // another type is not caught and fails the test.
    std::string error;
    try {
      if (c.bracket) {
        LoadDataFile(Fixture(c.file), nullptr);
      } else {
        ReadObjectDataFile(Fixture(c.file), nullptr);
      }
    } catch (const TRuntimeError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error) << c.file;
  }
}

TEST(ObjectData, TruncatedBlocksKeepWhatWasRead) {
  InitFoundationModule();
  TDataListRef list = ReadObjectDataFile(Fixture("truncated_parameters.txt"), nullptr);
  ASSERT_EQ(list->size(), 1u);
  // The value ends in a comma that asks for another line. At the end of the file the text
  // collected so far is kept, comma included.
  EXPECT_EQ(ObjectAt(list, 0).GetParameter("name", 1), "x,");
  list = ReadObjectDataFile(Fixture("truncated_sprite_parameters.txt"), nullptr);
  const TObjectData& object = ObjectAt(list, 0);
  ASSERT_TRUE(object.SpriteFramesFromSheet);
  ASSERT_TRUE(object.SpriteFramesFromSheet->at(0)->OD);
  EXPECT_EQ(object.SpriteFramesFromSheet->at(0)->OD->GetParameter("speed", 1), "3");
  list = LoadDataFile(Fixture("truncated_data_block.txt"), nullptr);
  ASSERT_EQ(list->size(), 1u);
  // The inner block was already attached to its parent although the text broke off.
  EXPECT_EQ(ObjectAt(list, 0).Data->at(0)->GetParameter("id", 1), "4");
  // A missing file is an error, unlike a truncated one.
  EXPECT_THROW(ReadObjectDataFile(Fixture("missing.txt"), nullptr), TRuntimeError);
}

TEST(SpriteSheets, CellsMergeIntoFrames) {
  // Each entry is a two-digit sprite number with an optional letter for the frame, and 00 marks an
  // empty cell. Cells are 32 pixels wide and high, and the blank line does not count as a row.
  TTextStream s("01,01,00,02B\n\n03B,03C,0,02\n00,05B,05C,\nEND\n");
  auto sprites = TSpriteFrameFromSheet::LoadFromStream(s.stream, "END", 32);
  ASSERT_EQ(sprites->size(), 2u);  // sprite 3 and 5 have no frame 0
  const TSpriteFrameFromSheet& one = *sprites->at(0);
  EXPECT_EQ(one.id, 1);
  EXPECT_EQ(one.w, 64);  // two cells side by side
  EXPECT_EQ(one.h, 32);
  const TSpriteFrameFromSheet& two = *sprites->at(1);
  EXPECT_EQ(two.id, 2);
  // The plain 02 is in the fourth column of the second row: 3 * 32 = 96 and 1 * 32 = 32.
  EXPECT_EQ(two.x, 96);
  EXPECT_EQ(two.y, 32);
  ASSERT_EQ(two.frames.size(), 2u);
  EXPECT_EQ(two.Frame(0), &two);
  // Frame 1 is the 02B cell in the first row, so a sprite's frames need not lie next to each other
  // or in order.
  EXPECT_EQ(two.Frame(1)->y, 0);
  EXPECT_EQ(two.Frame(1)->frame, 1);

  // The rows have two cells and one cell, and a grid with rows of unequal length is refused.
  TTextStream uneven("01,02\n01\nEND\n");
  EXPECT_THROW(TSpriteFrameFromSheet::LoadFromStream(uneven.stream, "END", 8), TRuntimeError);
  TTextStream badSign("01Z\nEND\n");
  EXPECT_THROW(TSpriteFrameFromSheet::LoadFromStream(badSign.stream, "END", 8), TRuntimeError);
  // Letters count from A = 0, so B is 1 and O is 14. A blank also means frame 0.
  EXPECT_EQ(GetFrameFromSign("O"), 14);
  EXPECT_EQ(GetFrameFromSign(" "), 0);
}

TEST(SpriteSheets, ParametersNeedAChosenSprite) {
  TTextStream grid("01,02\nEND\n");
  auto sprites = TSpriteFrameFromSheet::LoadFromStream(grid.stream, "END", 8);
  // The ID line chooses the sprite that the following lines belong to. The second block has no ID
  // line, so its size goes to sprite 2 as well.
  TTextStream params(
      "x\n<SPRITE_PARAMETERS\nID:2\n_speed:4\nANIMATIONS\n0-a:1;\nEND_ANIMATIONS\n"
      "SPRITE_PARAMETERS>\n<SPRITE_PARAMETERS\nsize:3\nSPRITE_PARAMETERS>\nEND\n");
  EXPECT_EQ(TSpriteFrameFromSheet::LoadParametersFromStream(params.stream, "END", sprites), 0);
  const TObjectData& od = *sprites->at(1)->OD;
  EXPECT_EQ(od.GetParameter("ID", 1), "2");
  EXPECT_EQ(od.GetParameter("speed", 1), "4");
  EXPECT_EQ(od.GetParameter("size", 1), "3");  // the sprite carries over to the next block
  EXPECT_EQ(od.ANI.size(), 1u);

  // The comment is the first line of the block, ahead of the ID line, when no sprite has been
  // chosen yet, and that is enough to throw.
  TTextStream comment("<SPRITE_PARAMETERS\n'comment first\nID:1\nSPRITE_PARAMETERS>\nEND\n");
  EXPECT_THROW(TSpriteFrameFromSheet::LoadParametersFromStream(comment.stream, "END", sprites),
               TRuntimeError);
  TTextStream any("END\n");
  // A null sprite list throws even though the text holds no parameters at all.
  EXPECT_THROW(TSpriteFrameFromSheet::LoadParametersFromStream(any.stream, "END", nullptr),
               TRuntimeError);
}

using ObjectDataDump = FoundationFolders;

TEST_F(ObjectDataDump, KeywordAndBracketFormats) {
  // The dump flag and folder are globals, so they are saved here and put back before the first
  // assertion. A fatal assertion then cannot leave dumping switched on for later tests.
  const int32_t savedFlag = DataFileDebugDump;
  const std::string savedFolder = DebugFilesFolder;
  DataFileDebugDump = 1;
  // The slash at the end is needed because the file name is appended directly to the folder.
  DebugFilesFolder = root + "/";
  TTextStream keyword(
      "OBJECT\nBASE_PARAMETERS\nname:tree\nframesize_X:8\nEND_BASE_PARAMETERS\n"
      "ANIMATIONS\n0-sway:1,2(4);\nEND_ANIMATIONS\nSPRITE_SHEET\n01,01B\nEND_SPRITE_SHEET\n"
      "SPRITE_SHEET_PARAMETERS\n<SPRITE_PARAMETERS\nID:1\n_speed:2\nSPRITE_PARAMETERS>\n"
      "END_SPRITE_SHEET_PARAMETERS\nEND_OBJECT\n"
      "OBJECT\nBASE_PARAMETERS\nid:4\ncompID:1\nEND_BASE_PARAMETERS\nEND_OBJECT\n"
      "COMPOSED\nSTATIC_GAME_PARAMETERS\nhp:1\nEND_STATIC_GAME_PARAMETERS\ncomps:4\nEND_"
      "COMPOSED\n");
  // The dump is named from the last part of this path, giving debug_trees.txt, while the full path
  // appears in the heading.
  ReadObjectData(keyword.stream, "some/folder/trees.txt", nullptr);
  TTextStream bracket("<DATA\nid:3\n<DATA\n_hp:4\nDATA>\nDATA>\n");
  LoadData(bracket.stream, "blocks.txt", nullptr);
  DataFileDebugDump = savedFlag;
  DebugFilesFolder = savedFolder;

  const std::string dash(58, '-');
  std::string dump = ReadAll(root + "/debug_trees.txt");
  // The first line goes on with the time of creation, which differs from run to run. Its start is
  // checked, then the whole line is cut off, with 2 added for the CRLF.
  ASSERT_EQ(dump.rfind("Debug file  - created in: ", 0), 0u);
  dump.erase(0, dump.find("\r\n") + 2);
  // The cell size of 8 comes from framesize_X, so the second sheet frame starts at x = 8. The
  // composite comes after the plain object, and its component is listed below it.
  EXPECT_EQ(dump,
            dash + "\r\nObjects read from: some/folder/trees.txt\r\n" + dash +
                "\r\n\r\nBASE PARAMETERS\r\nname:tree\r\nframesize_X:8\r\n"
                "\r\nANIMATIONS\r\n0-sway  nFrames:2  LOOP:0 static:0 mirror:-1 composed:0"
                " blendMode:0 backFrame:-1\r\n\t1 (0)  [0]\r\n\t2 (4)  [0]\r\n"
                "\r\nSPRITES_FROM_SHEET\r\n1/0  x:0  y:0  w:8  h:8\r\n1/1  x:8  y:0  w:8  h:8\r\n"
                "\r\nSHEET SPRITE PARAMETERS:\r\n" +
                dash +
                "\r\nID:1\r\n\r\nDYNAMIC GAME PARAMETERS\r\nspeed:2\r\n"
                "\r\n" +
                dash + "\r\n" + dash + "\r\nCOMPOSED OBJECTS\r\n" + dash + "\r\n" + dash +
                "\r\n\r\n"
                "\r\nSTATIC GAME PARAMETERS\r\nhp:1\r\n" +
                dash + "\r\n" + dash + "\r\n\r\nBASE PARAMETERS\r\nid:4\r\ncompID:1\r\n" + dash +
                "\r\n" + dash + "\r\n");
  dump = ReadAll(root + "/debug_blocks.txt");
  dump.erase(0, dump.find("\r\n") + 2);
  // The nested block is indented by five blanks, its heading included.
  EXPECT_EQ(dump, dash + "\r\nObjects read from: blocks.txt\r\n" + dash +
                      "\r\n\r\nBASE PARAMETERS\r\nid:3\r\n" + dash +
                      "\r\n\r\n     DYNAMIC GAME PARAMETERS\r\n     hp:4\r\n");
}

TEST(ValueData, NestedValues) {
  // Commas and semicolons both separate siblings, and brackets hold the children of the name
  // before them. This gives a, b and g at the top, c and d under b, and e and f under d.
  TPVDataRef root = ParsePVData("a,b(c,d(e;f)),g");
  EXPECT_EQ(GetPVDataChildNames(*root), (std::vector<std::string>{"a", "b", "g"}));
  const TPVDataRef b = root->Data[1];
  EXPECT_EQ(GetPVDataChildNames(*b), (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(GetPVDataChildNames(*b->Data[1]), (std::vector<std::string>{"e", "f"}));
  EXPECT_EQ(b->Data[1]->Parent, b.get());

  EXPECT_EQ(GetPVDataChildNames(*ParsePVData("x")), (std::vector<std::string>{"x"}));
  TPVDataRef xy = ParsePVData("x(y)");
  EXPECT_EQ(GetPVDataChildNames(*xy->Data[0]), (std::vector<std::string>{"y"}));
  EXPECT_TRUE(ParsePVData("")->Data.empty());
  // The top node answers to the name root, so a search can return the node it started from.
  EXPECT_EQ(GetSubPVDataNode(root, "root", 1), root);
  // The search goes down through the levels: e is under d, which is under b.
  EXPECT_EQ(FindPVDataNode(*root, "e")->name, "e");
  EXPECT_EQ(GetFirstStringValueFromPVData(root, "d", 1), "e");
  EXPECT_EQ(GetStringsArrayFromPVData(root, "b", 1), (std::vector<std::string>{"c", "d"}));
  // With 0 as the last argument a missing name gives an empty string, and a name without children
  // gives an empty list. The table below runs the same lookups with 1, where they throw.
  EXPECT_EQ(GetFirstStringValueFromPVData(root, "zz", 0), "");
  EXPECT_TRUE(GetStringsArrayFromPVData(root, "g", 0).empty());

  const struct {
    // Each call is stored as a function so that it runs inside the try block below and not while
    // the table is built.
    std::function<void()> call;
    const char* error;
  } errors[] = {
      {[&] { GetSubPVDataNode(root, "zz", 1); }, "F:GetSubPVDataNode name:zz not found!"},
      {[&] { GetFirstStringValueFromPVData(root, "zz", 1); },
       "F:GetFirstStringValueFromPVData node name:zz not found!"},
      {[&] { GetFirstStringValueFromPVData(root, "g", 1); },
       "F:GetFirstStringValueFromPVData name:g has no data!"},
      {[&] { GetStringsArrayFromPVData(root, "zz", 1); },
       "F:GetStringsArrayFromPVData node name:zz not found!"},
      {[&] { GetStringsArrayFromPVData(root, "g", 1); },
       "F:GetStringsArrayFromPVData name:g has no data!"},
      {[&] { ParsePVData(std::string(300, '(') + "x" + std::string(300, ')')); },
       "F:ParsePVDataInto nesting too deep!"},
  };
  for (const auto& e : errors) {
    try {
      e.call();
      ADD_FAILURE() << e.error;
    } catch (const TRuntimeError& error) {
      // The texts are compared exactly, so a lookup that fails with another function's message is
      // noticed too.
      EXPECT_STREQ(error.what(), e.error);
    }
  }
}

TEST(ValueData, ParameterLookupsAndMerges) {
  // Slashes separate the parameters, and a name without a colon gets an empty value. An empty
  // value counts as found, so asking for c does not throw.
  const TParameterArray a = ParseParameterList("a:1/b:2/c");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(GetParameter(a, "c", 1), "");
  EXPECT_EQ(GetParameter(a, "zz", 0), "null");
  EXPECT_THROW(GetParameter(a, "zz", 1), TRuntimeError);
  const TParameterArray merged =
      MergeParameterArrays({ParseParameterList("a:1/b:2"), ParseParameterList("b:3")});
  // Later arrays win: b takes the 3 from the second list, a survives from the first, and b is not
  // listed twice.
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(GetParameter(merged, "a", 1), "1");
  EXPECT_EQ(GetParameter(merged, "b", 1), "3");
  TParameterArray withHole = a;
  // The null entry is left out of the copy, which therefore has three entries and not four.
  withHole.push_back(nullptr);
  const TParameterArray copies = CopyParameterValues(withHole);
  ASSERT_EQ(copies.size(), 3u);
  // Copying makes new objects, so changing a copied parameter leaves the source as it was.
  EXPECT_NE(copies[0], a[0]);

  TObjectData object;
  object.DGP = ParseParameterList("shape:box(1,2)");
  // The value box(1,2) is parsed on request into a tree, in which box has the children 1 and 2.
  TPVDataRef shape = GetPVDataSetFromObjectData(object, "shape", 1);
  EXPECT_EQ(GetStringsArrayFromPVData(shape, "box", 1), (std::vector<std::string>{"1", "2"}));
  // The parameter sits in DGP, and BP is empty. With 0 as the last argument that gives null
  // instead of an exception.
  EXPECT_EQ(GetPVDataSetFromParameterValue(object.BP, "shape", 0), nullptr);
  EXPECT_THROW(GetPVDataSetFromObjectData(object, "zz", 1), TRuntimeError);
  // The composite is put first on purpose: the lookup must pass over it and still find the plain
  // object behind it.
  TDataList list{std::make_shared<TComposedData>(), std::make_shared<TObjectData>(object)};
  EXPECT_NE(GetObjectDataFromList(list, "shape", "box(1,2)", 1), nullptr);
  EXPECT_THROW(GetObjectDataFromList(list, "shape", "x", 1), TRuntimeError);
}
