#ifndef FERRULE_CHECK_BASELINE_H_
#define FERRULE_CHECK_BASELINE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/declaration_check.h"
#include "check/finding.h"

// The findings a project has accepted ("-baseline FILE"): their keys
// (check/finding_key.h), each with the number of times the file lists it.
class baseline_t {
 public:
  struct entry_t {
    std::string_view key;  // one key, escaped as a baseline line holds it
    uint32_t count = 0;    // how often the file lists it
  };

  // Reads `text`, one key a line, which must outlive *this; a line may end
  // in CR LF, and the last line feed may be missing. 0 on success; else the
  // number of the first line that is no key (empty lines included), *this
  // left empty.
  size_t parse(std::string_view text);

  // The entries of one file, sorted: `file` is its name as a key writes
  // it (escaped) and the tab after it.
  std::span<const entry_t> entries_of(std::string_view file) const;

  size_t size() const { return entries_.size(); }

 private:
  std::vector<entry_t> entries_;  // sorted by key, each key once
};

// The filter of one file's pass: takes out each finding whose key the
// baseline lists, as many times as it lists it, and, when asked, keeps the
// key of every finding it sees, taken out or not.
class baseline_filter_t : public finding_filter_t {
 public:
  // `baseline`, when not null, must outlive the filter.
  baseline_filter_t(const baseline_t* baseline, std::string_view file, bool keeps_keys);
  baseline_filter_t(const baseline_filter_t&) = delete;
  baseline_filter_t& operator=(const baseline_filter_t&) = delete;

  bool reports(const finding_t& finding) override;

  // The keys seen, in the order seen, when keeps_keys.
  std::vector<std::string>& keys() { return keys_; }

 private:
  std::string prefix_;                            // the file's name, escaped, and a tab
  std::span<const baseline_t::entry_t> entries_;  // those of the file
  std::vector<uint32_t> used_;                    // per entry: findings taken out
  bool keeps_keys_ = false;
  std::string key_;                               // reused for each finding
  std::vector<std::string> keys_;
};

#endif  // FERRULE_CHECK_BASELINE_H_
