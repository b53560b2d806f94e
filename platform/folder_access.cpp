/*
 * Maps two account identifiers to permission bits, merges them into the opened folder's mode and
 * reads the mode back.
 */
#include "platform/folder_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool grantFolderAccess(const std::string& path, const std::string& sid) {
  mode_t add = 0, remove = 0;
  if (sid == "S-1-5-32-545") {
    add = S_IRGRP | S_IWGRP | S_IXGRP | S_ISGID;
  } else if (sid == "S-1-1-0") {
    add = S_IROTH | S_IXOTH;
    remove = S_IWOTH;
  } else {
    return false;
  }
  // The folder itself, never what a link there points to.
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool done = false;
  if (fstat(fd, &info) == 0) {
    // A folder at 0700 becomes 02770 for the users, then 02775 for everyone.
    const mode_t wanted = ((info.st_mode & 07777) | add) & ~remove;
    // fchmod can succeed yet drop the set-group-ID bit when the caller is outside the folder's
    // group, hence the second fstat.
    done = fchmod(fd, wanted) == 0 && fstat(fd, &info) == 0 && (info.st_mode & 07777) == wanted;
  }
  close(fd);
  return done;
}

bool grantUsersFolderAccess(const std::string& path) {
  if (!grantFolderAccess(path, "S-1-5-32-545")) return false;
  return grantFolderAccess(path, "S-1-1-0");
}
