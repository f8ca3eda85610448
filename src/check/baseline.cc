// The baseline: accepted findings by key. It is read once, sorted, and
// each file's pass looks at the keys that begin with its own name only,
// counting what it takes out, so that a key listed twice takes out two
// findings and no more. Tested by check/baseline_test.cc and end to end
// (tests/e2e/cases/baseline.case).

#include "check/baseline.h"

#include <algorithm>

#include "check/finding_key.h"

size_t baseline_t::parse(std::string_view text) {
  entries_.clear();
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 64);
  std::string_view rest = text;
  size_t number = 0;
  while (!rest.empty()) {
    ++number;
    const size_t feed = rest.find('\n');
    std::string_view line = rest.substr(0, feed);
    rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!is_finding_key(line))
      return number;
    lines.push_back(line);
  }
  // A file that -writebaseline wrote is sorted already.
  if (!std::is_sorted(lines.begin(), lines.end()))
    std::sort(lines.begin(), lines.end());
  entries_.reserve(lines.size());
  for (std::string_view line : lines) {
    if (entries_.empty() || entries_.back().key != line)
      entries_.push_back(entry_t{line, 0});
    ++entries_.back().count;
  }
  return 0;
}

std::span<const baseline_t::entry_t> baseline_t::entries_of(std::string_view file) const {
  // `file` ends in its tab: the keys of the file are those it begins.
  auto less = [](const entry_t& e, std::string_view prefix) {
    return e.key.substr(0, prefix.size()) < prefix;
  };
  const auto first = std::lower_bound(entries_.begin(), entries_.end(), file, less);
  auto last = first;
  while (last != entries_.end() && last->key.substr(0, file.size()) == file)
    ++last;
  return {first, last};
}

baseline_filter_t::baseline_filter_t(const baseline_t* baseline, std::string_view file,
                                     bool keeps_keys)
    : keeps_keys_(keeps_keys) {
  // The file's name as a key writes it: the key's first field and its tab.
  finding_t no_finding;
  append_finding_key(file, no_finding, &prefix_);
  prefix_.resize(prefix_.find('\t') + 1);
  if (baseline != nullptr) {
    entries_ = baseline->entries_of(prefix_);
    used_.assign(entries_.size(), 0);
  }
}

bool baseline_filter_t::reports(const finding_t& finding) {
  key_.assign(prefix_);
  append_key_rest(finding, &key_);
  if (keeps_keys_)
    keys_.push_back(key_);
  const auto at = std::lower_bound(
      entries_.begin(), entries_.end(), std::string_view(key_),
      [](const baseline_t::entry_t& e, std::string_view key) { return e.key < key; });
  if (at == entries_.end() || at->key != key_)
    return true;
  uint32_t& used = used_[static_cast<size_t>(at - entries_.begin())];
  if (used == at->count)
    return true;
  ++used;
  return false;
}
