#ifndef FERRULE_OPTIONS_CMD_ARG_H_
#define FERRULE_OPTIONS_CMD_ARG_H_

#include <string>
#include <vector>

class cmd_source_t;

// An option object: knows its name, recognises its token and takes its
// value from the tokens that follow.
class cmd_arg_t {
 public:
  cmd_arg_t() = default;  // an option without a name
  // Keeps a copy of `name`; a null name is an option without a name.
  explicit cmd_arg_t(const char* name);
  cmd_arg_t(const cmd_arg_t&) = delete;
  cmd_arg_t& operator=(const cmd_arg_t&) = delete;
  virtual ~cmd_arg_t();

  // True when `token` equals the name exactly; false when either is absent.
  virtual bool matches(const char* token) const;
  // Takes the option's value from `source`; returns a status.
  virtual int handle(cmd_source_t* source, bool report);
  virtual bool is_mandatory() const;
  virtual bool is_defined() const;

  // The name, or "<no_name>".
  const char* name() const;

  // The next token of `source` as this option's value, whatever it looks
  // like. Null with *status 509 (after "missed value for") at the end of
  // input, or null with the source's own status.
  const char* read_value(cmd_source_t* source, bool report, int* status) const;

 private:
  std::string name_;
  bool has_name_ = false;
};

// An option with one text value, given at most once.
class cmd_text_arg_t : public cmd_arg_t {
 public:
  cmd_text_arg_t(const char* name, bool mandatory);
  ~cmd_text_arg_t() override;
  int handle(cmd_source_t* source, bool report) override;
  bool is_mandatory() const override;
  bool is_defined() const override;
  const std::string& value() const { return value_; }

 private:
  std::string value_;
  bool mandatory_;
  bool defined_ = false;
};

// An option without a value, given at most once.
class cmd_flag_arg_t : public cmd_arg_t {
 public:
  cmd_flag_arg_t(const char* name, bool mandatory);
  ~cmd_flag_arg_t() override;
  int handle(cmd_source_t* source, bool report) override;
  bool is_mandatory() const override;
  bool is_defined() const override;

 private:
  bool mandatory_;
  bool defined_ = false;
};

// An option that collects one text per occurrence.
class cmd_text_list_arg_t : public cmd_arg_t {
 public:
  cmd_text_list_arg_t(const char* name, bool mandatory);
  ~cmd_text_list_arg_t() override;
  int handle(cmd_source_t* source, bool report) override;
  bool is_mandatory() const override;
  bool is_defined() const override;
  size_t count() const { return values_.size(); }
  const std::string& item(size_t i) const { return values_[i]; }

 private:
  std::vector<std::string> values_;  // in the order of appending
  bool mandatory_;
};

// One value of an ordered list option, with the tag of the option that
// took it.
struct cmd_tagged_value_t {
  int tag = 0;
  std::string value;
};

// A list option that also appends each value, with its tag, to a list it
// shares with other such options, so that the order of their values among
// each other is kept.
class cmd_ordered_list_arg_t : public cmd_text_list_arg_t {
 public:
  // `order` is not owned and must outlive the option.
  cmd_ordered_list_arg_t(const char* name, int tag, std::vector<cmd_tagged_value_t>* order);
  ~cmd_ordered_list_arg_t() override;
  int handle(cmd_source_t* source, bool report) override;

 private:
  int tag_;
  std::vector<cmd_tagged_value_t>* order_;
};

// Takes every argument beginning with "@" and collects the response-file
// name that follows the "@".
class cmd_response_file_arg_t : public cmd_text_list_arg_t {
 public:
  cmd_response_file_arg_t();  // named "<response file>", not mandatory
  ~cmd_response_file_arg_t() override;
  bool matches(const char* token) const override;
  int handle(cmd_source_t* source, bool report) override;
};

#endif  // FERRULE_OPTIONS_CMD_ARG_H_
