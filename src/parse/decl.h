#ifndef FERRULE_PARSE_DECL_H_
#define FERRULE_PARSE_DECL_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "check/declaration_check.h"

// Declaration records: the values on the parser's stack and what the checks
// receive. No record owns another; every record belongs to the arena of
// the file's pass that made it, which deletes them all at the end. Names
// are views: into the loaded text, which outlives the records, where the
// text spells the name as it is, else into text the arena keeps.
class decl_arena_t;

class decl_t {
 public:
  decl_t() = default;
  decl_t(const decl_t&) = delete;
  decl_t& operator=(const decl_t&) = delete;
  virtual ~decl_t();

  // Hands each record this one refers to to `visit`.
  using visitor_t = void (*)(const decl_t* child, void* context);
  virtual void each_child(visitor_t visit, void* context) const = 0;

 private:
  friend class decl_arena_t;

  const decl_arena_t* arena_ = nullptr;  // the arena that made it
  mutable uint32_t mark_ = 0;            // the arena's sweep that last reached it
  uint32_t size_ = 0;                    // bytes of its block in the arena
};

// The records of one file's pass, in order of making. Their memory comes
// in blocks of 2 KiB growing to 64 KiB; a deleted record's room goes to the
// next record of the same size, so that a long file does not grow the
// arena.
class decl_arena_t {
 public:
  decl_arena_t() = default;
  decl_arena_t(const decl_arena_t&) = delete;
  decl_arena_t& operator=(const decl_arena_t&) = delete;
  ~decl_arena_t() { free_all_decls(); }

  // A new record of type T, owned by the arena.
  template <typename T, typename... Args>
  T* make(Args&&... args) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    constexpr uint32_t size = room_of(sizeof(T));
    void* room = take(size);
    T* made = nullptr;
    try {
      made = new (room) T(std::forward<Args>(args)...);
    } catch (...) {
      give_back(room, size);
      throw;
    }
    made->arena_ = this;
    made->size_ = size;
    records_.push_back(made);
    return made;
  }

  // Deletes `record` at once when it is the last one made (a value the
  // parser took apart); else it waits for the next sweep.
  void release(decl_t* record);

  // A copy of `text` that lives until free_all_decls.
  std::string_view keep(std::string_view text);
  // The concatenation of the parts, kept the same way.
  std::string_view keep(std::string_view a, std::string_view b, std::string_view c = {});

  // Deletes every record in order of making and empties the arena (its
  // blocks stay for the next file, the kept texts do not).
  void free_all_decls();

  // Deletes every record that cannot be reached from `roots` (through the
  // records they refer to). Each root is null or a live record, of this
  // arena or another one (a record of another arena is passed over). The
  // parser calls it with its stack after each check, so that the records
  // of the declarations already checked do not pile up.
  void keep_reachable(std::span<decl_t* const> roots);

  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }

 private:
  static constexpr uint32_t room_of(size_t size) {
    constexpr size_t align = alignof(std::max_align_t);
    return static_cast<uint32_t>((size + align - 1) / align * align);
  }
  // Room for a record of `size` bytes (a multiple of the alignment).
  void* take(uint32_t size);
  void give_back(void* room, uint32_t size);
  void destroy(decl_t* record);
  // Marks `record` and what it refers to with the current sweep, if it
  // is one of the arena's records.
  static void reach(const decl_t* record, void* arena);

  static constexpr size_t first_block_size = size_t{2} << 10;
  static constexpr size_t block_size = size_t{64} << 10;
  static constexpr size_t size_classes = 16;  // up to 16 x the alignment
  struct free_room_t {
    free_room_t* next;
  };

  std::vector<decl_t*> records_;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  size_t block_room_ = 0;            // the size of the last block
  size_t block_used_ = 0;            // of the last block
  free_room_t* free_[size_classes] = {};
  std::vector<std::unique_ptr<char[]>> texts_;  // kept texts, one block per call or run
  char* text_next_ = nullptr;        // the free room of the last text block
  size_t text_left_ = 0;
  uint32_t sweep_ = 0;  // the number of the last keep_reachable
};

