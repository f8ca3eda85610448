#include "output/rewrite_file.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/edit_queue.h"
#include "support/test_support.h"

namespace {

const char kSource[] = "class A {\r\n  /** old */\r\n  void f() {}\r\n}\r\n";
const char kEdited[] = "/** A */\nclass A {\n  /** new */\n  void f() {}\n}\n";

class RewriteFile : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    name_ = dir_.path() + "/A.java";
    new_name_ = name_ + ".new";
  }

  static void write_file(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
  }
  static std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
  }
  // The names in the test's directory, sorted, separated by blanks.
  std::string entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& n : names)
      joined += (joined.empty() ? "" : " ") + n;
    return joined;
  }
  static mode_t mode_of(const std::string& path) {
    struct stat st;
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
  }

  // Loads kSource as NAME and queues the two edits that make kEdited.
  void load_source() {
    source_ = kSource;
    edits_.append({0, 0, "/** A */\n"});
    edits_.append({13, 22, "/** new */"});
  }

  // Rewrites NAME, returning what was written on standard error.
  std::string rewrite(bool expected_result, const file_ops_t& ops = posix_file_ops()) {
    std::ostringstream err;
    bool result = rewrite_file(name_, source_, &edits_, err, loaded_, ops);
    EXPECT_EQ(result, expected_result) << err.str();
    return err.str();
  }

  temp_dir_t dir_;
  std::string name_;
  std::string new_name_;
  std::string source_;  // the text as loaded
  file_identity_t loaded_;  // what NAME was when loaded; unknown unless a test sets it
  edit_queue_t edits_;
};

TEST_F(RewriteFile, ReplacesTheSourceWithTheEditedText) {
  write_file(name_, kSource, 0751);
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/true), "");
  EXPECT_EQ(read_file(name_), kEdited);
  EXPECT_FALSE(exists(new_name_));
  EXPECT_TRUE(S_ISREG(mode_of(name_)));
  EXPECT_EQ(mode_of(name_) & 07777, 0751u);  // not narrowed by the umask
}

TEST_F(RewriteFile, EmptyQueueLeavesTheFileUntouched) {
  write_file(name_, kSource, 0644);
  const struct timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, name_.c_str(), old_times, 0), 0);
  source_ = kSource;
  EXPECT_EQ(rewrite(/*expected_result=*/true), "");
  EXPECT_EQ(edits_.size(), 0u);
  EXPECT_EQ(read_file(name_), kSource);
  EXPECT_FALSE(exists(new_name_));
  struct stat st;
  ASSERT_EQ(stat(name_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
}

TEST_F(RewriteFile, AnExistingNewFileIsNeverTouched) {
  // Whatever NAME.new is, it is someone else's: it stays as it is, and
  // the source is rewritten all the same, through no name but its own.
  const std::string other = dir_.path() + "/other.txt";
  const struct {
    const char* what;
    void (*make)(const std::string& new_name, const std::string& other);
  } cases[] = {
      {"a read-only file",
       [](const std::string& n, const std::string&) { write_file(n, "my notes\n", 0444); }},
      {"a link elsewhere",
       [](const std::string& n, const std::string& o) { ASSERT_EQ(symlink(o.c_str(), n.c_str()), 0); }},
      {"a link to the source itself",
       [](const std::string& n, const std::string&) { ASSERT_EQ(symlink("A.java", n.c_str()), 0); }},
      {"a dangling link",
       [](const std::string& n, const std::string&) { ASSERT_EQ(symlink("nowhere", n.c_str()), 0); }},
      {"a directory",
       [](const std::string& n, const std::string&) { ASSERT_EQ(mkdir(n.c_str(), 0755), 0); }},
  };
  for (const auto& c : cases) {
    write_file(name_, kSource, 0644);
    write_file(other, "keep me\n", 0644);
    c.make(new_name_, other);
    struct stat before;
    ASSERT_EQ(lstat(new_name_.c_str(), &before), 0) << c.what;
    edits_.clear();
    load_source();
    EXPECT_EQ(rewrite(/*expected_result=*/true), "") << c.what;
    EXPECT_EQ(read_file(name_), kEdited) << c.what;
    EXPECT_TRUE(S_ISREG(mode_of(name_))) << c.what;
    EXPECT_EQ(read_file(other), "keep me\n") << c.what;
    struct stat after;
    ASSERT_EQ(lstat(new_name_.c_str(), &after), 0) << c.what;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << c.what;
    EXPECT_EQ(entries(), "A.java A.java.new other.txt") << c.what;
    std::filesystem::remove_all(new_name_);
  }
  // The file saved under NAME.new is not the new file's text either.
  EXPECT_EQ(std::string(kEdited).find("my notes"), std::string::npos);
}

TEST_F(RewriteFile, ANewTextEqualToTheFileLeavesItAlone) {
  // Edits that write the text as it is: no new file, no rename, no new
  // time stamps, and hard links stay joined.
  write_file(name_, "class A {\n  /** a */\n  void f() {}\n}\n", 0644);
  const std::string other = dir_.path() + "/B.java";
  ASSERT_EQ(link(name_.c_str(), other.c_str()), 0);
  const struct timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, name_.c_str(), old_times, 0), 0);
  struct stat before;
  ASSERT_EQ(stat(name_.c_str(), &before), 0);
  loaded_ = file_identity_of(before);
  source_ = read_file(name_);
  edits_.append({12, 19, "/** a */"});
  edits_.append({20, 20, ""});
  file_ops_t no_steps = posix_file_ops();
  no_steps.open = [](const char*, int, mode_t) -> int {
    ADD_FAILURE() << "a new file was opened";
    errno = EPERM;
    return -1;
  };
  EXPECT_EQ(rewrite(/*expected_result=*/true, no_steps), "");
  struct stat after;
  ASSERT_EQ(stat(name_.c_str(), &after), 0);
  EXPECT_EQ(file_identity_of(after), loaded_);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(entries(), "A.java B.java");
  // A new text that stops short of the file's, or runs past it, differs.
  loaded_ = {};
  for (const std::string& tail : {std::string(""), std::string("}\n// more\n")}) {
    edits_.clear();
    edits_.append({35, 36, tail});
    EXPECT_EQ(rewrite(/*expected_result=*/true), "") << tail;
    EXPECT_EQ(read_file(name_), std::string("class A {\n  /** a */\n  void f() {}\n") + tail);
    write_file(name_, source_, 0644);
  }
}

