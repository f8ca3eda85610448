// What the fuzz targets share: silencing the program's streams, the
// property check that aborts, and one whole file pass over bytes in memory
// with the check that the edited text loses nothing of the source. The
// pass is given the bytes as a loaded text, which is what parse_file does
// after loading a file.

#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>
#include <iostream>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "check/check_settings.h"
#include "check/declaration_check.h"
#include "driver/file_pass.h"
#include "javadoc/javadoc.h"
#include "output/edit_queue.h"
#include "parse/java_parser.h"

namespace {

// A stream buffer that accepts and forgets every character.
class null_buffer_t : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The bytes from..to (both included) must be one whole javadoc comment as
// the scanner sees it (carriage returns are invisible to it): "/**" at the
// start, and the first "*/" after the opening "/*" closes it at `to`.
void require_whole_comment(std::string_view source, uint32_t from, uint32_t to) {
  fuzz_require(to < source.size(), "a replaced range ends beyond the text");
  fuzz_require(source[from] == '/' && source[to] == '/',
               "a replaced range does not run from a \"/\" to a \"/\"");
  std::string text = drop_carriage_returns(source.substr(from, to - from + 1));
  fuzz_require(starts_with(text, "/**"), "a replaced range does not start with \"/**\"");
  fuzz_require(text.size() >= 4 && ends_with(text, "*/"),
               "a replaced range does not end with \"*/\"");
  fuzz_require(text.find("*/", 2) == text.size() - 2,
               "a replaced range holds more than one comment");
}

bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The bytes from..to (both included) are one whole javadoc comment with
// white space around it: a comment moved away from there.
bool is_comment_removal(std::string_view source, uint32_t from, uint32_t to,
                        std::string_view text) {
  if (!(text.empty() || text == " ") || to >= source.size())
    return false;
  while (from < to && is_white(source[from]))
    ++from;
  while (to > from && is_white(source[to]))
    --to;
  if (source[from] != '/' || source[to] != '/')
    return false;
  const std::string comment = drop_carriage_returns(source.substr(from, to - from + 1));
  return starts_with(comment, "/**") && comment.size() >= 5 && ends_with(comment, "*/") &&
         comment.find("*/", 2) == comment.size() - 2;
}

// The same for a run of "///" lines (source[from..to], both included):
// between the white space that the removal takes with it, nothing but
// lines that begin, after blanks, with "///".
bool is_markdown_removal(std::string_view source, uint32_t from, uint32_t last,
                         std::string_view text) {
  if (!(text.empty() || text == " ") || last >= source.size())
    return false;
  uint32_t to = last + 1;
  while (from < to && is_white(source[from]))
    ++from;
  while (to > from && is_white(source[to - 1]))
    --to;
  if (from == to)
    return false;
  for (uint32_t ls = from; ls < to;) {
    size_t feed = source.find('\n', ls);
    if (feed == std::string_view::npos || feed > to)
      feed = to;
    std::string_view line = source.substr(ls, feed - ls);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\f'))
      line.remove_prefix(1);
    if (!starts_with(line, "///"))
      return false;
    ls = static_cast<uint32_t>(feed) + 1;
  }
  return true;
}

// An edit's text is one whole comment: "/**", no "*/" before its end, and
// after the "*/" at most a line feed and tabs.
void require_comment_text(const std::string& text) {
  fuzz_require(starts_with(text, "/**"), "an edit's text does not start with \"/**\"");
  size_t close = text.find("*/", 2);
  fuzz_require(close != std::string::npos, "an edit's text has no \"*/\"");
  std::string_view tail = std::string_view(text).substr(close + 2);
  if (!tail.empty()) {
    fuzz_require(tail[0] == '\n', "an edit's text goes on after its \"*/\"");
    fuzz_require(tail.substr(1).find_first_not_of('\t') == std::string_view::npos,
                 "an edit's text goes on after its \"*/\"");
  }
}

// A comment range that a check read: from its first "/" to one past its
// last byte for a run of "///" lines (where lines may be added), to its
// closing "/" for another.
struct read_range_t {
  uint32_t begin, end;
  bool markdown;
};

// An edit's text that writes "///" lines: after its first line feed every
// line is blanks and "///" and text, or blanks alone (the indentation that
// the edit leaves in front of the next line).
bool is_markdown_lines(std::string_view text) {
  size_t feed = text.find('\n');
  while (feed != std::string_view::npos) {
    const size_t start = feed + 1;
    feed = text.find('\n', start);
    std::string_view line = text.substr(start, feed == std::string_view::npos ? text.npos : feed - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\f'))
      line.remove_prefix(1);
    if (!line.empty() && !starts_with(line, "///"))
      return false;
  }
  return true;
}

// A new comment of "///" lines: blanks, "///" and text on each line, each
// ending with a line feed.
bool is_new_markdown_comment(std::string_view text) {
  std::string_view rest = text;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\f'))
    rest.remove_prefix(1);
  return starts_with(rest, "///") && ends_with(text, "\n") && is_markdown_lines(text);
}

// Whether the line that ends before `at` (past blanks and line ends) is a
// "///" line.
bool follows_markdown_line(std::string_view source, uint32_t at) {
  size_t p = at;
  while (p > 0 && (source[p - 1] == ' ' || source[p - 1] == '\t' || source[p - 1] == '\f' ||
                   source[p - 1] == '\r' || source[p - 1] == '\n'))
    --p;
  size_t ls = p;
  while (ls > 0 && source[ls - 1] != '\n')
    --ls;
  while (ls < p && (source[ls] == ' ' || source[ls] == '\t' || source[ls] == '\f'))
    ++ls;
  if (!source.substr(ls, p - ls).starts_with("///"))
    return false;
  // Not one inside a block comment (as far as the text before it tells).
  const size_t open = source.rfind("/*", ls);
  const size_t close = source.rfind("*/", ls);
  return open == std::string_view::npos || (close != std::string_view::npos && close > open);
}

// Walks the edits as the writer applies them and checks that `edited` is
// exactly the source without carriage returns, with each edit's text in
// its place and nothing but whole replaced comments left out; with
// `markdown`, edits inside the "///" runs of `ranges` and new "///"
// comments are whole too.
void check_edited_text(std::string_view bytes, const std::string& edited,
                       const edit_queue_t& edits, bool markdown = false,
                       const std::vector<read_range_t>& ranges = {}) {
  // The reader takes a carriage return that ends a line on its own as a
  // line feed; the others are dropped stretch by stretch below.
  const std::string loaded = as_loaded(bytes);
  const std::string_view source = loaded;
  const uint32_t size = static_cast<uint32_t>(source.size());
  fuzz_require(edited.find('\r') == std::string::npos,
               "the edited text holds a carriage return");
  size_t cursor = 0;  // in `edited`
  uint32_t next = 0;  // the next source byte not yet accounted for
  bool saw_end = false;
  for (const text_edit_t& e : edits) {
    fuzz_require(!saw_end, "an edit follows the end edit");
    fuzz_require(e.from >= next, "edits out of order or overlapping");
    fuzz_require(e.from <= size, "an edit beyond the end of the text");
    std::string kept = drop_carriage_returns(source.substr(next, e.from - next));
    fuzz_require(edited.compare(cursor, kept.size(), kept) == 0,
                 "an unchanged stretch of the source is not in the edited text");
    cursor += kept.size();
    next = e.from;
    if (e.from == size) {
      fuzz_require(e.to <= e.from && e.text.empty(), "an edit at the end of the text");
      saw_end = true;
      continue;
    }
    bool in_run = false;
    if (markdown) {
      for (const read_range_t& r : ranges) {
        if (r.markdown && r.begin <= e.from && e.from <= r.end &&
            (e.to <= e.from || e.to <= r.end))
          in_run = true;
      }
      if (!in_run && e.to <= e.from && !is_new_markdown_comment(e.text))
        fuzz_require(!follows_markdown_line(source, e.from),
                     "a comment is inserted between a \"///\" comment and its declaration");
    }
    const bool removal = !in_run && e.from < e.to &&
                         (is_comment_removal(source, e.from, e.to, e.text) ||
                          (markdown && is_markdown_removal(source, e.from, e.to, e.text)));
    if (in_run)
      fuzz_require(is_markdown_lines(e.text), "an edit inside a \"///\" comment writes other lines");
    else if (!removal && !(markdown && e.to <= e.from && is_new_markdown_comment(e.text)))
      require_comment_text(e.text);
    fuzz_require(edited.compare(cursor, e.text.size(), e.text) == 0,
                 "an edit's text is not in the edited text");
    cursor += e.text.size();
    if (e.from < e.to) {
      if (!in_run && !removal)
        require_whole_comment(source, e.from, e.to);
      next = e.to + 1;
    }
  }
  fuzz_require(saw_end, "the writer appended no end edit");
  fuzz_require(next == size, "the tail of the source was not accounted for");
  fuzz_require(cursor == edited.size(), "the edited text holds more than the source and the edits");
}

// Watches the first pass for what the property needs: distinct parameter
// names (a repeated one gets two @param lines with one key, which the next
// pass merges).
class precondition_hook_t : public check_hook_t {
 public:
  bool holds = true;
  bool holds_for_keep = true;  // no name with a no-break space

  void on_check(const check_context_t&, const declaration_t& declaration) override {
    std::set<std::string_view> names;
    for (const parameter_t& p : declaration.params) {
      if (!names.insert(p.name).second)
        holds = false;
      if (has_no_break_space(p.name))
        holds = holds_for_keep = false;
    }
    for (std::string_view name : declaration.throws) {
      if (has_no_break_space(name))
        holds = holds_for_keep = false;
    }
  }

  // A name with a no-break space is no Java name: a comment's key ends
  // there, so a tag written for it does not name it when read again.
  static bool has_no_break_space(std::string_view name) {
    return name.find("\xc2\xa0") != std::string_view::npos;
  }
};

// Records the comment ranges that the checks read and hands each check on
// to another hook.
class range_hook_t : public check_hook_t {
 public:
  explicit range_hook_t(check_hook_t* next) : next_(next) {}
  std::vector<read_range_t> ranges;

  void on_check(const check_context_t& context, const declaration_t& declaration) override {
    if (!context.comment.empty())
      ranges.push_back(read_range_t{context.comment_begin,
                                    context.comment_end + (context.comment_markdown ? 1 : 0),
                                    context.comment_markdown});
    if (next_ != nullptr)
      next_->on_check(context, declaration);
  }

 private:
  check_hook_t* next_;
};

// Records the comment ranges that the checks read and, per checked
// declaration in order, the comment's tags in a form that both layouts
// write alike.
class comment_hook_t : public check_hook_t {
 public:
  std::vector<read_range_t> ranges;
  std::vector<std::string> tags;  // "" for a declaration without a comment

  void on_check(const check_context_t& context, const declaration_t&) override {
    if (context.comment.empty()) {
      tags.emplace_back();
      return;
    }
    ranges.push_back(read_range_t{context.comment_begin,
                                  context.comment_end + (context.comment_markdown ? 1 : 0),
                                  context.comment_markdown});
    javadoc_t doc;
    std::vector<javadoc_problem_t> problems;
    const javadoc_tags_t known =
        context.settings->modern_java ? javadoc_tags_t::current : javadoc_tags_t::classic;
    if (context.comment_markdown)
      doc.parse_markdown(context.comment, &problems, known);
    else
      doc.parse(context.comment, &problems, known);
    bool repeated = false;
    for (const javadoc_problem_t& p : problems)
      repeated = repeated || p.kind == javadoc_problem_kind_t::tag_repeated;
    if (repeated || doc.stopped_early() || doc.code_left_open()) {
      tags.emplace_back("?");  // not compared
      return;
    }
    std::vector<std::string> entries;
    entries.push_back("desc{" + normal(doc.description()) + "}");
    for (const javadoc_named_tag_t& t : doc.param_tags())
      entries.push_back("param " + std::string(t.key()) + "{" + normal(t.text()) + "}");
    for (const javadoc_named_tag_t& t : doc.throws_tags()) {
      const size_t dot = t.key().rfind('.');
      entries.push_back("throws " +
                        std::string(dot == std::string::npos ? t.key() : t.key().substr(dot + 1)) +
                        "{" + normal(t.text()) + "}");
    }
    if (!doc.return_tag().name().empty())
      entries.push_back("return{" + normal(doc.return_tag().text()) + "}");
    // The general tags, which only the model's writer sees: read from the
    // dump, which lists them in order.
    const std::string dump = dump_general_tags(doc);
    entries.push_back(dump);
    std::sort(entries.begin(), entries.end());
    std::string all;
    for (const std::string& e : entries)
      all += e + ";";
    tags.push_back(all);
  }

  // White space runs as one blank, none at the ends, and no full stop at
  // the end.
  static std::string normal(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        blank = !out.empty();
        continue;
      }
      if (blank)
        out.push_back(' ');
      blank = false;
      out.push_back(c);
    }
    while (!out.empty() && out.back() == '.')
      out.pop_back();
    return out;
  }

