#ifndef FERRULE_OUTPUT_REWRITE_FILE_H_
#define FERRULE_OUTPUT_REWRITE_FILE_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "output/fd_writer.h"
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

// One rewrite of NAME in steps, for a caller that writes the new text as it
// goes: open_new creates NAME.new as rewrite_file does (resolving links,
// removing a leftover, with the source's permission bits, owner and
// group), stream() takes the new text, and commit puts it in place of NAME
// as rewrite_file does, printing on `err` what failed, open_new's failure
// included. discard, or the destructor without commit, removes NAME.new.
class rewrite_session_t {
 public:
  explicit rewrite_session_t(const std::string& name, const file_ops_t& ops = posix_file_ops());
  rewrite_session_t(const rewrite_session_t&) = delete;
  rewrite_session_t& operator=(const rewrite_session_t&) = delete;
  ~rewrite_session_t();

  // False when nothing can be written; commit then says why.
  bool open_new();
  bool opened() const { return opened_; }
  // The new file's text, after open_new returned true.
  std::ostream* stream() { return stream_.get(); }
  bool commit(std::ostream& err, const file_identity_t& loaded);
  void discard();

 private:
  std::string given_name_;
  const file_ops_t& ops_;
  bool opened_ = false;
  bool committed_ = false;
  std::string name_;      // at the end of the links
  std::string new_name_;  // name_ + ".new"
  struct stat source_stat_ {};
  int stat_error_ = 0;
  int fd_ = -1;
  bool owner_kept_ = true;
  int write_error_ = 0;
  std::string failure_;   // what could not be opened, for commit to say
  int failure_error_ = 0;
  std::unique_ptr<fd_writer_t> writer_;
  std::unique_ptr<std::ostream> stream_;
};

#endif  // FERRULE_OUTPUT_REWRITE_FILE_H_
