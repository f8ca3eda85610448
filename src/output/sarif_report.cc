// The SARIF log, written with nlohmann::json piece by piece: the tool and
// its rules first, then each result as it comes, then the invocation.
// Texts that are not well-formed UTF-8 get U+FFFD in place of the bad
// bytes, except the text of a fix, which goes as base64 bytes then, so
// that applying the fix writes what the rewrite writes. Tested by
// output/report_test.cc and end to end, where the SARIF multitool
// validates every log and the fixes are applied to the inputs.

#include "output/sarif_report.h"

#include <cstring>
#include <ostream>

#include <nlohmann/json.hpp>

#include "output/text_encoding.h"

namespace {

using json = nlohmann::json;

struct rule_info_t {
  std::string_view id;
  std::string_view description;
};

// The rules in the order of finding_kind_t, then the layout rule.
constexpr rule_info_t rules[] = {
    {"missing-javadoc", "The declaration has no javadoc comment."},
    {"param-not-documented", "A parameter has no @param tag."},
    {"param-not-in-code", "A @param tag names no parameter of the declaration."},
    {"throws-not-documented", "An exception of the throws clause has no @throws tag."},
    {"throws-not-in-code", "A @throws or @exception tag names no exception of the throws clause."},
    {"return-for-void", "A method without a result has a @return tag."},
    {"return-not-documented", "A method with a result has no @return tag."},
    {"tag-not-standard", "A block tag that javadoc does not define."},
    {"tag-repeated", "A @param, @throws or @exception tag repeats the name of an earlier one."},
    {"tag-empty", "A @param, @throws or @exception tag without text."},
    {"at-followed-by-space",
     "An \"@\" followed by white space begins a line: the rest of the comment is not read."},
    {"fixme-count", "The search text occurs in the comment."},
    {"comment-misplaced",
     "The javadoc comment stands behind annotations or modifiers, where javadoc does not read it."},
    {"comment-layout", "The comment is rewritten in the fixed layout."},
};
constexpr int layout_rule = finding_kind_count;
static_assert(std::size(rules) == finding_kind_count + 1, "one rule per kind and the layout rule");

std::string dumped(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Appends `text` as a JSON string, quoted and escaped by the library.
void append_json_string(std::string_view text, std::string* out) {
  out->append(dumped(json(text)));
}

std::string base64(std::string_view bytes) {
  static constexpr char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = (static_cast<uint8_t>(bytes[i]) << 16) |
                       (static_cast<uint8_t>(bytes[i + 1]) << 8) | static_cast<uint8_t>(bytes[i + 2]);
    out += digits[n >> 18];
    out += digits[(n >> 12) & 63];
    out += digits[(n >> 6) & 63];
    out += digits[n & 63];
  }
  if (i < bytes.size()) {
    uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size())
      n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += digits[n >> 18];
    out += digits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// `path` with "." and empty parts dropped and each ".." taking away the
// part before it.
std::string normalized(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    if (part.empty() || part == ".")
      continue;
    if (part == "..") {
      if (!parts.empty())
        parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (std::string_view part : parts) {
    out += '/';
    out += part;
  }
  return out.empty() ? "/" : out;
}

}  // namespace

sarif_report_t::sarif_report_t(std::ostream& out, const report_context_t& context)
    : out_(out), version_(context.tool_version), working_directory_(context.working_directory) {}

sarif_report_t::~sarif_report_t() = default;

std::string sarif_report_t::artifact_uri(std::string_view name,
                                         std::string_view working_directory) {
  std::string path;
  if (name.empty() || name[0] != '/') {
    path = working_directory;
    path += '/';
  }
  path += name;
  path = normalized(path);
  const std::string base = normalized(working_directory);
  const std::string prefix = base == "/" ? base : base + "/";
  if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0)
    return percent_encoded(std::string_view(path).substr(prefix.size()));
  return "file://" + percent_encoded(path);
}

void sarif_report_t::begin_document() {
  if (begun_)
    return;
  begun_ = true;
  json rule_list = json::array();
  for (int i = 0; i < static_cast<int>(std::size(rules)); ++i) {
    rule_list.push_back({{"id", rules[i].id},
                         {"shortDescription", {{"text", rules[i].description}}},
                         {"defaultConfiguration", {{"level", i == layout_rule ? "note" : "warning"}}}});
  }
  const json driver = {{"name", "ferrule"}, {"version", version_}, {"rules", rule_list}};
  std::string head = R"({"$schema":"https://json.schemastore.org/sarif-2.1.0.json","version":"2.1.0",)";
  head += R"("runs":[{"tool":{"driver":)";
  head += dumped(driver);
  head += R"(},"columnKind":"unicodeCodePoints","results":[)";
  out_ << head;
}

void sarif_report_t::begin_file(const std::string& name) {
  begin_document();
  uri_json_.clear();
  append_json_string(artifact_uri(name, working_directory_), &uri_json_);
  text_ = {};
  line_starts_.assign(1, 0);
}

void sarif_report_t::file_text(std::string_view text) { text_ = text; }

uint32_t sarif_report_t::code_point_column(uint32_t line, uint32_t column) {
  while (line_starts_.size() < line) {
    const uint32_t from = line_starts_.back();
    const void* feed = from < text_.size() ? std::memchr(text_.data() + from, '\n', text_.size() - from)
                                           : nullptr;
    if (feed == nullptr)
      return column;  // no such line in the text: bytes are all we know
    line_starts_.push_back(static_cast<uint32_t>(static_cast<const char*>(feed) - text_.data()) + 1);
  }
  const uint32_t start = line_starts_[line - 1];
  uint32_t points = 1;
  for (uint32_t i = start; i + 1 < start + column && i < text_.size(); ++i) {
    if ((static_cast<uint8_t>(text_[i]) & 0xc0) != 0x80)
      ++points;
  }
  return points;
}

void sarif_report_t::write_result(int rule_index, std::string_view level,
                                  const std::string& message, source_position_t position, int fix) {
  file_result_t& r = file_results_.emplace_back();
  r.fix = fix;
  r.layout = rule_index == layout_rule;
  std::string& t = r.text;
  t.reserve(192 + message.size());
  t += R"({"level":")";
  t += level;
  t += R"(","locations":[{"physicalLocation":{"artifactLocation":{"uri":)";
  t += uri_json_;
  t += '}';
  if (position.line != 0) {
    t += R"(,"region":{"startColumn":)";
    t += std::to_string(code_point_column(position.line, position.column));
    t += R"(,"startLine":)";
    t += std::to_string(position.line);
    t += '}';
  }
  t += R"(}}],"message":{"text":)";
  append_json_string(message, &t);
  t += R"(},"ruleId":")";
  t += rules[rule_index].id;
  t += R"(","ruleIndex":)";
  t += std::to_string(rule_index);
}

void sarif_report_t::declaration_checked(std::string_view declaration,
                                         std::span<const finding_t> findings,
                                         const proposed_edit_t* edit) {
  const bool fixes = edit != nullptr && edit->changes_text;
  // Asked once: with no finding there is a fix, and so an edit.
  const bool no_findings = findings.empty();
  if (no_findings && !fixes)
    return;
  const int fix = fixes ? static_cast<int>(file_fixes_.size()) : -1;
  if (fixes) {
    // The fix, once for all the declaration's results: one replacement
    // per edited stretch.
    std::string& f = file_fixes_.emplace_back();
    size_t room = 160;
    for (const edit_part_t& part : edit->parts)
      room += 80 + 2 * part.text.size();
    f.reserve(room);
    f += R"([{"artifactChanges":[{"artifactLocation":{"uri":)";
    f += uri_json_;
    f += R"(},"replacements":[)";
    bool first = true;
    for (const edit_part_t& part : edit->parts) {
      const uint32_t length = part.replaces ? part.to - part.from + 1 : 0;
      f += first ? "" : ",";
      first = false;
      f += R"({"deletedRegion":{"byteLength":)";
      f += std::to_string(length);
      f += R"(,"byteOffset":)";
      f += std::to_string(part.from);
      f += R"(},"insertedContent":{)";
      if (is_valid_utf8(part.text)) {
        f += R"("text":)";
        append_json_string(part.text, &f);
      } else {
        f += R"("binary":")";
        f += base64(part.text);
        f += '"';
      }
      f += "}}";
    }
    f += R"(]}],"description":{"text":)";
    message_.assign(edit->replaces ? "Rewrite the comment of " : "Add a comment to ");
    message_.append(declaration);
    append_json_string(message_, &f);
    f += "}}]";
  }
  if (no_findings) {
    message_.assign(declaration);
    message_.append(": the comment is rewritten in the fixed layout");
    write_result(layout_rule, "note", message_, edit->position, fix);
  }
  for (const finding_t& f : findings) {
    message_.clear();
    append_finding_message(f, &message_);
    write_result(static_cast<int>(f.kind), "warning", message_, f.position, fix);
  }
}

