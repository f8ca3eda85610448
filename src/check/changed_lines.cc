// The changed lines of a unified diff, and the choice of the declarations
// a change touches. The diff is read once into sorted, joined line ranges
// per file; each declaration then costs one binary search, and its first
// line one count of line feeds from the declaration before it. Tested by
// check/changed_lines_test.cc, end to end (tests/e2e/cases/changes.case)
// and against real git diffs (tests/hooks/check_changes.sh).

#include "check/changed_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

bool consume(std::string_view* rest, std::string_view prefix) {
  if (rest->substr(0, prefix.size()) != prefix)
    return false;
  rest->remove_prefix(prefix.size());
  return true;
}

// A decimal number that fits in 32 bits. On failure *rest is left as it
// was.
bool consume_number(std::string_view* rest, uint32_t* value) {
  uint64_t v = 0;
  size_t i = 0;
  while (i < rest->size() && (*rest)[i] >= '0' && (*rest)[i] <= '9') {
    v = v * 10 + static_cast<uint64_t>((*rest)[i] - '0');
    if (v > std::numeric_limits<uint32_t>::max())
      return false;
    ++i;
  }
  if (i == 0)
    return false;
  *value = static_cast<uint32_t>(v);
  rest->remove_prefix(i);
  return true;
}

// "START[,COUNT]"; COUNT is 1 when left out.
bool consume_range(std::string_view* rest, uint32_t* start, uint32_t* count) {
  std::string_view r = *rest;
  if (!consume_number(&r, start))
    return false;
  *count = 1;
  if (consume(&r, ",") && !consume_number(&r, count))
    return false;
  *rest = r;
  return true;
}

// "@@ -A[,B] +C[,D] @@", anything after it (a function's name).
bool read_hunk_header(std::string_view line, uint32_t* old_count, uint32_t* new_start,
                      uint32_t* new_count) {
  uint32_t old_start = 0;
  return consume(&line, "@@ -") && consume_range(&line, &old_start, old_count) &&
         consume(&line, " +") && consume_range(&line, new_start, new_count) &&
         consume(&line, " @@");
}

// The name of a "+++ " or "--- " line: git's C-style quoted form
// ("\"b/caf\\303\\251.java\"") read back, else the text up to a tab (after
// which diff(1) writes a time). False for a quoted name that does not end
// or holds an unknown escape.
bool read_name(std::string_view text, std::string* name) {
  name->clear();
  if (text.empty() || text[0] != '"') {
    name->assign(text.substr(0, text.find('\t')));
    return true;
  }
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"')
      return true;
    if (c != '\\') {
      name->push_back(c);
      continue;
    }
    if (++i == text.size())
      return false;
    c = text[i];
    static const char escapes[] = "a\ab\bt\tn\nv\vf\fr\r\"\"\\\\";
    const char* e = std::strchr(escapes, c);
    if (c != '\0' && e != nullptr && (e - escapes) % 2 == 0) {
      name->push_back(e[1]);
    } else if (c >= '0' && c <= '3' && i + 2 < text.size() && text[i + 1] >= '0' &&
               text[i + 1] <= '7' && text[i + 2] >= '0' && text[i + 2] <= '7') {
      name->push_back(static_cast<char>((c - '0') * 64 + (text[i + 1] - '0') * 8 +
                                        (text[i + 2] - '0')));
      i += 2;
    } else {
      return false;
    }
  }
  return false;
}

}  // namespace

std::string normalized_path(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  if (!name.empty() && name[0] == '/')
    out.push_back('/');
  while (!name.empty()) {
    const size_t slash = name.find('/');
    const std::string_view part = name.substr(0, slash);
    name.remove_prefix(slash == std::string_view::npos ? name.size() : slash + 1);
    if (part.empty() || part == ".")
      continue;
    if (!out.empty() && out.back() != '/')
      out.push_back('/');
    out.append(part);
  }
  return out;
}

