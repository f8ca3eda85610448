// The SARIF log, written as it is made: the tool and its rules first (put
// together with nlohmann::json, which also sorts every object's keys),
// then each file's results, written straight into one buffer of the file
// in the same order of keys and handed on when the file's pass ends, then
// the invocation. Strings are escaped into that buffer as the library
// escapes them (append_json_string), without its value objects. Texts
// that are not well-formed UTF-8 get U+FFFD in place of the bad bytes,
// except the text of a fix, which goes as base64 bytes then, so that
// applying the fix writes what the rewrite writes. Tested by
// output/sarif_report_test.cc (the escaping against the library's),
// output/report_test.cc and end to end, where the SARIF multitool
// validates every log and the fixes are applied to the inputs.

#include "output/sarif_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <ostream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <nlohmann/json.hpp>

#include "check/finding_key.h"
#include "output/text_encoding.h"

namespace {

using json = nlohmann::json;
using namespace std::string_view_literals;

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

// What the JSON string writer does with each byte: copy it, escape it, or
// read the UTF-8 sequence it begins.
enum byte_class_t : uint8_t { plain, escaped, multibyte };

constexpr std::array<uint8_t, 256> byte_classes = [] {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c)
    classes[c] = c < 0x20 || c == '"' || c == '\\' ? escaped : c < 0x80 ? plain : multibyte;
  return classes;
}();

// The letter after the backslash of each escaped byte: 'u' for those
// written "\u00XX".
constexpr std::array<char, 256> escape_letters = [] {
  std::array<char, 256> letters{};
  for (int c = 0; c < 0x20; ++c)
    letters[c] = 'u';
  letters['\b'] = 'b';
  letters['\t'] = 't';
  letters['\n'] = 'n';
  letters['\f'] = 'f';
  letters['\r'] = 'r';
  letters['"'] = '"';
  letters['\\'] = '\\';
  return letters;
}();

// The first byte from 0x80 up at or after `p`, or `end`: 64 bytes at a
// time with SSE2 where the target has it.
const uint8_t* first_multibyte(const uint8_t* p, const uint8_t* end) {
#if defined(__SSE2__)
  for (; end - p >= 64; p += 64) {
    const auto* v = reinterpret_cast<const __m128i*>(p);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                     _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
    if (_mm_movemask_epi8(any) != 0)
      break;
  }
  for (; end - p >= 16; p += 16) {
    const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    if (high != 0)
      return p + __builtin_ctz(static_cast<unsigned>(high));
  }
#endif
  while (p != end && *p < 0x80)
    ++p;
  return p;
}

#if defined(__SSE2__)
// The bytes of `matches` (each 0 or 0xff) that are 0xff.
uint32_t count_matches(__m128i matches) {
  // Each 1 where there is a match, summed by halves.
  const __m128i sums = _mm_sad_epu8(_mm_and_si128(matches, _mm_set1_epi8(1)), _mm_setzero_si128());
  return static_cast<uint32_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
}
#endif

// The line feeds in [p, end): 16 bytes at a time with SSE2 where the
// target has it.
uint32_t line_feeds(const uint8_t* p, const uint8_t* end) {
  uint32_t feeds = 0;
#if defined(__SSE2__)
  const __m128i feed = _mm_set1_epi8('\n');
  while (end - p >= 16) {
    // Counted per byte lane (a match is -1) for up to 255 blocks, then
    // summed.
    __m128i lanes = _mm_setzero_si128();
    for (int blocks = 0; blocks < 255 && end - p >= 16; ++blocks, p += 16)
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), feed));
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    feeds += static_cast<uint32_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  }
#endif
  for (; p != end; ++p)
    feeds += *p == '\n' ? 1 : 0;
  return feeds;
}

// The length of the well-formed UTF-8 sequence that the byte at `text`
// begins (at least 2), or, when none is there, the number of its bytes
// that some well-formed sequence begins with (0 for a byte that begins
// none), negated.
int sequence_length(const uint8_t* text, const uint8_t* end) {
  const uint8_t first = *text;
  int length;
  uint8_t low = 0x80, high = 0xbf;  // the range of the second byte
  if (first >= 0xc2 && first <= 0xdf) {
    length = 2;
  } else if (first >= 0xe0 && first <= 0xef) {
    length = 3;
    if (first == 0xe0)
      low = 0xa0;  // no overlong form
    else if (first == 0xed)
      high = 0x9f;  // no surrogate
  } else if (first >= 0xf0 && first <= 0xf4) {
    length = 4;
    if (first == 0xf0)
      low = 0x90;
    else if (first == 0xf4)
      high = 0x8f;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if (text + i == end || text[i] < low || text[i] > high)
      return -i;
    low = 0x80;
    high = 0xbf;
  }
  return length;
}

