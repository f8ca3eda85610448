// The report stream of the declaration checks: a std::ostream over a
// stream buffer that appends to a string. The buffer has no put area, so
// every write reaches the string at once and nothing waits to be flushed.
// Tested by check/report_stream_test.cc.

#include "check/report_stream.h"

report_buffer_t::int_type report_buffer_t::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof()))
    text_.push_back(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

std::streamsize report_buffer_t::xsputn(const char* s, std::streamsize n) {
  if (n > 0)
    text_.append(s, static_cast<size_t>(n));
  return n;
}

report_stream_t::report_stream_t() : std::ostream(&buffer) {}

void report_stream_t::clear_text() {
  buffer.text().clear();
  clear();
}
