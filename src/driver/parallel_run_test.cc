#include "driver/parallel_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// What a run did with each job, as seen from the callbacks.
struct seen_t {
  explicit seen_t(size_t count)
      : ran_on(count), worker(count, 0), released(count, 0), emitted_flag(count, 0) {}

  std::mutex mutex;
  std::vector<std::thread::id> ran_on;
  std::vector<unsigned> worker;
  std::vector<int> released;        // times each job was released
  std::vector<char> emitted_flag;
  std::vector<size_t> emitted;      // in the order of the calls
  std::atomic<size_t> emitted_count{0};
  std::atomic<int> emitting{0};
  std::atomic<bool> emits_overlapped{false};
  std::atomic<bool> released_early{false};
  std::atomic<bool> released_elsewhere{false};
  std::atomic<bool> ahead_of_window{false};
  std::atomic<size_t> started{0};

  // The callbacks of a run of `workers`; `work(i)` is each job's own work,
  // `go_on(i)` emit's answer.
  ordered_jobs_t jobs(unsigned workers, const std::function<void(size_t)>& work,
                      const std::function<bool(size_t)>& go_on) {
    ordered_jobs_t j;
    j.run = [this, workers, work](size_t i, unsigned w) {
      started.fetch_add(1);
      if (i >= emitted_count.load() + ordered_window(workers))
        ahead_of_window = true;
      {
        std::lock_guard<std::mutex> lock(mutex);
        ran_on[i] = std::this_thread::get_id();
        worker[i] = w;
      }
      work(i);
    };
    j.emit = [this, go_on](size_t i) {
      if (emitting.fetch_add(1) != 0)
        emits_overlapped = true;
      emitted.push_back(i);
      emitted_flag[i] = 1;
      emitted_count.fetch_add(1);
      const bool result = go_on(i);
      emitting.fetch_sub(1);
      return result;
    };
    j.release = [this](size_t i, unsigned w) {
      std::lock_guard<std::mutex> lock(mutex);
      ++released[i];
      if (w != worker[i])
        released_elsewhere = true;  // told another worker's number
    };
    return j;
  }
};

TEST(ParallelRun, EmitsInOrderAndNeverOverlapsOneFile) {
  const size_t count = 2000;
  std::vector<file_key_t> keys(count);
  // Every fifth job is over the same file; the others over files of their own.
  for (size_t i = 0; i < count; ++i)
    keys[i] = i % 5 == 0 ? file_key_t{true, 1, 7} : file_key_t{true, 1, 100 + i};
  keys[3].known = false;
  std::atomic<int> on_shared{0};
  std::atomic<bool> overlapped{false};
  std::mutex mutex;
  std::vector<size_t> ended_shared;  // the shared-file jobs in the order they ended
  std::vector<char> ran(count, 0);
  seen_t seen(count);
  auto work = [&](size_t i) {
    if (i % 5 == 0) {
      if (on_shared.fetch_add(1) != 0)
        overlapped = true;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      on_shared.fetch_sub(1);
      std::lock_guard<std::mutex> lock(mutex);
      ended_shared.push_back(i);
    } else if (i % 7 == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ran[i] = 1;
  };
  ordered_jobs_t jobs = seen.jobs(6, work, [&](size_t i) {
    EXPECT_TRUE(ran[i]) << i;
    return true;
  });
  EXPECT_EQ(run_in_order(count, 6, keys, jobs), 0);
  ASSERT_EQ(seen.emitted.size(), count);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(seen.emitted[i], i);
    EXPECT_EQ(seen.released[i], 1) << i;
    EXPECT_LT(seen.worker[i], 6u) << i;
  }
  EXPECT_FALSE(overlapped);
  EXPECT_FALSE(seen.emits_overlapped);
  EXPECT_FALSE(seen.ahead_of_window);
  EXPECT_FALSE(seen.released_elsewhere);
  ASSERT_EQ(ended_shared.size(), count / 5);
  for (size_t k = 1; k < ended_shared.size(); ++k)
    EXPECT_LT(ended_shared[k - 1], ended_shared[k]);  // the earlier pass first
}