size_t changed_lines_t::parse(std::string_view text) {
  files_.clear();
  auto bad = [this](size_t number) {
    files_.clear();
    return number;
  };
  size_t number = 0;
  bool in_file = false;    // after a "+++ " line, until the next file
  bool new_side = false;   // the "+++ " line names a file (not /dev/null)
  std::string old_name;    // of the last "--- " line
  std::string name;
  uint32_t old_left = 0;   // lines of the hunk still to come, per side
  uint32_t new_left = 0;
  uint32_t new_line = 0;   // the new side's number of the next line
  size_t hunk_line = 0;    // the number of the hunk's header line
  while (!text.empty()) {
    ++number;
    const size_t feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (old_left != 0 || new_left != 0) {
      // Inside a hunk; an empty line is a context line whose blank a tool
      // took away.
      const char c = line.empty() ? ' ' : line[0];
      if (c == '\\')
        continue;  // "\ No newline at end of file"
      if (c == ' ' && old_left != 0 && new_left != 0) {
        --old_left;
        --new_left;
        ++new_line;
      } else if (c == '-' && old_left != 0) {
        --old_left;
      } else if (c == '+' && new_left != 0) {
        if (new_side) {
          std::vector<line_range_t>& ranges = files_.back().ranges;
          if (!ranges.empty() && ranges.back().last + 1 == new_line)
            ranges.back().last = new_line;
          else
            ranges.push_back({new_line, new_line});
        }
        --new_left;
        ++new_line;
      } else {
        return bad(number);
      }
      continue;
    }
    if (line.substr(0, 3) == "@@ ") {
      uint32_t old_count = 0;
      uint32_t new_count = 0;
      if (!in_file || !read_hunk_header(line, &old_count, &new_line, &new_count))
        return bad(number);
      old_left = old_count;
      new_left = new_count;
      hunk_line = number;
    } else if (line.substr(0, 4) == "--- ") {
      if (!read_name(line.substr(4), &old_name))
        return bad(number);
      in_file = false;
    } else if (line.substr(0, 4) == "+++ ") {
      if (!read_name(line.substr(4), &name))
        return bad(number);
      in_file = true;
      new_side = name != "/dev/null";
      if (new_side) {
        // git's prefixes: "a/" on the old side (or /dev/null), "b/" on the new.
        if (name.compare(0, 2, "b/") == 0 &&
            (old_name == "/dev/null" || old_name.compare(0, 2, "a/") == 0))
          name.erase(0, 2);
        files_.push_back({normalized_path(name), {}});
      }
    } else if (line.substr(0, 5) == "diff ") {
      in_file = false;
      old_name.clear();
    }
    // Any other line outside a hunk is a header ("index", "new file mode",
    // "rename from", "Binary files ... differ", a mail's text) and is
    // passed over.
  }
  if (old_left != 0 || new_left != 0)
    return bad(hunk_line);
  std::stable_sort(files_.begin(), files_.end(),
                   [](const file_t& a, const file_t& b) { return a.name < b.name; });
  // One entry per name, its ranges sorted and joined.
  size_t kept = 0;
  for (size_t i = 0; i < files_.size(); ++i) {
    if (kept != 0 && files_[kept - 1].name == files_[i].name) {
      std::vector<line_range_t>& to = files_[kept - 1].ranges;
      to.insert(to.end(), files_[i].ranges.begin(), files_[i].ranges.end());
    } else {
      if (kept != i)
        files_[kept] = std::move(files_[i]);
      ++kept;
    }
  }
  files_.resize(kept);
  for (file_t& f : files_) {
    std::sort(f.ranges.begin(), f.ranges.end(),
              [](const line_range_t& a, const line_range_t& b) { return a.first < b.first; });
    size_t n = 0;
    for (const line_range_t& r : f.ranges) {
      if (n != 0 && r.first <= f.ranges[n - 1].last + 1)
        f.ranges[n - 1].last = std::max(f.ranges[n - 1].last, r.last);
      else
        f.ranges[n++] = r;
    }
    f.ranges.resize(n);
  }
  return 0;
}

std::span<const line_range_t> changed_lines_t::lines_of(std::string_view name) const {
  const std::string key = normalized_path(name);
  const auto at = std::lower_bound(
      files_.begin(), files_.end(), key,
      [](const file_t& f, const std::string& k) { return f.name < k; });
  if (at == files_.end() || at->name != key)
    return {};
  return at->ranges;
}

bool touches(std::span<const line_range_t> ranges, uint32_t first, uint32_t last) {
  // The first range that does not end before `first`.
  const auto at = std::lower_bound(
      ranges.begin(), ranges.end(), first,
      [](const line_range_t& r, uint32_t line) { return r.last < line; });
  return at != ranges.end() && at->first <= last;
}

uint32_t changed_declarations_t::line_of(std::string_view text, uint32_t offset) {
  if (text.data() != text_) {
    text_ = text.data();
    offset_ = 0;
    line_ = 1;
  }
  offset = std::min<uint32_t>(offset, static_cast<uint32_t>(text.size()));
  if (offset >= offset_) {
    line_ += static_cast<uint32_t>(std::count(text.begin() + offset_, text.begin() + offset, '\n'));
  } else {
    line_ -= static_cast<uint32_t>(std::count(text.begin() + offset, text.begin() + offset_, '\n'));
  }
  offset_ = offset;
  return line_;
}

bool changed_declarations_t::checks(const check_context_t& context,
                                    const declaration_t& declaration) {
  if (lines_.empty())
    return false;
  const uint32_t last = declaration.name_position.line;
  uint32_t first = last;
  if (!context.comment.empty())
    first = line_of(context.file_text, context.comment_begin);
  else if (context.has_decl_start)
    first = line_of(context.file_text, context.decl_start);
  if (!touches(lines_, std::min(first, last), last))
    return false;
  return next_ == nullptr || next_->checks(context, declaration);
}

bool changed_declarations_t::reports(const finding_t& finding) {
  return next_ == nullptr || next_->reports(finding);
}
