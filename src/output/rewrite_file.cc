// rewrite_file never leaves the source's name without a complete file, and
// never removes or replaces a file it did not create. While the new text
// is the same as the loaded bytes nothing is written at all; a new text
// equal to them leaves the source as it is. From the first byte that
// differs the text goes into a new file in the source's directory that has
// no name (O_TMPFILE; where the file system has none, a unique name made
// with O_EXCL), with the source's owner and permission bits, through a
// buffer of fixed size whose every write is checked, as is the close. Only
// a complete new file replaces the source: it is linked under a unique name
// and renamed over the source at once, which swaps the name from the old
// content to the new in a single step; a failure before that leaves
// nothing behind, since the file has no name to leave. A read-only source
// is refused as if its erase had failed: it keeps its content and the new
// text is linked beside it as NAME.new, unless that name is taken. A
// source that is a symbolic link keeps its link: the file the chain ends at
// is rewritten in its place, as if it had been named. The new file gets the
// source's owner and group too where they differ from the process's and it
// may give them; where it may not, the source is not replaced. Once its
// text is written it gets the source's extended attributes and access ACL
// (libattr, libacl) and then its whole mode, set-ID and sticky bits
// included; where one cannot be kept, the source is not replaced. Right before
// the rename the source is compared with what was loaded: a source that
// another program replaced or wrote meanwhile is left as it now is. All
// file calls go through a file_ops_t, so the tests in
// output/rewrite_file_test.cc can make each one fail.

#include "output/rewrite_file.h"

#include <attr/error_context.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <ostream>

#include "output/edit_queue.h"
#include "output/fd_writer.h"
#include "output/name_guard.h"
#include "scan/test_step.h"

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
int posix_link(const char* from, const char* to) { return ::link(from, to); }

// The first error that attr_copy_fd reports, taken from errno as it
// reports it; nothing is printed.
struct attribute_errors_t {
  error_context context;  // first, so that the callback can find the rest
  int first = 0;
};

void record_attribute_error(error_context* context, const char*, ...) {
  attribute_errors_t* errors = reinterpret_cast<attribute_errors_t*>(context);
  if (errors->first == 0)
    errors->first = errno != 0 ? errno : EIO;
}

// The extended attributes as libattr copies them (leaving out the ACLs and
// what /etc/xattr.conf says to skip), then the access ACL with libacl. A
// file system without ACLs has none to copy.
int posix_copy_attributes(int from, int to) {
  attribute_errors_t errors;
  errors.context = error_context{record_attribute_error, nullptr, nullptr};
  if (attr_copy_fd("", from, "", to, nullptr, &errors.context) != 0) {
    errno = errors.first != 0 ? errors.first : EIO;
    return -1;
  }
  // Neither has an ACL (or the file system has none): the mode says all.
  // Else the source's is set, even when it says no more than the mode, so
  // that an ACL the new file took from its directory's default ACL goes.
  const char* const access_acl = "system.posix_acl_access";
  if (fgetxattr(from, access_acl, nullptr, 0) < 0 && fgetxattr(to, access_acl, nullptr, 0) < 0)
    return 0;
  acl_t acl = acl_get_fd(from);
  if (acl == nullptr)
    return errno == ENOTSUP || errno == ENOSYS ? 0 : -1;
  const int result = acl_set_fd(to, acl);
  const int error = errno;
  acl_free(acl);
  errno = error;
  return result;
}

// A file opened with O_TMPFILE gets a name through /proc, which needs no
// privilege, or else through the descriptor itself (AT_EMPTY_PATH, which
// needs CAP_DAC_READ_SEARCH).
int posix_link_fd(int fd, const char* to) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, path, AT_FDCWD, to, AT_SYMLINK_FOLLOW) == 0)
    return 0;
  if (errno == EEXIST)
    return -1;
  return ::linkat(fd, "", AT_FDCWD, to, AT_EMPTY_PATH);
}

// The write and rename steps of the test seam (FERRULE_TEST_STEP_DIR).
void posix_pause(const char* step) { wait_at_test_step("FERRULE_TEST_STEP_DIR", step); }

const file_ops_t posix_ops = {posix_open,     posix_write,  posix_fchmod, posix_close,
                              posix_unlink,   posix_rename, posix_stat,   posix_lstat,
                              posix_realpath, posix_fchown, posix_pause,  posix_link_fd,
                              posix_link,     posix_copy_attributes};

// The errors with which open refuses O_TMPFILE where the file system (or
// the kernel) has none.
bool no_unnamed_files(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A name beside `name` that is most likely free: NAME.ferrule-HEX, from
// random bytes.
std::string unique_name_beside(const std::string& name) {
  uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    bits = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 32) ^
           reinterpret_cast<uintptr_t>(&now);
  }
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".ferrule-%016llx", static_cast<unsigned long long>(bits));
  return name + suffix;
}

