/*
 * Checks how an error reaches the user, the log file and the caller, and that a second instance of
 * the program ends while a first one runs. The reporting tests read what the scripted responder
 * recorded, or the pixels of the self-drawn box, and the log in the fixture's temporary folder.
 * The instance test forks real processes, kept in step by pipes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation_fixture.h"
#include "platform/canvas_painter.h"
#include "platform/events.h"
#include "platform/runtime_error.h"
#include "platform/system.h"

using FatalError = FoundationFolders;

TEST_F(FatalError, ReportShowsTheMessageThenThrowsIt) {
  try {
    // The second argument decides the ending: 1 throws after the message is shown, 0 returns 0.
    FatalErrorReport("Failed to save file x", 1);
    FAIL() << "no error raised";
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(), "Failed to save file x");
  }
  ASSERT_EQ(responder->records.size(), 1u);
  EXPECT_EQ(responder->records[0].kind, TScriptedDialogResponder::NOTIFY);
  EXPECT_FALSE(responder->records[0].serious);
}

TEST_F(FatalError, SelfDrawnSettingAlsoWritesTheErrorLog) {
  // This test sets no graphics to draw on, so the text still goes to the responder.
  DrawnErrorBox = 1;
  UserDataPath = root + "/";
  EXPECT_EQ(FatalErrorReport("Not fatal", 0), 0);
  const std::string log = ReadAll(root + "/ErrorLog.txt");
  EXPECT_EQ(log.rfind("Date: ", 0), 0u) << log;
  EXPECT_NE(log.find("\r\nTime: "), std::string::npos);
  // "Not fatal" is 9 characters and the line end 2, hence the last 11.
  EXPECT_EQ(log.substr(log.size() - 11), "Not fatal\r\n");
  // Fatal still never ends the process itself.
  EXPECT_THROW(FatalErrorReport("Fatal", 1), TRuntimeError);
  EXPECT_EQ(responder->Texts(), (std::vector<std::string>{"Not fatal", "Fatal"}));
}

TEST_F(FatalError, SelfDrawnBoxOnTheGraphicsWaitsForAKey) {
  DrawnErrorBox = 1;
  UserDataPath = root + "/";
  TGraphicsRef screen = CreateOffscreenGraphics(640, 160);
  SetGraphics(screen);
  RestartEventLoop();
  FlushEvents();
  // The key must be queued before the report, because the box waits for it inside the call. The
  // flush before it makes the later count of 0 prove that the box consumed this key.
  PostEvent(TEvent::Make(EVENT_KEY_DOWN, nullptr, 32));
  EXPECT_EQ(FatalErrorReport("Disk full", 0), 0);
  // Grabbed while the screen is still the current graphics. The masks below drop alpha and leave
  // red in the lowest byte.
  TPixmapRef shot = GrabGraphicsPixmap();
  SetGraphics(nullptr);
  EXPECT_EQ(QueuedEventCount(), 0);
  EXPECT_TRUE(responder->records.empty());
  // The 600 x 100 box sits at (20, 30): its outline, then its grey body.
  EXPECT_EQ(shot->ReadPixel(20, 80) & 0xFFFFFFu, 0xC8DCDCu);
  EXPECT_EQ(shot->ReadPixel(22, 35) & 0xFFFFFFu, 0x969696u);
  const std::string log = ReadAll(root + "/ErrorLog.txt");
  EXPECT_EQ(log.substr(log.size() - 11), "Disk full\r\n");
}

TEST_F(FatalError, UnwritableErrorLogIsSkipped) {
  DrawnErrorBox = 1;
  UserDataPath = root + "/missing/";
  EXPECT_EQ(FatalErrorReport("m", 0), 0);
  // The report must not create the missing folder either.
  EXPECT_EQ(FileType(root + "/missing"), FILETYPE_NONE);
}

TEST_F(FatalError, RuntimeErrorMessageNamesTheProgressMarker) {
  // Marker and step are put in front of a TRuntimeError as "(marker-step)"; another exception's
  // text is shown as it is.
  SetProgressMarker("TGame/Init 20");
  ProgressStep = 7;
  ShowRuntimeError(TRuntimeError("F:X broken"));
  ShowRuntimeError(std::logic_error("plain"));
  EXPECT_EQ(responder->Texts(),
            (std::vector<std::string>{"(TGame/Init 20-7) F:X broken", "plain"}));
  ProgressStep = 0;
}

namespace {

// Runs body in a child process and returns its exit code (-1 when it did not
// exit normally).
template <class Body>
int InChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    // Reached only if body returns. _exit skips exit handlers and the flushing of inherited output
    // buffers, so the child does not repeat the parent's test output.
    _exit(99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(FatalError, SecondInstanceEndsWithCodeZeroWhileTheFirstHoldsTheLock) {
  const std::string name = "QuilloraLockTest";
  // toParent reports that the lock is held; toHolder tells the holder to end.
  int toParent[2], toHolder[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toHolder), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    EnsureSingleInstance(name);
    char c = 'r';
    (void)!write(toParent[1], &c, 1);
    (void)!read(toHolder[0], &c, 1);  // hold until the parent says so
    _exit(0);
  }
  char c;
  // Blocks until the holder has passed EnsureSingleInstance; without this the second start could
  // win the lock.
  ASSERT_EQ(read(toParent[0], &c, 1), 1);

  // Reaching the code after the call would mean the lock was not held.
  EXPECT_EQ(InChild([&] {
              EnsureSingleInstance(name);
              _exit(3);
            }),
            0);
  EXPECT_EQ(responder->records.size(), 0u);

  // Release the holder, then wait for its end: the lock lasts as long as its process, so an
  // earlier start could still find it held.
  ASSERT_EQ(write(toHolder[1], &c, 1), 1);
  int status = 0;
  waitpid(holder, &status, 0);
  // The first instance has ended: the next start runs.
  EXPECT_EQ(InChild([&] {
              EnsureSingleInstance(name);
              _exit(5);
            }),
            5);
  for (int fd : {toParent[0], toParent[1], toHolder[0], toHolder[1]}) close(fd);
}
