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
#include <memory>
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
  rewrite_session_t session(given_name, ops);
  if (session.open_new()) {
    try {
      write_edited_text(*session.stream(), text, edits, line_ends);
    } catch (const std::bad_alloc&) {
      // Out of memory is the caller's to report; the new file goes first.
      session.discard();
      throw;
    }
  }
  return session.commit(err, loaded);
}

rewrite_session_t::rewrite_session_t(const std::string& name, const file_ops_t& ops)
    : given_name_(name), ops_(ops) {}

rewrite_session_t::~rewrite_session_t() { discard(); }

bool rewrite_session_t::open_new() {
  opened_ = true;
  // A symbolic link stays as it is: the file at the end of its chain is
  // the one rewritten, with its new text beside it.
  name_ = given_name_;
  struct stat link_stat;
  if (ops_.lstat(name_.c_str(), &link_stat) == 0 && S_ISLNK(link_stat.st_mode)) {
    char resolved[PATH_MAX];
    if (ops_.realpath(name_.c_str(), resolved) == nullptr) {
      failure_ = "cannot resolve " + name_;
      failure_error_ = errno;
      return false;
    }
    name_ = resolved;
  }
  new_name_ = name_ + ".new";

  // The new file gets the source's permission bits. A source that cannot be
  // examined is not replaced; the new file is then kept beside it.
  if (ops_.stat(name_.c_str(), &source_stat_) != 0)
    stat_error_ = errno;

  // A leftover of an earlier run goes first, whatever it is: removing a
  // symbolic link leaves its target alone. A directory cannot be removed.
  if (ops_.unlink(new_name_.c_str()) != 0 && errno != ENOENT) {
    failure_ = new_name_;
    failure_error_ = errno;
    return false;
  }
  fd_ = ops_.open(new_name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  S_IRUSR | S_IWUSR);
  if (fd_ < 0) {
    failure_ = new_name_;
    failure_error_ = errno;
    return false;
  }
  struct stat new_stat;
  if (stat_error_ == 0 && fstat(fd_, &new_stat) == 0 &&
      (source_stat_.st_uid != new_stat.st_uid || source_stat_.st_gid != new_stat.st_gid) &&
      ops_.fchown(fd_, source_stat_.st_uid, source_stat_.st_gid) != 0)
    owner_kept_ = false;
  if (stat_error_ == 0 && ops_.fchmod(fd_, source_stat_.st_mode & 0777) != 0)
    write_error_ = errno;
  if (write_error_ != 0 || !owner_kept_)
    return false;  // nothing is written; commit says why
  ops_.pause("write");
  writer_ = std::make_unique<fd_writer_t>(fd_, ops_.write);
  stream_ = std::make_unique<std::ostream>(writer_.get());
  return true;
}

void rewrite_session_t::discard() {
  if (fd_ >= 0) {
    stream_.reset();
    writer_.reset();
    ops_.close(fd_);
    fd_ = -1;
    ops_.unlink(new_name_.c_str());
  }
  committed_ = true;
}

bool rewrite_session_t::commit(std::ostream& err, const file_identity_t& loaded) {
  committed_ = true;
  if (!opened_)
    return true;  // nothing was written
  if (fd_ < 0)
    return rewrite_error(err, failure_, failure_error_);
  int error = write_error_;
  if (stream_ != nullptr) {
    stream_->flush();
    if (error == 0)
      error = writer_->error();
    if (error == 0 && !*stream_)
      error = EIO;
    stream_.reset();
    writer_.reset();
  }
  const int fd = fd_;
  fd_ = -1;
  if (ops_.close(fd) != 0 && error == 0)
    error = errno;
  if (error != 0) {
    ops_.unlink(new_name_.c_str());
    return rewrite_error(err, new_name_, error);
  }
  if (!owner_kept_) {
    ops_.unlink(new_name_.c_str());
    err << "cannot keep the owner of " << name_ << std::endl;
    return false;
  }

  if (stat_error_ != 0)
    return rewrite_error(err, "cannot erase " + name_, stat_error_);
  if ((source_stat_.st_mode & 0222) == 0)
    return rewrite_error(err, "cannot erase " + name_, EACCES);

  ops_.pause("rename");
  if (loaded.known) {
    struct stat now;
    if (ops_.stat(name_.c_str(), &now) != 0 || !(file_identity_of(now) == loaded)) {
      ops_.unlink(new_name_.c_str());
      err << name_ << " changed while it was being checked" << std::endl;
      return false;
    }
  }
  if (ops_.rename(new_name_.c_str(), name_.c_str()) != 0) {
    int rename_error = errno;
    ops_.unlink(new_name_.c_str());
    return rewrite_error(err, "cannot rename " + new_name_ + " to " + name_, rename_error);
  }
  return true;
}
