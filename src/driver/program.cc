// The program entry and the loop over files. The options are parsed into
// one program_options_t (the command line first, then each response file
// in turn, the same objects throughout), turned into a run_settings_t; the
// "-f" and "-dir" values are expanded into one list of inputs before any
// file is read, and every file goes through process_file: name line, parse
// with the checks, rewrite unless check-only (or the diff in its place),
// and the declaration records freed as the very last step. A directory
// that could not be read keeps its place in the list and is reported when
// the loop reaches it. Covered end to end by tests/e2e/cases.

#include "driver/program.h"

#include <malloc.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <iostream>
#include <ostream>
#include <span>
#include <string_view>

#include "driver/baseline_file.h"
#include "driver/changes_file.h"
#include "driver/file_pass.h"
#include "driver/help_text.h"
#include "driver/parallel_run.h"
#include "driver/progress_line.h"
#include "driver/recorded_pass.h"
#include "driver/input_list.h"
#include "driver/open_ahead.h"
#include "options/cmd_arg.h"
#include "options/cmd_parser.h"
#include "options/cmd_source.h"
#include "options/program_options.h"
#include "options/response_file.h"
#include "output/fd_writer.h"
#include "output/name_guard.h"
#include "output/report.h"

const char* const usage_text =    "ferrule by Tarvolin\n%s\n%s\n\n"
    "ferrule [options] [-f <file.java>] [options] [@<response file>]\n\n"
    "where 'options' are:\n"
    "\t-checkonly\tonly check file, do not rewrite\n"
    "\t-missingjavadoc <text>\tdefine text for missing javadoc\n"
    "\t-missingparam <text>\tdefine text for missing parameter\n"
    "\t-missingreturn <text>\tdefine text for missing return value\n"
    "\t-missingthrows <text>\tdefine text for missing throws\n"
    "\t-fixme <text>\tdefine substr for searching in javadoc\n"
    "\t-checkfixme\tperform search substr in javadoc\n"
    "Examples:\n"
    "ferrule -f myfile.java\n"
    "ferrule -f myfile.java -missingthrows \"In case if any error\"\n"
    "ferrule -f myfile1.java -f myfile2.java @my_file_list\n\n"
    "Note: javadoc tags {@docRoot}, {@link} are not handled properly\n";

namespace {

const char* const revision = "$Revision:1.0.1$";
const char* const version = "1.0.1";  // as the revision says
const char* const date = "$Date:Sun Mar 03 17:03:04 2002$";

// Prints the usage text with its two arguments in place of the "%s".
void print_usage(std::ostream& out) {
  std::string text;
  int filled = 0;
  for (const char* p = usage_text; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      text += filled++ == 0 ? revision : date;
      ++p;
    } else {
      text += *p;
    }
  }
  out << text << std::flush;
}

ssize_t write_to_fd(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

// The Java release `name` of "-source": 1 to 4 for "1.1" to "1.4", 5 to 25
// for "5", "1.5" to "1.8" and "6" to "25"; 0 for any other text.
int java_release(const std::string& name) {
  if (name.size() == 3 && name[0] == '1' && name[1] == '.' && name[2] >= '1' && name[2] <= '8')
    return name[2] - '0';
  if (name.empty() || name.size() > 2 || name[0] == '0')
    return 0;
  int release = 0;
  for (char c : name) {
    if (c < '0' || c > '9')
      return 0;
    release = release * 10 + (c - '0');
  }
  return release >= 5 && release <= 25 ? release : 0;
}


}  // namespace

