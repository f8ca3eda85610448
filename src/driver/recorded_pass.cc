// The record of a pass: a stream buffer per stream that keeps each write
// and each flush as an event, and a report that keeps each call. Tested
// by driver/parallel_run_test.cc and end to end by the -j cases.

#include "driver/recorded_pass.h"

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
    record_->events_.push_back(event_t{flush_, {}, {}, false, {}, {}, {}, false, false});
    return 0;
  }

 private:
  void append(const char* s, size_t n) {
    std::vector<event_t>& events = record_->events_;
    if (events.empty() || events.back().kind != bytes_)
      events.push_back(event_t{bytes_, {}, {}, false, {}, {}, {}, false, false});
    events.back().text.append(s, n);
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
  bool reads_edits() const override { return record_->keeps_text_; }
  void begin_file(const std::string& name) override { add(kind_t::begin_file).text = name; }
  void file_text(std::string_view text) override {
    if (record_->keeps_text_)
      add(kind_t::file_text).text = text;
  }
  void end_file(bool parsed, bool passed, std::string_view errors) override {
    event_t& e = add(kind_t::end_file);
    e.parsed = parsed;
    e.passed = passed;
    e.text = errors;
  }
  void declaration_checked(std::string_view declaration, std::span<const finding_t> findings,
                           const proposed_edit_t* edit) override {
    event_t& e = add(kind_t::declaration);
    e.text = declaration;
    e.findings.assign(findings.begin(), findings.end());
    if (edit != nullptr) {
      e.has_edit = true;
      e.edit = *edit;
      e.edit_parts.assign(edit->parts.begin(), edit->parts.end());
      e.edit_texts.clear();
      for (const edit_part_t& part : edit->parts)
        e.edit_texts.emplace_back(part.text);
    }
  }

 private:
  event_t& add(kind_t kind) {
    return record_->events_.emplace_back(event_t{kind, {}, {}, false, {}, {}, {}, false, false});
  }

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

void pass_record_t::play_back(report_t& report, std::ostream& out, std::ostream& err) const {
  // The file's text, kept by the record, lives while the events play.
  for (const event_t& e : events_) {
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
        // The parts' texts as the record keeps them.
        std::vector<edit_part_t> parts = e.edit_parts;
        for (size_t i = 0; i < parts.size(); ++i)
          parts[i].text = e.edit_texts[i];
        proposed_edit_t edit = e.edit;
        edit.parts = parts;
        report.declaration_checked(e.text, e.findings, e.has_edit ? &edit : nullptr);
        break;
      }
      case kind_t::end_file:
        report.end_file(e.parsed, e.passed, e.text);
        break;
    }
  }
}
