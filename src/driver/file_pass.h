#ifndef FERRULE_DRIVER_FILE_PASS_H_
#define FERRULE_DRIVER_FILE_PASS_H_

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "check/check_settings.h"
#include "output/classic_report.h"
#include "output/descriptor_closer.h"
#include "output/edit_queue.h"
#include "output/report.h"
#include "output/rewrite_file.h"
#include "parse/java_parser.h"
#include "scan/lex.h"

// What a pass does with a file that parsed, besides the report.
struct pass_settings_t {
  bool diff = false;            // "-diff": the rewrite's unified diff on `out`, no file written
  // Not empty: the file was reached by "-dir" with this value through a
  // symbolic link that leads out of it, and is checked but never rewritten.
  std::string link_outside;
  // Told of the names of new files, in case the program dies before their
  // rename (see name_guard_t); not owned, may be null.
  const name_guard_t* guard = nullptr;
  // Takes the loaded file's descriptor once the file is replaced (its close
  // frees the old file); not owned, may be null: the pass closes it.
  descriptor_closer_t* closer = nullptr;
  bool keep_line_ends = false;  // "-keeplineends": see kept_line_ends
  // "-layout keep": every byte that no edit replaces is written as loaded,
  // line ends included ("-keeplineends" then changes nothing).
  bool keep_bytes = false;
  // The file opened ahead with the lock the pass takes (see
  // open_ahead_t), or null or not opened: the pass opens it. Not owned; a
  // pass that only reads its file takes it, any other ignores it.
  lex_opened_t* opened = nullptr;
};

// How one file's pass ended.
struct file_outcome_t {
  bool passed = false;   // the file did not fail
  bool changed = false;  // with diff: the rewrite would change it, and its diff was written
  bool rewritten = false;  // without diff: the file was written anew
  bool syntax_error = false;  // it failed with a scan or parse error
};

// Everything one file's pass needs, wired together: the reader, the queue
// of edits, the report and the parser over them. Nothing is shared with
// another pass but the settings, which it only reads, and the report it
// is given; what it prints goes to the two streams it is given. The
// driver, the tests and the fuzz targets all build their passes here.
class file_pass_t {
 public:
  // A pass with a classic report of its own on `out`. `settings`, `out`
  // and `err` are not owned and must outlive the pass.
  file_pass_t(const check_settings_t& settings, std::ostream& out, std::ostream& err);
  // A pass whose findings go to `report`; `out` carries the progress lines
  // only when the report shows them. None is owned.
  file_pass_t(const check_settings_t& settings, report_t& report, std::ostream& out,
              std::ostream& err);
  file_pass_t(const file_pass_t&) = delete;
  file_pass_t& operator=(const file_pass_t&) = delete;

  // Loads the file `name`, locked as `lock` says until the pass ends, hands
  // its text to the report and parses it, running the checks on the way: 0,
  // -1 after a parse error, -2 when it cannot be opened or scanned.
  // When `opened` is opened, the file is already opened and locked so
  // (lex_t::open_ahead), and it is taken.
  int parse_file(const std::string& name, lex_lock_t lock = lex_lock_t::exclusive,
                 lex_opened_t* opened = nullptr);
  // The same with a shared lock, keeping a copy of the file's bytes as read
  // in *stored, unless the loaded text is those bytes: then *stored is left
  // empty (and its room given back) and the loaded text serves as them.
  int parse_file(const std::string& name, std::string* stored);
  // The same with `bytes` as the loaded text of a file called `name`.
  int parse_text(const std::string& name, std::string_view bytes);

  // Rewrites the file `name` with the queued edits (see rewrite_file).
  bool rewrite(const std::string& name);
  // The same with the line ends that `settings` ask for.
  bool rewrite(const std::string& name, const pass_settings_t& settings);
  // Writes the unified diff of the rewrite of the file `name`, whose bytes
  // as stored are `stored` (the loaded text when parse_file kept no copy),
  // to `out` (see write_unified_diff); true when the rewrite would change
  // the file.
  bool write_diff(const std::string& name, std::string_view stored,
                  const pass_settings_t& settings, std::ostream& out);
  // The line ends the rewrite writes for the loaded text under `settings`.
  line_ends_t line_ends(const pass_settings_t& settings) const;
  // The loaded text with the queued edits applied, as rewrite would write it.
  std::string edited_text();

