#include <gtest/gtest.h>

#include "foundation_fixture.h"

namespace {

// A line part that counts how often it is turned into text.
struct CountedPart {};
int composed = 0;
void AppendText(std::string& out, const CountedPart&) {
  ++composed;
  out += "counted";
}

const char* const kHeaderStart = "Run Debug file  - created in: ";

class RunLog : public FoundationFolders {
 protected:
  void TearDown() override {
    DebugLinesOff = 0;
    FoundationFolders::TearDown();
  }
};

}  // namespace

TEST_F(RunLog, CreateWritesOneHeaderLineAndASecondStartReplacesIt) {
  const std::string path = root + "/RunDebug.txt";
  TBasicDebug::Create(TBasicDebug::NO_OUTPUT, path)->Out("not written");
  TBasicDebugRef log = TBasicDebug::Create(TBasicDebug::NO_OUTPUT, path);
  const std::string text = ReadAll(path);
  ASSERT_EQ(text.rfind(kHeaderStart, 0), 0u) << text;
  // "14 Dec 2026 at: 07:05:09" and CR LF
  EXPECT_EQ(text.size(), std::string(kHeaderStart).size() + 11 + 5 + 8 + 2) << text;
  EXPECT_EQ(text.find(" at: "), std::string(kHeaderStart).size() + 11);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(text.find('\n'), text.size() - 1);  // exactly one line
}

TEST_F(RunLog, WriteKindAppendsLinesAndReopensEachTime) {
  const std::string path = root + "/log.txt";
  TBasicDebugRef log = TBasicDebug::Create(TBasicDebug::WRITE_OUTPUT, path);
  log->Out("size:", 42);
  log->Out("f=", 0.5f);
  const std::string text = ReadAll(path);
  EXPECT_NE(text.find("\r\nsize:42\r\nf=0.500000000\r\n"), std::string::npos) << text;
  log->Close();
  EXPECT_EQ(log->file, nullptr);
}

TEST_F(RunLog, EmptyNameOrUnwritableFolderWritesNothingAndDoesNotFail) {
  TBasicDebugRef unnamed = TBasicDebug::Create(TBasicDebug::WRITE_OUTPUT, "");
  unnamed->Out("x");
  EXPECT_TRUE(ListFolder(root).empty());
  TBasicDebugRef lost = TBasicDebug::Create(TBasicDebug::WRITE_OUTPUT, root + "/no/such/log.txt");
  lost->Out("x");
  EXPECT_EQ(FileType(root + "/no"), FILETYPE_NONE);
}

TEST_F(RunLog, DebugLinesPrintWithPrefixUnlessMuted) {
  DebugLinesOff = 0;
  testing::internal::CaptureStdout();
  DebugLine();
  DebugLine("time:", 12);
  TBasicDebug::Create(TBasicDebug::PRINT_OUTPUT, "")->Out("printed");
  DebugLinesOff = 1;
  TBasicDebug::Create(TBasicDebug::PRINT_OUTPUT, "")->Out("muted");
  DebugLine("muted");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), ">>> \n>>> time:12\n>>> printed\n");
}

TEST_F(RunLog, MutedChannelsDoNotEvenComposeTheText) {
  composed = 0;
  DebugLinesOff = 1;
  DebugLine("x", CountedPart{});
  TBasicDebug::Create(TBasicDebug::NO_OUTPUT, "")->Out(CountedPart{});
  EXPECT_EQ(composed, 0);
  DebugLinesOff = 0;
  testing::internal::CaptureStdout();
  DebugLine(CountedPart{});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), ">>> counted\n");
  EXPECT_EQ(composed, 1);
}