namespace {

// Whether standard output and standard error are one file, pipe or
// terminal, where a reader sees the order of the two streams' lines. The
// null device is read by no one: there they never meet.
bool streams_meet() {
  struct stat out_stat, err_stat;
  if (fstat(STDOUT_FILENO, &out_stat) != 0 || fstat(STDERR_FILENO, &err_stat) != 0)
    return true;  // not known: keep the order
  if (S_ISCHR(out_stat.st_mode) && out_stat.st_rdev == makedev(1, 3))
    return false;
  return out_stat.st_dev == err_stat.st_dev && out_stat.st_ino == err_stat.st_ino;
}

// Whether a run of these options may write source files: it neither
// only checks nor shows the diffs in place of the rewrite.
bool rewrites_files(const program_options_t& options) {
  return !options.check_only.is_defined() && !options.diff.is_defined();
}

}  // namespace

int program_main(int argc, const char* const* argv) {
  // A closed report pipe and a file size limit are write errors (EPIPE,
  // EFBIG) of the report or of one file, never the end of the run.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  fd_writer_t writer(STDOUT_FILENO, write_to_fd);
  // Every flush of the report writes it out only where its lines and the
  // messages on standard error reach one reader; elsewhere the report goes
  // out in blocks and at the end.
  const bool meet = streams_meet();
  writer.set_write_on_flush(meet);
  std::ostream out(&writer);
  int result;
  if (argc <= 1) {
    print_usage(out);
    out << help_hint;
    result = exit_usage;
  } else if (argc == 2 && asks_for_help(argv[1])) {
    out << help_text;
    result = exit_ok;
  } else if (argc == 2 && asks_for_version(argv[1])) {
    out << version_line;
    result = exit_ok;
  } else {
    program_options_t options;
    result = parse_arguments(argc, argv, &options);
    if (result == 0) {
      // Where the report goes out in blocks, a run that rewrites no file
      // has them written by a thread of the writer's own while the checks
      // go on. A failed write is then seen a block later: such a run
      // touches no file meanwhile, while one that rewrites files would go
      // on touching them after its report was lost, so it writes the
      // report itself.
      writer.set_write_behind(!meet && !rewrites_files(options));
      result = run_files(options, out);
    }
  }
  out.flush();
  writer.finish();
  if (writer.error() != 0) {
    std::cerr << "ferrule: cannot write the report: " << std::strerror(writer.error()) << '\n'
              << std::flush;
    return exit_file_failed;
  }
  return result;
}

int parse_arguments(int argc, const char* const* argv, program_options_t* options) {
  cmd_response_file_arg_t response_files;
  cmd_parser_t parser(/*ignore_unknown=*/false);
  options->register_on(&parser, &response_files);
  cmd_argv_source_t source(argc, argv);
  if (parser.parse(&source, /*report=*/true) != 0)
    return exit_option_error;
  for (size_t i = 0; i < response_files.count(); ++i) {
    if (!process_response_file(response_files.item(i).c_str(), options))
      return exit_option_error;
  }
  return 0;
}

check_settings_t make_settings(const program_options_t& options) {
  check_settings_t settings;
  if (options.missing_javadoc.is_defined())
    settings.missing_javadoc_text = options.missing_javadoc.value();
  if (options.missing_param.is_defined())
    settings.missing_param_text = options.missing_param.value();
  if (options.missing_return.is_defined())
    settings.missing_return_text = options.missing_return.value();
  if (options.missing_throws.is_defined())
    settings.missing_throws_text = options.missing_throws.value();
  if (options.fixme.is_defined())
    settings.fixme_text = options.fixme.value();
  settings.check_fixme = options.check_fixme.is_defined();
  settings.check_only = options.check_only.is_defined();
  settings.modern_java =
      options.source.is_defined() && java_release(options.source.value()) >= 5;
  settings.markdown_comments =
      options.source.is_defined() && java_release(options.source.value()) >= 23;
  if (options.layout.is_defined() && options.layout.value() == "keep")
    settings.layout = comment_layout_t::keep;
  if (options.scope.is_defined())
    visibility_named(options.scope.value(), &settings.scope);  // run_files refused others
  std::string_view unknown;
  if (options.disable.is_defined())
    disabled_kinds_named(options.disable.value(), &settings.disabled_kinds, &unknown);
  return settings;
}