TEST_F(RewriteFile, WithoutUnnamedFilesAUniqueNameIsUsedAndRemoved) {
  // A file system without O_TMPFILE: the new file gets a unique name made
  // with O_EXCL, which a failure removes and the rename takes away.
  file_ops_t no_tmpfile = posix_file_ops();
  no_tmpfile.open = [](const char* path, int flags, mode_t mode) -> int {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
      errno = EOPNOTSUPP;
      return -1;
    }
    if ((flags & O_CREAT) != 0) {
      EXPECT_NE(flags & O_EXCL, 0) << path;
    }
    return open(path, flags, mode);
  };
  file_ops_t no_tmpfile_no_rename = no_tmpfile;
  no_tmpfile_no_rename.rename = [](const char*, const char*) -> int {
    errno = EXDEV;
    return -1;
  };
  write_file(name_, kSource, 0640);
  write_file(new_name_, "my notes\n", 0644);
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/true, no_tmpfile), "");
  EXPECT_EQ(read_file(name_), kEdited);
  EXPECT_EQ(mode_of(name_) & 07777, 0640u);
  EXPECT_EQ(read_file(new_name_), "my notes\n");
  EXPECT_EQ(entries(), "A.java A.java.new");
  write_file(name_, kSource, 0640);
  edits_.clear();
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/false, no_tmpfile_no_rename),
            "cannot rename " + new_name_ + " to " + name_ + ": " + std::strerror(EXDEV) + "\n");
  EXPECT_EQ(read_file(name_), kSource);
  EXPECT_EQ(entries(), "A.java A.java.new");
}

// The attributes of a file as a string: its mode in octal, its access
// ACL when it has more than the mode says, and its extended attributes
// in the user and trusted name spaces with their values, sorted.
std::string attributes_of(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return "missing";
  char mode[16];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  std::string text = mode;
  if (acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS)) {
    if (acl_equiv_mode(acl, nullptr) != 0) {
      char* acl_text = acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
      text += std::string(" acl ") + acl_text;
      acl_free(acl_text);
    }
    acl_free(acl);
  }
  char names[4096];
  const ssize_t size = listxattr(path.c_str(), names, sizeof names);
  std::vector<std::string> found;
  for (ssize_t at = 0; size > 0 && at < size; at += static_cast<ssize_t>(strlen(names + at)) + 1) {
    const std::string name = names + at;
    if (name.rfind("user.", 0) != 0 && name.rfind("trusted.", 0) != 0)
      continue;
    char value[256];
    const ssize_t n = getxattr(path.c_str(), name.c_str(), value, sizeof value);
    found.push_back(name + "=" + std::string(value, n > 0 ? static_cast<size_t>(n) : 0));
  }
  std::sort(found.begin(), found.end());
  for (const std::string& f : found)
    text += " " + f;
  return text;
}