void sarif_report_t::end_file(bool parsed, bool passed, std::string_view errors) {
  // Without a parse there is no rewrite: no fixes, and no layout notes.
  block_.clear();
  for (const file_result_t& r : file_results_) {
    if (!parsed && r.layout)
      continue;
    block_ += any_result_ ? ",\n" : "\n";
    any_result_ = true;
    if (parsed && r.fix >= 0) {
      block_ += R"({"fixes":)";
      block_ += file_fixes_[static_cast<size_t>(r.fix)];
      block_ += ',';
      block_.append(r.text, 1);
    } else {
      block_ += r.text;
    }
    block_ += '}';
  }
  file_results_.clear();
  file_fixes_.clear();
  out_ << block_ << std::flush;
  if (passed)
    return;
  all_passed_ = false;
  while (!errors.empty() && errors.back() == '\n')
    errors.remove_suffix(1);
  std::string notification = R"({"level":"error","locations":[{"physicalLocation":{"artifactLocation":{"uri":)";
  notification += uri_json_;
  notification += R"(}}}],"message":{"text":)";
  append_json_string(errors.empty() ? std::string_view("the file failed") : errors, &notification);
  notification += "}}";
  if (!notifications_.empty())
    notifications_ += ',';
  notifications_ += notification;
}

void sarif_report_t::end_run() {
  begin_document();
  std::string tail = any_result_ ? "\n]," : "],";
  tail += R"("invocations":[{"executionSuccessful":)";
  tail += all_passed_ ? "true" : "false";
  tail += R"(,"toolExecutionNotifications":[)";
  tail += notifications_;
  tail += "]}]}]}\n";
  out_ << tail << std::flush;
}