int run_files(const program_options_t& options, std::ostream& out) {
  run_settings_t settings;
  if (options.format.is_defined() &&
      !report_format_named(options.format.value(), &settings.format)) {
    std::cerr << "unknown format \"" << options.format.value()
              << "\" for \"-format\" (use text, gnu, checkstyle or sarif)\n"
              << std::flush;
    return exit_option_error;
  }
  if (options.source.is_defined() && java_release(options.source.value()) == 0) {
    std::cerr << "unknown release \"" << options.source.value()
              << "\" for \"-source\" (use 1.1 to 1.4, 5, 1.5 to 1.8 or 6 to 25)\n"
              << std::flush;
    return exit_option_error;
  }
  if (options.jobs.is_defined()) {
    const std::string& text = options.jobs.value();
    unsigned jobs = 0;
    bool whole = !text.empty() && text.size() <= 4;
    for (char c : text) {
      whole = whole && c >= '0' && c <= '9';
      jobs = jobs * 10 + static_cast<unsigned>(c - '0');
    }
    if (!whole || jobs > 1024) {
      std::cerr << "unknown number \"" << text
                << "\" for \"-j\" (use a whole number from 0 to 1024)\n"
                << std::flush;
      return exit_option_error;
    }
    settings.jobs = jobs == 0 ? available_cores() : jobs;
  }
  if (options.layout.is_defined() && options.layout.value() != "fixed" &&
      options.layout.value() != "keep") {
    std::cerr << "unknown layout \"" << options.layout.value()
              << "\" for \"-layout\" (use fixed or keep)\n"
              << std::flush;
    return exit_option_error;
  }
  visibility_t scope = visibility_t::private_access;
  if (options.scope.is_defined() && !visibility_named(options.scope.value(), &scope)) {
    std::cerr << "unknown scope \"" << options.scope.value()
              << "\" for \"-scope\" (use public, protected, package or private)\n"
              << std::flush;
    return exit_option_error;
  }
  uint32_t disabled = 0;
  std::string_view unknown;
  if (options.disable.is_defined() &&
      !disabled_kinds_named(options.disable.value(), &disabled, &unknown)) {
    std::cerr << "unknown kind \"" << unknown << "\" for \"-disable\" (use "
              << finding_id_choices() << ")\n"
              << std::flush;
    return exit_option_error;
  }
  whole_file_t baseline_file;
  baseline_t baseline;
  if (options.baseline.is_defined()) {
    if (!read_baseline(options.baseline.value(), &baseline_file, &baseline, std::cerr))
      return exit_option_error;
    settings.baseline = &baseline;
  }
  if (options.write_baseline.is_defined())
    settings.write_baseline = options.write_baseline.value();
  changed_lines_t changes;
  if (options.changes.is_defined()) {
    if (!read_changes(options.changes.value(), &changes, std::cerr))
      return exit_option_error;
    settings.changes = &changes;
  }
  const std::vector<input_t> inputs = expand_inputs(options.inputs);
  if (inputs.empty()) {
    std::cerr << "no input file(s)\n" << std::flush;
    return exit_option_error;
  }
  settings.checks = make_settings(options);
  settings.pass.diff = options.diff.is_defined();
  settings.pass.keep_line_ends = options.keep_line_ends.is_defined();
  settings.pass.keep_bytes = settings.checks.layout == comment_layout_t::keep;
  settings.fail_on_findings = options.fail_on_findings.is_defined();
  settings.source_given = options.source.is_defined();
  settings.checks.finding_paths = settings.baseline != nullptr ||
                                  options.write_baseline.is_defined() ||
                                  settings.format == report_format_t::sarif;
  return process_inputs(inputs, settings, out);
}

namespace {

// The report of a run as the passes see it: the report of the chosen
// format, or none at all (with "-diff"), and a count of the findings.
class run_report_t : public report_t {
 public:
  explicit run_report_t(report_t* report) : report_(report) {}

