#include "output/descriptor_closer.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <system_error>
#include <thread>
#include <vector>

namespace {

bool is_open(int fd) { return fcntl(fd, F_GETFD) != -1; }

std::vector<int> open_descriptors(int count) {
  std::vector<int> fds;
  fds.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    fds.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
  return fds;
}

// Every descriptor handed over is closed by the end, whether the thread
// took it, the queue was full and the caller closed it, or the thread could
// not be started; handed over from several threads at once.
TEST(DescriptorCloser, ClosesEveryDescriptorHandedOver) {
  struct case_t {
    const char* name;
    size_t capacity;
    bool thread_starts;
  };
  const case_t cases[] = {
      {"on its thread", 64, true},
      {"a queue of one", 1, true},
      {"no thread", 64, false},
  };
  for (const case_t& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> fds = open_descriptors(200);
    for (int fd : fds)
      ASSERT_GE(fd, 0);
    {
      descriptor_closer_t::start_t refuse = [](const std::function<void()>&) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      };
      descriptor_closer_t closer(c.capacity, c.thread_starts ? descriptor_closer_t::start_t{}
                                                             : refuse);
      closer.close(-1);  // nothing
      std::vector<std::thread> handing;
      handing.reserve(4);
      for (int t = 0; t < 4; ++t) {
        handing.emplace_back([&closer, &fds, t] {
          for (size_t i = static_cast<size_t>(t); i < fds.size(); i += 4)
            closer.close(fds[i]);
        });
      }
      for (std::thread& t : handing)
        t.join();
      if (!c.thread_starts) {
        for (int fd : fds)
          EXPECT_FALSE(is_open(fd)) << fd;  // closed at once
      }
    }
    for (int fd : fds)
      EXPECT_FALSE(is_open(fd)) << fd;
  }
}

}  // namespace
