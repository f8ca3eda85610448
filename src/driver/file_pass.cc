// The pass of one file. Its parts are destroyed in the reverse order of
// their making: the parser (and with it the declaration records) first,
// the reader last. Tested by driver/file_pass_test.cc and end to end.

#include "driver/file_pass.h"

#include <new>
#include <ostream>
#include <sstream>

#include <unistd.h>

#include "output/rewrite_file.h"
#include "output/unified_diff.h"

file_pass_t::file_pass_t(const check_settings_t& settings, std::ostream& out, std::ostream& err)
    : err_(err),
      own_report_(out),
      report_(own_report_),
      parser_(&source_, settings, parser_outputs_t{&edits_, &report_, &out, &err}) {}

file_pass_t::file_pass_t(const check_settings_t& settings, report_t& report, std::ostream& out,
                         std::ostream& err)
    : err_(err),
      own_report_(out),
      report_(report),
      parser_(&source_, settings,
              parser_outputs_t{&edits_, &report_, report.shows_progress() ? &out : &discard_,
                               &err}) {}

int file_pass_t::parse_file(const std::string& name) {
  // Locked until the pass ends: no other pass reads or replaces the file
  // in between.
  if (source_.open(name, err_, lex_lock_t::exclusive) != 0)
    return -2;
  report_.file_text(source_.text());
  return parser_.parse();
}

namespace {

// Reads as POSIX read does and appends what it read to the string at
// `context`.
long read_keeping_copy(void* context, int fd, char* buffer, uint32_t count) {
  const ssize_t n = ::read(fd, buffer, count);
  if (n > 0)
    static_cast<std::string*>(context)->append(buffer, static_cast<size_t>(n));
  return static_cast<long>(n);
}

}  // namespace

int file_pass_t::parse_file(const std::string& name, std::string* stored) {
  stored->clear();
  // Locked as parse_file locks it.
  if (source_.open(name, lex_read_t{read_keeping_copy, stored}, err_, lex_lock_t::exclusive) != 0)
    return -2;
  report_.file_text(source_.text());
  return parser_.parse();
}

int file_pass_t::parse_text(const std::string& name, std::string_view bytes) {
  source_.assign(name, bytes);
  report_.file_text(source_.text());
  return parser_.parse();
}

bool file_pass_t::rewrite(const std::string& name) {
  return rewrite_file(name, source_.text(), &edits_, err_, source_.identity());
}

namespace {

// Edits queued before a batch goes out into NAME.new.
constexpr size_t edits_per_batch = 256;

}  // namespace

void file_pass_t::stream_rewrite(const std::string& name, const pass_settings_t& settings) {
  stream_name_ = name;
  stream_settings_ = settings;
  streaming_ = true;
  parser_.outputs.edits = &streaming_edits_;
}

void file_pass_t::streaming_edits_t::add_edit(uint32_t from, uint32_t to, std::string text) {
  pass_->edits_.add_edit(from, to, std::move(text));
  if (pass_->edits_.size() >= edits_per_batch)
    pass_->write_out_batch();
}

void file_pass_t::write_out_batch() {
  // The edits before the last one's offset go out with the text before
  // it; those at that offset stay, an insertion there belonging to the
  // next stretch.
  const uint32_t end = (edits_.end() - 1)->from;
  auto first_kept = edits_.begin();
  while (first_kept != edits_.end() && first_kept->from < end)
    ++first_kept;
  if (first_kept == edits_.begin())
    return;
  if (session_ == nullptr) {
    session_ = std::make_unique<rewrite_session_t>(stream_name_);
    if (!session_->open_new())
      return;  // the rewrite will fail: commit says why
  }
  if (session_->stream() == nullptr)
    return;
  write_edited_range(*session_->stream(), source_.text(), written_to_, end, edits_.begin(),
                     first_kept, line_ends(stream_settings_));
  edits_.drop_front(static_cast<size_t>(first_kept - edits_.begin()));
  written_to_ = end;
}

