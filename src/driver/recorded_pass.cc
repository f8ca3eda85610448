// The record of a pass: a stream buffer per stream that keeps each write
// and each flush as an event, and a report that keeps each call. Tested
// by driver/recorded_pass_test.cc and end to end by the -j cases.

#include "driver/recorded_pass.h"

#include <cstring>
#include <ostream>

class pass_record_t::recording_buf_t : public std::streambuf {
 public:
  recording_buf_t(pass_record_t* record, kind_t bytes, kind_t flush)
      : record_(record), bytes_(bytes), flush_(flush) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    append(&ch, 1);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    append(s, static_cast<size_t>(n));
    return n;
  }
  int sync() override {
    record_->add(flush_);
    return 0;
  }

 private:
  void append(const char* s, size_t n) {
    pass_record_t& r = *record_;
    const bool go_on = r.used_ != 0 && r.events_[r.used_ - 1].kind == bytes_;
    event_t& e = go_on ? r.events_[r.used_ - 1] : r.add(bytes_);
    e.text.append(s, n);
  }

  pass_record_t* record_;
  kind_t bytes_;
  kind_t flush_;
};

class pass_record_t::recording_report_t : public report_t {
 public:
  explicit recording_report_t(pass_record_t* record) : record_(record) {}

  bool shows_progress() const override { return record_->shows_progress_; }
  // The text is kept for the report that reads it, which is the one that
  // reads the edits too.
  bool reads_edits() const override {
    return record_->formatter_ != nullptr ? record_->formatter_->reads_edits()
                                          : record_->keeps_text_;
  }
  void begin_file(const std::string& name) override {
    if (record_->formatter_ != nullptr)
      record_->formatter_->begin_file(name);
    else
      add(kind_t::begin_file).text = name;
  }
  void file_text(std::string_view text) override {
    if (record_->formatter_ != nullptr)
      record_->formatter_->file_text(text);
    else if (record_->keeps_text_)
      add(kind_t::file_text).text = text;
  }
  void end_file(bool parsed, bool passed, std::string_view errors) override {
    if (record_->formatter_ != nullptr) {
      record_->formatter_->end_file(parsed, passed, errors);
      return;
    }
    event_t& e = add(kind_t::end_file);
    e.parsed = parsed;
    e.passed = passed;
    e.text = errors;
  }
  void declaration_checked(std::string_view declaration, std::span<const finding_t> findings,
                           const proposed_edit_t* edit) override {
    if (record_->formatter_ != nullptr) {
      record_->formatted_findings_ += findings.size();
      record_->formatter_->declaration_checked(declaration, findings, edit);
      return;
    }
    event_t& e = add(kind_t::declaration);
    e.text = declaration;
    // Assigned over those of an earlier pass, whose storage is reused; the
    // texts are copied, as the findings' views end with the call.
    e.findings.assign(findings.begin(), findings.end());
    size_t bytes = 0;
    for (const finding_t& f : findings)
      bytes += f.declaration.size() + f.tag.size() + f.detail.size() + f.path.size();
    e.finding_texts.resize(bytes);
    char* to = e.finding_texts.data();
    const auto copy = [&to](std::string_view* text) {
      if (text->empty())
        return;
      std::memcpy(to, text->data(), text->size());
      *text = {to, text->size()};
      to += text->size();
    };
    for (finding_t& f : e.findings) {
      copy(&f.declaration);
      copy(&f.tag);
      copy(&f.detail);
      copy(&f.path);
    }
    if (edit != nullptr) {
      e.has_edit = true;
      e.edit = *edit;
      e.edit_parts.assign(edit->parts.begin(), edit->parts.end());
      e.edit_texts.resize(edit->parts.size());
      for (size_t i = 0; i < edit->parts.size(); ++i)
        e.edit_texts[i].assign(edit->parts[i].text);
    }
  }

 private:
  event_t& add(kind_t kind) { return record_->add(kind); }

  pass_record_t* record_;
};

pass_record_t::pass_record_t()
    : out_buf_(std::make_unique<recording_buf_t>(this, kind_t::out_bytes, kind_t::out_flush)),
      err_buf_(std::make_unique<recording_buf_t>(this, kind_t::err_bytes, kind_t::err_flush)),
      out_(std::make_unique<std::ostream>(out_buf_.get())),
      err_(std::make_unique<std::ostream>(err_buf_.get())),
      report_(std::make_unique<recording_report_t>(this)) {}

pass_record_t::~pass_record_t() = default;

report_t& pass_record_t::report() { return *report_; }

pass_record_t::event_t& pass_record_t::add(kind_t kind) {
  if (used_ == events_.size())
    events_.emplace_back();
  event_t& e = events_[used_++];
  e.kind = kind;
  e.text.clear();
  e.has_edit = false;
  e.parsed = false;
  e.passed = false;
  return e;
}

void pass_record_t::clear() {
  // What a pass of a large file or a long report left is not kept.
  constexpr size_t kept_bytes = size_t{1} << 20;
  size_t bytes = 0;
  for (size_t i = 0; i < used_; ++i)
    bytes += events_[i].text.capacity() + events_[i].finding_texts.capacity();
  if (bytes > kept_bytes)
    events_ = std::vector<event_t>();
  used_ = 0;
  formatted_findings_ = 0;
}

void pass_record_t::format_with(std::unique_ptr<report_t> formatter) {
  formatter_ = std::move(formatter);
}

void pass_record_t::play_back(report_t& report, std::ostream& out, std::ostream& err) {
  // The file's text, kept by the record, lives while the events play.
  for (size_t n = 0; n < used_; ++n) {
    event_t& e = events_[n];
    switch (e.kind) {
      case kind_t::out_bytes:
        out.write(e.text.data(), static_cast<std::streamsize>(e.text.size()));
        break;
      case kind_t::out_flush:
        out.flush();
        break;
      case kind_t::err_bytes:
        err.write(e.text.data(), static_cast<std::streamsize>(e.text.size()));
        break;
      case kind_t::err_flush:
        err.flush();
        break;
      case kind_t::begin_file:
        report.begin_file(e.text);
        break;
      case kind_t::file_text:
        report.file_text(e.text);
        break;
      case kind_t::declaration: {
        // The parts' texts as the record keeps them (the strings stay
        // where they are while the events play).
        proposed_edit_t edit = e.edit;
        if (e.has_edit) {
          for (size_t i = 0; i < e.edit_parts.size(); ++i)
            e.edit_parts[i].text = e.edit_texts[i];
          edit.parts = e.edit_parts;
        }
        report.declaration_checked(e.text, e.findings, e.has_edit ? &edit : nullptr);
        break;
      }
      case kind_t::end_file:
        report.end_file(e.parsed, e.passed, e.text);
        break;
    }
  }
}
