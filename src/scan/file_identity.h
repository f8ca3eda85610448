#ifndef FERRULE_SCAN_FILE_IDENTITY_H_
#define FERRULE_SCAN_FILE_IDENTITY_H_

#include <sys/stat.h>

#include <cstdint>

// What a file was at one moment: its device and inode, its size, its
// modification time and the time its status last changed (which every
// write moves, and which, unlike the modification time, cannot be set
// back). Two identities are equal when the file was neither replaced nor
// written in between.
struct file_identity_t {
  bool known = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t mtime_sec = 0;
  int64_t mtime_nsec = 0;
  int64_t ctime_sec = 0;
  int64_t ctime_nsec = 0;

  friend bool operator==(const file_identity_t&, const file_identity_t&) = default;
};

inline file_identity_t file_identity_of(const struct stat& st) {
  return {true,
          static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec),
          static_cast<int64_t>(st.st_mtim.tv_nsec),
          static_cast<int64_t>(st.st_ctim.tv_sec),
          static_cast<int64_t>(st.st_ctim.tv_nsec)};
}

#endif  // FERRULE_SCAN_FILE_IDENTITY_H_
