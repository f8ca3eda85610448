#include "driver/open_ahead.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace {

// The descriptors this process has open.
int open_descriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr)
      ++count;
    closedir(dir);
  }
  return count;
}

// The text a reader holds after opening `opened` (or, when it is not
// opened, after its own open), with what it wrote.
struct read_t {
  int result = 0;
  std::string text;
  std::string written;
  bool through_link = false;
  bool holds_lock = false;
};

read_t read_with(const std::string& name, lex_opened_t&& opened) {
  read_t r;
  std::ostringstream err;
  lex_t reader;
  r.result = opened.opened() ? reader.open(name, std::move(opened), err)
                             : reader.open(name, err, lex_lock_t::shared);
  r.written = err.str();
  if (r.result == 0) {
    r.text.assign(reader.text());
    r.through_link = reader.opened_through_link();
    r.holds_lock = reader.held_fd() >= 0;
  }
  return r;
}

// Files of every kind a list can name, each taken in turn: a file is
// opened ahead exactly when the reader's own open would open it without a
// word, and reading it then gives what the reader's own open gives.
TEST(OpenAheadTest, OpensWhatAReaderWouldOpenSilently) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string plain = dir.write("A.java", "class A {}\n");
  const std::string crlf = dir.write("B.java", "class B {\r\r\n}\r");
  const std::string empty = dir.write("C.java", "");
  const std::string link = dir.path() + "/L.java";
  ASSERT_EQ(symlink(plain.c_str(), link.c_str()), 0);
  const std::string fifo = dir.path() + "/F.java";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = dir.path() + "/missing.java";
  const std::string locked = dir.write("X.java", "class X {}\n");
  const int holder = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);  // another writer: a reader would wait

  struct entry_t {
    std::string name;  // empty: not to open
    bool opened_ahead;
  };
  const std::vector<entry_t> entries = {
      {plain, true}, {crlf, true},  {empty, true},   {link, true},  {"", false},
      {fifo, false}, {dir.path(), false}, {missing, false}, {locked, false}, {plain, true},
  };
  open_ahead_t ahead(entries.size(), [&](size_t i) {
    return entries[i].name.empty() ? nullptr : &entries[i].name;
  }, lex_lock_t::shared);
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    lex_opened_t opened = ahead.take(i);
    EXPECT_EQ(opened.opened(), entries[i].opened_ahead);
    if (entries[i].name.empty() || entries[i].name == locked)
      continue;  // the reader's own open of a locked file waits 30 s
    const read_t got = read_with(entries[i].name, std::move(opened));
    const read_t want = read_with(entries[i].name, lex_opened_t{});
    EXPECT_EQ(got.result, want.result);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.written, want.written);
    EXPECT_EQ(got.through_link, want.through_link);
    EXPECT_EQ(got.holds_lock, want.holds_lock);
  }
  ::close(holder);
}

// A file opened ahead is locked as asked from then on, and the lock goes
// with the reader that reads it.
TEST(OpenAheadTest, OpenedFileStaysLockedWithItsReader) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string name = dir.write("A.java", "class A {}\n");
  const int other = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  {
    open_ahead_t ahead(1, [&](size_t) { return &name; }, lex_lock_t::shared);
    lex_opened_t opened = ahead.take(0);
    ASSERT_TRUE(opened.opened());
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(flock(other, LOCK_SH | LOCK_NB), 0);  // shared with other readers
    flock(other, LOCK_UN);
    {
      lex_t reader;
      std::ostringstream err;
      ASSERT_EQ(reader.open(name, std::move(opened), err), 0);
      EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    }
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    flock(other, LOCK_UN);
  }
  ::close(other);
}

// Many more files than the thread keeps ahead, taken in turn, one by one
// or passing some over, and runs ended early: each file taken is the one
// asked for, and no descriptor outlives the run.
TEST(OpenAheadTest, TakesInOrderAndLeavesNothingOpen) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  const size_t count = 5 * open_ahead_t::most_files + 3;
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i)
    names.push_back(dir.write("F" + std::to_string(i) + ".java", "class F" + std::to_string(i) + " {}\n"));
  const std::vector<std::vector<size_t>> orders = {
      {},                                     // ended before the first
      {0},                                    // ended after the first
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},     // ended with the ring refilling
      {3, 4, 30, 31, count - 1},              // passing files over, more than a ring
      {count - 1},
  };
  const int before = open_descriptors();
  for (const auto& order : orders) {
    SCOPED_TRACE(order.size());
    open_ahead_t ahead(count, [&](size_t i) { return &names[i]; }, lex_lock_t::shared);
    for (size_t i : order) {
      lex_opened_t opened = ahead.take(i);
      ASSERT_TRUE(opened.opened());
      EXPECT_EQ(read_with(names[i], std::move(opened)).text, "class F" + std::to_string(i) + " {}\n");
    }
  }
  // Every file in turn.
  {
    open_ahead_t ahead(count, [&](size_t i) { return &names[i]; }, lex_lock_t::none);
    for (size_t i = 0; i < count; ++i) {
      lex_opened_t opened = ahead.take(i);
      ASSERT_TRUE(opened.opened());
      const read_t got = read_with(names[i], std::move(opened));
      EXPECT_EQ(got.text, "class F" + std::to_string(i) + " {}\n");
      EXPECT_FALSE(got.holds_lock);
    }
    EXPECT_FALSE(ahead.take(count).opened());
  }
  EXPECT_EQ(open_descriptors(), before);
}

// Under a low limit of descriptors the files waiting opened leave the
// reader room for its own opens: every file is read, whatever the limit.
TEST(OpenAheadTest, LeavesRoomUnderALowDescriptorLimit) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  std::vector<std::string> names;
  for (size_t i = 0; i < 3 * open_ahead_t::most_files; ++i)
    names.push_back(dir.write(std::to_string(i) + ".java", "class F {}\n"));
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int in_use = open_descriptors();
  // A reader needs a descriptor for the file and one while it reads.
  for (const rlim_t spare : {rlim_t{3}, rlim_t{20}, rlim_t{40}, rlim_t{200}}) {
    SCOPED_TRACE(spare);
    struct rlimit low = saved;
    low.rlim_cur = std::min<rlim_t>(static_cast<rlim_t>(in_use) + spare, saved.rlim_max);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    {
      open_ahead_t ahead(names.size(), [&](size_t i) { return &names[i]; }, lex_lock_t::shared);
      for (size_t i = 0; i < names.size(); ++i) {
        const read_t got = read_with(names[i], ahead.take(i));
        ASSERT_EQ(got.result, 0) << i << ": " << got.written;
        EXPECT_EQ(got.text, "class F {}\n");
      }
    }
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  }
}

// Without a thread nothing is opened ahead, and every file is left to the
// reader.
TEST(OpenAheadTest, WithoutAThreadOpensNothing) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string name = dir.write("A.java", "class A {}\n");
  int starts = 0;
  open_ahead_t ahead(3, [&](size_t) { return &name; }, lex_lock_t::shared,
                     [&](const std::function<void()>&) -> std::thread {
                       ++starts;
                       throw std::system_error(EAGAIN, std::generic_category());
                     });
  EXPECT_EQ(starts, 1);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_FALSE(ahead.take(i).opened());
}

}  // namespace
