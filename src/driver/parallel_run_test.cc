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

TEST(ParallelRun, EmitsInOrderAndNeverOverlapsOneFile) {
  const size_t count = 200;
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
  std::vector<size_t> emitted;
  run_in_order(
      count, 6, keys,
      [&](size_t i) {
        if (i % 5 == 0) {
          if (on_shared.fetch_add(1) != 0)
            overlapped = true;
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          on_shared.fetch_sub(1);
          std::lock_guard<std::mutex> lock(mutex);
          ended_shared.push_back(i);
        } else if (i % 7 == 0) {
          std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        ran[i] = 1;
      },
      [&](size_t i) {
        EXPECT_TRUE(ran[i]) << i;
        emitted.push_back(i);
        return true;
      });
  ASSERT_EQ(emitted.size(), count);
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(emitted[i], i);
  EXPECT_FALSE(overlapped);
  for (size_t k = 1; k < ended_shared.size(); ++k)
    EXPECT_LT(ended_shared[k - 1], ended_shared[k]);  // the earlier pass first
}

TEST(ParallelRun, NoJobStartsAfterEmitSaysStop) {
  std::atomic<size_t> started{0};
  std::vector<size_t> emitted;
  run_in_order(
      100, 3, std::vector<file_key_t>(100), [&](size_t) { started.fetch_add(1); },
      [&](size_t i) {
        emitted.push_back(i);
        return i < 10;
      });
  EXPECT_EQ(emitted.size(), 11u);
  // The jobs in flight when it stopped end; no more than the window follow.
  EXPECT_LE(started.load(), 11u + 2 * 3);
}

// Workers that cannot be started: the run goes on with those that could,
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
    const int result = run_in_order(
        50, 8, std::vector<file_key_t>(50), [&](size_t) { ended.fetch_add(1); },
        [&](size_t i) {
          emitted.push_back(i);
          ran_before_emit.push_back(ended.load());
          return i < 29;
        },
        [&](int error) { alone_errors.push_back(error); }, start);
    ASSERT_EQ(emitted.size(), 30u) << startable;
    for (size_t i = 0; i < emitted.size(); ++i)
      EXPECT_EQ(emitted[i], i) << startable;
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

TEST(ParallelRun, AvailableCoresIsAtLeastOne) { EXPECT_GE(available_cores(), 1u); }

}  // namespace