TEST_F(RewriteFile, KeepsTheWholeModeTheAccessAclAndExtendedAttributes) {
  // Each source as another program left it; the new file must match it.
  const struct {
    const char* what;
    mode_t mode;
    const char* acl;     // an access ACL to set, or null
    const char* xattr;   // an extended attribute to set, or null
    bool needs_root;
  } cases[] = {
      {"set-user-ID and set-group-ID", 06755, nullptr, nullptr, false},
      {"sticky", 01644, nullptr, nullptr, false},
      {"an access ACL", 0640, "u::rw-,u:65534:rw-,g::r--,m::rw-,o::---", nullptr, false},
      {"a user attribute", 0644, nullptr, "user.note", false},
      {"a trusted attribute", 0644, nullptr, "trusted.origin", true},
  };
  for (const auto& c : cases) {
    write_file(name_, kSource, c.mode);
    if (c.acl != nullptr) {
      acl_t acl = acl_from_text(c.acl);
      ASSERT_NE(acl, nullptr) << c.what;
      const int set = acl_set_file(name_.c_str(), ACL_TYPE_ACCESS, acl);
      acl_free(acl);
      if (set != 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) {
        std::printf("skipped: %s: the file system of %s has no ACLs\n", c.what, name_.c_str());
        continue;
      }
      ASSERT_EQ(set, 0) << c.what << ": " << std::strerror(errno);
    }
    if (c.xattr != nullptr) {
      if (c.needs_root && geteuid() != 0) {
        std::printf("skipped: %s: needs root\n", c.what);
        continue;
      }
      if (setxattr(name_.c_str(), c.xattr, "kept", 4, 0) != 0) {
        ASSERT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << c.what << ": " << std::strerror(errno);
        std::printf("skipped: %s: the file system of %s has no such attributes\n", c.what,
                    name_.c_str());
        continue;
      }
    }
    const std::string before = attributes_of(name_);
    edits_.clear();
    load_source();
    EXPECT_EQ(rewrite(/*expected_result=*/true), "") << c.what;
    EXPECT_EQ(read_file(name_), kEdited) << c.what;
    EXPECT_EQ(attributes_of(name_), before) << c.what;
    ASSERT_EQ(unlink(name_.c_str()), 0);
  }
}

TEST_F(RewriteFile, TheDirectorysDefaultAclIsNotAttached) {
  // A new file takes its directory's default ACL; the source has none.
  write_file(name_, kSource, 0640);
  acl_t dir_acl = acl_from_text("u::rwx,u:65534:rwx,g::r-x,m::rwx,o::r-x");
  ASSERT_NE(dir_acl, nullptr);
  const int set = acl_set_file(dir_.path().c_str(), ACL_TYPE_DEFAULT, dir_acl);
  acl_free(dir_acl);
  if (set != 0 && (errno == ENOTSUP || errno == EOPNOTSUPP))
    GTEST_SKIP() << "the file system of " << dir_.path() << " has no ACLs";
  ASSERT_EQ(set, 0) << std::strerror(errno);
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/true), "");
  EXPECT_EQ(read_file(name_), kEdited);
  EXPECT_EQ(attributes_of(name_), "0640");
}

TEST_F(RewriteFile, AttributesThatCannotBeKeptRefuseTheRewrite) {
  write_file(name_, kSource, 0644);
  file_ops_t no_copy = posix_file_ops();
  no_copy.copy_attributes = [](int, int) -> int {
    errno = EPERM;
    return -1;
  };
  file_ops_t no_mode = posix_file_ops();
  no_mode.fchmod = [](int fd, mode_t mode) -> int {
    if ((mode & 07000) == 0)
      return fchmod(fd, mode);
    errno = EPERM;
    return -1;
  };
  const struct {
    const char* what;
    const file_ops_t* ops;
    mode_t mode;
  } cases[] = {{"attributes", &no_copy, 0644}, {"the set-user-ID bit", &no_mode, 04755}};
  for (const auto& c : cases) {
    write_file(name_, kSource, c.mode);
    edits_.clear();
    load_source();
    EXPECT_EQ(rewrite(/*expected_result=*/false, *c.ops),
              "cannot keep the attributes of " + name_ + ": " + std::strerror(EPERM) + "\n")
        << c.what;
    EXPECT_EQ(read_file(name_), kSource) << c.what;
    EXPECT_EQ(mode_of(name_) & 07777, c.mode) << c.what;
    EXPECT_EQ(entries(), "A.java") << c.what;
  }
}

