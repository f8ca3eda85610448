#include "driver/parallel_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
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

TEST(ParallelRun, AvailableCoresIsAtLeastOne) { EXPECT_GE(available_cores(), 1u); }

}  // namespace
