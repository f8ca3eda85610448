#ifndef FERRULE_DRIVER_OPEN_AHEAD_H_
#define FERRULE_DRIVER_OPEN_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scan/lex.h"

// Opens the files of a run on a thread of its own while the caller checks
// the ones before them, so that a run on one thread does not wait for
// each file's name to be looked up, its descriptor made and locked and its
// status read, in turn. The files are opened in the order of their passes
// with lex_t::open_ahead, at most `most_files` ahead of the caller (and
// never more than a sixteenth of the descriptors the process may have, so
// that the caller's own opens find room; with fewer than 32, none); the
// caller's pass reads the file itself (so that its bytes arrive in the
// cache of the processor that checks them). A file that open_ahead gives
// up is handed over not opened, and the caller's pass opens it itself,
// with every message and wait of its own. Nothing is ever written. When
// the thread cannot be started, no file is opened ahead.
class open_ahead_t {
 public:
  // The name of file i, or null for one not to open.
  using name_of_t = std::function<const std::string*(size_t i)>;
  // Starts a thread like std::thread(work), or throws std::system_error
  // when it cannot: a seam for tests.
  using start_t = std::function<std::thread(std::function<void()>)>;

  static constexpr size_t most_files = 64;

  open_ahead_t(size_t count, name_of_t name_of, lex_lock_t lock, const start_t& start = {});
  open_ahead_t(const open_ahead_t&) = delete;
  open_ahead_t& operator=(const open_ahead_t&) = delete;
  // Ends the thread; the files not taken are closed.
  ~open_ahead_t();

  // File i, once the thread has opened it or given it up; i must grow
  // from one call to the next (the files passed over are closed). Not
  // opened for a file given up, or when no thread runs.
  lex_opened_t take(size_t i);

 private:
  void work();

  const size_t count_;
  const name_of_t name_of_;
  const lex_lock_t lock_;
  std::mutex mutex_;
  std::condition_variable changed_;  // a file was opened or taken, or the end asked
  // Files taken_ .. opened_ - 1, file i at i % ready_.size().
  std::vector<lex_opened_t> ready_;
  size_t taken_ = 0;     // the first file not taken
  size_t opened_ = 0;    // the first file not opened
  bool running_ = false;  // the thread runs
  bool ending_ = false;   // the destructor asks the thread to end
  std::thread thread_;
};

#endif  // FERRULE_DRIVER_OPEN_AHEAD_H_