TEST_F(RewriteFile, SymbolicLinkStaysAndItsTargetIsRewritten) {
  // A chain of two links, the first relative, the second absolute; the
  // target's directory is not the link's.
  const std::string sub = dir_.path() + "/sub";
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  const std::string target = sub + "/Target.java";
  write_file(target, kSource, 0640);
  const std::string middle = dir_.path() + "/Middle.java";
  ASSERT_EQ(symlink(target.c_str(), middle.c_str()), 0);
  ASSERT_EQ(symlink("Middle.java", name_.c_str()), 0);
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/true), "");
  EXPECT_TRUE(S_ISLNK(mode_of(name_)));
  EXPECT_TRUE(S_ISLNK(mode_of(middle)));
  EXPECT_EQ(read_file(target), kEdited);
  EXPECT_EQ(mode_of(target) & 07777, 0640u);
  EXPECT_FALSE(exists(new_name_));
  EXPECT_FALSE(exists(target + ".new"));
}

TEST_F(RewriteFile, LinkToAReadOnlyTargetKeepsTheNewFileBesideTheTarget) {
  const std::string target = dir_.path() + "/Target.java";
  write_file(target, kSource, 0444);
  ASSERT_EQ(symlink("Target.java", name_.c_str()), 0);
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/false),
            "cannot erase " + target + ": Permission denied\n");
  EXPECT_EQ(read_file(target), kSource);
  EXPECT_EQ(read_file(target + ".new"), kEdited);
  EXPECT_FALSE(exists(new_name_));
}

TEST_F(RewriteFile, SourceChangedSinceItWasLoadedIsNotReplaced) {
  write_file(name_, kSource, 0644);
  struct stat st;
  ASSERT_EQ(stat(name_.c_str(), &st), 0);
  loaded_ = file_identity_of(st);
  // Another program writes the file: same inode, another size.
  write_file(name_, std::string(kSource) + "// saved\n", 0644);
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/false), name_ + " changed while it was being checked\n");
  EXPECT_EQ(read_file(name_), std::string(kSource) + "// saved\n");
  EXPECT_FALSE(exists(new_name_));
  // Unchanged since it was loaded: replaced as ever.
  ASSERT_EQ(stat(name_.c_str(), &st), 0);
  loaded_ = file_identity_of(st);
  edits_.clear();
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/true), "");
}

TEST_F(RewriteFile, OwnerThatCannotBeKeptRefusesTheRewrite) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to give the source another owner";
  write_file(name_, kSource, 0600);
  ASSERT_EQ(chown(name_.c_str(), 65534, 65534), 0);
  file_ops_t no_chown = posix_file_ops();
  no_chown.fchown = [](int, uid_t, gid_t) -> int {
    errno = EPERM;
    return -1;
  };
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/false, no_chown), "cannot keep the owner of " + name_ + "\n");
  EXPECT_EQ(read_file(name_), kSource);
  EXPECT_FALSE(exists(new_name_));
  // With the call allowed, the new file is the old owner's.
  edits_.clear();
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/true), "");
  struct stat st;
  ASSERT_EQ(stat(name_.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(RewriteFile, ReadOnlySourceKeepsItsTextAndTheNewFileBesideIt) {
  write_file(name_, kSource, 0444);
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/false),
            "cannot erase " + name_ + ": Permission denied\n");
  EXPECT_EQ(read_file(name_), kSource);
  EXPECT_EQ(read_file(new_name_), kEdited);
  EXPECT_EQ(mode_of(new_name_) & 07777, 0444u);
  EXPECT_EQ(entries(), "A.java A.java.new");
  // A NAME.new that is there already stays as it is.
  ASSERT_EQ(unlink(new_name_.c_str()), 0);
  write_file(new_name_, "my notes\n", 0644);
  edits_.clear();
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/false),
            "cannot erase " + name_ + ": Permission denied\n");
  EXPECT_EQ(read_file(new_name_), "my notes\n");
  EXPECT_EQ(entries(), "A.java A.java.new");
}

