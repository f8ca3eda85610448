// The check of one declaration against the javadoc comment in front of it.
// One skeleton serves every kind: a present comment is parsed (its own
// problems are findings at their tags' "@"), compared (methods and
// constructors only: parameters, exceptions and, for methods, the return
// value), regenerated and handed on as a replacement from its opening "/"
// through its closing "/"; a missing one is one finding and, when the
// declaration start is known, a new comment is handed on for insertion
// there. The search text is counted in whatever is about to go into the
// file. The findings of the declaration reach the finding sink as one
// block, with the edit it proposes, before the edit reaches the edit sink.
//
// A comment whose parse stopped at an "@" followed by white space is
// reported but left in the file as it is: writing it back from the model
// would delete the text after that "@". Class, interface and field comments
// keep their @param, @throws and @exception tags, which are compared with
// nothing. A kind that "-disable" names is never made a finding, so that
// the keep layout, which acts on the findings, leaves its tags alone; the
// fixed layout's entries and a new comment's tags follow it in
// check/tag_checks.cc. Tested by check/declaration_check_test.cc and end
// to end by tests/e2e/cases/check_*.case.

#include "check/declaration_check.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/finding_key.h"
#include "check/fixme_search.h"
#include "check/tag_checks.h"
#include "javadoc/javadoc.h"
#include "scan/char_class.h"

