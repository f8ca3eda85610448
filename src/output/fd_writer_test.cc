#include "output/fd_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// What the fake write below received, and how it behaves: each call
// takes at most `step` bytes; the calls listed in `failures` fail with
// the error given, a 0 error meaning "wrote nothing"; past `limit` bytes
// every call fails with `limit_error` (0: writes nothing), and a call
// that would cross it is short, as at a file size limit. When `gate` is
// set, the call numbered `gated` waits for it before it writes.
struct fake_fd_t {
  std::string written;
  size_t step = 1 << 20;
  std::vector<std::pair<int, int>> failures;  // call number, error
  size_t limit = SIZE_MAX;
  int limit_error = EFBIG;
  std::shared_future<void> gate;
  int gated = -1;
  int calls = 0;
  std::vector<std::thread::id> callers;  // the thread of each call
};
// The one fake descriptor the tests write to; each case starts it afresh.
// Written by one thread at a time: the writer's thread only while the
// caller waits for it or leaves the fake alone.
fake_fd_t fake;

ssize_t fake_write(int, const void* data, size_t size) {
  const int call = fake.calls++;
  fake.callers.push_back(std::this_thread::get_id());
  if (call == fake.gated)
    fake.gate.wait();
  for (const auto& [at, error] : fake.failures) {
    if (at == call) {
      if (error == 0)
        return 0;
      errno = error;
      return -1;
    }
  }
  if (fake.written.size() >= fake.limit) {
    if (fake.limit_error == 0)
      return 0;
    errno = fake.limit_error;
    return -1;
  }
  size_t n = size < fake.step ? size : fake.step;
  n = n < fake.limit - fake.written.size() ? n : fake.limit - fake.written.size();
  fake.written.append(static_cast<const char*>(data), n);
  return static_cast<ssize_t>(n);
}

constexpr size_t capacity = 1 << 16;  // the writer's buffer