TEST_F(RewriteFile, SameSizeWriteThatKeepsTheTimeStampIsSeen) {
  // Another program saves the file in place with the same size and sets
  // the old modification time back (cp -p, rsync --inplace -t): only the
  // status change time shows it.
  write_file(name_, kSource, 0644);
  const struct timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, name_.c_str(), old_times, 0), 0);
  struct stat st;
  ASSERT_EQ(stat(name_.c_str(), &st), 0);
  loaded_ = file_identity_of(st);
  std::string saved = kSource;
  saved[16] = 'X';
  {
    std::fstream f(name_, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0);
    f << saved;
  }
  ASSERT_EQ(utimensat(AT_FDCWD, name_.c_str(), old_times, 0), 0);
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/false), name_ + " changed while it was being checked\n");
  EXPECT_EQ(read_file(name_), saved);
  EXPECT_EQ(entries(), "A.java");
}

TEST_F(RewriteFile, VanishedSourceKeepsTheNewFile) {
  // The file was loaded, then removed by someone else: the new file holds
  // the only copy of the text and stays.
  load_source();
  EXPECT_EQ(rewrite(/*expected_result=*/false),
            "cannot erase " + name_ + ": " + std::strerror(ENOENT) + "\n");
  EXPECT_FALSE(exists(name_));
  EXPECT_EQ(read_file(new_name_), kEdited);
}

TEST_F(RewriteFile, ShortWritesStillWriteEverything) {
  // More than one buffer's worth, in stretches short and long, through a
  // write that takes at most 1000 bytes at a time.
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "line " + std::to_string(i) + "\r\n";
  write_file(name_, text, 0644);
  source_ = text;
  edits_.append({0, 0, std::string(200000, 'a')});
  edits_.append({100, 100, "b"});
  edits_.append({5000, 5010, std::string(70000, 'c')});
  edits_.append({200000, 200000, "d"});
  edit_queue_t copy = edits_;
  std::ostringstream expected;
  write_edited_text(expected, source_, &copy);

  file_ops_t ops = posix_file_ops();
  ops.write = [](int fd, const void* data, size_t size) -> ssize_t {
    return write(fd, data, size < 1000 ? size : 1000);
  };
  EXPECT_EQ(rewrite(/*expected_result=*/true, ops), "");
  EXPECT_EQ(read_file(name_), expected.str());
  EXPECT_FALSE(exists(new_name_));
}

TEST_F(RewriteFile, FailedCallLeavesTheSourceAndNoNewFile) {
  file_ops_t fail_open = posix_file_ops();
  fail_open.open = [](const char*, int, mode_t) -> int {
    errno = EACCES;
    return -1;
  };
  file_ops_t fail_link = posix_file_ops();  // the new file cannot be named
  fail_link.link_fd = [](int, const char*) -> int {
    errno = EPERM;
    return -1;
  };
  file_ops_t fail_fchmod = posix_file_ops();
  fail_fchmod.fchmod = [](int, mode_t) -> int {
    errno = EPERM;
    return -1;
  };
  file_ops_t fail_write = posix_file_ops();
  fail_write.write = [](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  file_ops_t stuck_write = posix_file_ops();
  stuck_write.write = [](int, const void*, size_t) -> ssize_t { return 0; };
  file_ops_t fail_close = posix_file_ops();
  fail_close.close = [](int fd) -> int {
    close(fd);
    errno = EIO;
    return -1;
  };
  file_ops_t fail_rename = posix_file_ops();
  fail_rename.rename = [](const char*, const char*) -> int {
    errno = EXDEV;
    return -1;
  };
  const struct {
    const char* what;
    const file_ops_t* ops;
    int error;
    bool in_rename;
  } cases[] = {
      {"open", &fail_open, EACCES, false},
      {"link", &fail_link, EPERM, true},
      {"fchmod", &fail_fchmod, EPERM, false},
      {"write", &fail_write, ENOSPC, false},
      {"write without progress", &stuck_write, EIO, false},
      {"close", &fail_close, EIO, false},
      {"rename", &fail_rename, EXDEV, true},
  };
  for (const auto& c : cases) {
    write_file(name_, kSource, 0644);
    edits_.clear();
    load_source();
    std::string expected = c.in_rename ? "cannot rename " + new_name_ + " to " + name_ + ": "
                                       : new_name_ + ": ";
    expected += std::strerror(c.error);
    expected += "\n";
    EXPECT_EQ(rewrite(/*expected_result=*/false, *c.ops), expected) << c.what;
    EXPECT_EQ(read_file(name_), kSource) << c.what;
    EXPECT_EQ(mode_of(name_) & 07777, 0644u) << c.what;
    EXPECT_EQ(entries(), "A.java") << c.what;
  }
}

}  // namespace