  static std::string dump_general_tags(const javadoc_t& doc) {
    std::vector<std::string> general;
    for (size_t i = 1; i < doc.blocks().size(); ++i) {
      const javadoc_block_t& b = doc.blocks()[i];
      if (group_of_tag(b.name) != javadoc_group_t::other)
        continue;
      general.emplace_back(b.name);
    }
    std::sort(general.begin(), general.end());
    std::string out = "tags[";
    for (const std::string& g : general)
      out += g + " ";
    return out + "]";
  }
};

// The report without its lines that count the search text.
std::string without_search_counts(const std::string& report) {
  std::string out;
  size_t start = 0;
  while (start < report.size()) {
    size_t feed = report.find('\n', start);
    if (feed == std::string::npos)
      feed = report.size() - 1;
    const std::string_view line(report.data() + start, feed + 1 - start);
    if (line.find(" in javadoc") == std::string_view::npos || !starts_with(line, "\tthere "))
      out.append(line);
    start = feed + 1;
  }
  return out;
}

// One pass over `bytes` with `settings`: the report on *report, the edited
// text on *edited (as the rewrite writes it) and the edits on *edits when
// the parse succeeds.
int run_reported_pass(std::string_view bytes, const check_settings_t& settings,
                      check_hook_t* hook, std::string* report, std::string* edited,
                      edit_queue_t* edits) {
  std::ostringstream out;
  std::ostringstream err;
  file_pass_t pass(settings, out, err);
  pass.parser().check_hook = hook;
  pass_settings_t pass_settings;
  pass_settings.keep_bytes = settings.layout == comment_layout_t::keep;
  const int result = pass.parse_text("Fuzz.java", bytes);
  if (result == 0) {
    *edits = pass.edits();
    edit_queue_t queue = pass.edits();
    std::ostringstream text;
    write_edited_text(text, pass.source().text(), &queue, pass.line_ends(pass_settings));
    *edited = text.str();
  }
  pass.parser().decls.free_all_decls();
  *report = out.str() + "\n--\n" + err.str();
  return result;
}

}  // namespace

