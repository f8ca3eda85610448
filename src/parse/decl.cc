// The declaration records and their arena: records are made freely by the
// parser actions and deleted together at the end of a file's pass, in the
// order they were made. Tested by parse/decl_test.cc.

#include "parse/decl.h"

decl_t::~decl_t() = default;

void decl_arena_t::free_all_decls() {
  // One by one from the first, as they were made.
  for (std::unique_ptr<decl_t>& record : records_)
    record.reset();
  records_.clear();
}
