#ifndef FERRULE_PARSE_DECL_H_
#define FERRULE_PARSE_DECL_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Declaration records: the values on the parser's stack and what the checks
// receive. No record owns another; every record belongs to the arena of
// the file's pass that made it, which deletes them all at the end.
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
};

// The records of one file's pass, in order of making.
class decl_arena_t {
 public:
  decl_arena_t() = default;
  decl_arena_t(const decl_arena_t&) = delete;
  decl_arena_t& operator=(const decl_arena_t&) = delete;
  ~decl_arena_t() { free_all_decls(); }

  // A new record of type T, owned by the arena.
  template <typename T, typename... Args>
  T* make(Args&&... args) {
    auto record = std::make_unique<T>(std::forward<Args>(args)...);
    T* made = record.get();
    made->arena_ = this;
    records_.push_back(std::move(record));
    return made;
  }

  // Deletes every record in order of making and empties the arena (its
  // capacity stays).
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
  // Marks `record` and what it refers to with the current sweep, if it
  // is one of the arena's records.
  static void reach(const decl_t* record, void* arena);

  std::vector<std::unique_ptr<decl_t>> records_;
  uint32_t sweep_ = 0;  // the number of the last keep_reachable
};

// An identifier or a dotted name, with the place of its first identifier.
class name_t : public decl_t {
 public:
  explicit name_t(std::string text, uint32_t offset = 0, uint32_t line = 0)
      : text_(std::move(text)), offset_(offset), line_(line) {}
  void each_child(visitor_t, void*) const override {}
  const std::string& text() const { return text_; }
  void append(const std::string& text) { text_ += text; }
  void append(const name_t& other) { text_ += other.text_; }
  uint32_t offset() const { return offset_; }  // byte offset in the loaded text
  uint32_t line() const { return line_; }      // from 1; 0 when unknown

 private:
  std::string text_;  // identifiers joined by "."; never with brackets
  uint32_t offset_;
  uint32_t line_;
};

// An ordered list of names: the names of one field declaration, or a
// throws clause.
class name_list_t : public decl_t {
 public:
  void each_child(visitor_t visit, void* context) const override {
    for (const name_t* item : items_)
      visit(item, context);
  }
  void add(name_t* item) { items_.push_back(item); }
  size_t size() const { return items_.size(); }
  name_t* at(size_t i) const { return items_[i]; }
  const std::vector<name_t*>& items() const { return items_; }

 private:
  std::vector<name_t*> items_;  // in source order, not owned
};

// One formal parameter.
class param_t : public decl_t {
 public:
  param_t(name_t* type, name_t* name) : type_(type), name_(name) {}
  void each_child(visitor_t visit, void* context) const override {
    visit(type_, context);
    visit(name_, context);
  }
  name_t* type() const { return type_; }
  name_t* name() const { return name_; }

 private:
  name_t* type_;
  name_t* name_;
};

// The parameters of one method or constructor; empty when it has none.
class param_list_t : public decl_t {
 public:
  void each_child(visitor_t visit, void* context) const override {
    for (const param_t* item : items_)
      visit(item, context);
  }
  void add(param_t* item) { items_.push_back(item); }
  size_t size() const { return items_.size(); }
  param_t* at(size_t i) const { return items_[i]; }
  const std::vector<param_t*>& items() const { return items_; }

 private:
  std::vector<param_t*> items_;  // in source order, not owned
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
