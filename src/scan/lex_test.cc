#include "scan/lex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Collects what is written to std::cerr while it lives.
class capture_cerr_t {
 public:
  capture_cerr_t() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~capture_cerr_t() { std::cerr.rdbuf(old_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* old_;
};

// A fresh directory for the files of one test, removed with it.
class temp_dir_t {
 public:
  temp_dir_t() {
    std::string pattern = testing::TempDir() + "lex_test_XXXXXX";
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~temp_dir_t() {
    if (!path_.empty())
      std::system(("rm -rf '" + path_ + "'").c_str());
  }
  std::string file(const std::string& name, const std::string& bytes) const {
    std::string path = path_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Reads every character left, one "<c>@<offset>:<line>" per character,
// with a line feed shown as "\n".
std::string drain(lex_t* lex) {
  std::string out;
  char c;
  while (lex->get(&c) == 0) {
    if (c == '\n')
      out += "\\n";
    else
      out += c;
    out += '@';
    out += std::to_string(lex->last_offset());
    out += ':';
    out += std::to_string(lex->line());
    out += ' ';
  }
  return out;
}

TEST(Lex, NewReaderIsEmpty) {
  lex_t lex;
  char c = 'x';
  EXPECT_EQ(lex.get(&c), -1);
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(lex.line(), 1);
  EXPECT_EQ(lex.last_offset(), 0u);
  EXPECT_EQ(lex.file_name(), "");
  std::string out;
  lex.copy_range(0, 0, &out);
  EXPECT_EQ(out, "");
}

TEST(Lex, DeliversEveryByteButCarriageReturns) {
  static const struct {
    const char* name;
    std::string input;
    std::string expected;  // drain() of the whole text
  } cases[] = {
      {"empty", "", ""},
      {"last byte a carriage return", "a\r", "a@0:1 "},
      {"only carriage returns", "\r\r", ""},
      {"CR LF line ends", "a\r\nb\r\n", "a@0:1 \\n@2:2 b@3:2 \\n@5:3 "},
      {"a lone carriage return inside a line", "a\rb", "a@0:1 b@2:1 "},
      {"NUL and high bytes", std::string("\0\x80\xff", 3),
       std::string("\0@0:1 \x80@1:1 \xff@2:1 ", 18)},
  };
  for (const auto& c : cases) {
    lex_t lex;
    lex.assign("T.java", c.input);
    EXPECT_EQ(lex.size(), c.input.size()) << c.name;
    EXPECT_EQ(drain(&lex), c.expected) << c.name;
    char ch;
    EXPECT_EQ(lex.get(&ch), -1) << c.name;
  }
}

TEST(Lex, UngetAfterLineFeedStepsTheLineBack) {
  lex_t lex;
  lex.assign("T.java", "a\r\nb");
  char c;
  ASSERT_EQ(lex.get(&c), 0);
  ASSERT_EQ(lex.get(&c), 0);
  EXPECT_EQ(c, '\n');
  EXPECT_EQ(lex.line(), 2);
  lex.unget();
  EXPECT_EQ(lex.line(), 1);
  EXPECT_EQ(lex.last_offset(), 2u);  // unget leaves last alone
  ASSERT_EQ(lex.get(&c), 0);
  EXPECT_EQ(c, '\n');
  EXPECT_EQ(lex.line(), 2);
  EXPECT_EQ(lex.last_offset(), 2u);
  ASSERT_EQ(lex.get(&c), 0);
  EXPECT_EQ(c, 'b');
  lex.unget();
  EXPECT_EQ(lex.line(), 2);  // a "b" put back changes no line
  ASSERT_EQ(lex.get(&c), 0);
  EXPECT_EQ(c, 'b');
  EXPECT_EQ(lex.last_offset(), 3u);
}

TEST(Lex, CopyRangeDropsCarriageReturnsOnly) {
  lex_t lex;
  lex.assign("T.java", std::string("/**\r\n * a\0b\r\n */\r\nx", 19));
  static const struct {
    uint32_t from, to;
    std::string expected;
  } cases[] = {
      {0, 15, std::string("/**\n * a\0b\n */", 14)},
      {0, 0, "/"},
      {3, 4, "\n"},
      {3, 3, ""},
      {5, 4, ""},     // from > to: nothing
      {17, 100, "\nx"},  // cut at the end of the text
      {19, 25, ""},   // beyond the end
  };
  for (const auto& c : cases) {
    std::string out = "<";
    lex.copy_range(c.from, c.to, &out);
    EXPECT_EQ(out.substr(0, 1), "<") << c.from << ".." << c.to;
    EXPECT_EQ(out.substr(1), c.expected) << c.from << ".." << c.to;
  }
}

TEST(Lex, PrintPositionWritesNameAndLine) {
  lex_t lex;
  lex.assign("dir/T.java", "a\n\nb");
  char c;
  while (lex.get(&c) == 0) {
  }
  std::ostringstream out;
  lex.print_position(out);
  EXPECT_EQ(out.str(), "dir/T.java, 3 : ");
}

TEST(Lex, OpenLoadsTheWholeFile) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  // NUL bytes inside and at the very end: all 15 bytes are loaded.
  std::string bytes("class A {\r\n}\0\xff\0", 15);
  std::string path = dir.file("A.java", bytes);
  lex_t lex;
  capture_cerr_t err;
  ASSERT_EQ(lex.open(path), 0);
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(lex.file_name(), path);
  EXPECT_EQ(lex.size(), bytes.size());
  EXPECT_EQ(std::string(lex.data(), lex.size()), bytes);
  EXPECT_EQ(lex.line(), 1);

  lex_t empty;
  ASSERT_EQ(empty.open(dir.file("E.java", "")), 0);
  char c;
  EXPECT_EQ(empty.get(&c), -1);
  EXPECT_EQ(empty.size(), 0u);
}

TEST(Lex, NamesThatAreNoRegularFileCannotBeOpened) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  std::string fifo = dir.path() + "/F.java";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string names[] = {dir.path() + "/Missing.java", dir.path(), fifo,
                               "/dev/null", ""};
  for (const auto& name : names) {
    lex_t lex;
    capture_cerr_t err;
    EXPECT_EQ(lex.open(name), -2) << name;
    EXPECT_EQ(err.text(), "lex_t: cannot open file \"" + name + "\"\n") << name;
    EXPECT_EQ(lex.file_name(), "") << name;
    EXPECT_EQ(lex.size(), 0u) << name;
  }
}

TEST(Lex, RefusesFilesOfFourGibibytes) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path = dir.file("Huge.java", "");
  // A sparse file: it takes no room on the disk.
  ASSERT_EQ(truncate(path.c_str(), 1LL << 32), 0);
  lex_t lex;
  capture_cerr_t err;
  EXPECT_EQ(lex.open(path), -2);
  EXPECT_EQ(err.text(),
            "lex_t: file \"" + path + "\" is too large (4 GiB or more)\n");
  EXPECT_EQ(lex.file_name(), "");
  EXPECT_EQ(lex.size(), 0u);
}

// Replays a script of read results: a positive n delivers the next n bytes
// of the real file, 0 the end, a negative value fails with that errno.
struct scripted_read_t {
  std::vector<long> script;
  size_t next = 0;

  static long read(void* context, int fd, char* buffer, uint32_t count) {
    auto* self = static_cast<scripted_read_t*>(context);
    if (self->next == self->script.size())
      return ::read(fd, buffer, count);
    long step = self->script[self->next++];
    if (step < 0) {
      errno = static_cast<int>(-step);
      return -1;
    }
    return ::read(fd, buffer, std::min<uint32_t>(count, step));
  }
};

TEST(Lex, ShortAndInterruptedReads) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path = dir.file("A.java", "0123456789");
  static const struct {
    const char* name;
    std::vector<long> script;
    std::string text;
  } cases[] = {
      {"pieces", {3, 3, 3, 3}, "0123456789"},
      {"interrupted", {-EINTR, 4, -EINTR}, "0123456789"},
      {"the file ends early", {4, 0}, "0123"},
      {"ends at once", {0}, ""},
  };
  for (const auto& c : cases) {
    scripted_read_t reads{c.script};
    lex_t lex;
    capture_cerr_t err;
    ASSERT_EQ(lex.open(path, {scripted_read_t::read, &reads}), 0) << c.name;
    EXPECT_EQ(err.text(), "") << c.name;
    EXPECT_EQ(std::string(lex.data(), lex.size()), c.text) << c.name;
  }
}

TEST(Lex, FailingReadRefusesTheFile) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path = dir.file("A.java", "0123456789");
  scripted_read_t reads{{4, -EIO}};
  lex_t lex;
  capture_cerr_t err;
  EXPECT_EQ(lex.open(path, {scripted_read_t::read, &reads}), -2);
  EXPECT_EQ(err.text(), "lex_t: cannot read file \"" + path +
                            "\": Input/output error\n");
  EXPECT_EQ(lex.file_name(), "");
  EXPECT_EQ(lex.size(), 0u);
}

// A file in /sys reports a length of a page and holds a few bytes.
TEST(Lex, FileShorterThanItsReportedLength) {
  const char* path = "/sys/devices/system/cpu/online";
  struct stat st;
  if (stat(path, &st) != 0 || st.st_size <= 64)
    GTEST_SKIP() << path << " is not available here";
  std::ifstream in(path, std::ios::binary);
  std::string expected((std::istreambuf_iterator<char>(in)),
                       std::istreambuf_iterator<char>());
  lex_t lex;
  ASSERT_EQ(lex.open(path), 0);
  EXPECT_LT(lex.size(), static_cast<uint32_t>(st.st_size));
  EXPECT_EQ(std::string(lex.data(), lex.size()), expected);
}

}  // namespace
