// descriptor_closer_t: a queue under one mutex and one thread that takes
// the whole queue at a time and closes it outside the lock. Tested by
// output/descriptor_closer_test.cc.

#include "output/descriptor_closer.h"

#include <unistd.h>

#include <system_error>
#include <utility>

descriptor_closer_t::descriptor_closer_t(size_t capacity, start_t start)
    : capacity_(capacity), start_(std::move(start)) {
  queue_.reserve(capacity_);
}

descriptor_closer_t::~descriptor_closer_t() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  waiting_.notify_one();
  if (thread_.joinable())
    thread_.join();
  for (int fd : queue_)
    ::close(fd);
}

void descriptor_closer_t::close(int fd) {
  if (fd < 0)
    return;
  std::unique_lock<std::mutex> lock(mutex_);
  if (!started_) {
    started_ = true;
    try {
      auto work = [this] { this->work(); };
      thread_ = start_ ? start_(work) : std::thread(work);
      running_ = true;
    } catch (const std::system_error&) {
      // Closed here, then, one by one.
    }
  }
  if (!running_ || queue_.size() >= capacity_) {
    lock.unlock();
    ::close(fd);
    return;
  }
  queue_.push_back(fd);
  lock.unlock();
  waiting_.notify_one();
}

void descriptor_closer_t::work() {
  std::vector<int> taken;
  taken.reserve(capacity_);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    waiting_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    if (queue_.empty())
      return;  // ending, and nothing waits
    taken.swap(queue_);
    lock.unlock();
    for (int fd : taken)
      ::close(fd);
    taken.clear();
    lock.lock();
  }
}