// Appends the decimal digits of `n`.
void append_number(uint64_t n, byte_buffer_t* out) {
  char* at = out->room(20);
  out->commit(std::to_chars(at, at + 20, n).ptr);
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

void byte_buffer_t::grow(size_t n) {
  size_t capacity = capacity_ < 4096 ? 4096 : capacity_;
  while (capacity - size_ < n)
    capacity *= 2;
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ != 0)
    std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

void byte_buffer_t::clear_and_trim() {
  // What a large file's results left is not kept for the next file.
  constexpr size_t kept_bytes = size_t{1} << 20;
  size_ = 0;
  if (capacity_ > kept_bytes) {
    data_.reset();
    capacity_ = 0;
  }
}

bool append_json_string(std::string_view text, std::string* out) {
  byte_buffer_t buffer;
  const bool well_formed = append_json_string(text, &buffer);
  out->append(buffer.view());
  return well_formed;
}

bool append_json_string(std::string_view text, byte_buffer_t* out) {
  static constexpr char hex[] = "0123456789abcdef";
  bool well_formed = true;
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  const uint8_t* const end = p + text.size();
  // The bytes go straight into the buffer; before each step, room is made
  // for what it can write: 16 bytes of a block, at most 6 of an escape.
  char* o = out->room(16);
  const char* limit = out->room_end();
  const auto make_room = [&](ptrdiff_t n) {
    if (limit - o < n) {
      out->commit(o);
      o = out->room(static_cast<size_t>(n) + (end - p));
      limit = out->room_end();
    }
  };
  *o++ = '"';
  while (true) {
    // The bytes that go as they are. A block of 16 is stored whole, and
    // the output goes on after its plain bytes.
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - p >= 16) {
      make_room(16);
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
      // Compared as signed bytes, those from 0x80 up are below 0x20 too.
      const __m128i stops = _mm_or_si128(
          _mm_cmplt_epi8(v, space), _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
      const int hits = _mm_movemask_epi8(stops);
      if (hits != 0) {
        const int plain_bytes = __builtin_ctz(static_cast<unsigned>(hits));
        p += plain_bytes;
        o += plain_bytes;
        break;
      }
      p += 16;
      o += 16;
    }
#endif
    while (p != end && byte_classes[*p] == plain) {
      make_room(1);
      *o++ = static_cast<char>(*p++);
    }
    if (p == end)
      break;
    make_room(6);
    const uint8_t c = *p;
    if (byte_classes[c] == escaped) {
      o[0] = '\\';
      o[1] = escape_letters[c];
      if (o[1] == 'u') {
        o[2] = '0';
        o[3] = '0';
        o[4] = hex[c >> 4];
        o[5] = hex[c & 0xf];
        o += 4;
      }
      o += 2;
      ++p;
      continue;
    }
    const int length = sequence_length(p, end);
    if (length > 0) {
      std::memcpy(o, p, static_cast<size_t>(length));
      o += length;
      p += length;
    } else {
      // The bytes that began a sequence go as one U+FFFD; the byte that
      // broke it off is read again.
      well_formed = false;
      o[0] = '\xef';  // U+FFFD
      o[1] = '\xbf';
      o[2] = '\xbd';
      o += 3;
      p += length < 0 ? -length : 1;
    }
  }
  make_room(1);
  *o++ = '"';
  out->commit(o);
  return well_formed;
}

sarif_report_t::sarif_report_t(std::ostream& out, const report_context_t& context)
    : out_(out),
      version_(context.tool_version),
      information_uri_(context.tool_information_uri),
      working_directory_(context.working_directory) {}

sarif_report_t::~sarif_report_t() = default;

std::string sarif_report_t::artifact_uri(std::string_view name,
                                         std::string_view working_directory) {
  // The usual name, relative and of plain parts only, is below the
  // working directory as it is.
  bool plain = !name.empty() && name[0] != '/';
  for (std::string_view rest = name; plain;) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    plain = !part.empty() && part != "." && part != "..";
    if (slash == std::string_view::npos)
      break;
    rest.remove_prefix(slash + 1);
  }
  if (plain)
    return percent_encoded(name);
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
  head += R"("runs":[{"tool":{"driver":)"sv;
  head += dumped(driver);
  head += R"(},"columnKind":"unicodeCodePoints","results":[)"sv;
  out_ << head;
}

