#ifndef FERRULE_DRIVER_RECORDED_PASS_H_
#define FERRULE_DRIVER_RECORDED_PASS_H_

#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "output/report.h"

// What one file's pass printed and reported, in order, kept so that it can
// be played back later onto the run's real report and streams: a pass run
// on another thread then reads exactly as if it had run there and then.
class pass_record_t {
 public:
  pass_record_t();
  pass_record_t(const pass_record_t&) = delete;
  pass_record_t& operator=(const pass_record_t&) = delete;
  ~pass_record_t();

  // The pass's report (it reports what the real one shows), and its two
  // streams.
  report_t& report();
  std::ostream& out() { return *out_; }
  std::ostream& err() { return *err_; }

  // Hands everything recorded, in order, to `report`, `out` and `err`;
  // every flush of the pass's streams is a flush there.
  void play_back(report_t& report, std::ostream& out, std::ostream& err);

  // Forgets what was recorded, for the record of another pass. The
  // storage stays for that pass, unless it grew large.
  void clear();

  // From now on the pass's report calls go at once to `formatter`, which
  // writes on this record's out stream, instead of being recorded; only
  // their findings are counted. For a report whose output for one file
  // depends on that file's calls alone (the text and gnu formats): the
  // played back bytes are then what it would have written there and then,
  // and the pass's thread, not the one playing back, formats them.
  void format_with(std::unique_ptr<report_t> formatter);
  // The findings handed to the formatter since the last clear.
  size_t formatted_findings() const { return formatted_findings_; }

  // Called by the recording parts.
  enum class kind_t : uint8_t {
    out_bytes,
    out_flush,
    err_bytes,
    err_flush,
    begin_file,
    file_text,
    declaration,
    end_file,
  };
  struct event_t {
    kind_t kind;
    std::string text;                // bytes, a name, a declaration, the errors
    std::vector<finding_t> findings;  // declaration
    std::vector<char> finding_texts;  // what the findings' texts view
    bool has_edit = false;           // declaration
    proposed_edit_t edit;            // declaration; its parts in edit_parts
    std::vector<edit_part_t> edit_parts;   // their texts in edit_texts
    std::vector<std::string> edit_texts;
    bool parsed = false, passed = false;  // end_file
  };
  void set_shows_progress(bool shows) { shows_progress_ = shows; }
  // Whether the file's text is kept for the report (only a report that
  // reads it needs the copy).
  void set_keeps_text(bool keeps) { keeps_text_ = keeps; }
  bool keeps_text() const { return keeps_text_; }
  bool shows_progress() const { return shows_progress_; }

 private:
  class recording_buf_t;
  class recording_report_t;

  // Starts the next event, reusing the storage of one of an earlier pass.
  event_t& add(kind_t kind);

  // The events recorded are the first `used_`; those after them are kept
  // for their storage.
  std::vector<event_t> events_;
  size_t used_ = 0;
  bool shows_progress_ = false;
  bool keeps_text_ = true;
  std::unique_ptr<recording_buf_t> out_buf_, err_buf_;
  std::unique_ptr<std::ostream> out_, err_;
  std::unique_ptr<recording_report_t> report_;
  std::unique_ptr<report_t> formatter_;  // null: the calls are recorded
  size_t formatted_findings_ = 0;
};

#endif  // FERRULE_DRIVER_RECORDED_PASS_H_