namespace {

finding_kind_t kind_of(javadoc_problem_kind_t kind) {
  switch (kind) {
    case javadoc_problem_kind_t::space_after_at:
      return finding_kind_t::at_followed_by_space;
    case javadoc_problem_kind_t::tag_not_standard:
      return finding_kind_t::tag_not_standard;
    case javadoc_problem_kind_t::tag_empty:
      return finding_kind_t::tag_empty;
    case javadoc_problem_kind_t::tag_repeated:
      break;
  }
  return finding_kind_t::tag_repeated;
}

bool is_routine(declaration_kind_t kind) {
  return kind == declaration_kind_t::method || kind == declaration_kind_t::constructor;
}

// Declarations whose @param tags are compared with their parameters.
bool has_params(declaration_kind_t kind) {
  return kind != declaration_kind_t::field && kind != declaration_kind_t::enum_constant;
}

// What one check is about to write into the file: in the fixed layout one
// part (from..to, both included, replaced, or an insertion at `from`), in
// the keep layout its byte edits.
struct pending_edit_t {
  bool made = false;  // false: nothing is handed on
  uint32_t from = 0;
  uint32_t to = 0;
  std::string text;
  std::vector<byte_edit_t> parts;  // keep layout: file[from..to) replaced by text
  bool keep = false;               // the parts hold the edit
};

// Whether anyone needs the text of the edits: a rewrite or a report that
// reads them, or the count of the search text in them.
bool writes_edits(const check_context_t& context) {
  const check_settings_t& settings = *context.settings;
  return context.edits_read ||
         (settings.check_fixme && !is_disabled(settings, finding_kind_t::fixme_count));
}

// The file style, found anew when the text is another one.
file_style_t* file_style_of(const check_context_t& context) {
  file_style_t* style = context.file_style;
  if (style->text.data() != context.file_text.data() ||
      style->text.size() != context.file_text.size()) {
    style->style = prevailing_comment_style(context.file_text);
    style->markdown_new = -1;
    style->text = context.file_text;
  }
  return style;
}

const comment_style_t& style_of_file(const check_context_t& context) {
  return file_style_of(context)->style;
}

// The style of a new comment in the keep layout. When no one reads the
// edit and it is made only to count the search text, which no layout can
// make or break, the usual style does as well as the file's, which is then
// not looked for.
const comment_style_t& new_comment_style(const check_context_t& context) {
  static const comment_style_t usual;
  if (!context.edits_read && stays_within_line_text(context.settings->fixme_text))
    return usual;
  return style_of_file(context);
}

// Whether a new comment is written as "///" lines.
bool markdown_new(const check_context_t& context) {
  if (!context.settings->markdown_comments)
    return false;
  file_style_t* style = file_style_of(context);
  if (style->markdown_new < 0)
    style->markdown_new = markdown_prevails(context.file_text) ? 1 : 0;
  return style->markdown_new == 1;
}

// The fixed layout writes line feeds alone (and -keeplineends makes each
// one a CR LF): the "///" lines it edits in place take no carriage return
// from the lines they copy.
void drop_carriage_returns(const check_settings_t& settings, std::vector<byte_edit_t>* parts) {
  if (settings.layout == comment_layout_t::keep)
    return;
  for (byte_edit_t& e : *parts)
    std::erase(e.text, '\r');
}

// The first position of `name` among `names`, or -1.
template <typename T, typename Name>
int32_t position_of(std::span<const T> entries, std::string_view name, Name name_of) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (name_of(entries[i]) == name)
      return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t param_position(const declaration_t& decl, std::string_view name) {
  const int32_t at = position_of(decl.params, name, [](const parameter_t& p) { return p.name; });
  if (at >= 0 || decl.params.empty())
    return at;
  // The same name written with other Unicode escapes.
  for (size_t i = 0; i < decl.params.size(); ++i) {
    const std::string_view param = decl.params[i].name;
    if ((param.find('\\') != std::string_view::npos || name.find('\\') != std::string_view::npos) &&
        spelled_alike(param, name))
      return static_cast<int32_t>(i);
  }
  return -1;
}

std::string_view simple_name(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// The clause entry that a @throws key documents: the same name, else the
// same simple name where one of them is qualified; -1 when none.
int32_t throws_position(const declaration_t& decl, std::string_view key) {
  if (!decl.has_throws)
    return -1;
  auto same = [](std::string_view n) { return n; };
  int32_t at = position_of(decl.throws, key, same);
  if (at >= 0)
    return at;
  for (size_t i = 0; i < decl.throws.size(); ++i) {
    const std::string_view name = decl.throws[i];
    const bool one_qualified =
        (name.find('.') == std::string_view::npos) != (key.find('.') == std::string_view::npos);
    if (one_qualified && simple_name(name) == simple_name(key))
      return static_cast<int32_t>(i);
  }
  return -1;
}

// The tags the keep layout adds, in the usual order, made from the
// findings as they are asked for: a run of findings whose keys follow one
// another is one entry, so that a long list of missing tags costs no more
// than its findings do. The findings and the settings must outlive it.
class planned_tags_t final : public new_tags_t {
 public:
  planned_tags_t(const finding_list_t& findings, const check_settings_t& settings)
      : findings_(findings), settings_(settings) {}

  size_t size() const override { return size_; }

  new_tag_t at(size_t index) const override {
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                        [](size_t i, const run_t& r) { return i < r.first; });
    const run_t& run = *(after - 1);
    const uint32_t offset = static_cast<uint32_t>(index - run.first);
    const finding_t& f = findings_[run.finding + offset];
    new_tag_t tag{run.group, run.key + static_cast<int32_t>(offset), {}, {}, {}};
    switch (run.group) {
      case javadoc_group_t::param:
        tag.name = "param";
        tag.word = f.detail;
        tag.text = settings_.missing_param_text;
        break;
      case javadoc_group_t::throws:
        tag.name = "throws";
        tag.word = f.detail;
        tag.text = settings_.missing_throws_text;
        break;
      default:
        tag.name = "return";
        tag.text = settings_.missing_return_text;
        break;
    }
    return tag;
  }

  // Takes room for `count` runs.
  void reserve(size_t count) { runs_.reserve(count); }

  // Adds the tag of findings[finding], in the order of the findings.
  void add(javadoc_group_t group, int32_t key, size_t finding) {
    const uint32_t index = static_cast<uint32_t>(finding);
    if (!runs_.empty()) {
      run_t& last = runs_.back();
      if (last.group == group && static_cast<int64_t>(key) == int64_t{last.key} + last.count &&
          index == last.finding + last.count) {
        ++last.count;
        ++size_;
        return;
      }
    }
    runs_.push_back(run_t{0, index, 1, key, group});
    ++size_;
  }

  // Puts the tags in the usual order: group, then key, tags of one key in
  // the order of the findings. The runs move whole when that keeps every
  // tag where its own place is; else each tag goes on its own.
  void sort() {
    auto before = [](const run_t& a, const run_t& b) {
      return a.group != b.group ? a.group < b.group : a.key < b.key;
    };
    std::stable_sort(runs_.begin(), runs_.end(), before);
    bool whole = true;
    for (size_t i = 1; i < runs_.size() && whole; ++i) {
      const run_t& a = runs_[i - 1];
      const run_t& b = runs_[i];
      const int64_t last_key = int64_t{a.key} + a.count - 1;
      whole = a.group != b.group || last_key < b.key ||
              (last_key == b.key && a.finding < b.finding);
    }
    if (!whole) {
      // Back in the order of the findings, which no two runs share.
      std::sort(runs_.begin(), runs_.end(),
                [](const run_t& a, const run_t& b) { return a.finding < b.finding; });
      std::vector<run_t> single;
      single.reserve(size_);
      for (const run_t& r : runs_) {
        for (uint32_t k = 0; k < r.count; ++k)
          single.push_back(run_t{0, r.finding + k, 1, r.key + static_cast<int32_t>(k), r.group});
      }
      std::stable_sort(single.begin(), single.end(), before);
      runs_ = std::move(single);
    }
    size_t first = 0;
    for (run_t& r : runs_) {
      r.first = first;
      first += r.count;
    }
  }

 private:
  struct run_t {
    size_t first;             // its first tag's index in the order
    uint32_t finding;         // the finding of its first tag
    uint32_t count;           // tags, of findings that follow one another
    int32_t key;              // its first tag's; each next one's is one more
    javadoc_group_t group;
  };

  const finding_list_t& findings_;
  const check_settings_t& settings_;
  std::vector<run_t> runs_;
  size_t size_ = 0;
};

// The names read back from the comment that the keep edits make, checked
// off against the names planned as they come.
struct names_read_t {
  std::unordered_map<std::string_view, size_t> left;  // planned and not read yet, by name
  size_t read = 0;         // names read
  bool unplanned = false;  // a name read more often than planned
};

void check_off(std::string_view name, void* context) {
  names_read_t& names = *static_cast<names_read_t*>(context);
  ++names.read;
  const auto it = names.left.find(name);
  if (it == names.left.end() || it->second == 0) {
    names.unplanned = true;
    return;
  }
  --it->second;
}

// The one edit of `parts` when it replaces the whole present comment: its
// text is then all of the comment written; null otherwise.
const byte_edit_t* whole_comment_edit(const check_context_t& context,
                                      std::span<const byte_edit_t> parts) {
  const bool whole = parts.size() == 1 && parts[0].from == context.comment_begin &&
                     parts[0].to == context.comment_end + 1;
  return whole ? &parts[0] : nullptr;
}

// Whether the comment that the keep edits make reads to the tags that the
// plan keeps and adds: as many blocks, of the same names. Lines after a
// tag are read as the block before it leaves them, so a tag dropped or
// added after a "<pre>" left open can turn the next tag's line into text;
// such a comment is laid out as the fixed layout lays it instead (a
// Markdown comment, which is never laid out anew, stays as written). Keys
// are not compared: a declared name that is no Java name, one with a
// no-break space, reads back as a shorter key in either layout.
bool reads_as_planned(const check_context_t& context, const javadoc_t& doc,
                      const std::vector<block_plan_t>& plans, const new_tags_t& added,
                      std::span<const byte_edit_t> parts) {
  names_read_t names;
  size_t expected = 0;
  const std::vector<javadoc_block_t>& blocks = doc.blocks();
  for (size_t i = 1; i < blocks.size(); ++i) {
    if (!plans[i].drop) {
      ++names.left[blocks[i].name];
      ++expected;
    }
  }
  for (size_t i = 0; i < added.size(); ++i)
    ++names.left[added.at(i).name];
  expected += added.size();
  // The edited comment: the one edit's text itself when it is all of it.
  std::string copy;
  std::string_view written;
  const byte_edit_t* whole = whole_comment_edit(context, parts);
  if (whole != nullptr && whole->text.find('\r') == std::string::npos) {
    written = whole->text;
  } else {
    copy = apply_byte_edits(context.file_text, context.comment_begin, context.comment_end + 1,
                            parts);
    std::erase(copy, '\r');
    written = copy;
  }
  javadoc_t again;
  again.visit_block_names(check_off, &names);  // the names and the stop are all it reads
  std::vector<javadoc_problem_t> problems;
  const javadoc_tags_t tags =
      context.settings->modern_java ? javadoc_tags_t::current : javadoc_tags_t::classic;
  if (context.comment_markdown)
    again.parse_markdown(written, &problems, tags);
  else
    again.parse(written, &problems, tags);
  return !again.stopped_early() && names.read == expected && !names.unplanned;
}

// The keep layout's plan for a present comment, from the findings alone:
// the blocks that name nothing go (a @param of no parameter, a @return of
// a void method, an empty @param, @throws or @exception), and a line is
// added for each missing @param, @return and @throws.
// The positions of a declaration's parameters by name, for a long list:
// looked up by binary search, the first position of a repeated name.
class param_index_t {
 public:
  explicit param_index_t(const declaration_t& decl) : decl_(decl) {
    for (const parameter_t& p : decl.params)
      escaped_ = escaped_ || p.name.find('\\') != std::string_view::npos;
    if (decl.params.size() < 16)
      return;  // a linear search is as quick
    sorted_.resize(decl.params.size());
    for (size_t i = 0; i < sorted_.size(); ++i)
      sorted_[i] = static_cast<uint32_t>(i);
    // By name, a repeated name's positions in order.
    std::stable_sort(sorted_.begin(), sorted_.end(), [&decl](uint32_t a, uint32_t b) {
      return decl.params[a].name < decl.params[b].name;
    });
  }

