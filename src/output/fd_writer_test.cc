#include "output/fd_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What the fake write below received, and how it behaves: each call
// takes at most `step` bytes; the calls listed in `failures` fail with
// the error given, a 0 error meaning "wrote nothing".
struct fake_fd_t {
  std::string written;
  size_t step = 1 << 20;
  std::vector<std::pair<int, int>> failures;  // call number, error
  int calls = 0;
};
// The one fake descriptor the tests write to; each case starts it afresh.
fake_fd_t fake;

ssize_t fake_write(int, const void* data, size_t size) {
  const int call = fake.calls++;
  for (const auto& [at, error] : fake.failures) {
    if (at == call) {
      if (error == 0)
        return 0;
      errno = error;
      return -1;
    }
  }
  size_t n = size < fake.step ? size : fake.step;
  fake.written.append(static_cast<const char*>(data), n);
  return static_cast<ssize_t>(n);
}

TEST(FdWriter, WritesEverythingThroughShortAndInterruptedWrites) {
  const std::string long_text(200000, 'x');
  const struct {
    const char* what;
    size_t step;
    std::vector<std::pair<int, int>> failures;
  } cases[] = {
      {"whole writes", 1 << 20, {}},
      {"short writes", 777, {}},
      {"interrupted writes are retried", 1000, {{0, EINTR}, {3, EINTR}}},
  };
  for (const auto& c : cases) {
    fake = fake_fd_t{};
    fake.step = c.step;
    fake.failures = c.failures;
    {
      fd_writer_t writer(3, fake_write);
      std::ostream out(&writer);
      out << "head " << 42 << '\n' << long_text << "tail";
      out.flush();
      EXPECT_TRUE(out.good()) << c.what;
      EXPECT_EQ(writer.error(), 0) << c.what;
    }
    EXPECT_EQ(fake.written, "head 42\n" + long_text + "tail") << c.what;
  }
}

TEST(FdWriter, TheFirstFailureIsKeptAndTheStreamStaysBad) {
  const struct {
    const char* what;
    int error;
    int expected;
  } cases[] = {
      {"a failed write", ENOSPC, ENOSPC},
      {"a write without progress", 0, EIO},
  };
  for (const auto& c : cases) {
    fake = fake_fd_t{};
    fake.failures = {{0, c.error}};
    fd_writer_t writer(3, fake_write);
    std::ostream out(&writer);
    out << "lost" << std::flush;
    EXPECT_FALSE(out.good()) << c.what;
    EXPECT_EQ(writer.error(), c.expected) << c.what;
    out.clear();
    out << "later" << std::flush;  // refused without a further write
    EXPECT_FALSE(out.good()) << c.what;
    EXPECT_EQ(fake.calls, 1) << c.what;
    EXPECT_EQ(fake.written, "") << c.what;
  }
}

}  // namespace
