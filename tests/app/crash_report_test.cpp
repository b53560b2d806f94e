// The crash report: its numbering, its exact text, and every way an error
// reaches it (the paint hook, a leftover trace marker, the construction).
#include "app/loop/crash_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "app/loop/main_event_loop.h"
#include "app/loop/memory_status.h"
#include "app/startup/static_buffers.h"
#include "app_test_setup.h"
#include "brushes/brush_data.h"
#include "foundation/function_trace.h"
#include "platform/canvas_painter.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "raster/pixmap_pools.h"
#include "support/read_file.h"
#include "support/runtime_error_text.h"
#include "vector/poses/pose.h"
#include "widgets/base/interface_windows.h"

namespace {

// Every file gets the same single line, so in the numbering test only the file names can make a
// difference.
void Touch(const std::string& path) {
  SaveFileAtomically(path, [](TStream& s) { return s.WriteLine("x"); });
}

// Tests compare this text whole, so its spelling must stay the same as the program's, "occured"
// included.
const std::string CrashMessage =
    "Oh no! A critical error has occured and Quillora must close! Debug information has been "
    "saved to the Quillora's users data directory!";

// The report files of the user folder.
std::vector<std::string> Reports() {
  std::vector<std::string> reports;
  // With position 0, rfind can match only at the start of the name, so this is a case-sensitive
  // prefix test.
  for (const std::string& name : ListFolder(UserDataPath))
    if (name.rfind("CrashDebug", 0) == 0) reports.push_back(name);
  return reports;
}

// A second construction makes the arenas, the tools and the brush sets anew
// under the application the tests share, and ends the process: it runs in a
// child process, which writes what it was told before it ends.
void ConstructAndEnd() {
  // EXPECT_EXIT matches its pattern against the child's stderr, so the recorded messages have to
  // be printed there before the process goes.
  EndProcess = [](int32_t code) {
    for (const std::string& text : Responder->Texts())
      std::fprintf(stderr, "said: %s\n", text.c_str());
    // _Exit runs no destructors or exit handlers and need not flush streams, hence the explicit
    // flush first.
    std::fflush(stderr);
    std::_Exit(code);
  };
  std::make_shared<TApplication>()->Make();
}

}  // namespace

TEST(CrashReport, NumberIsOneAboveTheHighest) {
  struct TCase {
    std::vector<std::string> files;
    int32_t next;
  };
  // Gaps are not filled: 1 and 7 give 8, not 2. A name without digits counts for nothing, a space
  // before the digits is accepted (12 gives 13), and the extension is not needed (CrashDebug9
  // gives 10). Lower-case crashdebug40.txt is ignored, or the last case would give 41.
  const TCase cases[] = {
      {{}, 1},
      {{"CrashDebug1.txt", "CrashDebug7.txt"}, 8},
      {{"CrashDebug.txt"}, 1},
      {{"CrashDebug 12.txt", "CrashDebug3x.txt"}, 13},
      {{"CrashDebug9", "RunDebug.txt", "crashdebug40.txt"}, 10},
  };
  for (const TCase& c : cases) {
    // A fresh folder for each case keeps one case's files from raising the next one's number. The
    // slash is needed because names are appended directly to the path.
    const std::string folder = MakeTestFolder("quillora-crash") + "/";
    for (const std::string& name : c.files) Touch(folder + name);
    EXPECT_EQ(NextCrashReportNumber(folder), c.next) << testing::PrintToString(c.files);
    DeleteFolder(folder, true);
  }
}

TEST(CrashReport, ExactTextWithAFixedClockAndNoBoard) {
  PrepareTestProgram();
  std::tm when = {};
  // tm_year counts from 1900 and tm_mon from 0, so 11 is December. mktime reads the fields as
  // local time, and tm_isdst -1 lets it work out daylight saving itself.
  when.tm_year = 2026 - 1900, when.tm_mon = 11, when.tm_mday = 4;
  when.tm_hour = 7, when.tm_min = 5, when.tm_sec = 9, when.tm_isdst = -1;
  const std::time_t fixed = std::mktime(&when);
  SetWallClock([fixed] { return fixed; });
  const int64_t staticMemory = StaticMemory;
  const int32_t brushData = BrushDataMemoryMB, tilesUsed = TileBufferUsedMB;
  // The 17 bytes above 5 MB check that the report drops the remainder: it must print static:5.
  StaticMemory = 5 * 1048576 + 17;
  BrushDataMemoryMB = 3;
  TileBufferUsedMB = 2;
  // Makes 5 the next number, which holds only while the user folder has no report above 4.
  Touch(UserDataPath + "CrashDebug4.txt");
  Responder->records.clear();
  {
    // Both scopes must still be open when the report is written, since it lists the active trace
    // from the outermost inwards, each with its position: 20 here, and 0 for the inner one, which
    // is never set.
    TAFdebugScope outer("TApplication/Logic");
    outer->pos = 20;
    TAFdebugScope inner("TBrushEngine/Logic");
    WriteCrashReport(TRuntimeError("F:ScalePixmapTile Source.format<>Destination.format!"));
  }
  SetWallClock(nullptr);
  StaticMemory = staticMemory;
  BrushDataMemoryMB = brushData;
  TileBufferUsedMB = tilesUsed;
  // The pool's size is not fixed by this test, so the expected figure is taken from the live
  // buffer, or 0 if there is none.
  const std::string pool = std::to_string(TileBuffer ? TileBuffer->capacity / 1048576 : 0);
  EXPECT_EQ(ReadAll(UserDataPath + "CrashDebug5.txt"),
            "Crash Debug file  - created in: 04 Dec 2026 at: 07:05:09\r\n"
            "------------------------------------\r\n"
            "    static:5\r\n"
            "    brush data:3\r\n"
            "    TileBuffer:" +
                pool +
                "\r\n"
                "    TileBuffer used:2\r\n"
                "board size in pixels:no board\r\n"
                "TApplication/Logic 20\r\n"
                "TBrushEngine/Logic 0\r\n"
                "------------------------------------\r\n"
                "ERROR MESSAGE:F:ScalePixmapTile Source.format<>Destination.format!\r\n");
  EXPECT_EQ(Responder->Texts(), std::vector<std::string>{CrashMessage});
}

