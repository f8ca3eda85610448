// The progress line: drawn with a carriage return and "erase to the end of
// the line" (ESC [ K), at most ten times a second. Tested end to end under
// a pseudo-terminal (tests/progress).

#include "driver/progress_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Has no put area of its own, so every character reaches overflow or xsputn and no write can slip
// past the erase.
class progress_line_t::erasing_buf_t : public std::streambuf {
 public:
  explicit erasing_buf_t(progress_line_t* line) : line_(line) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    line_->erase();
    return line_->err_.rdbuf()->sputc(traits_type::to_char_type(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    line_->erase();
    return line_->err_.rdbuf()->sputn(s, n);
  }
  // A flush alone adds no text, so the line may stay.
  int sync() override { return line_->err_.rdbuf()->pubsync(); }

 private:
  progress_line_t* line_;
};

progress_line_t::progress_line_t(std::ostream& err, bool enabled, size_t total,
                                 std::chrono::milliseconds delay)
    : err_(err),
      enabled_(enabled),
      total_(total),
      delay_(delay),
      start_(std::chrono::steady_clock::now()),
      buf_(std::make_unique<erasing_buf_t>(this)),
      err_stream_(buf_.get()) {}

progress_line_t::~progress_line_t() { erase(); }

// Compares device and inode: when both streams are the same terminal, the line would mix with the
// output.
bool progress_line_t::wanted() {
  if (!isatty(STDERR_FILENO))
    return false;
  struct stat out_stat, err_stat;
  if (fstat(STDOUT_FILENO, &out_stat) != 0 || fstat(STDERR_FILENO, &err_stat) != 0)
    return false;
  return out_stat.st_dev != err_stat.st_dev || out_stat.st_ino != err_stat.st_ino;
}

void progress_line_t::update(size_t done) {
  if (!enabled_)
    return;
  const auto now = std::chrono::steady_clock::now();
  // The 100 ms limit holds only while the line is shown; after a message erased it, the next
  // update draws at once.
  if (now - start_ < delay_ || (shown_ && now - last_draw_ < std::chrono::milliseconds(100)))
    return;
  last_draw_ = now;
  // The rate is the average since construction, delay included: 50 files after 2 s give 25
  // files/s.
  const double seconds = std::chrono::duration<double>(now - start_).count();
  char text[128];
  std::snprintf(text, sizeof text, "\rferrule: %zu of %zu files, %.0f files/s\x1b[K", done, total_,
                seconds > 0 ? static_cast<double>(done) / seconds : 0.0);
  // Goes to err_ directly, as err_stream_ would first erase the line being replaced.
  err_ << text << std::flush;
  shown_ = true;
}

void progress_line_t::erase() {
  if (!shown_)
    return;
  // Cleared first, so that repeated calls, as from each message write, send nothing more until the
  // next draw.
  shown_ = false;
  err_ << "\r\x1b[K" << std::flush;
}