int check_keep_layout(std::string_view bytes, bool modern_java, bool markdown) {
  // Without -checkfixme: its count is of the text each layout writes, so
  // the layouts' reports may rightly differ there.
  check_settings_t fixed;
  fixed.modern_java = modern_java || markdown;
  fixed.markdown_comments = markdown;
  check_settings_t keep = fixed;
  keep.layout = comment_layout_t::keep;

  comment_hook_t seen;
  precondition_hook_t precondition;
  std::string fixed_report, fixed_text, keep_report, keep_text;
  edit_queue_t fixed_edits, keep_edits;
  const int result =
      run_reported_pass(bytes, fixed, &precondition, &fixed_report, &fixed_text, &fixed_edits);
  fuzz_require(run_reported_pass(bytes, keep, &seen, &keep_report, &keep_text, &keep_edits) ==
                   result,
               "the layouts parse differently");
  // The search text is counted in the comment as each layout writes it:
  // only the fixed layout merges the texts of a repeated key or writes a
  // key's white space anew, which may join or part an occurrence.
  fuzz_require(keep_report == fixed_report ||
                   without_search_counts(keep_report) == without_search_counts(fixed_report),
               "the keep layout's report differs from the fixed one's");
  if (result != 0)
    return result;

  // Every edit inside a comment that a check read, one whole new comment
  // inserted, or the move of a comment read: its insertion and its
  // removal. Offsets are those of the text as loaded.
  const std::string loaded = as_loaded(bytes);
  size_t r = 0;
  for (const text_edit_t& e : keep_edits) {
    while (r < seen.ranges.size() && seen.ranges[r].end < e.from)
      ++r;
    const bool inside = r < seen.ranges.size() && seen.ranges[r].begin <= e.from &&
                        (e.to <= e.from || e.to <= seen.ranges[r].end);
    const bool removal = e.from < e.to &&
                         (is_comment_removal(loaded, e.from, e.to, e.text) ||
                          (markdown && is_markdown_removal(loaded, e.from, e.to, e.text)));
    if (inside || removal) {
      if (inside && seen.ranges[r].markdown)
        fuzz_require(is_markdown_lines(e.text), "a keep edit of a \"///\" comment writes other lines");
      continue;
    }
    fuzz_require(e.to <= e.from, "a keep edit replaces bytes outside the comments");
    if (markdown && is_new_markdown_comment(e.text))
      continue;
    if (markdown)
      fuzz_require(!follows_markdown_line(loaded, e.from),
                   "a comment is inserted between a \"///\" comment and its declaration");
    std::string_view text = e.text;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                             text.front() == '\f' || text.front() == '\v'))
      text.remove_prefix(1);
    fuzz_require(starts_with(text, "/**"), "a keep insertion is not a new comment");
    const size_t close = text.find("*/");
    fuzz_require(close != std::string_view::npos, "a keep insertion has no closer");
    const std::string_view tail = text.substr(close + 2);
    fuzz_require(tail.empty() || tail == " " || tail == "\n" || tail == "\r\n",
                 "a keep insertion goes on after its comment");
  }

  // A second keep rewrite changes nothing.
  comment_hook_t keep_again;
  std::string report2, text2;
  edit_queue_t edits2;
  fuzz_require(run_reported_pass(keep_text, keep, &keep_again, &report2, &text2, &edits2) == 0,
               "the keep rewrite does not parse");
  // Stable when no name holds a no-break space (see precondition_hook_t);
  // repeated parameter names are documented at each position.
  fuzz_require(text2 == keep_text || !precondition.holds_for_keep,
               "a second keep rewrite changes the text");

  // Both layouts' comments read back to the same tags (unless a name holds
  // a no-break space: the fixed layout writes a declared name as the key,
  // which then ends at that space).
  comment_hook_t fixed_again;
  std::string report3, text3;
  edit_queue_t edits3;
  if (precondition.holds_for_keep &&
      run_reported_pass(fixed_text, fixed, &fixed_again, &report3, &text3, &edits3) == 0 &&
      fixed_again.tags.size() == keep_again.tags.size()) {
    for (size_t i = 0; i < keep_again.tags.size(); ++i) {
      if (keep_again.tags[i] == "?" || fixed_again.tags[i] == "?")
        continue;
      fuzz_require(keep_again.tags[i] == fixed_again.tags[i],
                   "a keep-written comment reads to other tags than the fixed layout's");
    }
  }
  return result;
}

