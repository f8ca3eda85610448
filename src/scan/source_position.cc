// column_finder_t. Tested by scan/source_position_test.cc.

#include "scan/source_position.h"

#include <cstring>

uint32_t column_finder_t::column_of(std::string_view text, uint32_t offset, uint32_t line) {
  if (offset > text.size())
    offset = static_cast<uint32_t>(text.size());
  if (line != line_ || offset < start_) {
    // The line's start is after the last line feed before the offset; on
    // a later line than the one seen last it cannot lie before that one's
    // start.
    const uint32_t floor = line > line_ && offset >= start_ ? start_ : 0;
    const char* from = text.data() + floor;
    const void* feed = offset > floor ? memrchr(from, '\n', offset - floor) : nullptr;
    start_ = feed != nullptr
                 ? static_cast<uint32_t>(static_cast<const char*>(feed) - text.data()) + 1
                 : floor;
    line_ = line;
  }
  return offset - start_ + 1;
}
