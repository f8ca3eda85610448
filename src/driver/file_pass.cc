// The pass of one file. Its parts are destroyed in the reverse order of
// their making: the parser (and with it the declaration records) first,
// the reader last. Tested by driver/file_pass_test.cc and end to end.

#include "driver/file_pass.h"

#include <new>
#include <ostream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "output/rewrite_file.h"
#include "scan/file_identity.h"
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

int file_pass_t::parse_file(const std::string& name, lex_lock_t lock, lex_opened_t* opened) {
  // Locked until the pass ends: no other pass replaces the file in between
  // (and with an exclusive lock, none reads it either).
  const bool ahead = opened != nullptr && opened->opened();
  if ((ahead ? source_.open(name, std::move(*opened), err_) : source_.open(name, err_, lock)) != 0)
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
  // Only read: shared with other readers.
  if (source_.open(name, lex_read_t{read_keeping_copy, stored}, err_, lex_lock_t::shared) != 0)
    return -2;
  // The copy is needed only where loading changed a byte: a long file is
  // not held twice while it is checked.
  if (source_.text_is_stored())
    std::string().swap(*stored);
  report_.file_text(source_.text());
  return parser_.parse();
}

int file_pass_t::parse_text(const std::string& name, std::string_view bytes) {
  source_.assign(name, bytes);
  report_.file_text(source_.text());
  return parser_.parse();
}

bool file_pass_t::rewrite(const std::string& name) { return rewrite(name, pass_settings_t{}); }

void file_pass_t::stream_rewrite(const std::string& name, const pass_settings_t& settings) {
  stream_name_ = name;
  stream_settings_ = settings;
  streaming_ = true;
  parser_.outputs.edits = &streaming_edits_;
}

void file_pass_t::stream_rewrite_to(std::ostream* out, const pass_settings_t& settings,
                                    size_t per_batch) {
  stream_rewrite(std::string(), settings);
  memory_out_ = out;
  per_batch_ = per_batch < 1 ? 1 : per_batch;
}

void file_pass_t::streaming_edits_t::add_edit(uint32_t from, uint32_t to, std::string text) {
  pass_->edits_.add_edit(from, to, std::move(text));
  if (pass_->edits_.size() >= pass_->per_batch_)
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
  std::ostream* target = memory_out_;
  if (target == nullptr) {
    if (session_ == nullptr && !start_rewrite(stream_name_, stream_settings_.guard))
      return;  // the rewrite will fail: commit says why
    target = session_->stream();
  }
  if (target == nullptr)
    return;
  write_edited_range(*target, source_.text(), written_to_, end, edits_.begin(), first_kept,
                     line_ends(stream_settings_));
  edits_.drop_front(static_cast<size_t>(first_kept - edits_.begin()));
  written_to_ = end;
}

bool file_pass_t::start_rewrite(const std::string& name, const name_guard_t* guard) {
  session_ = std::make_unique<rewrite_session_t>(name);
  session_->set_guard(guard);
  if (source_.identity().known)
    session_->set_loaded_status(source_.status(), source_.opened_through_link(),
                                source_.held_fd());
  // A text whose lone carriage returns became line feeds is not the file's
  // bytes, and the new text differs from those anyway.
  if (source_.text_is_stored())
    session_->set_loaded(source_.text());
  return session_->open_new();
}

bool file_pass_t::rewrite(const std::string& name, const pass_settings_t& settings) {
  if (memory_out_ != nullptr) {
    write_edited_range(*memory_out_, source_.text(), written_to_,
                       static_cast<uint32_t>(source_.text().size()), edits_.begin(),
                       edits_.end(), line_ends(settings));
    return static_cast<bool>(*memory_out_);
  }
  if (session_ == nullptr) {
    if (edits_.empty())
      return true;  // nothing to write: the file is not touched
    start_rewrite(name, settings.guard);
  }
  // The rest of the text with the edits still queued.
  if (session_->stream() != nullptr)
    write_edited_range(*session_->stream(), source_.text(), written_to_,
                       static_cast<uint32_t>(source_.text().size()), edits_.begin(),
                       edits_.end(), line_ends(settings));
  const bool done = session_->commit(err_, source_.identity());
  if (done && settings.closer != nullptr)
    settings.closer->close(source_.release_held_fd());
  return done;
}