// An identifier or a dotted name, with the place of its first identifier.
class name_t : public decl_t {
 public:
  explicit name_t(std::string_view text, uint32_t offset = 0, uint32_t line = 0)
      : text_(text), offset_(offset), line_(line) {}
  void each_child(visitor_t, void*) const override {}
  std::string_view text() const { return text_; }
  void set_text(std::string_view text) { text_ = text; }
  uint32_t offset() const { return offset_; }  // byte offset in the loaded text
  uint32_t line() const { return line_; }      // from 1; 0 when unknown

 private:
  std::string_view text_;  // identifiers joined by "."; never with brackets
  uint32_t offset_;
  uint32_t line_;
};

// An ordered list of names: the names of one field declaration, or a
// throws clause. Most hold one or two, which the list keeps in itself.
class name_list_t : public decl_t {
 public:
  void each_child(visitor_t visit, void* context) const override {
    for (const name_t* item : items())
      visit(item, context);
  }
  void add(name_t* item) {
    if (spilled_.empty() && count_ < held_.size()) {
      held_[count_++] = item;
      return;
    }
    if (spilled_.empty())
      spilled_.assign(held_.begin(), held_.begin() + count_);
    spilled_.push_back(item);
    ++count_;
  }
  size_t size() const { return count_; }
  name_t* at(size_t i) const { return items()[i]; }
  // In source order, not owned.
  std::span<name_t* const> items() const {
    return spilled_.empty() ? std::span<name_t* const>(held_.data(), count_)
                            : std::span<name_t* const>(spilled_);
  }

 private:
  std::array<name_t*, 2> held_{};  // the first names, while they fit
  size_t count_ = 0;
  std::vector<name_t*> spilled_;  // all of them, once more came
};

// The parameters of one method, constructor or record, as the checks
// read them (the type as written up to the name, and the name); empty
// when it has none. The views outlive the list (see name_t).
class param_list_t : public decl_t {
 public:
  void each_child(visitor_t, void*) const override {}
  void add(parameter_t item) { items_.push_back(item); }
  // Gives back the room the list took beyond its parameters, once it is
  // complete, so that a long list does not hold twice its length.
  void end_list() {
    if (items_.capacity() - items_.size() > items_.size() / 8 + 8)
      items_.shrink_to_fit();
  }
  size_t size() const { return items_.size(); }
  const parameter_t& at(size_t i) const { return items_[i]; }
  const std::vector<parameter_t>& items() const { return items_; }

 private:
  std::vector<parameter_t> items_;  // in source order
};

class method_t : public decl_t {
 public:
  method_t(name_t* return_type, name_t* name, param_list_t* params)
      : return_type_(return_type), name_(name), params_(params) {}
  void each_child(visitor_t visit, void* context) const override {
    visit(return_type_, context);
    visit(name_, context);
    visit(params_, context);
    visit(throws_list_, context);
  }
  name_t* return_type() const { return return_type_; }
  name_t* name() const { return name_; }
  param_list_t* params() const { return params_; }
  name_list_t* throws_list() const { return throws_list_; }
  void set_throws(name_list_t* throws_list) { throws_list_ = throws_list; }

 private:
  name_t* return_type_;               // "void" included
  name_t* name_;
  param_list_t* params_;              // never null
  name_list_t* throws_list_ = nullptr;  // null without a throws clause
};

class constructor_t : public decl_t {
 public:
  constructor_t(name_t* name, param_list_t* params)
      : name_(name), params_(params) {}
  void each_child(visitor_t visit, void* context) const override {
    visit(name_, context);
    visit(params_, context);
    visit(throws_list_, context);
  }
  name_t* name() const { return name_; }
  param_list_t* params() const { return params_; }
  name_list_t* throws_list() const { return throws_list_; }
  void set_throws(name_list_t* throws_list) { throws_list_ = throws_list; }

 private:
  name_t* name_;
  param_list_t* params_;              // never null
  name_list_t* throws_list_ = nullptr;  // null without a throws clause
};

#endif  // FERRULE_PARSE_DECL_H_
