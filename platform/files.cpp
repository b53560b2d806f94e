#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/embedded_registry.h"

namespace {

bool IsEmbeddedPath(const std::string& path) {
  const std::string prefix = EmbeddedPathPrefix;
  return path.compare(0, prefix.size(), prefix) == 0;
}

std::string EmbeddedName(const std::string& path) {
  return path.substr(std::string(EmbeddedPathPrefix).size());
}

// A lexical parent: "a/b/" and "a/b" both give "a".
std::string ParentFolder(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return ExtractFolder(path);
}

// The temporary name SaveFileAtomically gives the target's name:
// name + "." + pid + "-" + counter + ".tmp", both numbers in plain decimal.
std::string TemporaryName(const std::string& name, uint64_t pid, uint64_t counter) {
  return name + "." + std::to_string(pid) + "-" + std::to_string(counter) + ".tmp";
}

// A number as std::to_string writes it: digits only, no leading zero, at
// most ten digits (a pid and the counter both fit).
bool ParsePlainNumber(const std::string& text, uint64_t& value) {
  if (text.empty() || text.size() > 10 || (text[0] == '0' && text.size() > 1)) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// The writer's pid when entry is a temporary name of target name, else 0.
pid_t TemporaryWriter(const std::string& entry, const std::string& name) {
  const std::string suffix = ".tmp";
  if (entry.size() <= name.size() + 1 + suffix.size() || entry.compare(0, name.size(), name) != 0 ||
      entry[name.size()] != '.' ||
      entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  const std::string numbers =
      entry.substr(name.size() + 1, entry.size() - name.size() - 1 - suffix.size());
  const size_t dash = numbers.find('-');
  uint64_t pid = 0, counter = 0;
  if (dash == std::string::npos || !ParsePlainNumber(numbers.substr(0, dash), pid) ||
      !ParsePlainNumber(numbers.substr(dash + 1), counter) || pid == 0 || pid > INT32_MAX)
    return 0;
  return static_cast<pid_t>(pid);
}

// Removes the temporaries of earlier saves of path whose writer was killed
// before its rename: they would otherwise stay beside the user's file for
// good. A live writer's file (another save still running, in this process or
// another) and anything that is not a plain file stay. A pid taken over by a
// new process keeps its file until that one ends; that errs on the safe side.
void RemoveStaleTemporaries(const std::string& path) {
  const std::string name = StripFolder(path);
  const std::string folder = ExtractFolder(path);
  const std::string prefix = path.substr(0, path.size() - name.size());
  if (name.empty()) return;
  for (const std::string& entry : ListFolder(folder.empty() ? "." : folder)) {
    const pid_t writer = TemporaryWriter(entry, name);
    if (writer == 0 || writer == getpid()) continue;
    // EPERM means a process of another account holds the pid: it runs.
    if (kill(writer, 0) == 0 || errno != ESRCH) continue;
    const std::string stale = prefix + entry;
    struct stat info;
    if (lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(stale.c_str());
  }
}

}  // namespace

int32_t FileType(const std::string& path) {
  if (IsEmbeddedPath(path))
    return FindEmbeddedFile(EmbeddedName(path)) ? FILETYPE_FILE : FILETYPE_NONE;
  if (path.empty()) return FILETYPE_NONE;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return FILETYPE_NONE;
  if (S_ISDIR(info.st_mode)) return FILETYPE_FOLDER;
  return FILETYPE_FILE;
}

bool IsRegularFile(const std::string& path) {
  if (IsEmbeddedPath(path)) return FindEmbeddedFile(EmbeddedName(path)) != nullptr;
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileIsReadOnly(const std::string& path) {
  if (path.empty() || IsEmbeddedPath(path)) return false;
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return access(path.c_str(), W_OK) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool FolderIsWritable(const std::string& path) {
  if (path.empty() || IsEmbeddedPath(path)) return false;
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return access(path.c_str(), W_OK | X_OK) == 0;
}

int64_t FileSize(const std::string& path) {
  if (IsEmbeddedPath(path)) return EmbeddedFileLength(EmbeddedName(path));
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

std::vector<std::string> ListFolder(const std::string& path, bool* ok) {
  std::vector<std::string> names;
  DIR* dir = path.empty() ? nullptr : opendir(path.c_str());
  if (ok) *ok = dir != nullptr;
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string AccountTemporaryFolder(const std::string& name) {
  const char* variable = std::getenv("TMPDIR");
  std::string base = variable && variable[0] == '/' ? variable : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string folder =
      (base == "/" ? "" : base) + "/" + name + "-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 077) != 0 || !FolderIsWritable(folder))
    return "";
  return folder + "/";
}

bool CreateFolder(const std::string& path) {
  if (path.empty()) return false;
  if (mkdir(path.c_str(), 0777) == 0) return true;
  return FileType(path) == FILETYPE_FOLDER;
}

bool CreateFolderWithParents(const std::string& path) {
  if (path.empty()) return false;
  if (FileType(path) == FILETYPE_FOLDER) return true;
  const std::string parent = ParentFolder(path);
  if (!parent.empty() && parent != path && !CreateFolderWithParents(parent)) return false;
  return CreateFolder(path);
}

bool CopyFile(const std::string& from, const std::string& to) {
  TStreamRef in = OpenReadStream(from);
  if (!in) return false;
  return SaveFileAtomically(to, [&](TStream& out) {
    uint8_t buffer[65536];
    for (;;) {
      const int64_t got = in->ReadRaw(buffer, sizeof buffer);
      if (got <= 0) break;
      if (!out.WriteBytes(buffer, got)) return false;
    }
    // A read error looks like an early end; compare with the source's size.
    return in->Position() == in->Size();
  });
}

bool CopyFileNoReplace(const std::string& from, const std::string& to) {
  static std::atomic<unsigned> counter{0};
  const std::string whole = TemporaryName(to, static_cast<uint64_t>(getpid()), counter++);
  if (!CopyFile(from, whole)) return false;
  // A hard link refuses an existing target, where a rename would replace it;
  // the whole copy then appears under its name at once.
  const bool linked = link(whole.c_str(), to.c_str()) == 0;
  unlink(whole.c_str());
  return linked;
}

namespace {

// The path with its links and "." / ".." resolved; a part that does not
// exist yet is taken by its nearest existing parent, the rest appended as
// written ("" when not even the root resolves).
std::string ResolvedPath(const std::string& path) {
  std::string existing = path;
  while (existing.size() > 1 && existing.back() == '/') existing.pop_back();
  std::vector<std::string> missing;  // innermost last
  for (;;) {
    if (char* real = realpath(existing.empty() ? "." : existing.c_str(), nullptr)) {
      std::string resolved = real;
      free(real);
      for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
        if (part->empty() || *part == ".") continue;
        if (*part == "..") {
          const size_t slash = resolved.find_last_of('/');
          resolved.erase(slash == 0 ? 1 : slash);
          continue;
        }
        if (resolved.back() != '/') resolved += '/';
        resolved += *part;
      }
      return resolved;
    }
    if (errno != ENOENT || existing.empty() || existing == "/") return "";
    const size_t slash = existing.find_last_of('/');
    if (slash == std::string::npos) {
      missing.push_back(existing);
      existing.clear();
    } else {
      missing.push_back(existing.substr(slash + 1));
      existing.erase(slash == 0 ? 1 : slash);
    }
  }
}

bool CopyFolderContents(const std::string& from, const std::string& to) {
  bool ok = false;
  const std::vector<std::string> names = ListFolder(from, &ok);
  if (!ok || !CreateFolder(to)) return false;
  bool all = true;
  for (const std::string& name : names) {
    const std::string source = from + "/" + name, target = to + "/" + name;
    struct stat info;
    if (lstat(source.c_str(), &info) != 0) {
      all = false;  // gone meanwhile
    } else if (S_ISDIR(info.st_mode)) {
      all = CopyFolderContents(source, target) && all;
    } else if (S_ISREG(info.st_mode)) {
      all = CopyFile(source, target) && all;
    } else {
      all = false;  // a link, a device, a pipe: never followed or copied
    }
  }
  return all;
}

}  // namespace

bool PathInsideFolder(const std::string& path, const std::string& folder) {
  const std::string inner = ResolvedPath(path), outer = ResolvedPath(folder);
  if (inner.empty() || outer.empty() || FileType(outer) != FILETYPE_FOLDER) return false;
  if (outer == "/") return true;
  return inner == outer || inner.rfind(outer + "/", 0) == 0;
}

bool CopyFolder(const std::string& fromIn, const std::string& to) {
  std::string from = fromIn;
  while (from.size() > 1 && from.back() == '/') from.pop_back();
  struct stat info;
  if (from.empty() || lstat(from.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  // Copying a folder into itself would nest copies until paths fail.
  if (PathInsideFolder(to, from)) return false;
  return CopyFolderContents(from, to);
}

bool DeleteFile(const std::string& path) {
  if (path.empty()) return false;
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return true;
  if (S_ISDIR(info.st_mode)) return false;
  return unlink(path.c_str()) == 0;
}

bool DeleteFolder(const std::string& pathIn, bool recursive) {
  // The program's folder paths end in "/", and a trailing "/" makes lstat
  // look through a link: "link/" would pass as a folder and the folder it
  // points at would be emptied.
  std::string path = pathIn;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return false;
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return true;
  if (!S_ISDIR(info.st_mode)) return false;  // a link to a folder is not emptied
  if (recursive) {
    for (const std::string& name : ListFolder(path)) {
      const std::string entry = path + "/" + name;
      struct stat child;
      if (lstat(entry.c_str(), &child) != 0) continue;
      if (S_ISDIR(child.st_mode))
        DeleteFolder(entry, true);
      else
        unlink(entry.c_str());
    }
  }
  return rmdir(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without no-replace renames: check first. Another program
  // could slip a file in between; the program's own saves never race this.
  struct stat info;
  if (lstat(to.c_str(), &info) == 0) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string ExtractFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string StripFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StripExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string ExtractExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot + 1);
}

bool SaveFileAtomically(const std::string& path, const std::function<bool(TStream&)>& writer) {
  if (path.empty() || FileType(path) == FILETYPE_FOLDER) return false;
  // Before writing, so leftovers of killed saves free their room first.
  RemoveStaleTemporaries(path);
  // Beside the target so the rename stays on one file system. The name ends
  // in ".tmp" so no listing of the program's own extensions picks it up.
  static std::atomic<unsigned> counter{0};
  const std::string temporary = TemporaryName(path, static_cast<uint64_t>(getpid()), counter++);
  std::shared_ptr<TFileStream> stream = TFileStream::Open(temporary, TFileStream::CREATE_NEW);
  if (!stream) return false;
  bool ok = false;
  try {
    ok = writer(*stream);
  } catch (...) {
    // An internal error raised while writing: no half file is left beside
    // the user's, and the error goes on to its handler.
    stream->Close();
    unlink(temporary.c_str());
    throw;
  }
  ok = ok && !stream->Failed() && stream->Sync();
  ok = stream->Close() && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  // Make the rename itself durable.
  const std::string folder = ExtractFolder(path);
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}