void silence_standard_streams() {
  // Never destroyed: the standard streams flush at exit, after the
  // destructors of static objects have run.
  static null_buffer_t* const null_buffer = new null_buffer_t;
  std::cout.rdbuf(null_buffer);
  std::cerr.rdbuf(null_buffer);
  std::clog.rdbuf(null_buffer);
}

void fuzz_require(bool ok, const char* what) {
  if (ok)
    return;
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

std::string as_loaded(std::string_view bytes) {
  std::string text(bytes);
  size_t p = 0;
  while ((p = text.find('\r', p)) != std::string::npos) {
    size_t run_end = text.find_first_not_of('\r', p);
    if (run_end == std::string::npos)
      run_end = text.size();
    if (run_end == text.size() || text[run_end] != '\n')
      text.replace(p, run_end - p, run_end - p, '\n');
    p = run_end;
  }
  return text;
}

std::string drop_carriage_returns(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    if (c != '\r')
      out += c;
  }
  return out;
}

int run_file_pass(std::string_view bytes, check_hook_t* hook, std::string* edited,
                  bool modern_java, bool markdown) {
  static const check_settings_t classic_settings = [] {
    check_settings_t s;
    s.check_fixme = true;
    return s;
  }();
  static const check_settings_t modern_settings = [] {
    check_settings_t s = classic_settings;
    s.modern_java = true;
    return s;
  }();
  static const check_settings_t markdown_settings = [] {
    check_settings_t s = modern_settings;
    s.markdown_comments = true;
    return s;
  }();
  const check_settings_t& settings =
      markdown ? markdown_settings : modern_java ? modern_settings : classic_settings;
  range_hook_t ranges(hook);
  null_buffer_t discard;
  std::ostream out(&discard);
  std::ostream err(&discard);
  file_pass_t pass(settings, out, err);
  pass.parser().check_hook = &ranges;
  int result = pass.parse_text("Fuzz.java", bytes);
  fuzz_require(result == 0 || result == -1 || result == -2, "the parse returned an unknown code");
  if (result == 0) {
    edit_queue_t edits = pass.edits();
    std::ostringstream text;
    write_edited_text(text, pass.source().text(), &edits);
    *edited = text.str();
    check_edited_text(bytes, *edited, edits, markdown, ranges.ranges);
  }
  pass.parser().decls.free_all_decls();
  fuzz_require(pass.parser().decls.empty(), "declaration records left after free_all_decls");
  return result;
}