bool file_pass_t::write_diff(const std::string& name, std::string_view stored,
                             const pass_settings_t& settings, std::ostream& out) {
  const std::string_view bytes = source_.text_is_stored() ? source_.text() : stored;
  return write_unified_diff(out, name, bytes, source_.text(), edits_, line_ends(settings));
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

// A stream buffer that passes everything on to another and keeps a copy;
// while held, what it is given waits, to be passed on or dropped.
class copying_buffer_t : public std::streambuf {
 public:
  explicit copying_buffer_t(std::streambuf* target) : target_(target) {}
  const std::string& copy() const { return copy_; }

  void hold() { holding_ = true; }
  // Passes on what waited, and everything from now on.
  void release() {
    holding_ = false;
    copy_ += held_;
    target_->sputn(held_.data(), static_cast<std::streamsize>(held_.size()));
    held_.clear();
    target_->pubsync();
  }
  // Forgets what waited; everything from now on is passed on.
  void drop_held() {
    holding_ = false;
    held_.clear();
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    if (holding_) {
      held_.push_back(traits_type::to_char_type(c));
      return c;
    }
    copy_.push_back(traits_type::to_char_type(c));
    return target_->sputc(traits_type::to_char_type(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (holding_) {
      held_.append(s, static_cast<size_t>(n));
      return n;
    }
    copy_.append(s, static_cast<size_t>(n));
    return target_->sputn(s, n);
  }
  int sync() override { return holding_ ? 0 : target_->pubsync(); }

 private:
  std::streambuf* target_;
  std::string copy_;
  std::string held_;
  bool holding_ = false;
};

// Parses the file as `parse` does, holding back what the pass writes on
// `err_copy` meanwhile: when the parse failed and the file is no longer
// what was loaded (another program wrote it while it was read), the
// failure is the change, not the text read. Returns parse's result.
template <typename parse_t>
int parse_unless_changed(const std::string& name, file_pass_t& pass, copying_buffer_t& err_copy,
                         std::ostream& err, const parse_t& parse) {
  err_copy.hold();
  const int result = parse();
  if (result != 0 && pass.source().identity().known) {
    struct stat now;
    if (stat(name.c_str(), &now) != 0 || !(file_identity_of(now) == pass.source().identity())) {
      err_copy.drop_held();
      err << name << " changed while it was being checked" << std::endl;
      return result;
    }
  }
  err_copy.release();
  return result;
}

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
      parsed = parse_unless_changed(name, pass, err_copy, pass_err,
                                    [&] { return pass.parse_file(name, &stored); }) == 0;
      if (parsed && out) {
        outcome.changed = pass.write_diff(name, stored, pass_settings, out);
        out.flush();
      }
      outcome.passed = parsed;
    } else {
      // A file reached through a link out of its "-dir" is only checked.
      const bool outside = !settings.check_only && !pass_settings.link_outside.empty();
      const bool read_only = settings.check_only || outside;
      if (read_only)
        pass.drop_edits();
      else
        pass.stream_rewrite(name, pass_settings);
      const lex_lock_t lock = read_only ? lex_lock_t::shared : lex_lock_t::exclusive;
      parsed = parse_unless_changed(name, pass, err_copy, pass_err,
                                    [&] {
                                      return pass.parse_file(
                                          name, lock, read_only ? pass_settings.opened : nullptr);
                                    }) == 0;
      // After a failed write of the report no file is rewritten.
      if (parsed)
        outcome.passed = settings.check_only || (out && !outside && pass.rewrite(name, pass_settings));
      outcome.rewritten = parsed && outcome.passed && !read_only && pass.rewrite_begun();
      if (parsed && outside)
        pass_err << name << ": not rewritten: the link leads outside "
                 << pass_settings.link_outside << std::endl;
    }
  } catch (const std::bad_alloc&) {
    // The pass and all it held are gone; the file is not rewritten.
    err_copy.release();
    parsed = false;
    outcome = file_outcome_t{};
    pass_err << name << ": not enough memory" << std::endl;
  }
  pass_err.flush();
  report.end_file(parsed, outcome.passed, err_copy.copy());
  // A scan or parse error ends in the parse error line.
  outcome.syntax_error = !parsed && err_copy.copy().find(": Parse error") != std::string::npos;
  outcome.passed = outcome.passed && out;
  return outcome;
}

bool process_file(const std::string& name, const check_settings_t& settings, std::ostream& out,
                  std::ostream& err) {
  classic_report_t report(out);
  return process_file(name, settings, report, out, err);
}