TEST(CrashReport, UnwritableUserFolderStillShowsTheMessage) {
  PrepareTestProgram();
  const std::string saved = UserDataPath;
  // Below a file: nothing can be written there, whoever runs the test.
  const std::string file = MakeTestFolder("quillora-locked") + "/file";
  Touch(file);
  UserDataPath = file + "/";
  Responder->records.clear();
  // A standard exception is accepted here as well as the program's own error type.
  WriteCrashReport(std::bad_alloc());
  UserDataPath = saved;
  EXPECT_EQ(Responder->Texts(), std::vector<std::string>{CrashMessage});
}

TEST_F(AppTest, AThrowInThePaintHookReachesTheReport) {
  InstallCallbackCrashGuard();
  const size_t before = Reports().size();
  auto hook = [](const TEventRef& event, TObject*) -> TEventRef {
    if (event->id == EVENT_GADGET_PAINT) RuntimeError("F:Paint broken!");
    return event;
  };
  // The same hook value is needed again to remove it, so it is kept in a variable.
  AddEmitEventHook(hook, nullptr, 10);
  // The toolkit paints the canvas; the error stops at its callback boundary.
  Canvas->Redraw();
  ProcessToolkitEvents();
  RemoveEmitEventHook(hook, nullptr);
  EXPECT_TRUE(EventLoopEnded());
  // Stays -1 if nothing ends the process, so the check below fails in that case too.
  int32_t code = -1;
  try {
    // The guarded body does nothing, so the exit with code 1 can come only from the error kept
    // since the paint.
    RunWithCrashGuard([] {});
  } catch (const TProcessEnded& end) {
    code = end.code;
  }
  EXPECT_EQ(code, 1);
  // Asserted before reading: without a new report, the name built below would point to an older
  // file or to none.
  ASSERT_EQ(Reports().size(), before + 1);
  const std::string report =
      ReadAll(UserDataPath + "CrashDebug" +
              std::to_string(NextCrashReportNumber(UserDataPath) - 1) + ".txt");
  EXPECT_NE(report.find("ERROR MESSAGE:F:Paint broken!"), std::string::npos) << report;
  EXPECT_EQ(Responder->Texts().back(), CrashMessage);
}

TEST_F(AppTest, AMarkerLeftOnTheTraceEndsTheStepWithItsNames) {
  // Added by hand rather than through a TAFdebugScope, so nothing takes it off when a block ends.
  auto leftover = std::make_shared<TAFdebug>();
  leftover->name = "TBoard/Draw";
  ActiveFunctionsDebug.Add(leftover);
  EXPECT_EQ(RuntimeErrorText([] { RunLogicStep(); }), "ActiveFunctionsDebug error:TBoard/Draw, ");
  EXPECT_EQ(Responder->Texts(),
            std::vector<std::string>{"ActiveFunctionsDebug.ActiveFunctions.Count()=1"});
  // Taken off again because the trace is shared, and a marker still on it would make later logic
  // steps fail.
  ActiveFunctionsDebug.Remove(leftover);
}

TEST_F(AppTest, ConstructionWithoutTheRoundDabEndsWithAReport) {
  const std::string brushes = MakeTestFolder("quillora-nobrushes") + "/";
  const size_t before = Reports().size();
  // The block runs in the child, so the cleared sets and the changed path never reach this
  // process. The report is a file, so it outlives the child and can be counted afterwards.
  EXPECT_EXIT(
      {
        BrushDataSets.clear();
        GameCustom->pathBrushImages = brushes;
        RunWithCrashGuard(ConstructAndEnd);
      },
      ::testing::ExitedWithCode(1), "said: Oh no! A critical error has occured");
  EXPECT_EQ(Reports().size(), before + 1);
}

TEST_F(AppTest, NoPosePresetEndsTheProgramWithItsMessage) {
  const std::string poses = MakeTestFolder("quillora-noposes") + "/";
  // No crash guard here: exit code 1 has to come from the construction calling EndProcess itself,
  // as an uncaught exception would abort instead. The brush path is left alone, so only the poses
  // are missing.
  EXPECT_EXIT(
      {
        GameCustom->pathPoses = poses;
        BrushDataSets.clear();
        ConstructAndEnd();
      },
      ::testing::ExitedWithCode(1), "said: No pose found!");
}
