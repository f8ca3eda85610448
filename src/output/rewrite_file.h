#ifndef FERRULE_OUTPUT_REWRITE_FILE_H_
#define FERRULE_OUTPUT_REWRITE_FILE_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "scan/file_identity.h"

class edit_queue_t;
enum class line_ends_t : uint8_t;

// The file calls made by rewrite_file, so that tests can make any of them
// fail. Each behaves like the POSIX call of the same name: -1 and errno on
// failure.
struct file_ops_t {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fchmod)(int fd, mode_t mode);
  int (*close)(int fd);
  int (*unlink)(const char* path);
  int (*rename)(const char* from, const char* to);
  int (*stat)(const char* path, struct stat* st);
  int (*lstat)(const char* path, struct stat* st);
  char* (*realpath)(const char* path, char* resolved);  // resolved: PATH_MAX bytes
  int (*fchown)(int fd, uid_t owner, gid_t group);
  // Called before each step ("write", "rename"); the POSIX set waits there
  // when the environment asks it to (FERRULE_TEST_STEP_DIR), for tests.
  void (*pause)(const char* step);
};

// The POSIX calls themselves; lives for the whole run.
const file_ops_t& posix_file_ops();

// Writes the loaded `text` with `edits` applied to NAME.new and puts it in
// the place of NAME with one rename. Returns true when the file was
// rewritten or needed no rewriting (empty queue: nothing is touched), false
// after printing the reason on `err`. After a failure NAME is unchanged;
// NAME.new is left beside it, complete, only when NAME is read-only (no
// write permission bit) or could not be examined, and is removed in every
// other case. When NAME is a symbolic link, the link stays and the file at
// the end of its chain is rewritten as NAME would be. The new file gets
// NAME's owner and group where they are not the process's; when it cannot
// ("cannot keep the owner of NAME"), NAME is not replaced. When `loaded`
// is known and NAME no longer is that file, unchanged, right before the
// rename ("NAME changed while it was being checked"), NAME is not
// replaced. Appends the end edit to `edits`.
bool rewrite_file(const std::string& name, std::string_view text, edit_queue_t* edits,
                  std::ostream& err, const file_identity_t& loaded = {});

// The same through `ops` in place of the POSIX calls.
bool rewrite_file(const std::string& name, std::string_view text, edit_queue_t* edits,
                  std::ostream& err, const file_identity_t& loaded, const file_ops_t& ops);

// The same with the new text's lines ended by `line_ends` (see
// write_edited_text); the functions above write line feeds.
bool rewrite_file(const std::string& name, std::string_view text, edit_queue_t* edits,
                  line_ends_t line_ends, std::ostream& err, const file_identity_t& loaded = {});
bool rewrite_file(const std::string& name, std::string_view text, edit_queue_t* edits,
                  line_ends_t line_ends, std::ostream& err, const file_identity_t& loaded,
                  const file_ops_t& ops);

#endif  // FERRULE_OUTPUT_REWRITE_FILE_H_
