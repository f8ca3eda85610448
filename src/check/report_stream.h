#ifndef FERRULE_CHECK_REPORT_STREAM_H_
#define FERRULE_CHECK_REPORT_STREAM_H_

#include <ostream>
#include <streambuf>
#include <string>

// Appends everything written through it to one string.
class report_buffer_t : public std::streambuf {
 public:
  std::string& text() { return text_; }
  const std::string& text() const { return text_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  std::string text_;  // every byte written, kept until emptied
};

namespace report_detail {
// Holds the buffer so that it is built before the stream that uses it.
struct buffer_holder_t {
  report_buffer_t buffer;
};
}  // namespace report_detail

// The in-memory report of a declaration check. One stream serves every
// check of a parser: clear empties it at the start of each check, and its
// text keeps its capacity, so a check builds no stream and allocates no
// text once the longest report has been seen.
class report_stream_t : private report_detail::buffer_holder_t, public std::ostream {
 public:
  report_stream_t();
  report_stream_t(const report_stream_t&) = delete;
  report_stream_t& operator=(const report_stream_t&) = delete;

  // Empties the text and clears the stream's state flags.
  void clear_text();
  // What was written since the last clear_text.
  const std::string& text() const { return buffer.text(); }
};

#endif  // FERRULE_CHECK_REPORT_STREAM_H_
