// The opened files wait in a ring under one mutex: the thread adds to its
// back while there is room, the caller takes from its front. The thread
// sleeps when the ring is full and is woken when it is half empty, so that
// it opens files in bursts rather than one per wake. Tested by
// driver/open_ahead_test.cc and end to end (every check-only run of more
// than one file on one thread).

#include "driver/open_ahead.h"

#include <sys/resource.h>

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

namespace {

// How many files may wait opened: a sixteenth of the descriptors the
// process may have, at most open_ahead_t::most_files; fewer than 2 is none.
size_t ring_size() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return 0;
  if (limit.rlim_cur == RLIM_INFINITY)
    return open_ahead_t::most_files;
  const size_t room = std::min<rlim_t>(limit.rlim_cur / 16, open_ahead_t::most_files);
  return room < 2 ? 0 : room;
}

}  // namespace

open_ahead_t::open_ahead_t(size_t count, name_of_t name_of, lex_lock_t lock,
                           const start_t& start)
    : count_(count), name_of_(std::move(name_of)), lock_(lock) {
  if (count_ == 0)
    return;
  const size_t room = ring_size();
  if (room == 0)
    return;
  try {
    ready_.resize(room);
    auto work = [this] { this->work(); };
    thread_ = start ? start(work) : std::thread(work);
    running_ = true;
  } catch (const std::system_error&) {
    // Every pass opens its file itself, as without opening ahead.
  } catch (const std::bad_alloc&) {
  }
}

open_ahead_t::~open_ahead_t() {
  if (!running_)
    return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

lex_opened_t open_ahead_t::take(size_t i) {
  lex_opened_t taken;
  if (!running_ || i >= count_)
    return taken;
  bool wake = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      // The files passed over make room first.
      while (taken_ < opened_ && taken_ <= i) {
        lex_opened_t& slot = ready_[taken_ % ready_.size()];
        if (taken_ == i)
          taken = std::move(slot);
        else
          slot = lex_opened_t{};
        ++taken_;
        wake = wake || opened_ - taken_ == ready_.size() / 2;
      }
      if (taken_ > i)
        break;
      changed_.notify_all();
      changed_.wait(lock);
    }
  }
  if (wake)
    changed_.notify_all();
  return taken;
}

void open_ahead_t::work() {
  for (size_t i = 0; i < count_; ++i) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // A full ring waits until it is half empty.
      if (i - taken_ == ready_.size())
        changed_.wait(lock, [&] { return ending_ || i - taken_ <= ready_.size() / 2; });
      if (ending_)
        return;
    }
    const std::string* name = name_of_(i);
    lex_opened_t opened;
    if (name != nullptr)
      opened = lex_t::open_ahead(*name, lock_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_[i % ready_.size()] = std::move(opened);
      opened_ = i + 1;
    }
    changed_.notify_all();
  }
}
