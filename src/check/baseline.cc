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
  size_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!is_finding_key(line)) {
      entries_.clear();
      return number;
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  for (std::string_view line : lines) {
    if (entries_.empty() || entries_.back().key != line)
      entries_.push_back(entry_t{std::string(line), 0});
    ++entries_.back().count;
  }
  return 0;
}

std::span<const baseline_t::entry_t> baseline_t::entries_of(std::string_view file) const {
  auto less = [](const entry_t& e, std::string_view prefix) {
    return std::string_view(e.key).substr(0, prefix.size()) < prefix;
  };
  std::string prefix(file);
  prefix.push_back('\t');
  const auto first = std::lower_bound(entries_.begin(), entries_.end(), prefix, less);
  auto last = first;
  while (last != entries_.end() && last->key.compare(0, prefix.size(), prefix) == 0)
    ++last;
  return {first, last};
}

baseline_filter_t::baseline_filter_t(const baseline_t* baseline, std::string_view file,
                                     bool keeps_keys)
    : file_(file), keeps_keys_(keeps_keys) {
  if (baseline != nullptr) {
    finding_t no_finding;
    std::string escaped;
    // The file's name as a key writes it: the key's first field.
    append_finding_key(file, no_finding, &escaped);
    entries_ = baseline->entries_of(std::string_view(escaped).substr(0, escaped.find('\t')));
    used_.assign(entries_.size(), 0);
  }
}

bool baseline_filter_t::reports(const finding_t& finding) {
  key_.clear();
  append_finding_key(file_, finding, &key_);
  if (keeps_keys_)
    keys_.push_back(key_);
  const auto at = std::lower_bound(
      entries_.begin(), entries_.end(), key_,
      [](const baseline_t::entry_t& e, const std::string& key) { return e.key < key; });
  if (at == entries_.end() || at->key != key_)
    return true;
  uint32_t& used = used_[static_cast<size_t>(at - entries_.begin())];
  if (used == at->count)
    return true;
  ++used;
  return false;
}
