#ifndef FERRULE_DRIVER_PARALLEL_RUN_H_
#define FERRULE_DRIVER_PARALLEL_RUN_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

// What names a file for the order of its passes: its device and inode,
// or nothing known.
struct file_key_t {
  bool known = false;
  uint64_t device = 0;
  uint64_t inode = 0;
};

// Runs job(0) .. job(count - 1) on up to `workers` threads and calls
// emit(i) on the calling thread for each, in the order of i, once job(i)
// has ended. A job starts only when it is fewer than 2 x workers ahead of
// the next one to emit (so that the finished ones waiting to be emitted
// stay few), and only after every earlier job with the same known key has
// ended: two passes over one file never run at once, and the later one
// sees what the earlier one did. When emit returns false no further job
// starts; those already running end first.
//
// A worker that cannot be started is done without: the run goes on with
// those that could. When not one could, alone(error number) is called
// (when given), and the calling thread runs each job itself right before
// emitting it. Workers are started with `start` (when given; else as
// std::thread), which throws std::system_error when it cannot: a seam for
// tests. Returns 0, or the error number when no worker could be started.
using start_worker_t = std::function<std::thread(std::function<void()>)>;
int run_in_order(size_t count, unsigned workers, const std::vector<file_key_t>& keys,
                 const std::function<void(size_t)>& job, const std::function<bool(size_t)>& emit,
                 const std::function<void(int)>& alone = {}, const start_worker_t& start = {});

// The number of processors this process may run on (its CPU affinity),
// at least 1.
unsigned available_cores();

#endif  // FERRULE_DRIVER_PARALLEL_RUN_H_
