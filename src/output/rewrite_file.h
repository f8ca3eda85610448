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
class name_guard_t;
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
  // Gives the open file `fd` the name `to` (which must not exist), as
  // linkat does for a file opened with O_TMPFILE.
  int (*link_fd)(int fd, const char* to);
  // Gives the file `from` the further name `to`, as link does.
  int (*link)(const char* from, const char* to);
  // Gives the file `to` the extended attributes and the access ACL of the
  // file `from` (both open), as libattr's attr_copy_fd and libacl's
  // acl_get_fd/acl_set_fd do; -1 and errno of the first that failed.
  int (*copy_attributes)(int from, int to);
};

// The POSIX calls themselves; lives for the whole run.
const file_ops_t& posix_file_ops();

// Writes the loaded `text` (NAME's bytes as loaded) with `edits` applied
// into a new file beside NAME and puts it in the place of NAME with one
// rename. Returns true when the file was rewritten or needed no rewriting
// (empty queue, or a new text equal to `text`: nothing is touched), false
// after printing the reason on `err`. The new file has no name while it is
// written (O_TMPFILE; where the file system has none, a unique name made
// with O_EXCL), and gets a unique one only right before the rename; no
// file that the rewrite did not create is ever removed or replaced, a
// NAME.new included, and messages about the new file call it NAME.new.
// After a failure NAME is unchanged, and nothing is left beside it but
// when NAME is read-only (no write permission bit) or could not be
// examined: the new text is then kept as NAME.new, unless that exists.
// When NAME is a symbolic link, the link stays and the file at the end of
// its chain is rewritten as NAME would be. The new file gets NAME's owner
// and group where they are not the process's; when it cannot ("cannot
// keep the owner of NAME"), NAME is not replaced. It gets NAME's extended
// attributes, its access ACL and its whole mode (set-user-ID, set-group-ID
// and sticky bits included) too; when it cannot ("cannot keep the
// attributes of NAME: REASON"), NAME is not replaced either. When `loaded` is known
// and NAME no longer is that file, unchanged, right before the rename
// ("NAME changed while it was being checked"), NAME is not replaced.
// Appends the end edit to `edits`.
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
// goes: open_new prepares the rewrite as rewrite_file does (resolving
// links), stream() takes the new text, and commit puts it in place of NAME
// as rewrite_file does, printing on `err` what failed. After set_loaded,
// nothing is written while the new text is the same as those bytes, and
// a new text equal to them leaves NAME untouched. discard, or the
// destructor without commit, drops the new file.
class rewrite_session_t {
 public:
  explicit rewrite_session_t(const std::string& name, const file_ops_t& ops = posix_file_ops());
  rewrite_session_t(const rewrite_session_t&) = delete;
  rewrite_session_t& operator=(const rewrite_session_t&) = delete;
  ~rewrite_session_t();

  // NAME's bytes as loaded, which must outlive the session; before open_new.
  void set_loaded(std::string_view bytes) { loaded_text_ = bytes; compare_ = true; }
  // The guard told of the new file's name before it is made (see
  // name_guard_t); not owned, may be null.
  void set_guard(const name_guard_t* guard) { guard_ = guard; }
  // NAME's status as it was loaded, whether NAME is a symbolic link, and
  // a descriptor open on the loaded file until the commit (or -1); before
  // open_new, which then looks at neither again, and the attributes are
  // read through the descriptor. The commit still compares the file with
  // what was loaded (its identity, which a change of mode or owner moves
  // too) right before the rename.
  void set_loaded_status(const struct stat& status, bool through_link, int loaded_fd) {
    source_stat_ = status;
    through_link_ = through_link;
    status_known_ = true;
    loaded_fd_ = loaded_fd;
  }
  // False when nothing can be written; commit then says why.
  bool open_new();
  bool opened() const { return opened_; }
  // The new file's text, after open_new returned true.
  std::ostream* stream() { return stream_.get(); }
  // Running out of memory while the new file is made throws
  // std::bad_alloc here, after the new file is gone.
  bool commit(std::ostream& err, const file_identity_t& loaded);
  void discard();

 private:
  class same_text_buffer_t;
  friend class same_text_buffer_t;

  // Creates the new file, gives it NAME's owner and mode, and writes the
  // first `same` bytes of the loaded text into it. False on failure, with
  // the reason kept for commit.
  bool create_new(size_t same);
  // Gives the new file its unique name beside NAME, unless it has one.
  int name_new();
  // Closes the new file and removes the name it got, if any.
  void drop_new();
  // Gives the new file NAME's extended attributes, access ACL and whole
  // mode: 0, or the error number of what failed.
  int keep_attributes();

  std::string given_name_;
  const file_ops_t& ops_;
  bool opened_ = false;
  bool committed_ = false;
  std::string name_;      // at the end of the links
  std::string new_name_;  // name_ + ".new", the new file in messages
  std::string temp_name_; // the new file's unique name, once it has one
  std::string_view loaded_text_;
  bool compare_ = false;  // whether loaded_text_ was given
  const name_guard_t* guard_ = nullptr;
  struct stat new_stat_ {};  // the new file, once created
  struct stat source_stat_ {};
  int stat_error_ = 0;
  bool status_known_ = false;  // source_stat_ and through_link_ given as loaded
  bool through_link_ = false;
  int loaded_fd_ = -1;  // not owned
  int fd_ = -1;
  bool created_ = false;  // the new file was created (or its creation failed)
  bool owner_kept_ = true;
  bool out_of_memory_ = false;  // the new file's creation ran out of memory
  int write_error_ = 0;
  std::string failure_;   // what could not be opened, for commit to say
  int failure_error_ = 0;
  std::unique_ptr<fd_writer_t> writer_;
  std::unique_ptr<same_text_buffer_t> same_text_;
  std::unique_ptr<std::ostream> stream_;
};

#endif  // FERRULE_OUTPUT_REWRITE_FILE_H_