  // From now on the edits go out into NAME.new as the parse goes, a few
  // hundred at a time, instead of waiting in the queue for the rewrite:
  // for a pass that will rewrite `name` with `settings`, so that its memory
  // stays bounded by its text. rewrite then completes that file. Nothing
  // is written for a file with fewer edits than one batch, and a pass that
  // does not rewrite removes what it wrote.
  void stream_rewrite(const std::string& name, const pass_settings_t& settings);

  // For tests and fuzzing: as stream_rewrite, but the batches, of
  // `per_batch` edits (at least 1), go to `out` in place of a new file;
  // rewrite then writes the rest there and touches no file. `out` is not
  // owned and must outlive the pass.
  void stream_rewrite_to(std::ostream* out, const pass_settings_t& settings, size_t per_batch);

  // From now on the checks' edits are dropped, not queued: for a pass that
  // neither rewrites nor shows a diff, so that its memory does not grow
  // with the comments it would write.
  void drop_edits() {
    parser_.outputs.edits = &no_edits_;
    parser_.edits_read = report_.reads_edits();
  }

  // The checks' findings pass through `filter` (not owned) from now on.
  void set_filter(finding_filter_t* filter) { parser_.filter = filter; }

  // Whether a rewrite of the file has begun (there were edits to write).
  bool rewrite_begun() const { return session_ != nullptr; }

  const lex_t& source() const { return source_; }
  const edit_queue_t& edits() const { return edits_; }
  java_parser_t& parser() { return parser_; }

 private:
  // Takes the edits of a pass that keeps none.
  struct no_edits_t : edit_sink_t {
    void add_edit(uint32_t, uint32_t, std::string) override {}
  };

  // Queues the edits and writes them out in batches into NAME.new.
  class streaming_edits_t : public edit_sink_t {
   public:
    explicit streaming_edits_t(file_pass_t* pass) : pass_(pass) {}
    void add_edit(uint32_t from, uint32_t to, std::string text) override;

   private:
    file_pass_t* pass_;
  };
  friend class streaming_edits_t;

  // Writes out the queued edits before the last one's offset.
  void write_out_batch();
  // Begins the rewrite of `name` in session_ under `guard`; false when
  // nothing can be written (its commit says why).
  bool start_rewrite(const std::string& name, const name_guard_t* guard);

  std::ostream& err_;
  std::ostream discard_{nullptr};  // takes the progress lines no report shows
  no_edits_t no_edits_;
  lex_t source_;
  edit_queue_t edits_;
  // The rewrite that streams its edits, when it has begun.
  std::unique_ptr<rewrite_session_t> session_;
  std::string stream_name_;
  pass_settings_t stream_settings_;
  bool streaming_ = false;
  // Edits queued before a batch goes out into the new file.
  static constexpr size_t edits_per_batch = 256;
  size_t per_batch_ = edits_per_batch;
  std::ostream* memory_out_ = nullptr;  // stream_rewrite_to's target, not owned
  uint32_t written_to_ = 0;  // the loaded text before it is in NAME.new
  streaming_edits_t streaming_edits_{this};
  classic_report_t own_report_;
  report_t& report_;
  java_parser_t parser_;
};

// One file's pass as the program runs it: the report's begin_file (the
// classic report prints the name line), the parse with the checks, the
// rewrite unless the settings say check-only, and the report's end_file
// with what the pass wrote on `err`, which it also receives. Running out of
// memory fails the file ("NAME: not enough memory"), and only the file.
// A pass that only reads the file (check-only, diff) locks it shared, one
// that may rewrite it alone. True when the file passed.
bool process_file(const std::string& name, const check_settings_t& settings, report_t& report,
                  std::ostream& out, std::ostream& err);

// The same with `pass_settings`: with diff the file is only read, and when
// it parsed its diff is written to `out` and flushed, in place of the
// rewrite; `report` should then print nothing.
file_outcome_t process_file(const std::string& name, const check_settings_t& settings,
                            const pass_settings_t& pass_settings, report_t& report,
                            std::ostream& out, std::ostream& err);

// The same with the checks' findings passing through `filter`, when not
// null, before the report and the layouts see them.
file_outcome_t process_file(const std::string& name, const check_settings_t& settings,
                            const pass_settings_t& pass_settings, report_t& report,
                            std::ostream& out, std::ostream& err, finding_filter_t* filter);

// The same with a classic report on `out`.
bool process_file(const std::string& name, const check_settings_t& settings, std::ostream& out,
                  std::ostream& err);

#endif  // FERRULE_DRIVER_FILE_PASS_H_
