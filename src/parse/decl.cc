// The declaration records and their arena: records are made freely by the
// parser actions; those that the parser's stack can no longer reach are
// deleted after each check, the rest together at the end of a file's pass,
// in the order they were made. A sweep marks what it reaches with its own
// number, so it needs no memory of its own. Tested by parse/decl_test.cc.

#include "parse/decl.h"

#include <algorithm>
#include <cstring>

decl_t::~decl_t() = default;

void* decl_arena_t::take(uint32_t size) {
  const size_t size_class = size / alignof(std::max_align_t) - 1;
  if (size_class < size_classes && free_[size_class] != nullptr) {
    free_room_t* room = free_[size_class];
    free_[size_class] = room->next;
    return room;
  }
  if (block_used_ + size > block_room_) {
    // The first blocks are small, for the many short files; later ones
    // grow to block_size.
    block_room_ = blocks_.empty() ? first_block_size : std::min(2 * block_room_, block_size);
    block_room_ = std::max<size_t>(block_room_, size);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block_room_));
    block_used_ = 0;
  }
  void* room = blocks_.back().get() + block_used_;
  block_used_ += size;
  return room;
}

void decl_arena_t::give_back(void* room, uint32_t size) {
  const size_t size_class = size / alignof(std::max_align_t) - 1;
  if (size_class >= size_classes)
    return;  // a record this large is not made; its room stays unused
  auto* freed = new (room) free_room_t{free_[size_class]};
  free_[size_class] = freed;
}

void decl_arena_t::destroy(decl_t* record) {
  const uint32_t size = record->size_;
  record->~decl_t();
  give_back(record, size);
}

void decl_arena_t::release(decl_t* record) {
  if (record == nullptr || records_.empty() || records_.back() != record)
    return;
  records_.pop_back();
  destroy(record);
}

std::string_view decl_arena_t::keep(std::string_view text) { return keep(text, {}, {}); }

std::string_view decl_arena_t::keep(std::string_view a, std::string_view b, std::string_view c) {
  const size_t size = a.size() + b.size() + c.size();
  if (size == 0)
    return {};
  constexpr size_t text_block = 4096;
  char* to;
  if (size > text_block / 4) {
    // A block of its own; the last block keeps its room for the next.
    texts_.push_back(std::make_unique_for_overwrite<char[]>(size));
    to = texts_.back().get();
  } else {
    if (size > text_left_) {
      texts_.push_back(std::make_unique_for_overwrite<char[]>(text_block));
      text_next_ = texts_.back().get();
      text_left_ = text_block;
    }
    to = text_next_;
    text_next_ += size;
    text_left_ -= size;
  }
  char* at = to;
  for (std::string_view part : {a, b, c}) {
    if (!part.empty())
      std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  return {to, size};
}

void decl_arena_t::free_all_decls() {
  // One by one from the first, as they were made.
  for (decl_t* record : records_)
    destroy(record);
  records_.clear();
  texts_.clear();
  text_next_ = nullptr;
  text_left_ = 0;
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
    for (decl_t* record : records_)
      record->mark_ = 0;
    sweep_ = 1;
  }
  for (const decl_t* root : roots)
    reach(root, this);
  size_t kept = 0;
  for (decl_t* record : records_) {
    if (record->mark_ != sweep_) {
      destroy(record);
      continue;
    }
    records_[kept++] = record;
  }
  records_.resize(kept);
}
