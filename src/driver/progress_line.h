#ifndef FERRULE_DRIVER_PROGRESS_LINE_H_
#define FERRULE_DRIVER_PROGRESS_LINE_H_

#include <chrono>
#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>

// A line on standard error, rewritten in place, with the files done of the
// files named and the current rate: for a run whose standard error is a
// terminal that standard output is not. It appears after a second and is
// erased before anything else is written to standard error and at the end,
// so that nothing of it stays in the terminal.
class progress_line_t {
 public:
  // `err` is the real standard error; `enabled` false makes every call a
  // no-op. `delay` is how long the run goes before the line appears.
  progress_line_t(std::ostream& err, bool enabled, size_t total,
                  std::chrono::milliseconds delay = std::chrono::milliseconds(1000));
  progress_line_t(const progress_line_t&) = delete;
  progress_line_t& operator=(const progress_line_t&) = delete;
  ~progress_line_t();

  // The stream the run writes its messages to: it erases the line first.
  std::ostream& err() { return err_stream_; }

  // `done` files are done: the line is drawn again when it is due.
  void update(size_t done);
  // Erases the line if it is shown.
  void erase();

  // Whether a progress line suits the standard streams as they are.
  static bool wanted();

 private:
  class erasing_buf_t;

  std::ostream& err_;
  bool enabled_;
  size_t total_;
  std::chrono::milliseconds delay_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_draw_{};
  bool shown_ = false;
  std::unique_ptr<erasing_buf_t> buf_;
  std::ostream err_stream_;
};

#endif  // FERRULE_DRIVER_PROGRESS_LINE_H_