// Starts no thread, as when the system has none to give.
std::thread refuse_to_start(const std::function<void()>&) {
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

bool all_on(const std::vector<std::thread::id>& callers, std::thread::id thread) {
  for (std::thread::id id : callers) {
    if (id != thread)
      return false;
  }
  return true;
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

// Write-behind gives what the writer without it gives, finished: the
// same bytes in the same order, the same error and the same result of
// finish, whatever the pattern of writes and however the descriptor
// takes them; so does write-behind without a thread, which writes
// everything in the caller. The thread starts with the first full buffer.
TEST(FdWriter, WriteBehindWritesWhatTheCallerWouldHave) {
  const struct {
    const char* what;
    bool fills_a_buffer;  // so that the thread starts
    std::function<void(std::ostream&)> write;
  } patterns[] = {
      {"less than a buffer", false,
       [](std::ostream& out) { out << "short " << 7 << '\n' << std::flush; }},
      {"small writes", true,
       [](std::ostream& out) {
         for (int i = 0; i < 30000; ++i)
           out << "line " << i << " of the report\n";
       }},
      {"one byte at a time", true,
       [](std::ostream& out) {
         for (int i = 0; i < 300000; ++i)
           out.put(static_cast<char>('a' + i % 26));
       }},
      {"writes of exactly the capacity", true,
       [](std::ostream& out) {
         for (char c = 'a'; c < 'f'; ++c) {
           const std::string block(capacity, c);
           out.write(block.data(), static_cast<std::streamsize>(block.size()));
         }
       }},
      {"long texts spanning buffers", true,
       [](std::ostream& out) {
         out << "head\n" << std::string(200000, 'x') << "middle\n" << std::string(300001, 'y');
         out << std::string(capacity - 1, 'z') << "tail\n";
       }},
      {"flushes between writes", true,
       [](std::ostream& out) {
         for (int i = 0; i < 5000; ++i)
           out << "flushed line " << i << std::endl;
         out << std::string(150000, 'f') << std::flush << "end\n" << std::flush;
       }},
  };
  const struct {
    const char* what;
    size_t step;
    std::vector<std::pair<int, int>> failures;
    size_t limit;
    int limit_error;
  } descriptors[] = {
      {"whole writes", 1 << 20, {}, SIZE_MAX, 0},
      {"short writes", 777, {}, SIZE_MAX, 0},
      {"interrupted writes", 1 << 20, {{0, EINTR}, {1, EINTR}, {4, EINTR}}, SIZE_MAX, 0},
      {"full within the first buffer", 1 << 20, {}, 1000, ENOSPC},
      {"full within a later buffer", 5000, {}, 3 * capacity + 123, EFBIG},
      {"full at the end of a buffer", 1 << 20, {}, 2 * capacity, EFBIG},
      {"a write without progress", 1 << 20, {}, capacity + 5, 0},
  };
  enum class writing_t { synchronous, behind, behind_without_thread };
  struct result_t {
    std::string written;
    int error;
    bool finished;
    std::vector<std::thread::id> callers;
  };
  auto run = [](const auto& pattern, const auto& descriptor, writing_t mode) {
    fake = fake_fd_t{};
    fake.step = descriptor.step;
    fake.failures = descriptor.failures;
    fake.limit = descriptor.limit;
    fake.limit_error = descriptor.limit_error;
    result_t result;
    {
      fd_writer_t writer(3, fake_write,
                         mode == writing_t::behind_without_thread ? refuse_to_start
                                                               : fd_writer_t::start_t{});
      writer.set_write_on_flush(false);
      writer.set_write_behind(mode != writing_t::synchronous);
      std::ostream out(&writer);
      pattern.write(out);
      result.finished = writer.finish();
      result.error = writer.error();
    }
    result.written = std::move(fake.written);
    result.callers = std::move(fake.callers);
    return result;
  };
  for (const auto& pattern : patterns) {
    for (const auto& descriptor : descriptors) {
      SCOPED_TRACE(std::string(pattern.what) + ", " + descriptor.what);
      const result_t expected = run(pattern, descriptor, writing_t::synchronous);
      for (writing_t mode : {writing_t::behind, writing_t::behind_without_thread}) {
        SCOPED_TRACE(mode == writing_t::behind ? "write-behind" : "write-behind without a thread");
        const result_t got = run(pattern, descriptor, mode);
        EXPECT_EQ(got.written.size(), expected.written.size());
        EXPECT_TRUE(got.written == expected.written);
        EXPECT_EQ(got.error, expected.error);
        EXPECT_EQ(got.finished, expected.finished);
        // Whether the thread wrote: only with write-behind, and only once
        // more than a buffer was written.
        const bool one_thread = all_on(got.callers, std::this_thread::get_id());
        EXPECT_EQ(one_thread, mode == writing_t::behind_without_thread || !pattern.fills_a_buffer);
      }
    }
  }
}

// The caller fills the second buffer while the thread writes the first,
// and hands it over only after that write has ended. The thread's first
// write waits for the test to let it go.
TEST(FdWriter, WriteBehindFillsOneBufferWhileTheOtherIsWritten) {
  fake = fake_fd_t{};
  std::promise<void> go;
  fake.gate = go.get_future().share();
  fake.gated = 0;
  const std::string first(capacity, 'a');
  const std::string second(capacity, 'b');
  fd_writer_t writer(3, fake_write);
  writer.set_write_on_flush(false);
  writer.set_write_behind(true);
  std::ostream out(&writer);
  out << first << 'b';  // the first buffer goes to the thread
  out << second.substr(1) << std::flush;  // fills the second: no wait
  EXPECT_TRUE(out.good());
  EXPECT_EQ(fake.written, "");  // the thread waits at the gate
  go.set_value();
  out << "c";  // waits for the first write, hands over the second
  EXPECT_TRUE(writer.finish());
  EXPECT_TRUE(fake.written == first + second + "c");
  ASSERT_EQ(fake.callers.size(), 3U);
  EXPECT_NE(fake.callers[0], std::this_thread::get_id());
  EXPECT_NE(fake.callers[1], std::this_thread::get_id());
  EXPECT_EQ(fake.callers[2], std::this_thread::get_id());  // the rest, by finish
}

// A failure of the thread's write reaches the stream at the next handoff
// or at finish, whichever comes first; from then on the stream is bad,
// error() is that first error and nothing more is written.
TEST(FdWriter, WriteBehindFailureIsSeenAtTheNextHandoffOrFinish) {
  for (const bool at_finish : {false, true}) {
    SCOPED_TRACE(at_finish ? "at finish" : "at the next handoff");
    fake = fake_fd_t{};
    fake.limit = 1000;
    fake.limit_error = ENOSPC;
    fd_writer_t writer(3, fake_write);
    writer.set_write_on_flush(false);
    writer.set_write_behind(true);
    std::ostream out(&writer);
    out << std::string(capacity, 'a') << 'b';  // handed over: fails on the thread
    EXPECT_TRUE(out.good());                   // not known yet
    if (at_finish) {
      EXPECT_FALSE(writer.finish());
    } else {
      out << std::string(capacity, 'c');  // the next handoff learns of it
      EXPECT_FALSE(out.good());
    }
    EXPECT_EQ(writer.error(), ENOSPC);
    out.clear();
    out << std::string(3 * capacity, 'd') << std::flush;
    EXPECT_FALSE(out.good());
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(writer.error(), ENOSPC);
    EXPECT_EQ(fake.calls, 2);  // the short write and the failed one
    EXPECT_EQ(fake.written, std::string(1000, 'a'));
  }
}

// Destroyed without finish, the writer lets the thread write the block
// handed to it and joins it, and drops what its own buffer holds, as the
// writer without write-behind does.
TEST(FdWriter, WriteBehindDestroyedWithoutFinishWritesWhatWasHandedOver) {
  for (const bool behind : {false, true}) {
    SCOPED_TRACE(behind ? "write-behind" : "synchronous");
    fake = fake_fd_t{};
    fake.step = 1000;
    {
      fd_writer_t writer(3, fake_write);
      writer.set_write_on_flush(false);
      writer.set_write_behind(behind);
      std::ostream out(&writer);
      for (size_t i = 0; i < 2 * capacity + 10; ++i)
        out.put('x');
    }
    EXPECT_EQ(fake.written, std::string(2 * capacity, 'x'));
  }
}

}  // namespace