  int32_t operator()(std::string_view name) const {
    if (sorted_.empty() || escaped_ || name.find('\\') != std::string_view::npos)
      return param_position(decl_, name);
    const auto it = std::lower_bound(
        sorted_.begin(), sorted_.end(), name,
        [this](uint32_t at, std::string_view n) { return decl_.params[at].name < n; });
    return it != sorted_.end() && decl_.params[*it].name == name ? static_cast<int32_t>(*it) : -1;
  }

 private:
  const declaration_t& decl_;
  bool escaped_ = false;
  std::vector<uint32_t> sorted_;  // the positions, by name
};

void plan_keep(const javadoc_t& doc, const declaration_t& decl, const finding_list_t& findings,
               std::vector<block_plan_t>* plans, planned_tags_t* added) {
  const std::vector<javadoc_block_t>& blocks = doc.blocks();
  // What the plan keeps is made before the index, which goes when the
  // plan is made: its room then lies above all that stays, free for the
  // comment's text.
  plans->assign(blocks.size(), block_plan_t{});
  added->reserve(8);
  const param_index_t param_at(decl);
  for (size_t i = 1; i < blocks.size(); ++i) {
    block_plan_t& plan = (*plans)[i];
    plan.group = group_of_tag(blocks[i].name);
    if (plan.group == javadoc_group_t::param)
      plan.key = param_at(blocks[i].key);
    else if (plan.group == javadoc_group_t::throws)
      plan.key = throws_position(decl, blocks[i].key);
  }
  // What goes, gathered from the findings and then marked in one pass over
  // the blocks, so that a long list of tags costs no more than its length.
  // The findings of @param keys of no parameter, by key.
  std::vector<uint32_t> keys_of_nothing;
  std::vector<std::string_view> empty_tags;  // names of empty tags
  bool return_of_void = false;
  std::vector<int32_t> throws_added;  // the clause positions already added
  for (size_t n = 0; n < findings.size(); ++n) {
    const finding_t& f = findings[n];
    switch (f.kind) {
      case finding_kind_t::param_not_in_code:
        keys_of_nothing.push_back(static_cast<uint32_t>(n));
        break;
      case finding_kind_t::return_for_void:
        return_of_void = true;
        break;
      case finding_kind_t::tag_empty:
        empty_tags.push_back(f.tag);
        break;
      case finding_kind_t::param_not_documented:
        // One line per parameter: a repeated name is reported and written
        // at each position.
        added->add(javadoc_group_t::param, param_at(f.detail), n);
        break;
      case finding_kind_t::throws_not_documented: {
        // One line per exception however often the clause names it.
        const int32_t key =
            position_of(decl.throws, f.detail, [](std::string_view n) { return n; });
        if (std::find(throws_added.begin(), throws_added.end(), key) != throws_added.end())
          break;
        throws_added.push_back(key);
        added->add(javadoc_group_t::throws, key, n);
        break;
      }
      case finding_kind_t::return_not_documented:
        added->add(javadoc_group_t::return_value, -1, n);
        break;
      default:
        break;
    }
  }
  auto detail_before = [&findings](uint32_t a, uint32_t b) {
    return findings[a].detail < findings[b].detail;
  };
  std::sort(keys_of_nothing.begin(), keys_of_nothing.end(), detail_before);
  auto names_nothing = [&](std::string_view key) {
    const auto it = std::lower_bound(
        keys_of_nothing.begin(), keys_of_nothing.end(), key,
        [&findings](uint32_t n, std::string_view k) { return findings[n].detail < k; });
    return it != keys_of_nothing.end() && findings[*it].detail == key;
  };
  std::sort(empty_tags.begin(), empty_tags.end());
  empty_tags.erase(std::unique(empty_tags.begin(), empty_tags.end()), empty_tags.end());
  for (size_t i = 1; i < blocks.size(); ++i) {
    const javadoc_block_t& b = blocks[i];
    bool drop = return_of_void && b.name == "return";
    drop = drop || (b.name == "param" && names_nothing(b.key));
    drop = drop || (b.key.empty() &&
                    std::find(empty_tags.begin(), empty_tags.end(), b.name) != empty_tags.end());
    if (drop)
      (*plans)[i].drop = true;
  }
  added->sort();
}

// What the findings of one check view besides the declaration, the loaded
// text and the settings: the parsed comment, its problems and the path.
struct check_texts_t {
  explicit check_texts_t(std::string* path_storage) : path(path_storage) {}
  std::string* path;      // the declaration's path, once it is known
  bool has_path = false;
  javadoc_t doc;
  std::vector<javadoc_problem_t> problems;
  // The context's copy of the comment was given back: the comment is
  // read from the loaded text, its carriage returns left out.
  bool comment_released = false;
};

// Whether `text` is `loaded` with every carriage return left out.
bool equals_without_carriage_returns(std::string_view loaded, std::string_view text) {
  size_t t = 0;
  for (char c : loaded) {
    if (c == '\r')
      continue;
    if (t == text.size() || text[t] != c)
      return false;
    ++t;
  }
  return t == text.size();
}

// Gives the findings from `first` on their path, when keys are asked for,
// and takes out those the context's filter does not report. True when it
// took one out.
bool select_findings(const check_context_t& context, const declaration_t& decl,
                     check_texts_t* texts, finding_list_t* findings, size_t first) {
  if (findings->size() == first)
    return false;
  if ((context.filter == nullptr || !context.filter->reads_findings()) &&
      !context.settings->finding_paths)
    return false;
  std::string& path = *texts->path;
  if (!texts->has_path) {
    path.clear();
    append_declaration_path(decl, &path);
    texts->has_path = true;
  }
  size_t kept = first;
  for (size_t i = first; i < findings->size(); ++i) {
    finding_t& f = (*findings)[i];
    f.path = path;
    if (context.filter != nullptr && context.filter->reads_findings() && !context.filter->reports(f))
      continue;
    if (kept != i)
      std::swap((*findings)[kept], f);
    ++kept;
  }
  const bool took = kept != findings->size();
  findings->resize(kept);
  return took;
}

// What a present comment is written anew from besides its model: the
// @param entries that the comparison leaves, or the comment's own, the
// exceptions and the return value.
struct comment_entries_t {
  param_writes_t compared_params;
  param_write_map params;
  bool compared = false;  // compared_params holds the @param entries
  named_tag_set throws;
  javadoc_tag_t return_entry;
};

// Compares the tags of `doc` with the declaration, adding the findings to
// *findings, and fills *entries (the @param entries only when `writes`).
// The entries view the tags of `doc`.
void compare_tags(const check_settings_t& settings, const declaration_t& decl, javadoc_t& doc,
                  bool inherited, bool writes, comment_entries_t* entries,
                  finding_list_t* findings) {
  entries->compared = is_routine(decl.kind) || (has_params(decl.kind) && !decl.params.empty());
  if (entries->compared) {
    // The entries are made only where a comment is written from them.
    check_params(decl.params, doc.param_tags(), settings,
                 writes ? &entries->compared_params : nullptr, findings, inherited);
    if (is_routine(decl.kind)) {
      check_throws(decl.has_throws, decl.throws, doc.throws_tags(), settings, &entries->throws,
                   findings, inherited);
    } else {
      entries->throws = doc.throws_tags();  // a type has no throws clause: kept as written
    }
    if (decl.kind == declaration_kind_t::method)
      check_return(decl.return_type, doc.return_tag(), settings, &entries->return_entry,
                   findings, inherited);
    else
      entries->return_entry = doc.return_tag();  // a constructor's @return stays as written
    return;
  }
  // Compared with nothing: handed on as parsed, the parameter tags
  // numbered in key order, so that the rewrite keeps them.
  int32_t position = 0;
  entries->params.reserve(doc.param_tags().size());
  for (const javadoc_named_tag_t& tag : doc.param_tags())
    entries->params.push_back(param_entry(position++, tag));
  entries->throws = doc.throws_tags();
  entries->return_entry = doc.return_tag();
}

// Replaces *out with the comment written from `doc` and `entries`.
void generate_comment(const check_context_t& context, const javadoc_t& doc,
                      const comment_entries_t& entries, std::string* out) {
  if (entries.compared)
    doc.generate(context.nesting_depth, out, entries.compared_params, entries.return_entry,
                 entries.throws, /*is_new=*/false);
  else
    doc.generate(context.nesting_depth, out, entries.params, entries.return_entry,
                 entries.throws, /*is_new=*/false);
}

void parse_comment(const check_context_t& context, javadoc_t* doc,
                   std::vector<javadoc_problem_t>* problems) {
  const javadoc_tags_t tags =
      context.settings->modern_java ? javadoc_tags_t::current : javadoc_tags_t::classic;
  if (context.comment_markdown)
    doc->parse_markdown(context.comment, problems, tags);
  else
    doc->parse(context.comment, problems, tags);
}

// Whether the findings hold one that the keep layout acts on (see
// plan_keep): without one, nothing is dropped or added.
bool plan_may_act(const finding_list_t& findings) {
  for (const finding_t& f : findings) {
    switch (f.kind) {
      case finding_kind_t::param_not_in_code:
      case finding_kind_t::return_for_void:
      case finding_kind_t::tag_empty:
      case finding_kind_t::param_not_documented:
      case finding_kind_t::throws_not_documented:
      case finding_kind_t::return_not_documented:
        return true;
      default:
        break;
    }
  }
  return false;
}

// A comment this long or longer is read twice in the keep layout: for the
// check without its blocks, then, its tags given back, for its blocks
// alone; so that the blocks, the tags and the findings of a comment of
// many tags are not held at once. Shorter ones are read once.
constexpr size_t long_comment = size_t{1} << 16;

// The text of a present comment written anew, or nothing when its parse
// stopped early. Adds the comment's own problems and the comparisons'
// findings to *findings.
pending_edit_t rewrite_comment(const check_context_t& context, const declaration_t& decl,
                               check_texts_t* texts, finding_list_t* findings) {
  const check_settings_t& settings = *context.settings;
  javadoc_t& doc = texts->doc;
  std::vector<javadoc_problem_t>& problems = texts->problems;
  // The blocks serve the edits in place alone.
  const bool in_place = writes_edits(context) &&
                        (settings.layout == comment_layout_t::keep || context.comment_markdown);
  const bool read_twice = in_place && context.comment.size() >= long_comment;
  if (!in_place || read_twice)
    doc.leave_blocks_out();
  parse_comment(context, &doc, &problems);
  for (const javadoc_problem_t& problem : problems) {
    if (is_disabled(settings, kind_of(problem.kind)))
      continue;  // "-disable": not reported, so the keep layout does not act on it
    finding_t& f = findings->emplace_back();
    f.kind = kind_of(problem.kind);
    f.tag = problem.tag;
    f.detail = problem.kind == javadoc_problem_kind_t::tag_repeated ? problem.key : problem.tag;
    f.position = comment_position_of(context, problem.at);
  }
  if (context.comment_copy != nullptr && settings.layout != comment_layout_t::keep &&
      !context.comment_markdown) {
    // Parsed and placed: the fixed layout writes from the model alone.
    std::string().swap(*context.comment_copy);
    texts->comment_released = true;
  }
  const size_t declaration_level = findings->size();
  comment_entries_t entries;
  const bool inherited =
      decl.inherits_doc || doc.description().find("{@inheritDoc}") != std::string::npos;
  compare_tags(settings, decl, doc, inherited, writes_edits(context), &entries, findings);
  for (size_t i = declaration_level; i < findings->size(); ++i)
    (*findings)[i].position = decl.name_position;
  const bool took = select_findings(context, decl, texts, findings, 0);
  pending_edit_t pending;
  // A comment that the model does not hold whole stays as written; so does,
  // in the fixed layout, one with a finding the filter took out.
  if (doc.stopped_early() || doc.code_left_open() || !writes_edits(context))
    return pending;
  if (took && settings.layout == comment_layout_t::fixed)
    return pending;
  pending.made = true;
  pending.from = context.comment_begin;
  pending.to = context.comment_end;
  // A Markdown comment is never laid out anew.
  if (in_place) {
    pending.keep = true;
    if (read_twice && !plan_may_act(*findings))
      return pending;  // no block to drop, no tag to add: not read again
    // The blocks: of the comment read again when it is long, its tags and
    // entries given back first (the findings view none of them).
    javadoc_t structure;
    const javadoc_t* shape = &doc;
    if (read_twice) {
      entries = comment_entries_t();
      doc.release_model();
      structure.leave_tags_out();
      parse_comment(context, &structure, nullptr);
      shape = &structure;
    }
    std::vector<block_plan_t> plans;
    planned_tags_t added(*findings, settings);
    plan_keep(*shape, decl, *findings, &plans, &added);
    comment_site_t site{context.file_text, context.comment_begin, context.comment_end,
                        context.comment};
    site.markdown = context.comment_markdown;
    bool acts = added.size() != 0;
    for (const block_plan_t& plan : plans)
      acts = acts || plan.drop;
    if (!acts)
      return pending;
    keep_comment_edits(site, shape->blocks(), plans, added,
                       [&context]() -> const comment_style_t& { return style_of_file(context); },
                       &pending.parts);
    if (reads_as_planned(context, *shape, plans, added, pending.parts)) {
      drop_carriage_returns(settings, &pending.parts);
      return pending;
    }
    if (context.comment_markdown) {
      // A Markdown comment is never laid out anew: it stays as written.
      pending.parts.clear();
      return pending;
    }
    pending.keep = false;
    pending.parts.clear();
    if (read_twice) {
      // Written as the fixed layout writes it, from the tags read once more
      // and compared again (their findings are those already made).
      javadoc_t again;
      again.leave_blocks_out();
      parse_comment(context, &again, nullptr);
      finding_list_t unused;
      compare_tags(settings, decl, again, inherited, /*writes=*/true, &entries, &unused);
      generate_comment(context, again, entries, &pending.text);
      return pending;
    }
  }
  generate_comment(context, doc, entries, &pending.text);
  return pending;
}

// The keep layout's new comment: the description, then the tags that the
// fixed layout would write, the exceptions in the order of the clause; as
// "///" lines when `markdown` holds and the declaration begins its line.
// False, with nothing written, when it is not "///" lines and `markdown`
// only allowed those.
bool keep_comment_for(const check_context_t& context, const declaration_t& decl,
                      pending_edit_t* pending, bool markdown, bool markdown_only) {
  const check_settings_t& settings = *context.settings;
  // The lines are kept from one check to the next, so that their storage
  // is reused.
  std::vector<std::string>& lines = context.file_style->lines;
  size_t count = 0;
  auto add = [&](std::string_view name, std::string_view key, std::string_view text) {
    if (count == lines.size())
      lines.emplace_back();
    std::string& line = lines[count++];
    line.clear();
    line.push_back('@');
    line.append(name);
    for (std::string_view part : {key, text}) {
      if (!part.empty()) {
        line.push_back(' ');
        line.append(part);
      }
    }
  };
  if (is_routine(decl.kind) || (has_params(decl.kind) && !decl.params.empty())) {
    // "-disable" of a missing kind leaves its tags out.
    if (!is_disabled(settings, finding_kind_t::param_not_documented)) {
      for (const parameter_t& p : decl.params)
        add("param", p.name, settings.missing_param_text);
    }
    if (decl.kind == declaration_kind_t::method && decl.return_type != "void" &&
        !is_disabled(settings, finding_kind_t::return_not_documented))
      add("return", {}, settings.missing_return_text);
    if (decl.has_throws && !is_disabled(settings, finding_kind_t::throws_not_documented)) {
      for (size_t i = 0; i < decl.throws.size(); ++i) {
        const std::string_view name = decl.throws[i];
        if (position_of(decl.throws.first(i), name, [](std::string_view n) { return n; }) < 0)
          add("throws", name, settings.missing_throws_text);
      }
    }
  }
  const std::span<const std::string> tag_lines(lines.data(), count);
  pending->keep = true;
  if (markdown && keep_new_markdown_comment(context.file_text, context.decl_start,
                                            settings.missing_javadoc_text, tag_lines,
                                            &pending->parts)) {
    drop_carriage_returns(settings, &pending->parts);
    return true;
  }
  if (markdown_only) {
    pending->keep = false;
    return false;
  }
  keep_new_comment(context.file_text, context.decl_start, settings.missing_javadoc_text,
                   tag_lines, new_comment_style(context), &pending->parts);
  return true;
}

// A new comment for a declaration without one, to be inserted at its
// start; nothing when the start is not known.
pending_edit_t new_comment(const check_context_t& context, const declaration_t& decl) {
  pending_edit_t pending;
  if (!context.has_decl_start || !writes_edits(context))
    return pending;
  const check_settings_t& settings = *context.settings;
  pending.made = true;
  pending.from = context.decl_start;
  pending.to = context.decl_start;
  const bool markdown = markdown_new(context);
  if (settings.layout == comment_layout_t::keep || markdown) {
    if (keep_comment_for(context, decl, &pending, markdown,
                         /*markdown_only=*/settings.layout != comment_layout_t::keep))
      return pending;
  }
  if (!is_routine(decl.kind) && (!has_params(decl.kind) || decl.params.empty())) {
    generate_simple_comment(context.nesting_depth, settings.missing_javadoc_text, &pending.text);
    return pending;
  }
  javadoc_t doc(settings.missing_javadoc_text);
  param_write_map params;
  named_tag_set throws;
  javadoc_tag_t return_entry;
  fill_params(decl.params, settings, &params);
  if (decl.has_throws)
    fill_throws(decl.throws, settings, &throws);
  if (decl.kind == declaration_kind_t::method)
    fill_return(decl.return_type, settings, &return_entry);
  doc.generate(context.nesting_depth, &pending.text, params, return_entry, throws,
               /*is_new=*/true);
  return pending;
}

// Turns the edit of a comment that stands behind annotations or modifiers
// into its move: the comment, as the edit writes it, goes in front of the
// declaration's first annotation or modifier and leaves its place.
void move_comment(const check_context_t& context, pending_edit_t* pending) {
  const std::string_view file = context.file_text;
  const uint32_t begin = context.comment_begin;
  const uint32_t end = context.comment_end + 1;
  if (context.comment_markdown) {
    // "///" lines move only onto lines of their own: in front of code on
    // the declaration's line they would swallow it. There they stay, with
    // their own edits.
    uint32_t p = context.decl_start;
    while (p > 0 && (file[p - 1] == ' ' || file[p - 1] == '\t' || file[p - 1] == '\f' ||
                     file[p - 1] == '\v'))
      --p;
    if (p > 0 && file[p - 1] != '\n')
      return;
  }
  byte_edit_t insertion;
  if (pending->keep) {
    const std::string written =
        pending->parts.empty() ? std::string(file.substr(begin, end - begin))
                               : apply_byte_edits(file, begin, end, pending->parts);
    insertion = moved_comment_insertion(file, context.decl_start, written);
  } else if (context.settings->layout == comment_layout_t::keep) {
    // Written as the fixed layout writes it (its keep edits would not read
    // as planned), but placed as the keep layout places a moved comment:
    // the declaration's line keeps its own indentation and line end.
    insertion = moved_comment_insertion(file, context.decl_start, pending->text);
  } else {
    insertion.from = insertion.to = context.decl_start;
    insertion.text = std::move(pending->text);
    insertion.text.push_back('\n');
    insertion.text.append(static_cast<size_t>(std::max(context.nesting_depth, 0)), '\t');
  }
  pending->keep = true;
  pending->parts.clear();
  pending->parts.push_back(std::move(insertion));
  pending->parts.push_back(comment_removal(file, begin, end));
  if (context.comment_markdown)
    drop_carriage_returns(*context.settings, &pending->parts);
}

}  // namespace

