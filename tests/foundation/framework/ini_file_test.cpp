/*
 * Checks how settings files are read, merged with defaults and written back. MakeIni sets up a
 * list of names and defaults, Load merges an existing file into it by upper-cased key and saves
 * the result, and FileText reads back the exact bytes. The upper-casing comes first because the
 * key matching rests on it.
 */
#include "foundation/framework/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>

#include "foundation/foundation_fixture.h"
#include "foundation/text_format.h"
#include "platform/runtime_error.h"

namespace {

class IniFiles : public FoundationFolders {
 protected:
  TIniFile MakeIni(std::initializer_list<std::pair<const char*, const char*>> values) {
    TIniFile ini;
    // The name has no extension; the file on disk is settings.ini.
    ini.FileName = root + "/settings";
    for (const auto& [name, value] : values) ini.Add(name, value, 0);
    return ini;
  }
  void WriteFile(const std::string& text) {
    ASSERT_TRUE(
        SaveFileAtomically(root + "/settings.ini", [&](TStream& s) { return s.WriteChars(text); }));
  }
  std::string FileText() { return ReadAll(root + "/settings.ini"); }
};

}  // namespace

TEST(UpperCase, SimpleUnicodeMappingWhateverTheLocale) {
  EXPECT_EQ(UpperCaseText("full screen 1"), "FULL SCREEN 1");
  // The two bytes C3 A9 become C3 89, so the mapping works on whole characters rather than on
  // bytes.
  EXPECT_EQ(UpperCaseText("\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");  // été
  EXPECT_EQ(UpperCaseText("stra\xC3\x9F"
                          "e"),
            "STRA\xC3\x9F"
            "E");                                        // ß stays
  EXPECT_EQ(UpperCaseText("a\xFF\xC3z"), "A\xFF\xC3Z");  // not UTF-8: kept
  // The returned text is copied, since a later setlocale call may overwrite it.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  // Under Turkish rules a small i has a dotted capital, which would break keys such as MUSIC. The
  // check is skipped where that locale is not installed.
  if (std::setlocale(LC_CTYPE, "tr_TR.UTF-8")) {
    EXPECT_EQ(UpperCaseText("i"), "I");
    std::setlocale(LC_CTYPE, saved.c_str());
  }
}

TEST_F(IniFiles, MissingFileIsWrittenWithTheDefaults) {
  TIniFile ini = MakeIni({{"Full Screen", "1"}});
  ini.Load();
  EXPECT_EQ(FileText(), "FULL SCREEN=1\r\n");
  TIniFile empty;
  empty.FileName = root + "/empty";
  empty.Load();  // an empty list reads and writes nothing
  EXPECT_EQ(FileType(root + "/empty.ini"), FILETYPE_NONE);
}

TEST_F(IniFiles, LoadMergesByUpperCasedKeyAndRewrites) {
  // One line each for the edge cases: mixed line endings, no equals sign, a leading blank in the
  // key, an unknown key and a leading blank in the value.
  WriteFile("full screen=0\r\nSOUND\n MUSIC=0\nunknown=5\nVOLUME= 7\n");
  TIniFile ini = MakeIni({{"Full Screen", "1"},
                          {"Sound", "1"},
                          {"Music", "1"},
                          {"Volume", "3"},
                          {"volume", "4"},
                          {"New", "9"}});
  ini.Add("", "", 1);
  ini.Add("* comment kept", "", 1);
  ini.Load();
  EXPECT_EQ(ini.Get("full screen"), "0");
  EXPECT_EQ(ini.Get("SOUND"), "");   // a line without "=" sets an empty value
  EXPECT_EQ(ini.Get("MUSIC"), "1");  // " MUSIC" is another key
  EXPECT_EQ(TextToInt(*ini.Get("VOLUME")), 7);
  EXPECT_EQ(ini.Lines[4]->Value, " 7");  // both lines of the name take the value
  // Names that were not added beforehand are dropped, so they also vanish from the rewritten file.
  EXPECT_FALSE(ini.Get("UNKNOWN"));
  EXPECT_EQ(FileText(),
            "FULL SCREEN=0\r\nSOUND=\r\nMUSIC=1\r\nVOLUME= 7\r\nVOLUME= 7\r\nNEW=9\r\n\r\n"
            "* COMMENT KEPT\r\n");
  // The empty comment survives another load and save unchanged.
  const std::string before = FileText();
  ini.Load();
  EXPECT_EQ(FileText(), before);
}

TEST_F(IniFiles, ReadOnlyFileIsNotReplaced) {
  WriteFile("FULL SCREEN=0\r\n");
  chmod((root + "/settings.ini").c_str(), 0444);
  TIniFile ini = MakeIni({{"Full Screen", "1"}, {"Sound", "1"}});
  try {
    ini.Load();
    ADD_FAILURE() << "saved over a read-only file";
  } catch (const TRuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to save file " + root + "/settings.ini");
  }
  EXPECT_EQ(FileText(), "FULL SCREEN=0\r\n");
  // One failed save must leave exactly one record with the responder.
  ASSERT_EQ(responder->records.size(), 1u);
}
