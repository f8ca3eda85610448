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

// What an ordered run does with each of its jobs; `worker` is the number,
// from 0, of the thread that runs the call.
struct ordered_jobs_t {
  std::function<void(size_t i, unsigned worker)> run;  // job i's work
  // Hands on job i's result; false: no further job starts.
  std::function<bool(size_t i)> emit;
  // Called on the worker that ran job i once it is no longer needed: after
  // emit(i), or when the run stopped before i was emitted (may be empty).
  std::function<void(size_t i, unsigned worker)> release;
  // Told the error number when not one more thread could be started
  // (may be empty).
  std::function<void(int error)> alone;
};

// Runs jobs.run(0) .. jobs.run(count - 1) on up to `workers` threads, the
// calling thread (worker 0) among them, and calls jobs.emit(i) for each,
// in the order of i, once run(i) has ended. There is no thread of its own
// for emitting: the worker that ends the job next in line emits it and
// every ended one after it, one thread at a time. A job starts only when
// it is fewer than 32 x workers ahead of the next one to emit (so that the
// ended ones waiting to be emitted stay few), and only after every earlier
// job with the same known key has ended: two passes over one file never
// run at once, and the later one sees what the earlier one did (`keys`
// holds one key per job, or none: no job waits for another). When emit
// returns false no further job starts; those already running end first,
// and are released without being emitted.
//
// A thread that cannot be started is done without: the run goes on with
// those that could. When not one could (and more than one worker was
// asked for), jobs.alone(error number) is called, and the calling thread
// runs each job itself right before emitting it. Threads are started with
// `start` (when given; else as std::thread), which throws
// std::system_error when it cannot: a seam for tests. Returns 0, or the
// error number when no thread could be started.
using start_worker_t = std::function<std::thread(std::function<void()>)>;
int run_in_order(size_t count, unsigned workers, const std::vector<file_key_t>& keys,
                 const ordered_jobs_t& jobs, const start_worker_t& start = {});

// The number of jobs a run of `workers` lets start ahead of the next one
// to emit.
size_t ordered_window(unsigned workers);

// The number of processors this process may run on (its CPU affinity),
// at least 1.
unsigned available_cores();

#endif  // FERRULE_DRIVER_PARALLEL_RUN_H_