int check_rewrite_twice(std::string_view bytes, bool modern_java, bool markdown) {
  precondition_hook_t hook;
  std::string once;
  int result = run_file_pass(bytes, &hook, &once, modern_java, markdown);
  if (result != 0)
    return result;
  std::string twice;
  fuzz_require(run_file_pass(once, /*hook=*/nullptr, &twice, modern_java, markdown) == 0,
               "the rewritten text does not parse");
  if (hook.holds)
    fuzz_require(twice == once, "rewriting the rewritten text changes it");
  return result;
}

int check_dropped_and_streamed(std::string_view bytes, bool modern_java) {
  check_settings_t settings;
  settings.check_fixme = true;
  settings.modern_java = modern_java;
  null_buffer_t discard;
  std::ostream err(&discard);
  enum way_t { queued, dropped, streamed };
  int results[3];
  std::string reports[3];
  std::string texts[3];
  for (int way = queued; way <= streamed; ++way) {
    std::ostringstream out;
    std::ostringstream streamed_text;
    {
      file_pass_t pass(settings, out, err);
      if (way == dropped)
        pass.drop_edits();
      if (way == streamed)
        pass.stream_rewrite_to(&streamed_text, pass_settings_t{}, 1 + bytes.size() % 4);
      results[way] = pass.parse_text("Fuzz.java", bytes);
      if (way == dropped)
        fuzz_require(pass.edits().empty(), "a check-only pass queued an edit");
      if (results[way] == 0 && way == queued) {
        edit_queue_t edits = pass.edits();
        std::ostringstream text;
        write_edited_text(text, pass.source().text(), &edits);
        texts[way] = text.str();
      }
      if (results[way] == 0 && way == streamed) {
        fuzz_require(pass.rewrite("Fuzz.java", pass_settings_t{}), "a streamed rewrite failed");
        texts[way] = streamed_text.str();
      }
      pass.parser().decls.free_all_decls();
    }
    reports[way] = out.str();
  }
  fuzz_require(results[dropped] == results[queued] && results[streamed] == results[queued],
               "dropping or streaming the edits changes the parse result");
  fuzz_require(reports[dropped] == reports[queued] && reports[streamed] == reports[queued],
               "dropping or streaming the edits changes the report");
  fuzz_require(texts[streamed] == texts[queued],
               "the batches written as the parse goes differ from the edited text");
  return results[queued];
}