void sarif_report_t::begin_file(const std::string& name) {
  begin_document();
  // The key table of a file with many results is not kept.
  if (key_counts_.size() > 4096)
    key_counts_ = {};
  std::fill(key_counts_.begin(), key_counts_.end(), std::pair<uint64_t, uint32_t>{});
  keys_ = 0;
  uri_json_.clear();
  append_json_string(artifact_uri(name, working_directory_), &uri_json_);
  text_ = {};
  if (multibyte_lines_.size() > 4096)
    multibyte_lines_ = {};  // a large file's are not kept
  multibyte_lines_.clear();
  file_.clear_and_trim();
  rewrite_only_.clear();
}

void sarif_report_t::file_text(std::string_view text) {
  text_ = text;
  // The lines that hold a byte from 0x80 up are few: they are found here,
  // each with its start, and the columns of the others need no counting.
  multibyte_lines_.clear();
  const auto* begin = reinterpret_cast<const uint8_t*>(text.data());
  const uint8_t* const end = begin + text.size();
  const uint8_t* counted = begin;  // the line feeds in front of it are counted
  uint32_t line = 1;               // the line of `counted`
  for (const uint8_t* p = first_multibyte(begin, end); p != end; p = first_multibyte(p, end)) {
    line += line_feeds(counted, p);
    const uint8_t* start = p;
    while (start != begin && start[-1] != '\n')
      --start;
    multibyte_lines_.push_back({line, static_cast<uint32_t>(start - begin)});
    // On after the line's end.
    const void* feed = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (feed == nullptr)
      break;
    p = static_cast<const uint8_t*>(feed) + 1;
    counted = p;
    ++line;
  }
}

uint32_t sarif_report_t::code_point_column(uint32_t line, uint32_t column) {
  if (text_.empty())
    return line == 1 ? 1 : column;  // no bytes to count
  // A position stands on a byte of the text: on a line without bytes from
  // 0x80 up, bytes are code points.
  const auto multibyte = std::lower_bound(
      multibyte_lines_.begin(), multibyte_lines_.end(), line,
      [](const multibyte_line_t& l, uint32_t n) { return l.line < n; });
  if (multibyte == multibyte_lines_.end() || multibyte->line != line)
    return column;
  // One code point per byte that is no continuation byte (0x80 to 0xbf),
  // in front of the column.
  const auto* text = reinterpret_cast<const uint8_t*>(text_.data());
  const uint64_t start = multibyte->start;
  const uint64_t stop = std::min<uint64_t>(start + column - (column != 0 ? 1 : 0), text_.size());
  uint64_t points = 1;
  uint64_t i = start;
#if defined(__SSE2__)
  // Compared as signed bytes, the continuation bytes are those below -64.
  const __m128i below = _mm_set1_epi8(-64);
  for (; stop > i && stop - i >= 16; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    points += 16 - count_matches(_mm_cmplt_epi8(v, below));
  }
#endif
  for (; i < stop; ++i) {
    if ((text[i] & 0xc0) != 0x80)
      ++points;
  }
  return static_cast<uint32_t>(points);
}

