// Placeholder until the option framework lands.
#include "options/cmd_arg.h"
#include "options/cmd_parser.h"
#include "options/cmd_source.h"
#include "options/response_file.h"

#include <cstdlib>

cmd_source_t::cmd_source_t() : buf_(static_cast<char*>(std::malloc(32))), capacity_(32) { buf_[0] = 0; }
cmd_source_t::~cmd_source_t() { std::free(buf_); }
const char* cmd_source_t::next_token(int* status, bool) { *status = 501; return nullptr; }
int cmd_source_t::read_char(char*) { return 501; }
cmd_argv_source_t::cmd_argv_source_t(int count, const char* const* vector) : count_(count), vector_(vector) {}
const char* cmd_argv_source_t::next_token(int* status, bool) {
  if (pushed_back_) { pushed_back_ = false; --index_; }
  if (index_ >= count_) { *status = 501; return nullptr; }
  *status = 0; return vector_[index_++];
}
cmd_arg_t::cmd_arg_t(const char* name) : name_(name), has_name_(true) {}
cmd_arg_t::~cmd_arg_t() = default;
bool cmd_arg_t::matches(const char* token) const { return has_name_ && token && name_ == token; }
int cmd_arg_t::handle(cmd_source_t*, bool) { return 0; }
bool cmd_arg_t::is_mandatory() const { return false; }
bool cmd_arg_t::is_defined() const { return true; }
const char* cmd_arg_t::name() const { return has_name_ ? name_.c_str() : "<no_name>"; }
const char* cmd_arg_t::read_value(cmd_source_t* source, bool report, int* status) const { return source->next_token(status, report); }
cmd_text_arg_t::cmd_text_arg_t(const char* name, bool mandatory) : cmd_arg_t(name), mandatory_(mandatory) {}
cmd_text_arg_t::~cmd_text_arg_t() = default;
int cmd_text_arg_t::handle(cmd_source_t* s, bool r) { int st; const char* v = read_value(s, r, &st); if (!v) return st; value_ = v; defined_ = true; return 0; }
bool cmd_text_arg_t::is_mandatory() const { return mandatory_; }
bool cmd_text_arg_t::is_defined() const { return defined_; }
cmd_flag_arg_t::cmd_flag_arg_t(const char* name, bool mandatory) : cmd_arg_t(name), mandatory_(mandatory) {}
cmd_flag_arg_t::~cmd_flag_arg_t() = default;
int cmd_flag_arg_t::handle(cmd_source_t*, bool) { defined_ = true; return 0; }
bool cmd_flag_arg_t::is_mandatory() const { return mandatory_; }
bool cmd_flag_arg_t::is_defined() const { return defined_; }
cmd_text_list_arg_t::cmd_text_list_arg_t(const char* name, bool mandatory) : cmd_arg_t(name), mandatory_(mandatory) {}
cmd_text_list_arg_t::~cmd_text_list_arg_t() = default;
int cmd_text_list_arg_t::handle(cmd_source_t* s, bool r) { int st; const char* v = read_value(s, r, &st); if (!v) return st; values_.push_back(v); return 0; }
bool cmd_text_list_arg_t::is_mandatory() const { return mandatory_; }
bool cmd_text_list_arg_t::is_defined() const { return !values_.empty(); }
cmd_response_file_arg_t::cmd_response_file_arg_t() : cmd_text_list_arg_t("<response file>", false) {}
cmd_response_file_arg_t::~cmd_response_file_arg_t() = default;
bool cmd_response_file_arg_t::matches(const char* t) const { return t && t[0] == '@'; }
int cmd_response_file_arg_t::handle(cmd_source_t*, bool) { return 0; }
cmd_parser_t::cmd_parser_t(bool ignore_unknown) : ignore_unknown_(ignore_unknown) {}
void cmd_parser_t::add_args(std::initializer_list<cmd_arg_t*> options) { args_.insert(args_.end(), options); }
cmd_arg_t* cmd_parser_t::find_arg(const char* token) const { for (cmd_arg_t* a : args_) if (a->matches(token)) return a; return nullptr; }
int cmd_parser_t::handle_token(const char* token, cmd_source_t* source) { cmd_arg_t* a = find_arg(token); return a ? a->handle(source, report_) : 502; }
int cmd_parser_t::check_mandatory() const { return 0; }
int cmd_parser_t::parse(cmd_source_t* source, bool report) {
  report_ = report; int st;
  while (const char* t = source->next_token(&st, report)) { int s = handle_token(t, source); if (s) return s; }
  return st == 501 ? check_mandatory() : st;
}
bool process_response_file(const char*, program_options_t*) { return false; }
