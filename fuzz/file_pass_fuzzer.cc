// Fuzz target: the whole pass over one file, on arbitrary bytes in memory.
// Scanning, parsing, the checks and the writing of the edited text must not
// crash or leak, every declaration record must be gone after
// free_all_decls, and the edited text must keep every byte of the source
// but its carriage returns and the whole javadoc comments that edits
// replaced (run_file_pass checks all of it). The edited text must parse
// again, and rewriting it must change nothing when the source meets the
// conditions of check_rewrite_twice. The keep layout must keep its promises
// (check_keep_layout). Each input goes through the classic grammar and the
// modern one, which for every other input reads "///" comments too.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"

namespace {

constexpr size_t max_input = 1 << 17;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silence_standard_streams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > max_input)
    return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A check-only pass, which drops its edits, and a rewrite that writes
  // them out in batches as the parse goes must report the same, the latter
  // writing the same text; one grammar per input, chosen by its length,
  // keeps the target's speed.
  check_dropped_and_streamed(bytes, /*modern_java=*/size % 2 == 1);
  check_rewrite_twice(bytes);
  // The modern passes read runs of "///" lines as doc comments (-source 23
  // and up) for every other input.
  const bool markdown = size % 2 == 0;
  check_rewrite_twice(bytes, /*modern_java=*/true, markdown);
  check_keep_layout(bytes);
  check_keep_layout(bytes, /*modern_java=*/true, markdown);
  return 0;
}