void sarif_report_t::fingerprint(std::string_view key) {
  // FNV-1a, 64 bits, and the number of the key's earlier results in the
  // file, so that equal keys stay apart.
  uint64_t hash = 0xcbf29ce484222325u;
  constexpr uint64_t prime = 0x100000001b3u;
  const auto* p = reinterpret_cast<const uint8_t*>(key.data());
  const uint8_t* const end = p + key.size();
  for (; end - p >= 4; p += 4) {
    hash = (hash ^ p[0]) * prime;
    hash = (hash ^ p[1]) * prime;
    hash = (hash ^ p[2]) * prime;
    hash = (hash ^ p[3]) * prime;
  }
  for (; p != end; ++p)
    hash = (hash ^ *p) * prime;
  // The key's slot: the table stays at most half full.
  if (2 * (keys_ + 1) > key_counts_.size()) {
    std::vector<std::pair<uint64_t, uint32_t>> old(std::max<size_t>(64, 2 * key_counts_.size()));
    old.swap(key_counts_);
    keys_ = 0;
    for (const auto& slot : old) {
      if (slot.second != 0)
        key_slot(slot.first) = slot;
    }
  }
  std::pair<uint64_t, uint32_t>& slot = key_slot(hash);
  slot.first = hash;
  const uint32_t seen = ++slot.second;
  static constexpr char hex[] = "0123456789abcdef";
  char* out = fingerprint_.data();
  for (int shift = 60; shift >= 0; shift -= 4)
    *out++ = hex[(hash >> shift) & 0xf];
  *out++ = ':';
  out = std::to_chars(out, fingerprint_.data() + fingerprint_.size(), seen).ptr;
  fingerprint_size_ = static_cast<size_t>(out - fingerprint_.data());
}

std::pair<uint64_t, uint32_t>& sarif_report_t::key_slot(uint64_t hash) {
  const size_t mask = key_counts_.size() - 1;
  for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
    std::pair<uint64_t, uint32_t>& slot = key_counts_[i];
    if (slot.second == 0) {
      ++keys_;
      return slot;
    }
    if (slot.first == hash)
      return slot;
  }
}

void sarif_report_t::write_fix(std::string_view declaration, const proposed_edit_t& edit) {
  // One replacement per edited stretch.
  byte_buffer_t& f = file_;
  f += R"([{"artifactChanges":[{"artifactLocation":{"uri":)"sv;
  f += uri_json_.view();
  f += R"(},"replacements":[)"sv;
  bool first = true;
  for (const edit_part_t& part : edit.parts) {
    const uint32_t length = part.replaces ? part.to - part.from + 1 : 0;
    f += first ? R"({"deletedRegion":{"byteLength":)"sv : R"(,{"deletedRegion":{"byteLength":)"sv;
    first = false;
    append_number(length, &f);
    f += R"(,"byteOffset":)"sv;
    append_number(part.from, &f);
    f += R"(},"insertedContent":{"text":)"sv;
    const size_t text_at = f.size() - 7;  // at "text":
    if (!append_json_string(part.text, &f)) {
      f.truncate(text_at);
      f += R"("binary":")"sv;
      f += base64(part.text);
      f += '"';
    }
    f += "}}"sv;
  }
  f += R"(]}],"description":{"text":)"sv;
  message_.assign(edit.replaces ? "Rewrite the comment of " : "Add a comment to ");
  message_.append(declaration);
  append_json_string(message_, &f);
  f += "}}]"sv;
}

void sarif_report_t::write_physical_location(source_position_t position) {
  file_ += R"({"artifactLocation":{"uri":)"sv;
  file_ += uri_json_.view();
  file_ += '}';
  if (position.line != 0) {
    file_ += R"(,"region":{"startColumn":)"sv;
    append_number(code_point_column(position.line, position.column), &file_);
    file_ += R"(,"startLine":)"sv;
    append_number(position.line, &file_);
    file_ += '}';
  }
  file_ += '}';
}

void sarif_report_t::write_result_rest(int rule_index, std::string_view level,
                                       std::string_view message, source_position_t position,
                                       std::string_view declaration, std::string_view holder_rule,
                                       bool holds_fix) {
  byte_buffer_t& t = file_;
  t += R"("level":")"sv;
  t += level;
  t += R"(","locations":[{"physicalLocation":)"sv;
  const size_t location_at = t.size();
  write_physical_location(position);
  if (holds_fix)
    holder_location_.assign(t.view().substr(location_at));
  t += R"(}],"message":{"text":)"sv;
  append_json_string(message, &t);
  t += R"(},"partialFingerprints":{"ferruleKeyHash/v1":")"sv;
  t += std::string_view(fingerprint_.data(), fingerprint_size_);
  t += R"("},)"sv;
  if (!holder_rule.empty()) {
    // Where the declaration's fix is: at the place of its first result.
    const size_t from = t.size();
    t += R"("relatedLocations":[{"message":{"text":)"sv;
    related_message_.assign(declaration);
    related_message_ += ": the fix is given with the "sv;
    related_message_ += holder_rule;
    related_message_ += " result here"sv;
    append_json_string(related_message_, &t);
    t += R"(},"physicalLocation":)"sv;
    t += holder_location_;
    t += "}],"sv;
    rewrite_only_.emplace_back(from, t.size());
  }
  t += R"("ruleId":")"sv;
  t += rules[rule_index].id;
  t += R"(","ruleIndex":)"sv;
  append_number(static_cast<uint64_t>(rule_index), &t);
  t += '}';
}