bool file_pass_t::rewrite(const std::string& name, const pass_settings_t& settings) {
  if (session_ == nullptr)
    return rewrite_file(name, source_.text(), &edits_, line_ends(settings), err_,
                        source_.identity());
  // The rest of the text with the edits still queued.
  if (session_->stream() != nullptr)
    write_edited_range(*session_->stream(), source_.text(), written_to_,
                       static_cast<uint32_t>(source_.text().size()), edits_.begin(),
                       edits_.end(), line_ends(settings));
  return session_->commit(err_, source_.identity());
}

bool file_pass_t::write_diff(const std::string& name, std::string_view stored,
                             const pass_settings_t& settings, std::ostream& out) {
  return write_unified_diff(out, name, stored, source_.text(), edits_, line_ends(settings));
}

line_ends_t file_pass_t::line_ends(const pass_settings_t& settings) const {
  if (settings.keep_bytes)
    return line_ends_t::as_loaded;
  return settings.keep_line_ends ? kept_line_ends(source_.text()) : line_ends_t::line_feed;
}

std::string file_pass_t::edited_text() {
  std::ostringstream out;
  edit_queue_t edits = edits_;
  write_edited_text(out, source_.text(), &edits);
  return out.str();
}

namespace {

// A stream buffer that passes everything on to another and keeps a copy.
class copying_buffer_t : public std::streambuf {
 public:
  explicit copying_buffer_t(std::streambuf* target) : target_(target) {}
  const std::string& copy() const { return copy_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    copy_.push_back(traits_type::to_char_type(c));
    return target_->sputc(traits_type::to_char_type(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    copy_.append(s, static_cast<size_t>(n));
    return target_->sputn(s, n);
  }
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  std::string copy_;
};

}  // namespace

bool process_file(const std::string& name, const check_settings_t& settings, report_t& report,
                  std::ostream& out, std::ostream& err) {
  return process_file(name, settings, pass_settings_t{}, report, out, err).passed;
}

file_outcome_t process_file(const std::string& name, const check_settings_t& settings,
                            const pass_settings_t& pass_settings, report_t& report,
                            std::ostream& out, std::ostream& err) {
  return process_file(name, settings, pass_settings, report, out, err, nullptr);
}

file_outcome_t process_file(const std::string& name, const check_settings_t& settings,
                            const pass_settings_t& pass_settings, report_t& report,
                            std::ostream& out, std::ostream& err, finding_filter_t* filter) {
  copying_buffer_t err_copy(err.rdbuf());
  std::ostream pass_err(&err_copy);
  bool parsed = false;
  file_outcome_t outcome;
  report.begin_file(name);
  try {
    file_pass_t pass(settings, report, out, pass_err);
    pass.set_filter(filter);
    if (pass_settings.diff) {
      std::string stored;  // the bytes as read, the old side of the diff
      parsed = pass.parse_file(name, &stored) == 0;
      if (parsed && out) {
        outcome.changed = pass.write_diff(name, stored, pass_settings, out);
        out.flush();
      }
      outcome.passed = parsed;
    } else {
      if (settings.check_only)
        pass.drop_edits();
      else
        pass.stream_rewrite(name, pass_settings);
      parsed = pass.parse_file(name) == 0;
      // After a failed write of the report no file is rewritten.
      if (parsed)
        outcome.passed = settings.check_only || (out && pass.rewrite(name, pass_settings));
    }
  } catch (const std::bad_alloc&) {
    // The pass and all it held are gone; the file is not rewritten.
    parsed = false;
    outcome = file_outcome_t{};
    pass_err << name << ": not enough memory" << std::endl;
  }
  pass_err.flush();
  report.end_file(parsed, outcome.passed, err_copy.copy());
  outcome.passed = outcome.passed && out;
  return outcome;
}

bool process_file(const std::string& name, const check_settings_t& settings, std::ostream& out,
                  std::ostream& err) {
  classic_report_t report(out);
  return process_file(name, settings, report, out, err);
}