// The directory of `name`, with a slash at its end, or "" for the
// current one.
std::string directory_of(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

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
  session.set_loaded(text);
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

// The stream of the new text: while it is the same as the loaded bytes it
// is only compared with them; at the first byte that differs (or beyond
// their end) the new file is created with the bytes that were the same,
// and from then on everything goes to the file's writer.
class rewrite_session_t::same_text_buffer_t : public std::streambuf {
 public:
  explicit same_text_buffer_t(rewrite_session_t* session) : session_(session) {}

  size_t same() const { return same_; }
  bool diverged() const { return target_ != nullptr || failed_; }
  // Creates the new file now, if it is not there yet; false when it
  // cannot be.
  bool diverge() {
    if (diverged())
      return target_ != nullptr;
    bool created = false;
    try {
      created = session_->create_new(same_);
    } catch (const std::bad_alloc&) {
      // A stream would swallow it: commit throws it again.
      session_->out_of_memory_ = true;
    }
    if (!created) {
      failed_ = true;
      return false;
    }
    target_ = session_->writer_.get();
    return true;
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (!diverged()) {
      const std::string_view loaded = session_->loaded_text_;
      const size_t count = static_cast<size_t>(n);
      size_t equal = 0;
      if (same_ < loaded.size()) {
        const size_t can = std::min(count, loaded.size() - same_);
        if (std::memcmp(s, loaded.data() + same_, can) == 0)
          equal = can;
        while (equal < can && s[equal] == loaded[same_ + equal])
          ++equal;
      }
      same_ += equal;
      if (equal == count)
        return n;
      if (!diverge())
        return 0;
      return static_cast<std::streamsize>(equal) +
             target_->sputn(s + equal, static_cast<std::streamsize>(count - equal));
    }
    if (target_ == nullptr)
      return 0;
    return target_->sputn(s, n);
  }
  int sync() override { return target_ == nullptr ? (failed_ ? -1 : 0) : target_->pubsync(); }

 private:
  rewrite_session_t* session_;
  std::streambuf* target_ = nullptr;  // the writer, once the texts differ
  size_t same_ = 0;                   // the loaded bytes that the new text repeats
  bool failed_ = false;               // the new file could not be created
};

rewrite_session_t::rewrite_session_t(const std::string& name, const file_ops_t& ops)
    : given_name_(name), ops_(ops) {}

rewrite_session_t::~rewrite_session_t() { discard(); }

bool rewrite_session_t::open_new() {
  opened_ = true;
  // A symbolic link stays as it is: the file at the end of its chain is
  // the one rewritten, with its new text beside it.
  name_ = given_name_;
  struct stat link_stat;
  const bool is_link = status_known_ ? through_link_
                                     : ops_.lstat(name_.c_str(), &link_stat) == 0 &&
                                           S_ISLNK(link_stat.st_mode);
  if (is_link) {
    char resolved[PATH_MAX];
    if (ops_.realpath(name_.c_str(), resolved) == nullptr) {
      failure_ = "cannot resolve " + name_;
      failure_error_ = errno;
      created_ = true;
      return false;
    }
    name_ = resolved;
  }
  new_name_ = name_ + ".new";

  // The new file gets the source's permission bits. A source that cannot be
  // examined is not replaced; the new text is then kept beside it.
  if (!status_known_ && ops_.stat(name_.c_str(), &source_stat_) != 0)
    stat_error_ = errno;
  same_text_ = std::make_unique<same_text_buffer_t>(this);
  stream_ = std::make_unique<std::ostream>(same_text_.get());
  // Without loaded bytes to compare with, every byte is new.
  if (!compare_ && !same_text_->diverge())
    return false;
  return true;
}

bool rewrite_session_t::create_new(size_t same) {
  created_ = true;
  const std::string directory = directory_of(name_);
  fd_ = ops_.open(directory.empty() ? "." : directory.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC,
                  S_IRUSR | S_IWUSR);
  if (fd_ < 0 && no_unnamed_files(errno)) {
    // No unnamed files here: a unique name, created exclusively, so that
    // nothing is ever written through a planted link or over a file.
    for (int attempt = 0; attempt < 16; ++attempt) {
      const std::string candidate = unique_name_beside(name_);
      fd_ = ops_.open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      S_IRUSR | S_IWUSR);
      if (fd_ >= 0) {
        temp_name_ = candidate;
        break;
      }
      if (errno != EEXIST)
        break;
    }
  }
  if (fd_ < 0) {
    failure_ = new_name_;
    failure_error_ = errno;
    return false;
  }
  const bool known = fstat(fd_, &new_stat_) == 0;
  if (known && guard_ != nullptr && !temp_name_.empty())
    guard_->naming(temp_name_, new_stat_.st_dev, new_stat_.st_ino);
  if (stat_error_ == 0 && known &&
      (source_stat_.st_uid != new_stat_.st_uid || source_stat_.st_gid != new_stat_.st_gid) &&
      ops_.fchown(fd_, source_stat_.st_uid, source_stat_.st_gid) != 0)
    owner_kept_ = false;
  if (stat_error_ == 0 && ops_.fchmod(fd_, source_stat_.st_mode & 0777) != 0)
    write_error_ = errno;
  if (write_error_ != 0 || !owner_kept_)
    return false;  // nothing is written; commit says why
  ops_.pause("write");
  writer_ = std::make_unique<fd_writer_t>(fd_, ops_.write);
  return same == 0 || writer_->sputn(loaded_text_.data(), static_cast<std::streamsize>(same)) ==
                          static_cast<std::streamsize>(same);
}

