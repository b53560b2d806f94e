// Files and folders: type queries, listings, creating, copying, deleting and
// renaming, path helpers, and SaveFileAtomically, through which every save of
// user data goes so a failed write never replaces a good file.
// Paths use "/" as the separator. Functions report failure by their result
// and never throw.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/stream.h"

enum TFileType : int32_t { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_FOLDER = 2 };

// 0 missing, 1 file, 2 folder. An "incbin::" path is a file when that
// embedded file exists. Symbolic links are followed.
int32_t FileType(const std::string& path);
// True for a regular file (symbolic links followed) or an existing embedded
// file; a FIFO, a device or a socket is none, so opening it cannot block.
bool IsRegularFile(const std::string& path);

// True for an existing file that must not be replaced: the user may not
// write it, or it carries no write permission at all (a file the user marked
// read-only stays so even for an account that could override it).
bool FileIsReadOnly(const std::string& path);

// True for an existing folder this account may create files in.
bool FolderIsWritable(const std::string& path);

// Length in bytes, or -1 when the path is not a file (embedded files too).
int64_t FileSize(const std::string& path);

// The names in a folder (no "." or ".."), sorted by byte value. ok (when
// given) is false when the folder cannot be read; the list is then empty.
std::vector<std::string> ListFolder(const std::string& path, bool* ok = nullptr);

// A folder of this account alone in the system's temporary folder ($TMPDIR
// when absolute, else /tmp): <that>/<name>-<uid>/, made when missing. "" when
// it cannot be made or what is there is not a folder owned by this account
// that others may not enter (a link, another account's folder), so nobody
// else can read or plant files there.
std::string AccountTemporaryFolder(const std::string& name);

// Creates one folder level; true when the folder exists afterwards.
bool CreateFolder(const std::string& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool CreateFolderWithParents(const std::string& path);

// Copies a file (replacing the target, atomically). False on any failure.
bool CopyFile(const std::string& from, const std::string& to);
// Copies a file to a target that must not exist yet: false when it does (it
// is left as it was) or on any failure, and no partial target is ever left.
bool CopyFileNoReplace(const std::string& from, const std::string& to);
// Copies a folder with everything in it into to (created when missing);
// existing files there are replaced. Symbolic links are never followed: the
// source being one, or holding one, fails the copy (the link is not copied,
// the rest is). A target inside the source (or the source itself) is refused
// before anything is written. False when anything could not be copied.
bool CopyFolder(const std::string& from, const std::string& to);
// True when path is folder itself or lies inside it, both taken with their
// links and "." / ".." resolved (a path that does not exist yet by its
// nearest existing parent). False when folder does not exist.
bool PathInsideFolder(const std::string& path, const std::string& folder);

// Deletes a file (or a symbolic link). False when it is still there.
bool DeleteFile(const std::string& path);
// Deletes a folder; with recursive, everything in it first. Symbolic links
// inside are removed, never followed. False when it is still there.
bool DeleteFolder(const std::string& path, bool recursive);

// Renames a file or folder; never replaces an existing target (false then).
bool RenameFile(const std::string& from, const std::string& to);

// ---- path helpers (text only, nothing is looked at on disk) ----
// "a/b/c.txt" -> "a/b"; "c.txt" -> ""; "/c" -> "/".
std::string ExtractFolder(const std::string& path);
// "a/b/c.txt" -> "c.txt".
std::string StripFolder(const std::string& path);
// "a/b/c.txt" -> "a/b/c"; only the last name's extension counts.
std::string StripExtension(const std::string& path);
// "a/b/c.txt" -> "txt" (no dot); "" when the name has none.
std::string ExtractExtension(const std::string& path);

// Saves a file so that either the complete new content or the old file is
// there afterwards: the writer writes a temporary file beside the target,
// which is flushed, synced to disk and renamed over the target. When the
// writer returns false, or any write, flush or the rename fails, the
// temporary file is removed, the old file stays as it was, and the result is
// false. An exception from the writer also removes the temporary file and is
// passed on. The temporary is named path + "." + pid + "-" + counter + ".tmp";
// before writing, such files of the same path whose writing process no
// longer runs (a save killed before its rename) are removed. Nothing else
// is: not a live writer's file, not a link, folder or other special file,
// not a name the pattern would not write.
bool SaveFileAtomically(const std::string& path, const std::function<bool(TStream&)>& writer);