  size_t findings() const { return findings_; }
  // Counts findings that a pass's own report showed.
  void add_findings(size_t count) { findings_ += count; }

  bool shows_progress() const override { return report_ != nullptr && report_->shows_progress(); }
  bool reads_edits() const override { return report_ != nullptr && report_->reads_edits(); }
  void begin_file(const std::string& name) override {
    if (report_ != nullptr)
      report_->begin_file(name);
  }
  void file_text(std::string_view text) override {
    if (report_ != nullptr)
      report_->file_text(text);
  }
  void end_file(bool parsed, bool passed, std::string_view errors) override {
    if (report_ != nullptr)
      report_->end_file(parsed, passed, errors);
  }
  void input_failed(const std::string& name, std::string_view errors) override {
    if (report_ != nullptr)
      report_->input_failed(name, errors);
  }
  void end_run() override {
    if (report_ != nullptr)
      report_->end_run();
  }
  void declaration_checked(std::string_view declaration, std::span<const finding_t> findings,
                           const proposed_edit_t* edit) override {
    findings_ += findings.size();
    if (report_ != nullptr)
      report_->declaration_checked(declaration, findings, edit);
  }

 private:
  report_t* report_;  // not owned; null: nothing is reported
  size_t findings_ = 0;
};

// `n` with a comma between each group of three digits: "1,704".
std::string with_commas(size_t n) {
  std::string digits = std::to_string(n);
  for (size_t at = digits.size(); at > 3; at -= 3)
    digits.insert(at - 3, 1, ',');
  return digits;
}

// The pass settings of one input: the run's, and whether a link took the
// walk out of its directory.
pass_settings_t pass_settings_of(const input_t& input, const pass_settings_t& run,
                                 const name_guard_t* guard, descriptor_closer_t* closer) {
  pass_settings_t pass = run;
  pass.link_outside = input.link_outside;
  pass.guard = guard;
  pass.closer = closer;
  return pass;
}

}  // namespace

