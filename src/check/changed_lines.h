#ifndef FERRULE_CHECK_CHANGED_LINES_H_
#define FERRULE_CHECK_CHANGED_LINES_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/declaration_check.h"

// A stretch of lines, both included, counted from 1.
struct line_range_t {
  uint32_t first = 0;
  uint32_t last = 0;
};

// The lines that a unified diff ("-changes FILE", as "git diff -U0"
// prints it) adds or changes on its new side, by the new side's file name.
class changed_lines_t {
 public:
  // Reads `text`. 0 on success; else the number of the first line that
  // cannot be read (a hunk before any "+++" line, a hunk header that is
  // not "@@ -A[,B] +C[,D] @@", a hunk shorter than its header says or a
  // line in it that begins with none of " ", "+", "-" and "\"), *this
  // left empty. Lines outside hunks that are none of these are headers
  // and are passed over. A line may end in CR LF.
  size_t parse(std::string_view text);

  // The changed lines of the file `name` (compared with "." and empty
  // components left out, so that "./src/A.java" is "src/A.java"), sorted
  // and joined; empty when the diff does not name it or only deletes it.
  std::span<const line_range_t> lines_of(std::string_view name) const;

  size_t files() const { return files_.size(); }

 private:
  struct file_t {
    std::string name;                  // the new side's name, normalised
    std::vector<line_range_t> ranges;  // sorted and joined after parse
  };
  std::vector<file_t> files_;  // sorted by name after parse, each name once
};

// Whether any of the sorted `ranges` meets first..last.
bool touches(std::span<const line_range_t> ranges, uint32_t first, uint32_t last);

// The lexical form names are compared in: "." and empty components left
// out ("./a//b" is "a/b").
std::string normalized_path(std::string_view name);

// The filter of one file's pass under "-changes": a declaration is checked
// only when the lines from its comment's first (or, without a comment,
// from its own first word, annotations and modifiers included) to its
// name's touch a changed line. The findings of those it checks go on to
// `next`, when not null.
class changed_declarations_t : public finding_filter_t {
 public:
  // `lines` must outlive the filter, and so must `next`.
  changed_declarations_t(std::span<const line_range_t> lines, finding_filter_t* next)
      : lines_(lines), next_(next) {}

  bool checks(const check_context_t& context, const declaration_t& declaration) override;
  bool reads_findings() const override { return next_ != nullptr && next_->reads_findings(); }
  bool reports(const finding_t& finding) override;

 private:
  // The line of the byte at `offset` of `text`, counting line feeds from
  // the last offset asked for (the checks come in the order of the text).
  uint32_t line_of(std::string_view text, uint32_t offset);

  std::span<const line_range_t> lines_;
  finding_filter_t* next_;
  const char* text_ = nullptr;  // the text the cursor below counts in
  uint32_t offset_ = 0;         // the cursor: an offset and its line
  uint32_t line_ = 1;
};

#endif  // FERRULE_CHECK_CHANGED_LINES_H_
