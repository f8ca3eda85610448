// Option objects. A text or flag option is defined by its first occurrence
// and refuses a second one; a list option collects one value per
// occurrence, and an ordered list option also notes it in a list shared
// with others. An option takes its value from the token that follows it,
// whatever that token looks like. The response-file option takes every
// argument beginning with "@" and reads the name out of the rest of the
// argument with the response-file tokenizer. Tested by
// options/cmd_arg_test.cc.

#include "options/cmd_arg.h"

#include <cstring>
#include <iostream>

#include "options/cmd_source.h"
#include "options/cmd_status.h"

namespace {

int already_defined(const cmd_arg_t& option, bool report) {
  if (report)
    std::cerr << '"' << option.name() << "\" is already defined\n" << std::flush;
  return cmd_already_defined;
}

}  // namespace

cmd_arg_t::cmd_arg_t(const char* name) {
  if (name != nullptr) {
    name_ = name;
    has_name_ = true;
  }
}

cmd_arg_t::~cmd_arg_t() = default;

bool cmd_arg_t::matches(const char* token) const {
  return has_name_ && token != nullptr && std::strcmp(name_.c_str(), token) == 0;
}

int cmd_arg_t::handle(cmd_source_t*, bool) { return cmd_ok; }

bool cmd_arg_t::is_mandatory() const { return false; }

bool cmd_arg_t::is_defined() const { return true; }

const char* cmd_arg_t::name() const {
  return has_name_ ? name_.c_str() : "<no_name>";
}

const char* cmd_arg_t::read_value(cmd_source_t* source, bool report,
                                  int* status) const {
  const char* value = source->next_token(status, report);
  if (value != nullptr) {
    *status = cmd_ok;
    return value;
  }
  if (*status == cmd_end_of_input) {
    if (report)
      std::cerr << "missed value for \"" << name() << "\"\n" << std::flush;
    *status = cmd_missed_value;
  }
  return nullptr;
}

cmd_text_arg_t::cmd_text_arg_t(const char* name, bool mandatory)
    : cmd_arg_t(name), mandatory_(mandatory) {}

cmd_text_arg_t::~cmd_text_arg_t() = default;

int cmd_text_arg_t::handle(cmd_source_t* source, bool report) {
  if (defined_)
    return already_defined(*this, report);
  int status;
  const char* value = read_value(source, report, &status);
  if (value == nullptr)
    return status;
  value_ = value;
  defined_ = true;
  return cmd_ok;
}

bool cmd_text_arg_t::is_mandatory() const { return mandatory_; }

bool cmd_text_arg_t::is_defined() const { return defined_; }

cmd_flag_arg_t::cmd_flag_arg_t(const char* name, bool mandatory)
    : cmd_arg_t(name), mandatory_(mandatory) {}

cmd_flag_arg_t::~cmd_flag_arg_t() = default;

int cmd_flag_arg_t::handle(cmd_source_t*, bool report) {
  if (defined_)
    return already_defined(*this, report);
  defined_ = true;
  return cmd_ok;
}

bool cmd_flag_arg_t::is_mandatory() const { return mandatory_; }

bool cmd_flag_arg_t::is_defined() const { return defined_; }

cmd_text_list_arg_t::cmd_text_list_arg_t(const char* name, bool mandatory)
    : cmd_arg_t(name), mandatory_(mandatory) {
  values_.reserve(8);
}

cmd_text_list_arg_t::~cmd_text_list_arg_t() = default;

int cmd_text_list_arg_t::handle(cmd_source_t* source, bool report) {
  int status;
  const char* value = read_value(source, report, &status);
  if (value == nullptr)
    return status;
  values_.emplace_back(value);
  return cmd_ok;
}

bool cmd_text_list_arg_t::is_mandatory() const { return mandatory_; }

bool cmd_text_list_arg_t::is_defined() const { return !values_.empty(); }

cmd_ordered_list_arg_t::cmd_ordered_list_arg_t(const char* name, int tag,
                                               std::vector<cmd_tagged_value_t>* order)
    : cmd_text_list_arg_t(name, false), tag_(tag), order_(order) {}

cmd_ordered_list_arg_t::~cmd_ordered_list_arg_t() = default;

int cmd_ordered_list_arg_t::handle(cmd_source_t* source, bool report) {
  int status = cmd_text_list_arg_t::handle(source, report);
  if (status == cmd_ok)
    order_->push_back(cmd_tagged_value_t{tag_, item(count() - 1)});
  return status;
}

cmd_response_file_arg_t::cmd_response_file_arg_t()
    : cmd_text_list_arg_t("<response file>", false) {}

cmd_response_file_arg_t::~cmd_response_file_arg_t() = default;

bool cmd_response_file_arg_t::matches(const char* token) const {
  return token != nullptr && token[0] == '@';
}

int cmd_response_file_arg_t::handle(cmd_source_t* source, bool report) {
  // The "@" argument itself, read a second time.
  source->push_back();
  int status;
  const char* token = source->next_token(&status, report);
  if (token == nullptr)
    return status;
  // Its first word after the "@" is the name; the rest is ignored.
  cmd_string_source_t rest(token[0] == '@' ? token + 1 : token);
  return cmd_text_list_arg_t::handle(&rest, report);
}