void sarif_report_t::declaration_checked(std::string_view declaration,
                                         std::span<const finding_t> findings,
                                         const proposed_edit_t* edit) {
  const bool fixes = edit != nullptr && edit->changes_text;
  // Asked once: with no finding there is a fix, and so an edit.
  const bool no_findings = findings.empty();
  if (no_findings && !fixes)
    return;
  // The declaration's first result, and it only, carries the fix.
  const size_t result_at = file_.size();
  file_ += ",\n{"sv;
  if (no_findings) {
    // A layout note, which only a rewrite has. It has no finding and so no
    // path: its declaration's name stands in.
    file_ += R"("fixes":)"sv;
    write_fix(declaration, *edit);
    file_ += ',';
    key_.assign(declaration);
    key_ += "\tcomment-layout"sv;
    fingerprint(key_);
    message_.assign(declaration);
    message_.append(": the comment is rewritten in the fixed layout");
    write_result_rest(layout_rule, "note", message_, edit->position, declaration, {}, false);
    rewrite_only_.emplace_back(result_at, file_.size());
    return;
  }
  if (fixes) {
    const size_t from = file_.size();
    file_ += R"("fixes":)"sv;
    write_fix(declaration, *edit);
    file_ += ',';
    rewrite_only_.emplace_back(from, file_.size());
  }
  std::string_view holder_rule;  // of the result with the fix, once written
  for (const finding_t& f : findings) {
    if (&f != findings.data())
      file_ += ",\n{"sv;
    // The finding's stable key without the file's name, which the
    // result's location holds.
    key_.clear();
    append_finding_key("", f, &key_);
    fingerprint(key_);
    message_.clear();
    append_finding_message(f, &message_);
    const int rule = static_cast<int>(f.kind);
    write_result_rest(rule, "warning", message_, f.position, declaration, holder_rule,
                      fixes && holder_rule.empty());
    if (fixes && holder_rule.empty())
      holder_rule = rules[rule].id;
  }
}

void sarif_report_t::end_file(bool parsed, bool passed, std::string_view errors) {
  // Without a parse there is no rewrite: no fixes, and no layout notes.
  if (!parsed && !rewrite_only_.empty()) {
    size_t kept = rewrite_only_.front().first;
    for (size_t i = 0; i < rewrite_only_.size(); ++i) {
      const size_t from = rewrite_only_[i].second;
      const size_t to = i + 1 < rewrite_only_.size() ? rewrite_only_[i + 1].first : file_.size();
      std::char_traits<char>::move(file_.data() + kept, file_.data() + from, to - from);
      kept += to - from;
    }
    file_.truncate(kept);
  }
  // The first result of the log has no "," in front of it.
  const size_t skip = any_result_ || file_.empty() ? 0 : 1;
  any_result_ = any_result_ || !file_.empty();
  if (file_.size() > skip)
    out_.write(file_.data() + skip, static_cast<std::streamsize>(file_.size() - skip));
  out_.flush();
  file_.clear_and_trim();
  rewrite_only_.clear();
  if (passed)
    return;
  all_passed_ = false;
  while (!errors.empty() && errors.back() == '\n')
    errors.remove_suffix(1);
  std::string notification = R"({"level":"error","locations":[{"physicalLocation":{"artifactLocation":{"uri":)";
  notification += uri_json_.view();
  notification += R"(}}}],"message":{"text":)"sv;
  append_json_string(errors.empty() ? std::string_view("the file failed") : errors, &notification);
  notification += "}}"sv;
  if (!notifications_.empty())
    notifications_ += ',';
  notifications_ += notification;
}

void sarif_report_t::end_run() {
  begin_document();
  std::string tail = any_result_ ? "\n]," : "],";
  tail += R"("invocations":[{"executionSuccessful":)"sv;
  tail += all_passed_ ? "true" : "false";
  tail += R"(,"toolExecutionNotifications":[)"sv;
  tail += notifications_;
  tail += "]}]}]}\n"sv;
  out_ << tail << std::flush;
}