// Released on the thread that ran the job, after it was emitted, while
// that thread goes on with other jobs: only the last jobs (within one
// window of the end: a worker stops when no job is left to start, and
// none starts a window ahead of the next to emit) may be left to the
// calling thread, after the workers.
TEST(ParallelRun, ReleasesOnTheWorkerThatRanTheJob) {
  const size_t count = 3000;
  const unsigned workers = 4;
  seen_t seen(count);
  const std::thread::id caller = std::this_thread::get_id();
  auto work = [](size_t i) {
    if (i % 97 == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(300));
  };
  ordered_jobs_t jobs = seen.jobs(workers, work, [](size_t) { return true; });
  std::vector<std::thread::id> released_on(count);
  std::atomic<size_t> unemitted{0};
  jobs.release = [&, release = jobs.release](size_t i, unsigned w) {
    if (!seen.emitted_flag[i])
      unemitted.fetch_add(1);
    {
      std::lock_guard<std::mutex> lock(seen.mutex);
      released_on[i] = std::this_thread::get_id();
    }
    release(i, w);
  };
  EXPECT_EQ(run_in_order(count, workers, {}, jobs), 0);
  EXPECT_EQ(unemitted.load(), 0u);
  EXPECT_FALSE(seen.released_elsewhere);
  size_t other_threads = 0;
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(seen.released[i], 1) << i;
    other_threads += seen.ran_on[i] != caller;
    if (i < count - ordered_window(workers))
      EXPECT_EQ(released_on[i], seen.ran_on[i]) << i;
    else
      EXPECT_TRUE(released_on[i] == seen.ran_on[i] || released_on[i] == caller) << i;
  }
  EXPECT_GT(other_threads, 0u);
}

TEST(ParallelRun, NoJobStartsAfterEmitSaysStop) {
  const size_t count = 1000;
  seen_t seen(count);
  ordered_jobs_t jobs = seen.jobs(3, [](size_t) {}, [](size_t i) { return i < 10; });
  run_in_order(count, 3, {}, jobs);
  EXPECT_EQ(seen.emitted.size(), 11u);
  // The jobs in flight when it stopped end; no more than the window follow.
  EXPECT_LE(seen.started.load(), 11u + ordered_window(3));
  EXPECT_FALSE(seen.ahead_of_window);
  // Every job that ran is released, emitted or not, once.
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(seen.released[i], i < seen.started.load() ? 1 : 0) << i;
}

// Threads that cannot be started: the run goes on with those that could,
// or on the calling thread alone, which alone then hears of, and stops
// where emit says so.
TEST(ParallelRun, GoesOnWithTheWorkersThatStart) {
  for (int startable : {0, 1, 2}) {
    int started = 0;
    auto start = [&](std::function<void()> work) {
      if (started == startable)
        throw std::system_error(EAGAIN, std::generic_category());
      ++started;
      return std::thread(std::move(work));
    };
    std::vector<int> alone_errors;
    std::vector<size_t> ran_before_emit;  // per emitted job: how many jobs had ended
    std::atomic<size_t> ended{0};
    std::vector<size_t> emitted;
    std::vector<unsigned> workers_seen;
    std::mutex mutex;
    ordered_jobs_t jobs;
    jobs.run = [&](size_t, unsigned w) {
      ended.fetch_add(1);
      std::lock_guard<std::mutex> lock(mutex);
      workers_seen.push_back(w);
    };
    jobs.emit = [&](size_t i) {
      emitted.push_back(i);
      ran_before_emit.push_back(ended.load());
      return i < 29;
    };
    jobs.alone = [&](int error) { alone_errors.push_back(error); };
    const int result = run_in_order(50, 8, std::vector<file_key_t>(50), jobs, start);
    ASSERT_EQ(emitted.size(), 30u) << startable;
    for (size_t i = 0; i < emitted.size(); ++i)
      EXPECT_EQ(emitted[i], i) << startable;
    for (unsigned w : workers_seen)
      EXPECT_LE(w, static_cast<unsigned>(startable)) << startable;
    if (startable == 0) {
      EXPECT_EQ(result, EAGAIN);
      EXPECT_EQ(alone_errors, std::vector<int>{EAGAIN});
      // One job at a time, each right before it is emitted, none after the stop.
      for (size_t i = 0; i < ran_before_emit.size(); ++i)
        EXPECT_EQ(ran_before_emit[i], i + 1);
      EXPECT_EQ(ended.load(), 30u);
    } else {
      EXPECT_EQ(result, 0) << startable;
      EXPECT_TRUE(alone_errors.empty()) << startable;
    }
  }
}

// One worker, or one job: no thread is started, and nothing is alone.
TEST(ParallelRun, OneWorkerOrOneJobRunsOnTheCallingThread) {
  for (auto [count, workers] : {std::pair<size_t, unsigned>{5, 1}, {1, 8}, {0, 4}}) {
    bool started = false;
    auto start = [&](std::function<void()> work) {
      started = true;
      return std::thread(std::move(work));
    };
    bool alone = false;
    std::vector<size_t> emitted;
    ordered_jobs_t jobs;
    jobs.run = [&](size_t, unsigned w) { EXPECT_EQ(w, 0u); };
    jobs.emit = [&](size_t i) {
      emitted.push_back(i);
      return true;
    };
    jobs.alone = [&](int) { alone = true; };
    EXPECT_EQ(run_in_order(count, workers, {}, jobs, start), 0);
    EXPECT_FALSE(started) << count;
    EXPECT_FALSE(alone) << count;
    EXPECT_EQ(emitted.size(), count);
  }
}

TEST(ParallelRun, AvailableCoresIsAtLeastOne) { EXPECT_GE(available_cores(), 1u); }

}  // namespace
