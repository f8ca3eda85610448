// The ordered parallel run: one mutex and one condition variable guard
// which jobs have started and ended; workers take the next job that may
// start, the calling thread emits in order. Workers that cannot be started
// are done without; with none, the calling thread runs each job before it
// emits it. Tested by
// driver/parallel_run_test.cc.

#include "driver/parallel_run.h"

#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct run_state_t {
  std::mutex mutex;
  std::condition_variable job_ended;  // the emitting thread waits here
  std::condition_variable may_go;     // workers wait here for a job to take
  size_t next = 0;      // the next job to start
  size_t emitted = 0;   // jobs emitted so far
  bool stop = false;    // emit said no more
  std::vector<char> started;
  std::vector<char> ended;
};

bool same_file(const file_key_t& a, const file_key_t& b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

}  // namespace

int run_in_order(size_t count, unsigned workers, const std::vector<file_key_t>& keys,
                 const std::function<void(size_t)>& job, const std::function<bool(size_t)>& emit,
                 const std::function<void(int)>& alone, const start_worker_t& start) {
  if (workers < 1)
    workers = 1;
  const size_t window = 2 * static_cast<size_t>(workers);
  run_state_t state;
  state.started.assign(count, 0);
  state.ended.assign(count, 0);
  // Whether job i may start now: in the window, and no earlier job over
  // the same file still running (earlier ones have all started, since jobs
  // start in order).
  auto may_start = [&](size_t i) {
    if (i - state.emitted >= window)
      return false;
    for (size_t k = state.emitted; k < i; ++k) {
      if (!state.ended[k] && same_file(keys[k], keys[i]))
        return false;
    }
    return true;
  };
  auto work = [&]() {
    std::unique_lock<std::mutex> lock(state.mutex);
    for (;;) {
      state.may_go.wait(lock, [&] {
        return state.stop || state.next == count || may_start(state.next);
      });
      if (state.stop || state.next == count)
        return;
      const size_t i = state.next++;
      state.started[i] = 1;
      lock.unlock();
      job(i);
      lock.lock();
      state.ended[i] = 1;
      // One waiter of each kind is enough: the emitting thread, and a
      // worker for a job that waited for this one's file.
      state.job_ended.notify_one();
      state.may_go.notify_one();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers);
  int start_error = 0;
  for (unsigned t = 0; t < workers; ++t) {
    try {
      threads.push_back(start ? start(work) : std::thread(work));
    } catch (const std::system_error& e) {
      start_error = e.code().value();
      break;  // the run goes on with the workers there are
    }
  }
  if (threads.empty()) {
    // Not one worker: each job runs here, right before it is emitted.
    if (alone)
      alone(start_error);
    for (size_t i = 0; i < count; ++i) {
      job(i);
      if (!emit(i))
        break;
    }
    return start_error;
  }
  {
    std::unique_lock<std::mutex> lock(state.mutex);
    for (size_t i = 0; i < count; ++i) {
      state.job_ended.wait(lock,
                           [&] { return state.ended[i] != 0 || (state.stop && !state.started[i]); });
      if (!state.ended[i])
        break;  // stopped before it started
      lock.unlock();
      const bool go_on = emit(i);
      lock.lock();
      state.emitted = i + 1;
      if (!go_on) {
        state.stop = true;
        break;
      }
      state.may_go.notify_one();  // the window moved on by one
    }
    state.stop = true;
    state.may_go.notify_all();
  }
  for (std::thread& t : threads)
    t.join();
  return 0;
}

unsigned available_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0)
      return static_cast<unsigned>(n);
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}
