// rewrite_file never leaves the source's name without a complete file. The
// edited text goes to NAME.new, created exclusively (after any leftover of
// that name, a plain file or a symbolic link, has been removed, so nothing
// is ever written through a planted link) with the source's permission bits,
// through a buffer of fixed size whose every write is checked, as is the
// close. Only a complete new file replaces the source, and it does so with
// one rename, which swaps the name from the old content to the new in a
// single step. A read-only source is refused as if its erase had failed: it
// keeps its content and the new file stays beside it. Every other failure
// removes the new file. A source that is a symbolic link keeps its link:
// the file the chain ends at is rewritten in its place, as if it had been
// named. The new file gets the source's owner and group too where they
// differ from the process's and it may give them; where it may not, the
// source is not replaced. Right before the rename the source is compared
// with what was loaded: a source that another program replaced or wrote
// meanwhile is left as it now is. All file calls go through a file_ops_t,
// so the tests in output/rewrite_file_test.cc can make each one fail.

#include "output/rewrite_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <ostream>

#include "output/edit_queue.h"
#include "output/fd_writer.h"

namespace {

int posix_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t posix_write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int posix_fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int posix_close(int fd) { return ::close(fd); }
int posix_unlink(const char* path) { return ::unlink(path); }
int posix_rename(const char* from, const char* to) { return ::rename(from, to); }
int posix_stat(const char* path, struct stat* st) { return ::stat(path, st); }
int posix_lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
char* posix_realpath(const char* path, char* resolved) { return ::realpath(path, resolved); }
int posix_fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

// The test seam of the steps of a rewrite: with FERRULE_TEST_STEP_DIR set
// to a directory, each step ("write", "rename") first creates STEP.reached
// there and then waits until STEP.go exists (at most a minute), so that a
// test can hold a pass at a step while it runs another pass or changes the
// file.
void posix_pause(const char* step) {
  const char* dir = std::getenv("FERRULE_TEST_STEP_DIR");
  if (dir == nullptr || *dir == '\0')
    return;
  const std::string base = std::string(dir) + "/" + step;
  const int fd = ::open((base + ".reached").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0)
    ::close(fd);
  const std::string go = base + ".go";
  struct timespec tick = {0, 1000000L};
  for (int waited = 0; waited < 60000 && ::access(go.c_str(), F_OK) != 0; ++waited)
    nanosleep(&tick, nullptr);
}

const file_ops_t posix_ops = {posix_open,  posix_write,  posix_fchmod,   posix_close,
                              posix_unlink, posix_rename, posix_stat,     posix_lstat,
                              posix_realpath, posix_fchown, posix_pause};

// Prints what, ": " and the system's text for `error` on `err`, flushed.
// Returns false, the result of a failed rewrite.
bool rewrite_error(std::ostream& err, const std::string& what, int error) {
  err << what << ": " << std::strerror(error) << std::endl;
  return false;
}

}  // namespace

const file_ops_t& posix_file_ops() { return posix_ops; }

bool rewrite_file(const std::string& name, std::string_view text, edit_queue_t* edits,
                  std::ostream& err, const file_identity_t& loaded) {
  return rewrite_file(name, text, edits, err, loaded, posix_ops);
}

bool rewrite_file(const std::string& name, std::string_view text, edit_queue_t* edits,
                  std::ostream& err, const file_identity_t& loaded, const file_ops_t& ops) {
  return rewrite_file(name, text, edits, line_ends_t::line_feed, err, loaded, ops);
}

bool rewrite_file(const std::string& name, std::string_view text, edit_queue_t* edits,
                  line_ends_t line_ends, std::ostream& err, const file_identity_t& loaded) {
  return rewrite_file(name, text, edits, line_ends, err, loaded, posix_ops);
}

bool rewrite_file(const std::string& given_name, std::string_view text, edit_queue_t* edits,
                  line_ends_t line_ends, std::ostream& err, const file_identity_t& loaded,
                  const file_ops_t& ops) {
  if (edits->empty())
    return true;  // nothing to write: the file is not touched

  // A symbolic link stays as it is: the file at the end of its chain is
  // the one rewritten, with its new text beside it.
  std::string name = given_name;
  struct stat link_stat;
  if (ops.lstat(name.c_str(), &link_stat) == 0 && S_ISLNK(link_stat.st_mode)) {
    char resolved[PATH_MAX];
    if (ops.realpath(name.c_str(), resolved) == nullptr)
      return rewrite_error(err, "cannot resolve " + name, errno);
    name = resolved;
  }
  const std::string new_name = name + ".new";

  // The new file gets the source's permission bits. A source that cannot be
  // examined is not replaced; the new file is then kept beside it.
  struct stat source_stat;
  int stat_error = 0;
  if (ops.stat(name.c_str(), &source_stat) != 0)
    stat_error = errno;

  // A leftover of an earlier run goes first, whatever it is: removing a
  // symbolic link leaves its target alone. A directory cannot be removed.
  if (ops.unlink(new_name.c_str()) != 0 && errno != ENOENT)
    return rewrite_error(err, new_name, errno);
  int fd = ops.open(new_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    S_IRUSR | S_IWUSR);
  if (fd < 0)
    return rewrite_error(err, new_name, errno);

  int error = 0;
  bool owner_kept = true;
  struct stat new_stat;
  if (stat_error == 0 && fstat(fd, &new_stat) == 0 &&
      (source_stat.st_uid != new_stat.st_uid || source_stat.st_gid != new_stat.st_gid) &&
      ops.fchown(fd, source_stat.st_uid, source_stat.st_gid) != 0)
    owner_kept = false;
  if (stat_error == 0 && ops.fchmod(fd, source_stat.st_mode & 0777) != 0)
    error = errno;
  if (error == 0 && owner_kept) {
    ops.pause("write");
    try {
      fd_writer_t writer(fd, ops.write);
      std::ostream out(&writer);
      write_edited_text(out, text, edits, line_ends);
      out.flush();
      error = writer.error();
      if (error == 0 && !out)
        error = EIO;
    } catch (const std::bad_alloc&) {
      // Out of memory is the caller's to report; the new file goes first.
      ops.close(fd);
      ops.unlink(new_name.c_str());
      throw;
    }
  }
  if (ops.close(fd) != 0 && error == 0)
    error = errno;
  if (error != 0) {
    ops.unlink(new_name.c_str());
    return rewrite_error(err, new_name, error);
  }
  if (!owner_kept) {
    ops.unlink(new_name.c_str());
    err << "cannot keep the owner of " << name << std::endl;
    return false;
  }

  if (stat_error != 0)
    return rewrite_error(err, "cannot erase " + name, stat_error);
  if ((source_stat.st_mode & 0222) == 0)
    return rewrite_error(err, "cannot erase " + name, EACCES);

  ops.pause("rename");
  if (loaded.known) {
    struct stat now;
    if (ops.stat(name.c_str(), &now) != 0 || !(file_identity_of(now) == loaded)) {
      ops.unlink(new_name.c_str());
      err << name << " changed while it was being checked" << std::endl;
      return false;
    }
  }
  if (ops.rename(new_name.c_str(), name.c_str()) != 0) {
    int rename_error = errno;
    ops.unlink(new_name.c_str());
    return rewrite_error(err, "cannot rename " + new_name + " to " + name, rename_error);
  }
  return true;
}
