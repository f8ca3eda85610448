// The ordered parallel run: one mutex guards which jobs have started,
// ended and been emitted. Every thread, the calling one included, takes
// the next job that may start and runs it; the one that ends the job next
// in line becomes the emitter until it finds the next one still running,
// so that no thread waits to emit while there is work. A worker waits only
// when the next job may not start yet (the window is full, or an earlier
// pass over its file is still running); it is woken when that changes, by
// the thread that changed it, one waiter at a time. What a worker ran is
// released by that worker once emitted, the rest by the calling thread
// when all have ended. Tested by driver/parallel_run_test.cc.

#include "driver/parallel_run.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr size_t no_job = static_cast<size_t>(-1);

struct run_state_t {
  run_state_t(size_t count, unsigned workers, const std::vector<file_key_t>& keys,
              const ordered_jobs_t& jobs);

  // Whether the next job may start now: in the window, and no earlier job
  // over the same file still running (earlier ones have all started, since
  // jobs start in order).
  bool next_may_start() const {
    if (next - emitted >= window)
      return false;
    const size_t before = earlier[next];
    return before == no_job || ended[before] != 0;
  }
  bool nothing_to_start() const { return stop || next == count; }
  // Wakes one waiting worker when it could go on now.
  void wake_one_if_ready() {
    if (waiting != 0 && (nothing_to_start() || next_may_start()))
      may_go.notify_one();
  }
  // With the lock held by `lock`: emits every ended job next in line,
  // unless another thread is at it, releasing those of worker `w` (in
  // `held`) as it goes.
  void emit_ended(std::unique_lock<std::mutex>& lock, unsigned w, std::vector<size_t>& held);
  // Without the lock: releases the jobs of `held` before `end`.
  void release_up_to(size_t end, unsigned w, std::vector<size_t>& held);
  // The worker loop of worker `w`.
  void work(unsigned w);

  const size_t count;
  const size_t window;
  const ordered_jobs_t& jobs;
  std::mutex mutex;
  std::condition_variable may_go;  // workers wait here for a job to take
  unsigned waiting = 0;            // workers waiting on may_go
  size_t next = 0;                 // the next job to start
  size_t emitted = 0;              // jobs emitted so far
  bool emitting = false;           // a thread is emitting
  bool stop = false;               // emit said no more
  std::vector<char> ended;
  std::vector<size_t> earlier;  // per job: the latest earlier job over its file, or no_job
  // Per worker: its jobs not released when it ended, for the calling thread.
  std::vector<std::vector<size_t>> left;
};

run_state_t::run_state_t(size_t count, unsigned workers, const std::vector<file_key_t>& keys,
                         const ordered_jobs_t& jobs)
    : count(count), window(ordered_window(workers)), jobs(jobs), ended(count, 0),
      earlier(count, no_job), left(workers) {
  if (keys.size() != count)
    return;
  // The jobs of known keys sorted by key, then by number: each follows the
  // latest earlier one over the same file.
  std::vector<size_t> order;
  order.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (keys[i].known)
      order.push_back(i);
  }
  auto key_less = [&](size_t a, size_t b) {
    if (keys[a].device != keys[b].device)
      return keys[a].device < keys[b].device;
    if (keys[a].inode != keys[b].inode)
      return keys[a].inode < keys[b].inode;
    return a < b;
  };
  std::sort(order.begin(), order.end(), key_less);
  for (size_t k = 1; k < order.size(); ++k) {
    const file_key_t& a = keys[order[k - 1]];
    const file_key_t& b = keys[order[k]];
    if (a.device == b.device && a.inode == b.inode)
      earlier[order[k]] = order[k - 1];
  }
}

void run_state_t::emit_ended(std::unique_lock<std::mutex>& lock, unsigned w,
                             std::vector<size_t>& held) {
  if (emitting)
    return;  // the emitter will find it
  emitting = true;
  while (!stop && emitted < count && ended[emitted] != 0) {
    const size_t i = emitted;
    lock.unlock();
    const bool go_on = jobs.emit(i);
    // This thread's own jobs up to i go at once: the emitter may be at it
    // for long.
    release_up_to(i + 1, w, held);
    lock.lock();
    emitted = i + 1;
    if (!go_on) {
      stop = true;
      may_go.notify_all();
    } else {
      wake_one_if_ready();  // the window moved on by one
    }
  }
  emitting = false;
}

void run_state_t::release_up_to(size_t end, unsigned w, std::vector<size_t>& held) {
  const size_t done =
      static_cast<size_t>(std::lower_bound(held.begin(), held.end(), end) - held.begin());
  if (done == 0)
    return;
  for (size_t k = 0; k < done; ++k)
    jobs.release(held[k], w);
  held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(done));
}

void run_state_t::work(unsigned w) {
  std::vector<size_t> held;  // jobs run here and not yet released, in order
  if (jobs.release)
    held.reserve(window);
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    // What was emitted goes first, on this thread, outside the lock, until
    // nothing more is (so that only jobs near the end are left over).
    for (;;) {
      const size_t end = stop ? count : emitted;
      if (held.empty() || held.front() >= end)
        break;
      lock.unlock();
      release_up_to(end, w, held);
      lock.lock();
    }
    if (!nothing_to_start() && !next_may_start()) {
      ++waiting;
      may_go.wait(lock, [&] { return nothing_to_start() || next_may_start(); });
      --waiting;
      continue;  // more may have been emitted meanwhile
    }
    if (nothing_to_start()) {
      wake_one_if_ready();  // the next waiter ends too
      break;
    }
    const size_t i = next++;
    // The next job may be ready for another waiter as well.
    wake_one_if_ready();
    lock.unlock();
    jobs.run(i, w);
    lock.lock();
    ended[i] = 1;
    if (jobs.release)
      held.push_back(i);
    wake_one_if_ready();  // a pass over the same file may wait for this one
    emit_ended(lock, w, held);
  }
  // The jobs still held are released once every worker has ended.
  left[w] = std::move(held);
}

}  // namespace

size_t ordered_window(unsigned workers) {
  return 32 * static_cast<size_t>(workers < 1 ? 1 : workers);
}

int run_in_order(size_t count, unsigned workers, const std::vector<file_key_t>& keys,
                 const ordered_jobs_t& jobs, const start_worker_t& start) {
  if (workers < 1)
    workers = 1;
  if (count == 0)
    return 0;
  run_state_t state(count, workers, keys, jobs);
  // The calling thread is worker 0; no more threads than jobs.
  const unsigned wanted = static_cast<unsigned>(std::min<size_t>(workers, count)) - 1;
  std::vector<std::thread> threads;
  threads.reserve(wanted);
  int start_error = 0;
  for (unsigned w = 1; w <= wanted; ++w) {
    try {
      auto work = [&state, w] { state.work(w); };
      threads.push_back(start ? start(work) : std::thread(work));
    } catch (const std::system_error& e) {
      start_error = e.code().value();
      break;  // the run goes on with the threads there are
    }
  }
  // Not one more thread: each job runs here, right before it is emitted.
  const bool alone = wanted != 0 && threads.empty();
  if (alone && jobs.alone)
    jobs.alone(start_error);
  state.work(0);
  for (std::thread& t : threads)
    t.join();
  if (jobs.release) {
    for (unsigned w = 0; w < state.left.size(); ++w) {
      for (size_t i : state.left[w])
        jobs.release(i, w);
    }
  }
  return alone ? start_error : 0;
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
