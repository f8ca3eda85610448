// The declaration records and their arena: records are made freely by the
// parser actions; those that the parser's stack can no longer reach are
// deleted after each check, the rest together at the end of a file's pass,
// in the order they were made. Tested by parse/decl_test.cc.

#include "parse/decl.h"

#include <algorithm>
#include <vector>

decl_t::~decl_t() = default;

void decl_arena_t::free_all_decls() {
  // One by one from the first, as they were made.
  for (std::unique_ptr<decl_t>& record : records_)
    record.reset();
  records_.clear();
}

namespace {

// The records of an arena in address order, and which of them are reached.
struct reach_t {
  std::vector<const decl_t*> records;
  std::vector<bool> reached;

  // Marks `record` and what it refers to, if it is one of the records.
  static void visit(const decl_t* record, void* context) {
    auto* self = static_cast<reach_t*>(context);
    auto at = std::lower_bound(self->records.begin(), self->records.end(), record);
    if (record == nullptr || at == self->records.end() || *at != record)
      return;
    const size_t index = static_cast<size_t>(at - self->records.begin());
    if (self->reached[index])
      return;
    self->reached[index] = true;
    record->each_child(&reach_t::visit, context);
  }
};

}  // namespace

void decl_arena_t::keep_reachable(std::span<decl_t* const> roots) {
  if (records_.empty())
    return;
  reach_t reach;
  reach.records.reserve(records_.size());
  for (const std::unique_ptr<decl_t>& record : records_)
    reach.records.push_back(record.get());
  std::sort(reach.records.begin(), reach.records.end());
  reach.reached.assign(reach.records.size(), false);
  for (const decl_t* root : roots)
    reach_t::visit(root, &reach);
  size_t kept = 0;
  for (std::unique_ptr<decl_t>& record : records_) {
    auto at = std::lower_bound(reach.records.begin(), reach.records.end(), record.get());
    if (!reach.reached[static_cast<size_t>(at - reach.records.begin())])
      continue;  // deleted below, with the others not moved
    if (&records_[kept] != &record)
      records_[kept] = std::move(record);
    ++kept;
  }
  records_.resize(kept);
}