int process_inputs(const std::vector<input_t>& inputs, const run_settings_t& settings,
                   std::ostream& out) {
  std::unique_ptr<report_t> format_report;
  if (!settings.pass.diff) {
    std::string working_directory;
    if (settings.format == report_format_t::sarif) {
      std::error_code ignored;
      working_directory = std::filesystem::current_path(ignored).string();
    }
    format_report =
        make_report(settings.format, out,
                    report_context_t{version, working_directory, FERRULE_HOMEPAGE});
  }
  run_report_t report(format_report.get());
  // A run that rewrites files has a helper that removes a new file's name
  // should the run die between making it and the rename (before any
  // thread starts: the helper is a fork).
  name_guard_t name_guard;
  const name_guard_t* guard = nullptr;
  if (!settings.checks.check_only && !settings.pass.diff && name_guard.start())
    guard = &name_guard;
  // What replaced files leave to close; its thread starts with the first.
  descriptor_closer_t closer;
  // A test may ask for the line at once (FERRULE_TEST_PROGRESS_NOW).
  const bool now = std::getenv("FERRULE_TEST_PROGRESS_NOW") != nullptr;
  progress_line_t progress(std::cerr, progress_line_t::wanted(), inputs.size(),
                           std::chrono::milliseconds(now ? 0 : 1000));
  std::ostream& err = progress.err();
  const auto started = std::chrono::steady_clock::now();
  int failures = 0;
  size_t changed = 0;
  size_t rewritten = 0;
  size_t unparsed = 0;  // files that failed with a scan or parse error
  // "-baseline" and "-writebaseline": a filter for each file's pass.
  const bool keeps_keys = !settings.write_baseline.empty();
  const bool filters = settings.baseline != nullptr || keeps_keys;
  // "-changes": the changed lines of an input, and the filter of its pass.
  auto lines_of = [&](const input_t& input) {
    return settings.changes != nullptr ? settings.changes->lines_of(input.name)
                                       : std::span<const line_range_t>();
  };
  auto chosen = [&](baseline_filter_t* filter,
                    changed_declarations_t* changed) -> finding_filter_t* {
    if (settings.changes != nullptr)
      return changed;
    return filters ? filter : nullptr;
  };
  std::vector<std::string> found_keys;  // with -writebaseline
  // The message and the report of an input that is a directory that
  // cannot be read.
  auto directory_failed = [&](const input_t& input) {
    const std::string message = "cannot read directory \"" + input.name +
                                "\": " + std::strerror(input.error) + "\n";
    err << message << std::flush;
    report.input_failed(input.name, message);
    ++failures;
  };
  if (settings.jobs <= 1 || inputs.size() <= 1) {
    // A run that only reads its files opens each while the one before it
    // is checked.
    const bool opens_ahead =
        settings.checks.check_only && !settings.pass.diff && inputs.size() > 1;
    open_ahead_t ahead(opens_ahead ? inputs.size() : 0,
                       [&](size_t i) { return inputs[i].error == 0 ? &inputs[i].name : nullptr; },
                       lex_lock_t::shared);
    for (const input_t& input : inputs) {
      if (input.error != 0) {
        directory_failed(input);
      } else {
        baseline_filter_t filter(settings.baseline, input.name, keeps_keys);
        changed_declarations_t selection(lines_of(input), filters ? &filter : nullptr);
        lex_opened_t opened = ahead.take(static_cast<size_t>(&input - inputs.data()));
        pass_settings_t pass = pass_settings_of(input, settings.pass, guard, &closer);
        pass.opened = &opened;
        const file_outcome_t outcome = process_file(input.name, settings.checks, pass, report, out,
                                                    err, chosen(&filter, &selection));
        std::move(filter.keys().begin(), filter.keys().end(), std::back_inserter(found_keys));
        failures += outcome.passed ? 0 : 1;
        changed += outcome.changed ? 1 : 0;
        rewritten += outcome.rewritten ? 1 : 0;
        unparsed += outcome.syntax_error ? 1 : 0;
      }
      if (!out)
        return exit_file_failed;  // the report is lost: no further file is touched
      progress.update(static_cast<size_t>(&input - inputs.data()) + 1);
    }
  } else {
    // Each pass records what it prints and reports; the records are played
    // back in file order, so that the run reads as one pass after another.
    // Only a pass that may write its file waits for an earlier one over the
    // same file.
    const bool writes = !settings.checks.check_only && !settings.pass.diff;
    std::vector<file_key_t> keys(writes ? inputs.size() : 0);
    for (size_t i = 0; i < keys.size(); ++i) {
      struct stat st;
      if (inputs[i].error == 0 && stat(inputs[i].name.c_str(), &st) == 0)
        keys[i] = file_key_t{true, static_cast<uint64_t>(st.st_dev),
                             static_cast<uint64_t>(st.st_ino)};
    }
    // Each worker keeps the records it made, for its later passes: a record
    // is made, filled, cleared and freed on one thread.
    const unsigned workers = static_cast<unsigned>(std::min<size_t>(settings.jobs, inputs.size()));
    // Each worker's heap grows by a megabyte at a time rather than by what
    // one request needs: every growth changes the process's memory map,
    // which the page faults of all the other workers wait for. The room is
    // only reserved; a page costs memory once it is written. (A run on one
    // thread keeps the allocator's defaults, which hold its peak lower.)
    if (workers > 1)
      mallopt(M_TOP_PAD, 1 << 20);
    std::vector<std::vector<std::unique_ptr<pass_record_t>>> spare(workers);
    std::vector<std::unique_ptr<pass_record_t>> records(inputs.size());
    std::vector<file_outcome_t> outcomes(inputs.size());
    std::vector<std::vector<std::string>> file_keys(keeps_keys ? inputs.size() : 0);
    const bool shows_progress = report.shows_progress();
    const bool keeps_text = settings.format == report_format_t::sarif && !settings.pass.diff;
    // A format whose lines of a file depend on that file alone is written
    // by the pass's own thread, into its record.
    const bool formats_here = !settings.pass.diff && (settings.format == report_format_t::text ||
                                                      settings.format == report_format_t::gnu);
    ordered_jobs_t jobs;
    jobs.run = [&](size_t i, unsigned worker) {
      if (inputs[i].error != 0)
        return;
      std::unique_ptr<pass_record_t> record;
      if (spare[worker].empty()) {
        record = std::make_unique<pass_record_t>();
        record->set_shows_progress(shows_progress);
        record->set_keeps_text(keeps_text);
        if (formats_here)
          record->format_with(make_report(settings.format, record->out(), report_context_t{}));
      } else {
        record = std::move(spare[worker].back());
        spare[worker].pop_back();
      }
      baseline_filter_t filter(settings.baseline, inputs[i].name, keeps_keys);
      changed_declarations_t selection(lines_of(inputs[i]), filters ? &filter : nullptr);
      outcomes[i] = process_file(inputs[i].name, settings.checks,
                                 pass_settings_of(inputs[i], settings.pass, guard, &closer),
                                 record->report(), record->out(), record->err(),
                                 chosen(&filter, &selection));
      if (keeps_keys)
        file_keys[i] = std::move(filter.keys());
      records[i] = std::move(record);
    };
    jobs.emit = [&](size_t i) {
      if (inputs[i].error != 0) {
        directory_failed(inputs[i]);
      } else {
        records[i]->play_back(report, out, err);
        report.add_findings(records[i]->formatted_findings());
        if (keeps_keys) {
          std::move(file_keys[i].begin(), file_keys[i].end(), std::back_inserter(found_keys));
          file_keys[i] = {};
        }
        failures += outcomes[i].passed ? 0 : 1;
        changed += outcomes[i].changed ? 1 : 0;
        rewritten += outcomes[i].rewritten ? 1 : 0;
        unparsed += outcomes[i].syntax_error ? 1 : 0;
      }
      progress.update(i + 1);
      return static_cast<bool>(out);
    };
    jobs.release = [&](size_t i, unsigned worker) {
      if (records[i] == nullptr)
        return;
      records[i]->clear();
      spare[worker].push_back(std::move(records[i]));
    };
    jobs.alone = [&](int error) {
      err << "ferrule: running on one thread: " << std::strerror(error) << std::endl;
    };
    run_in_order(inputs.size(), workers, keys, jobs);
    if (!out)
      return exit_file_failed;
  }
  progress.erase();
  report.end_run();
  if (!out)
    return exit_file_failed;
  if (keeps_keys && failures != 0) {
    err << "baseline \"" << settings.write_baseline << "\" not written: an input failed\n"
        << std::flush;
  } else if (keeps_keys && !write_baseline(settings.write_baseline, std::move(found_keys), err)) {
    return exit_file_failed;
  }
  // On a terminal only, the run in one line, and what to do when files of
  // a later Java could not be read.
  if (isatty(STDERR_FILENO)) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.2f", seconds);
    err << "ferrule: " << with_commas(inputs.size()) << " files, "
        << with_commas(report.findings()) << " findings, " << with_commas(rewritten)
        << " rewritten, " << with_commas(static_cast<size_t>(failures)) << " failed in "
        << elapsed << " s\n";
    if (!settings.source_given && unparsed != 0)
      err << "ferrule: " << with_commas(unparsed)
          << " files could not be read as Java 1.4; for Java 5 or later use -source (for "
             "example -source 17)\n";
    err << std::flush;
  }
  if (failures != 0)
    return exit_file_failed;
  const size_t found = settings.pass.diff ? changed : report.findings();
  return settings.fail_on_findings && found != 0 ? exit_findings : exit_ok;
}
