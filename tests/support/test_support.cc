/*
 * Swaps the stream's buffer for a string buffer and later restores it, so the stream must outlive
 * the capture.
 */
#include "support/test_support.h"

#include <ostream>

stream_capture_t::stream_capture_t(std::ostream& stream)
    : stream_(stream), saved_(stream.rdbuf(text_.rdbuf())) {}

stream_capture_t::~stream_capture_t() { stream_.rdbuf(saved_); }

std::string stream_capture_t::take() {
  std::string s = text_.str();
  text_.str("");
  return s;
}
