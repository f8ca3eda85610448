#ifndef FERRULE_PARSE_DECL_H_
#define FERRULE_PARSE_DECL_H_

#include <string>
#include <vector>

// Declaration records: the values on the parser's stack and what the checks
// receive. No record owns another; every record enters decl_registry when
// it is made, and free_all_decls deletes them all at the end of a file's
// pass.
class decl_t {
 public:
  decl_t();  // registers the new record
  decl_t(const decl_t&) = delete;
  decl_t& operator=(const decl_t&) = delete;
  virtual ~decl_t();
};

// Every record made since the last free_all_decls, in order of making.
extern std::vector<decl_t*> decl_registry;

// Appends `decl` to decl_registry. Called only by decl_t's constructor.
void register_decl(decl_t* decl);

// Deletes every record of decl_registry in registry order, skipping null
// entries, and empties it (its capacity stays).
void free_all_decls();

// An identifier or a dotted name.
class name_t : public decl_t {
 public:
  explicit name_t(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  void append(const std::string& text) { text_ += text; }
  void append(const name_t& other) { text_ += other.text_; }

 private:
  std::string text_;  // identifiers joined by "."; never with brackets
};

// An ordered list of names: the names of one field declaration, or a
// throws clause.
class name_list_t : public decl_t {
 public:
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
  name_t* type() const { return type_; }
  name_t* name() const { return name_; }

 private:
  name_t* type_;
  name_t* name_;
};

// The parameters of one method or constructor; empty when it has none.
class param_list_t : public decl_t {
 public:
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