int rewrite_session_t::name_new() {
  if (!temp_name_.empty())
    return 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string candidate = unique_name_beside(name_);
    // Told first, so that the name cannot outlive the program unguarded.
    if (guard_ != nullptr)
      guard_->naming(candidate, new_stat_.st_dev, new_stat_.st_ino);
    if (ops_.link_fd(fd_, candidate.c_str()) == 0) {
      temp_name_ = candidate;
      return 0;
    }
    const int error = errno;
    if (guard_ != nullptr)
      guard_->gone(candidate);
    if (error != EEXIST)
      return error;
  }
  return EEXIST;
}

void rewrite_session_t::drop_new() {
  stream_.reset();
  same_text_.reset();
  writer_.reset();
  if (fd_ >= 0) {
    ops_.close(fd_);
    fd_ = -1;
  }
  if (!temp_name_.empty()) {
    ops_.unlink(temp_name_.c_str());
    if (guard_ != nullptr)
      guard_->gone(temp_name_);
    temp_name_.clear();
  }
}

int rewrite_session_t::keep_attributes() {
  const int source =
      loaded_fd_ >= 0 ? loaded_fd_
                      : ops_.open(name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (source < 0)
    return errno;
  int error = 0;
  if (ops_.copy_attributes(source, fd_) != 0)
    error = errno;
  if (source != loaded_fd_)
    ops_.close(source);
  // The set-ID and sticky bits last: a change of owner clears them, and so
  // may setting the ACL; the permission bits are in place already.
  if (error == 0 && (source_stat_.st_mode & 07000) != 0 &&
      ops_.fchmod(fd_, source_stat_.st_mode & 07777) != 0)
    error = errno;
  return error;
}

void rewrite_session_t::discard() {
  drop_new();
  committed_ = true;
}

bool rewrite_session_t::commit(std::ostream& err, const file_identity_t& loaded) {
  committed_ = true;
  if (!opened_)
    return true;  // nothing was written
  if (stream_ != nullptr) {
    stream_->flush();
    // A new text that stops short of the loaded one differs from it too.
    if (!same_text_->diverged() && same_text_->same() != loaded_text_.size())
      same_text_->diverge();
  }
  if (out_of_memory_) {
    drop_new();
    throw std::bad_alloc();  // the caller's to report, as anywhere else
  }
  if (!created_)
    return true;  // the new text is the file's bytes: nothing to do
  if (fd_ < 0)
    return rewrite_error(err, failure_, failure_error_);
  int error = write_error_;
  if (error == 0 && writer_ != nullptr && !writer_->finish())
    error = writer_->error();
  if (error == 0 && (stream_ == nullptr || !*stream_) && owner_kept_)
    error = EIO;
  // The close is checked on a second descriptor: the file must stay open
  // until it has a name.
  if (error == 0) {
    const int check = dup(fd_);
    if (check < 0 || ops_.close(check) != 0)
      error = errno;
  }
  if (error != 0) {
    drop_new();
    return rewrite_error(err, new_name_, error);
  }
  if (!owner_kept_) {
    drop_new();
    err << "cannot keep the owner of " << name_ << std::endl;
    return false;
  }
  if (stat_error_ == 0) {
    const int kept = keep_attributes();
    if (kept != 0) {
      drop_new();
      return rewrite_error(err, "cannot keep the attributes of " + name_, kept);
    }
  }

  if (stat_error_ != 0 || (source_stat_.st_mode & 0222) == 0) {
    // The source stays; its new text is kept beside it as NAME.new, unless
    // that name is taken.
    const int refusal = stat_error_ != 0 ? stat_error_ : EACCES;
    if (temp_name_.empty())
      ops_.link_fd(fd_, new_name_.c_str());
    else
      ops_.link(temp_name_.c_str(), new_name_.c_str());
    drop_new();
    return rewrite_error(err, "cannot erase " + name_, refusal);
  }

  ops_.pause("rename");
  if (loaded.known) {
    struct stat now;
    if (ops_.stat(name_.c_str(), &now) != 0 || !(file_identity_of(now) == loaded)) {
      drop_new();
      err << name_ << " changed while it was being checked" << std::endl;
      return false;
    }
  }
  // Named right before the rename, which takes the name away again.
  int rename_error = name_new();
  if (rename_error == 0 && ops_.rename(temp_name_.c_str(), name_.c_str()) == 0) {
    if (guard_ != nullptr)
      guard_->gone(temp_name_);
    temp_name_.clear();
    drop_new();
    return true;
  }
  if (rename_error == 0)
    rename_error = errno;
  drop_new();
  return rewrite_error(err, "cannot rename " + new_name_ + " to " + name_, rename_error);
}