source_position_t comment_position_of(const check_context_t& context, uint32_t index) {
  const std::string_view text = context.comment.substr(0, index);
  source_position_t at = context.comment_position;
  const size_t last_feed = text.rfind('\n');
  if (last_feed == std::string_view::npos) {
    at.column += static_cast<uint32_t>(text.size());
    return at;
  }
  uint32_t feeds = 0;
  for (char c : text)
    feeds += c == '\n';
  at.line += feeds;
  at.column = static_cast<uint32_t>(text.size() - last_feed);
  return at;
}

void check_declaration(const check_context_t& context, const declaration_t& decl) {
  if (context.filter != nullptr && !context.filter->checks(context, decl))
    return;  // "-changes": a declaration the change does not touch
  finding_list_t local;
  finding_list_t& findings = context.scratch_findings != nullptr ? *context.scratch_findings : local;
  findings.clear();
  // What the findings' texts view lives here until they are handed on.
  std::string local_path;
  check_texts_t texts(context.scratch_path != nullptr ? context.scratch_path : &local_path);
  pending_edit_t pending;
  source_position_t comment_or_name = decl.name_position;
  const bool misplaced =
      !context.comment.empty() && context.comment_after_start && context.has_decl_start &&
      !is_disabled(*context.settings, finding_kind_t::comment_misplaced);
  if (!context.comment.empty()) {
    if (misplaced) {
      finding_t& f = findings.emplace_back();
      f.kind = finding_kind_t::comment_misplaced;
      f.position = context.comment_position;
    }
    pending = rewrite_comment(context, decl, &texts, &findings);
    comment_or_name = context.comment_position;
  } else if (decl.inherits_doc ||
             is_disabled(*context.settings, finding_kind_t::missing_javadoc)) {
    // Documented where it is inherited from, or "-disable missing-javadoc":
    // nothing to report or insert.
    return;
  } else {
    finding_t& f = findings.emplace_back();
    f.kind = finding_kind_t::missing_javadoc;
    f.position = decl.name_position;
    if (select_findings(context, decl, &texts, &findings, 0))
      return;  // taken out: nothing to report or insert
    pending = new_comment(context, decl);
  }
  const check_settings_t& settings = *context.settings;
  if (settings.check_fixme && !is_disabled(settings, finding_kind_t::fixme_count)) {
    // The text about to go into the file, or nothing when no edit is made.
    std::string written;
    std::string_view searched;
    if (!pending.made) {
      // Nothing is written.
    } else if (!pending.keep) {
      searched = pending.text;
    } else if (context.comment.empty()) {
      for (const byte_edit_t& e : pending.parts)
        written.append(e.text);  // the new comment
      searched = written;
    } else if (const byte_edit_t* whole = whole_comment_edit(context, pending.parts)) {
      searched = whole->text;
    } else if (pending.parts.empty()) {
      // The comment stays as it is.
      searched = context.file_text.substr(context.comment_begin,
                                          context.comment_end + 1 - context.comment_begin);
    } else {
      written = apply_byte_edits(context.file_text, context.comment_begin, context.comment_end + 1,
                                 pending.parts);
      searched = written;
    }
    const uint32_t count = count_occurrences(searched, settings.fixme_text);
    if (count != 0) {
      finding_t& f = findings.emplace_back();
      f.kind = finding_kind_t::fixme_count;
      f.detail = settings.fixme_text;
      f.count = count;
      f.position = comment_or_name;
      select_findings(context, decl, &texts, &findings, findings.size() - 1);
    }
  }
  for (finding_t& f : findings)
    f.declaration = decl.name;
  if (!pending.made) {
    if (!findings.empty())
      context.findings->declaration_checked(decl.name, findings, nullptr);
    return;
  }
  if (misplaced)
    move_comment(context, &pending);
  const bool replaces = !context.comment.empty();
  proposed_edit_t edit;
  edit.replaces = replaces;
  edit.position = replaces ? context.comment_position : decl.name_position;
  if (!pending.keep) {
    const edit_part_t part{pending.from, pending.to, pending.to > pending.from, pending.text};
    edit.parts = {&part, 1};
    edit.changes_text =
        !part.replaces ||
        (texts.comment_released
             ? !equals_without_carriage_returns(
                   context.file_text.substr(context.comment_begin,
                                            context.comment_end + 1 - context.comment_begin),
                   pending.text)
             : pending.text != context.comment);
    context.findings->declaration_checked(decl.name, findings, &edit);
    context.edits->add_edit(pending.from, pending.to, std::move(pending.text));
    return;
  }
  if (pending.parts.empty()) {
    // The keep layout leaves this comment as it is.
    if (!findings.empty())
      context.findings->declaration_checked(decl.name, findings, nullptr);
    return;
  }
  // The edit queue replaces from..to with both ends included: a part that
  // replaces one byte takes the byte after it too.
  std::vector<edit_part_t> parts;
  parts.reserve(pending.parts.size());
  for (byte_edit_t& e : pending.parts) {
    if (e.to == e.from + 1 && e.to < context.file_text.size()) {
      e.text.push_back(context.file_text[e.to]);
      ++e.to;
    } else if (e.to == e.from + 1) {
      e.text.insert(e.text.begin(), context.file_text[e.from - 1]);
      --e.from;
    }
    parts.push_back(edit_part_t{e.from, e.to > e.from ? e.to - 1 : e.from, e.to > e.from, e.text});
  }
  edit.parts = parts;
  context.findings->declaration_checked(decl.name, findings, &edit);
  for (size_t i = 0; i < parts.size(); ++i)
    context.edits->add_edit(parts[i].from, parts[i].replaces ? parts[i].to : parts[i].from,
                            std::move(pending.parts[i].text));
}
