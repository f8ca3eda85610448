// The declaration records and their arena: records are made freely by the
// parser actions; those that the parser's stack can no longer reach are
// deleted after each check, the rest together at the end of a file's pass,
// in the order they were made. A sweep marks what it reaches with its own
// number, so it needs no memory of its own. Tested by parse/decl_test.cc.

#include "parse/decl.h"


decl_t::~decl_t() = default;

void decl_arena_t::free_all_decls() {
  // One by one from the first, as they were made.
  for (std::unique_ptr<decl_t>& record : records_)
    record.reset();
  records_.clear();
}

void decl_arena_t::reach(const decl_t* record, void* arena) {
  auto* self = static_cast<decl_arena_t*>(arena);
  if (record == nullptr || record->arena_ != self || record->mark_ == self->sweep_)
    return;
  record->mark_ = self->sweep_;
  record->each_child(&decl_arena_t::reach, arena);
}

void decl_arena_t::keep_reachable(std::span<decl_t* const> roots) {
  if (records_.empty())
    return;
  // Each sweep has a number of its own, so marks need no clearing; after
  // 2^32 sweeps every record is unmarked once more before the count goes on.
  if (++sweep_ == 0) {
    for (std::unique_ptr<decl_t>& record : records_)
      record->mark_ = 0;
    sweep_ = 1;
  }
  for (const decl_t* root : roots)
    reach(root, this);
  size_t kept = 0;
  for (std::unique_ptr<decl_t>& record : records_) {
    if (record->mark_ != sweep_)
      continue;  // deleted below, with the others not moved
    if (&records_[kept] != &record)
      records_[kept] = std::move(record);
    ++kept;
  }
  records_.resize(kept);
}
