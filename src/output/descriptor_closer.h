#ifndef FERRULE_OUTPUT_DESCRIPTOR_CLOSER_H_
#define FERRULE_OUTPUT_DESCRIPTOR_CLOSER_H_

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Closes descriptors on a thread of its own. Closing the last descriptor of
// a file that a rename has just replaced frees the old file, which costs
// the file system as much as writing the new one; a rewrite hands that
// close over and goes on with the next file. The thread starts with the
// first descriptor handed over. While `capacity` descriptors wait, or when
// the thread cannot be started, a descriptor is closed at once by the
// caller, so that no more than that many stay open. Safe to use from
// several threads at once; the destructor closes what still waits.
class descriptor_closer_t {
 public:
  // Starts a thread like std::thread(work), or throws std::system_error
  // when it cannot: a seam for tests.
  using start_t = std::function<std::thread(std::function<void()>)>;

  explicit descriptor_closer_t(size_t capacity = 64, start_t start = {});
  descriptor_closer_t(const descriptor_closer_t&) = delete;
  descriptor_closer_t& operator=(const descriptor_closer_t&) = delete;
  ~descriptor_closer_t();

  // Takes `fd` (ignored when negative) and closes it, soon.
  void close(int fd);

 private:
  void work();

  const size_t capacity_;
  start_t start_;
  std::mutex mutex_;
  std::condition_variable waiting_;  // the thread waits here for descriptors
  std::vector<int> queue_;           // handed over, not closed yet
  bool started_ = false;             // a start was tried
  bool running_ = false;             // the thread runs
  bool ending_ = false;              // the destructor asks the thread to end
  std::thread thread_;
};

#endif  // FERRULE_OUTPUT_DESCRIPTOR_CLOSER_H_
