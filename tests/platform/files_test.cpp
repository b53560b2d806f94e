/*
 * Exercises the file helpers on a real file system: path splitting, listing, copying, renaming,
 * deleting, containment, atomic saves and the per-account temporary folder. Apart from the pure
 * path test, a test builds its own small tree in a TTempFolder, fills it with WriteText and looks
 * at the outcome with ReadText and ListFolder. WriteText goes through SaveFileAtomically, so a
 * broken save also fails tests of other helpers. Two tests fork a child, to meet a refused write
 * and a killed writer for real.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <vector>

#include "support/scoped_env.h"
#include "temp_folder.h"

namespace {

// The result of WriteChars is handed on as the writer's own verdict, so false means either that
// the text was not taken or that the save itself failed.
bool WriteText(const std::string& path, const std::string& text) {
  return SaveFileAtomically(path, [&](TStream& s) { return s.WriteChars(text); });
}

// A file that cannot be opened reads as "<missing>", a text no test writes, so a comparison fails
// with a readable value instead of dereferencing a null stream. The size is narrowed to int32_t,
// ample for the 100000 bytes of the largest file read back.
std::string ReadText(const std::string& path) {
  auto s = OpenReadStream(path);
  return s ? s->ReadChars(static_cast<int32_t>(s->Size())) : "<missing>";
}

}  // namespace

TEST(Files, PathHelpers) {
  struct Case {
    const char *path, *folder, *name, *stripped, *extension;
  };
  for (const Case c : {
           // Only a dot after the last slash starts an extension, and only the last such dot:
           // "c.tar.gz" splits into "c.tar" and "gz", while "a.d/noext" has none. The root keeps
           // its slash as a folder, and "dir/" has an empty name.
           Case{"a/b/c.txt", "a/b", "c.txt", "a/b/c", "txt"},
           Case{"c.tar.gz", "", "c.tar.gz", "c.tar", "gz"},
           Case{"a.d/noext", "a.d", "noext", "a.d/noext", ""},
           Case{"/top", "/", "top", "/top", ""},
           Case{"dir/", "dir", "", "dir/", ""},
       }) {
    EXPECT_EQ(ExtractFolder(c.path), c.folder) << c.path;
    EXPECT_EQ(StripFolder(c.path), c.name) << c.path;
    EXPECT_EQ(StripExtension(c.path), c.stripped) << c.path;
    EXPECT_EQ(ExtractExtension(c.path), c.extension) << c.path;
  }
}

TEST(Files, TypesListingAndFolderCreation) {
  TTempFolder dir;
  ASSERT_FALSE(dir.path.empty());
  EXPECT_EQ(FileType(dir.path), FILETYPE_FOLDER);
  EXPECT_EQ(FileType(dir / "none"), FILETYPE_NONE);
  EXPECT_EQ(FileType(""), FILETYPE_NONE);
  // b.txt and B.txt must be two files, so this test needs a file system that tells case apart. On
  // one that does not, the second write would replace the first and the size of 2 below would be
  // 1.
  ASSERT_TRUE(WriteText(dir / "b.txt", "bb"));
  ASSERT_TRUE(WriteText(dir / "B.txt", "B"));
  ASSERT_TRUE(WriteText(dir / "a.txt", "a"));
  EXPECT_EQ(FileType(dir / "a.txt"), FILETYPE_FILE);
  EXPECT_EQ(FileSize(dir / "b.txt"), 2);
  // A folder gives -1, which cannot be mistaken for the size 0 of an empty file.
  EXPECT_EQ(FileSize(dir.path), -1);

  EXPECT_FALSE(CreateFolder(dir / "x/y"));  // one level only
  EXPECT_TRUE(CreateFolder(dir / "x"));
  EXPECT_TRUE(CreateFolder(dir / "x"));  // already there
  EXPECT_FALSE(CreateFolder(dir / "a.txt"));
  // Makes p, p/q and p/q/r in one call; the trailing slash adds no further level.
  EXPECT_TRUE(CreateFolderWithParents(dir / "p/q/r/"));
  EXPECT_EQ(FileType(dir / "p/q/r"), FILETYPE_FOLDER);
  // A plain file in the middle of the path cannot become a parent, so the call fails.
  EXPECT_FALSE(CreateFolderWithParents(dir / "a.txt/sub"));

  // Starts out false so that the check for true below proves ListFolder set it.
  bool ok = false;
  // The order is by character code, so the capital B (66) comes before a (97), and folders are
  // sorted in among the files.
  EXPECT_EQ(ListFolder(dir.path, &ok),
            (std::vector<std::string>{"B.txt", "a.txt", "b.txt", "p", "x"}));
  EXPECT_TRUE(ok);
  // An empty list alone could also mean an empty folder; the flag tells a failed listing apart.
  EXPECT_TRUE(ListFolder(dir / "none", &ok).empty());
  EXPECT_FALSE(ok);
}

TEST(Files, CopyRenameAndDelete) {
  TTempFolder dir;
  ASSERT_TRUE(CreateFolderWithParents(dir / "src/sub"));
  ASSERT_TRUE(WriteText(dir / "src/one.txt", "1"));
  ASSERT_TRUE(WriteText(dir / "src/sub/two.txt", "22"));
  // dst does not exist yet: the copy has to make it and its sub folder before the files.
  EXPECT_TRUE(CopyFolder(dir / "src", dir / "dst"));
  EXPECT_EQ(ReadText(dir / "dst/sub/two.txt"), "22");
  EXPECT_TRUE(CopyFile(dir / "src/one.txt", dir / "dst/sub/two.txt"));  // replaces
  EXPECT_EQ(ReadText(dir / "dst/sub/two.txt"), "1");
  EXPECT_FALSE(CopyFile(dir / "src/none", dir / "dst/x"));
  EXPECT_FALSE(CopyFolder(dir / "none", dir / "dst2"));

  EXPECT_FALSE(RenameFile(dir / "src/one.txt", dir / "dst/sub/two.txt"));  // never replaces
  // A refused rename must leave the source in place as well as the target.
  EXPECT_EQ(ReadText(dir / "src/one.txt"), "1");
  EXPECT_TRUE(RenameFile(dir / "src/one.txt", dir / "src/uno.txt"));
  EXPECT_EQ(FileType(dir / "src/one.txt"), FILETYPE_NONE);
  // one.txt has just become uno.txt, so there is no source left to rename.
  EXPECT_FALSE(RenameFile(dir / "src/one.txt", dir / "src/again.txt"));

  // A link inside a deleted folder goes, what it points at stays.
  ASSERT_TRUE(CreateFolder(dir / "outside"));
  ASSERT_TRUE(WriteText(dir / "outside/keep.txt", "k"));
  ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "dst/link").c_str()), 0);
  // With false the folder has to be empty. dst still holds sub and the link, and the steps below
  // rely on them being there.
  EXPECT_FALSE(DeleteFolder(dir / "dst", false));  // not empty
  // Named as a folder (trailing "/"), the link is still not followed.
  EXPECT_FALSE(DeleteFolder(dir / "dst/link/", true));
  // Path lookup follows a link that is written with a trailing slash, so a careless recursive
  // delete would have emptied outside through it. The surviving file shows it did not.
  EXPECT_EQ(ReadText(dir / "outside/keep.txt"), "k");
  EXPECT_FALSE(DeleteFolder(dir / "src/uno.txt", true));  // not a folder
  EXPECT_TRUE(DeleteFolder(dir / "dst", true));
  EXPECT_EQ(FileType(dir / "dst"), FILETYPE_NONE);
  // The same check again, now that the link went as an entry of dst during the recursive delete.
  EXPECT_EQ(ReadText(dir / "outside/keep.txt"), "k");
  EXPECT_TRUE(DeleteFile(dir / "outside/keep.txt"));
  EXPECT_EQ(FileType(dir / "outside/keep.txt"), FILETYPE_NONE);
  EXPECT_FALSE(DeleteFile(dir / "outside"));  // folders are not files
}

TEST(Files, CopyWithoutReplacingKeepsAnExistingTargetAndLeavesNoPart) {
  TTempFolder dir;
  // Long enough that a copy cut short after a first small block would show in the comparison.
  const std::string big(100000, 'f');
  ASSERT_TRUE(WriteText(dir / "font.ttf", big));
  ASSERT_TRUE(WriteText(dir / "taken.ttf", "old"));
  EXPECT_TRUE(CopyFileNoReplace(dir / "font.ttf", dir / "copy.ttf"));
  EXPECT_EQ(ReadText(dir / "copy.ttf"), big);
  // An existing target, file or folder, stays as it was.
  EXPECT_FALSE(CopyFileNoReplace(dir / "font.ttf", dir / "taken.ttf"));
  EXPECT_EQ(ReadText(dir / "taken.ttf"), "old");
  // The folder has to be refused as a target too, and it turns up untouched in the listing at the
  // end.
  ASSERT_TRUE(CreateFolder(dir / "folder.ttf"));
  EXPECT_FALSE(CopyFileNoReplace(dir / "font.ttf", dir / "folder.ttf"));
  // A missing source or folder makes nothing.
  EXPECT_FALSE(CopyFileNoReplace(dir / "missing.ttf", dir / "none.ttf"));
  // The missing parent is not created for the copy; a stray no-folder would show in the listing
  // below.
  EXPECT_FALSE(CopyFileNoReplace(dir / "font.ttf", dir / "no-folder/x.ttf"));
  // No staging file stayed behind.
  EXPECT_EQ(ListFolder(dir.path),
            (std::vector<std::string>{"copy.ttf", "folder.ttf", "font.ttf", "taken.ttf"}));
}

TEST(Files, CopyFolderFollowsNoLinkAndNeverCopiesIntoItself) {
  TTempFolder dir;
  ASSERT_TRUE(CreateFolderWithParents(dir / "src/sub"));
  ASSERT_TRUE(WriteText(dir / "src/one.txt", "1"));
  ASSERT_TRUE(CreateFolder(dir / "outside"));
  ASSERT_TRUE(WriteText(dir / "outside/secret.txt", "s"));
  // A link to a file and one to a folder out of the tree: the copy fails and
  // neither is followed; the plain entries are still copied.
  ASSERT_EQ(symlink((dir / "outside/secret.txt").c_str(), (dir / "src/file_link").c_str()), 0);
  ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "src/sub/folder_link").c_str()), 0);
  EXPECT_FALSE(CopyFolder(dir / "src", dir / "dst"));
  EXPECT_EQ(ReadText(dir / "dst/one.txt"), "1");
  EXPECT_EQ(FileType(dir / "dst/sub"), FILETYPE_FOLDER);
  // lstat looks at the link itself. A check that follows links would miss a copied link whose
  // target is gone.
  struct stat info;
  EXPECT_NE(lstat((dir / "dst/file_link").c_str(), &info), 0);
  EXPECT_NE(lstat((dir / "dst/sub/folder_link").c_str(), &info), 0);
  // A source that is itself a link is refused.
  ASSERT_EQ(symlink((dir / "outside").c_str(), (dir / "linked_src").c_str()), 0);
  EXPECT_FALSE(CopyFolder(dir / "linked_src", dir / "dst3"));
  // The refusal comes before the target folder is made.
  EXPECT_EQ(FileType(dir / "dst3"), FILETYPE_NONE);

  // Targets inside the source, however they are written, get nothing.
  ASSERT_TRUE(CreateFolder(dir / "tree"));
  ASSERT_TRUE(WriteText(dir / "tree/a.txt", "a"));
  // Gives tree a second name, so that comparing the written paths alone would not notice a target
  // inside the source.
  ASSERT_EQ(symlink((dir / "tree").c_str(), (dir / "tree_link").c_str()), 0);
  // In tree/x/../copy the folder x does not exist, and outside/../tree leaves the tree and comes
  // back; both still end up inside tree.
  for (const std::string target : {dir / "tree", dir / "tree/copy", dir / "tree/x/../copy",
                                   dir / "tree_link/copy", dir / "outside/../tree/deep/copy"}) {
    EXPECT_FALSE(CopyFolder(dir / "tree", target)) << target;
  }
  // Not even an empty folder may have been made in the source before a copy was refused.
  EXPECT_EQ(ListFolder(dir / "tree"), std::vector<std::string>{"a.txt"});
  // tree2 begins with the same letters as tree but lies beside it, so it is a valid target.
  EXPECT_TRUE(CopyFolder(dir / "tree", dir / "tree2"));
  EXPECT_EQ(ReadText(dir / "tree2/a.txt"), "a");
}

TEST(Files, PathInsideFolderResolvesLinksAndDots) {
  TTempFolder dir;
  ASSERT_TRUE(CreateFolderWithParents(dir / "root/inner"));
  ASSERT_TRUE(CreateFolder(dir / "other"));
  // The two links cross: in_link leads from other into root, out_link from root to other. The
  // answer must follow where a path ends, not where it starts.
  ASSERT_EQ(symlink((dir / "root/inner").c_str(), (dir / "other/in_link").c_str()), 0);
  ASSERT_EQ(symlink((dir / "other").c_str(), (dir / "root/out_link").c_str()), 0);
  struct Case {
    std::string path;
    bool inside;
  };
  // The folder counts as inside itself, and the tail of a path need not exist yet. In
  // root/inner/../../other the first step up reaches root and the second leaves it.
  const Case cases[] = {
      {dir / "root", true},
      {dir / "root/", true},
      {dir / "root/inner", true},
      {dir / "root/not/yet/made.txt", true},
      {dir / "root/inner/../../other", false},
      {dir / "root/out_link/file", false},  // a link out of the folder
      {dir / "other/in_link/file", true},   // a link into it
      {dir / "rootlike", false},            // a name that only starts alike
      {dir / "root/../rootlike", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PathInsideFolder(c.path, dir / "root"), c.inside) << c.path;
  // A folder that does not exist contains nothing, even a path written below it.
  EXPECT_FALSE(PathInsideFolder(dir / "root/x", dir / "missing"));
}

TEST(Files, SaveFileAtomicallyKeepsTheOldFileWhenTheWriterFails) {
  TTempFolder dir;
  const std::string path = dir / "settings.txt";
  ASSERT_TRUE(WriteText(path, "old"));
  EXPECT_FALSE(SaveFileAtomically(path, [](TStream& s) {
    s.WriteChars("half");
    return false;
  }));
  // The four characters already written must not have reached the real file.
  EXPECT_EQ(ReadText(path), "old");
  EXPECT_EQ(ListFolder(dir.path), (std::vector<std::string>{"settings.txt"}));  // no leftovers
  // A writer that raises an error midway: the error passes, nothing is left.
  EXPECT_THROW(SaveFileAtomically(path,
                                  [](TStream& s) -> bool {
                                    // The lambda has no return statement, so without the stated
                                    // bool its type would be deduced as void.
                                    s.WriteChars("half");
                                    throw std::runtime_error("F:Save broken");
                                  }),
               std::runtime_error);
  EXPECT_EQ(ReadText(path), "old");
  EXPECT_EQ(ListFolder(dir.path), (std::vector<std::string>{"settings.txt"}));
  // Two failed saves leave nothing behind that blocks the next one.
  EXPECT_TRUE(WriteText(path, "new"));
  EXPECT_EQ(ReadText(path), "new");
  // Missing parent folders are not created by a save.
  EXPECT_FALSE(WriteText(dir / "no/such/folder.txt", "x"));
  EXPECT_FALSE(WriteText(dir.path, "x"));  // a folder is never replaced
}

TEST(Files, SaveFileAtomicallyKeepsTheOldFileWhenTheDiskRefusesTheBytes) {
  TTempFolder dir;
  const std::string path = dir / "board.qlr";
  ASSERT_TRUE(WriteText(path, "old"));
  // A child whose file size limit makes every write past 1000 bytes fail,
  // as a full disk would; the writer itself does not notice.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that the save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // 1048576 bytes, far over the limit of 1000, so the limit is hit however the stream buffers.
    const std::vector<uint8_t> data(1 << 20, 7);
    const bool saved = SaveFileAtomically(path, [&](TStream& s) {
      s.WriteBytes(data.data(), static_cast<int64_t>(data.size()));
      return true;
    });
    // _exit skips destructors and exit handlers, so the child does not tear down the objects it
    // shares by copy with the parent, dir among them. Code 1 stands for a save that claimed
    // success.
    _exit(saved ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code means something only if the child ended by itself, not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a failed write was reported as a success";
  EXPECT_EQ(ReadText(path), "old");
  EXPECT_EQ(ListFolder(dir.path), (std::vector<std::string>{"board.qlr"}));
}

TEST(Files, SaveFileAtomicallyRemovesTemporariesOfKilledWritersOfTheSameFile) {
  TTempFolder dir;
  const std::string path = dir / "page.qlr";
  ASSERT_TRUE(WriteText(path, "old"));
  // A writer killed before its rename, as a crash or a power cut leaves it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveFileAtomically(path, [](TStream& s) {
      s.WriteChars("half");
      // Pushes the text out of the stream before the kill, which gives no later chance to do so.
      s.Flush();
      // SIGKILL cannot be caught, so no clean-up runs and the temporary stays in the folder.
      raise(SIGKILL);
      return true;
    });
    // Reached only if the save returned without the writer being killed; the WIFSIGNALED check
    // then fails.
    _exit(0);
  }
  int status = 0;
  // Waiting also reaps the child. Until then its process id would still exist and the writer would
  // look alive.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string dead = std::to_string(child);
  const std::vector<std::string> left = ListFolder(dir.path);
  // The listing is sorted and page.qlr is the start of the temporary's name, so the temporary
  // comes second.
  ASSERT_EQ(left.size(), 2u);
  const std::string killed = left[1];
  // rfind from position 0 can match only at the very start, which makes this a test for the
  // prefix.
  ASSERT_EQ(killed.rfind("page.qlr." + dead + "-", 0), 0u) << killed;

  // More of the dead writer's temporaries, then names the pattern does not
  // write, other targets', a live writer's and ones that are no plain file.
  const std::vector<std::string> stale = {killed, "page.qlr." + dead + "-4294967295.tmp"};
  // An empty or lettered number, a leading zero, a sign, a second dash or another ending spoils
  // the pattern. The last two names fit it but carry the ids of running processes, the parent's
  // and this one's.
  const std::vector<std::string> kept = {
      "page.qlr." + dead + ".tmp",
      "page.qlr." + dead + "-.tmp",
      "page.qlr." + dead + "-x.tmp",
      "page.qlr." + dead + "-01.tmp",
      "page.qlr.0" + dead + "-1.tmp",
      "page.qlr.+" + dead + "-1.tmp",
      "page.qlr." + dead + "-1.tmp.bak",
      "page.qlr." + dead + "-1.TMP",
      "page.qlr." + dead + "-1-2.tmp",
      "page.qlr.0-1.tmp",
      "page.qlr.." + dead + "-1.tmp",
      "xpage.qlr." + dead + "-1.tmp",
      "page." + dead + "-1.tmp",
      "other.qlr." + dead + "-1.tmp",
      "page.qlr.99999999999-1.tmp",
      "page.qlr.4294967295-1.tmp",
      "page.qlr." + std::to_string(getppid()) + "-3.tmp",
      "page.qlr." + std::to_string(getpid()) + "-999999.tmp",
  };
  for (const std::string& name : stale) ASSERT_TRUE(WriteText(dir / name, "stale"));
  for (const std::string& name : kept) ASSERT_TRUE(WriteText(dir / name, "keep"));
  // These three names fit the pattern and carry the dead id, so only their kind can save them from
  // removal.
  const std::string folder = "page.qlr." + dead + "-2.tmp";
  const std::string link = "page.qlr." + dead + "-3.tmp";
  const std::string fifo = "page.qlr." + dead + "-4.tmp";
  ASSERT_TRUE(CreateFolder(dir / folder));
  ASSERT_TRUE(WriteText(dir / (folder + "/inside.txt"), "keep"));
  // Points at one of the kept files, so reading through the link later must give "keep".
  ASSERT_EQ(symlink((dir / "other.qlr." + dead + "-1.tmp").c_str(), (dir / link).c_str()), 0);
  // Opening a fifo for reading waits for a writer, so a clean-up that opened it that way would
  // hang the test.
  ASSERT_EQ(mkfifo((dir / fifo).c_str(), 0600), 0);

  ASSERT_TRUE(WriteText(path, "new"));
  EXPECT_EQ(ReadText(path), "new");
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {"page.qlr", folder, link, fifo});
  // The names were gathered by group; ListFolder returns them sorted.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListFolder(dir.path), expected);
  EXPECT_EQ(ReadText(dir / (folder + "/inside.txt")), "keep");
  EXPECT_EQ(ReadText(dir / link), "keep");

  // A save of another file takes its own leftovers and leaves page.qlr's.
  ASSERT_TRUE(WriteText(dir / stale[1], "stale"));
  // The kept list included a leftover of other.qlr with the dead id. It survived the save of
  // page.qlr and has to go with this one.
  ASSERT_TRUE(WriteText(dir / "other.qlr", "x"));
  EXPECT_EQ(FileType(dir / stale[1]), FILETYPE_FILE);
  EXPECT_EQ(FileType(dir / ("other.qlr." + dead + "-1.tmp")), FILETYPE_NONE);
}

TEST(Files, AccountTemporaryFolderIsPrivateOrNotUsed) {
  TTempFolder dir;
  // The variable ends in a slash, and the expected path has just one there, so no second slash may
  // be added.
  const TScopedEnv tmpdir("TMPDIR", (dir.path + "/").c_str());
  const std::string own = dir / ("app-" + std::to_string(getuid()));
  EXPECT_EQ(AccountTemporaryFolder("app"), own + "/");
  struct stat info;
  ASSERT_EQ(lstat(own.c_str(), &info), 0);
  // The mask drops the file type bits; what remains must give the owner full access and others
  // none.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(AccountTemporaryFolder("app"), own + "/");  // the same folder again
  // What someone else could have planted there is not used.
  chmod(own.c_str(), 0755);
  // A folder opened up to others is refused rather than set back to 0700.
  EXPECT_EQ(AccountTemporaryFolder("app"), "");
  // Frees the name for the link made next.
  ASSERT_TRUE(DeleteFolder(own, true));
  ASSERT_TRUE(CreateFolder(dir / "elsewhere"));
  // The link leads to a folder of this same account and is still refused, because it is a link.
  ASSERT_EQ(symlink((dir / "elsewhere").c_str(), own.c_str()), 0);
  EXPECT_EQ(AccountTemporaryFolder("app"), "");
  ASSERT_TRUE(WriteText(dir / ("file-" + std::to_string(getuid())), "x"));
  EXPECT_EQ(AccountTemporaryFolder("file"), "");
  // Giving a folder to another owner takes root, so this part is skipped for other accounts. The
  // name ends in 0 to match the user id, and mode 0700 leaves the owner as the sole reason to
  // refuse.
  if (getuid() == 0) {
    ASSERT_EQ(mkdir((dir / "other-0").c_str(), 0700), 0);
    ASSERT_EQ(chown((dir / "other-0").c_str(), 65534, 65534), 0);
    EXPECT_EQ(AccountTemporaryFolder("other"), "");
  }
}
