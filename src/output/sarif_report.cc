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

#include "check/finding_key.h"
#include "output/text_encoding.h"

namespace {

using json = nlohmann::json;

struct rule_info_t {
  std::string_view id;
  std::string_view description;  // the short description
  std::string_view full;         // the full description
  std::string_view help;         // what to do about it
};

// The rules in the order of finding_kind_t, then the layout rule.
constexpr rule_info_t rules[] = {
    {"missing-javadoc", "The declaration has no javadoc comment.",
     "A class, interface, enum, record, annotation type, field, method or constructor has no "
     "javadoc comment in front of it.",
     "Write a javadoc comment that says what the declaration is for; the rewrite inserts one "
     "with placeholder texts. \"-disable missing-javadoc\" turns the rule off, \"-scope\" "
     "limits it to the visible declarations."},
    {"param-not-documented", "A parameter has no @param tag.",
     "A parameter of a method, constructor or record, or a type parameter, has no @param tag in "
     "the comment.",
     "Add \"@param NAME\" and what the parameter means; the rewrite adds the tag with a "
     "placeholder text."},
    {"param-not-in-code", "A @param tag names no parameter of the declaration.",
     "A @param tag names a parameter that the declaration does not have, often one that was "
     "renamed or removed.",
     "Rename the tag after the parameter it documents, or remove it; the rewrite leaves it out."},
    {"throws-not-documented", "An exception of the throws clause has no @throws tag.",
     "An exception that the throws clause names has no @throws or @exception tag in the comment.",
     "Add \"@throws EXCEPTION\" and when it is thrown; the rewrite adds the tag with a "
     "placeholder text."},
    {"throws-not-in-code", "A @throws or @exception tag names no exception of the throws clause.",
     "A @throws or @exception tag names a checked exception that the throws clause does not "
     "list.",
     "Add the exception to the throws clause or remove the tag; the rewrite leaves it out."},
    {"return-for-void", "A method without a result has a @return tag.",
     "A void method, or a constructor, has a @return tag.",
     "Remove the @return tag; the rewrite leaves it out."},
    {"return-not-documented", "A method with a result has no @return tag.",
     "A method that returns a value has no @return tag in its comment.",
     "Add \"@return\" and what the method returns; the rewrite adds the tag with a placeholder "
     "text."},
    {"tag-not-standard", "A block tag that javadoc does not define.",
     "A block tag that is none of javadoc's standard tags, often a misspelt one.",
     "Correct the tag's name, or turn the rule off with \"-disable tag-not-standard\" when "
     "the project defines its own tags."},
    {"tag-repeated", "A @param, @throws or @exception tag repeats the name of an earlier one.",
     "Two @param, @throws or @exception tags of one comment name the same parameter or "
     "exception.",
     "Join the two tags' texts into one tag; the fixed layout joins them."},
    {"tag-empty", "A @param, @throws or @exception tag without text.",
     "A @param, @throws or @exception tag names its parameter or exception but says nothing "
     "about it.",
     "Write what the parameter means or when the exception is thrown."},
    {"at-followed-by-space",
     "An \"@\" followed by white space begins a line: the rest of the comment is not read.",
     "A line of the comment begins with an \"@\" that white space follows, so the comment's "
     "parse stops there and the rest of it is not checked; the comment is left as written.",
     "Remove the stray \"@\" or write the tag's name right after it."},
    {"fixme-count", "The search text occurs in the comment.",
     "The search text of \"-fixme\" (by default \"FIX ME\") occurs in the comment as the "
     "rewrite writes it, placeholders included.",
     "Replace the placeholder texts with real documentation."},
    {"comment-misplaced",
     "The javadoc comment stands behind annotations or modifiers, where javadoc does not read it.",
     "A javadoc comment stands after the declaration's annotations or modifiers instead of in "
     "front of them; javadoc reads no comment there, so the declaration is undocumented.",
     "Move the comment in front of the first annotation or modifier; the rewrite moves it. "
     "\"-disable comment-misplaced\" turns the rule off."},
    {"comment-layout", "The comment is rewritten in the fixed layout.",
     "The comment has no finding, but the rewrite in the fixed layout lays it out anew.",
     "Apply the fix, or choose \"-layout keep\", which leaves comments without findings as "
     "they are."},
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
    : out_(out),
      version_(context.tool_version),
      information_uri_(context.tool_information_uri),
      working_directory_(context.working_directory) {}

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
                         {"fullDescription", {{"text", rules[i].full}}},
                         {"help", {{"text", rules[i].help}}},
                         {"defaultConfiguration", {{"level", i == layout_rule ? "note" : "warning"}}}});
  }
  json driver = {{"name", "ferrule"}, {"version", version_}, {"rules", rule_list}};
  if (!information_uri_.empty())
    driver["informationUri"] = information_uri_;
  std::string head = R"({"$schema":"https://json.schemastore.org/sarif-2.1.0.json","version":"2.1.0",)";
  head += R"("runs":[{"tool":{"driver":)";
  head += dumped(driver);
  head += R"(},"columnKind":"unicodeCodePoints","results":[)";
  out_ << head;
}

void sarif_report_t::begin_file(const std::string& name) {
  begin_document();
  key_counts_.clear();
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

void sarif_report_t::fingerprint(std::string_view key) {
  // FNV-1a, 64 bits, and the number of the key's earlier results in the
  // file, so that equal keys stay apart.
  uint64_t hash = 0xcbf29ce484222325u;
  for (char c : key) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 0x100000001b3u;
  }
  const uint32_t seen = ++key_counts_[hash];
  static constexpr char hex[] = "0123456789abcdef";
  fingerprint_.clear();
  for (int shift = 60; shift >= 0; shift -= 4)
    fingerprint_.push_back(hex[(hash >> shift) & 0xf]);
  fingerprint_ += ':';
  fingerprint_ += std::to_string(seen);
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
  t += R"(},"partialFingerprints":{"ferruleKeyHash/v1":")";
  t += fingerprint_;
  t += R"("},"ruleId":")";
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
    // A layout note has no finding and so no path: its declaration's name
    // stands in.
    key_.assign(declaration);
    key_ += "\tcomment-layout";
    fingerprint(key_);
    message_.assign(declaration);
    message_.append(": the comment is rewritten in the fixed layout");
    write_result(layout_rule, "note", message_, edit->position, fix);
  }
  for (const finding_t& f : findings) {
    // The finding's stable key without the file's name, which the
    // result's location holds.
    key_.clear();
    append_finding_key("", f, &key_);
    fingerprint(key_);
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
