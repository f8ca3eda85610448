#ifndef FERRULE_PARSE_RULE_TABLE_H_
#define FERRULE_PARSE_RULE_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "parse/rule_parser.h"

// A rule table written as a declaration: groups of rows, each group opened
// by the name of the state that begins at its first row and closed by its
// error row, each row naming the state it leads to and carrying its
// pattern inline. Everything the engine's table numbers (the row indexes,
// every next, each pattern_index and the totals) is computed from the
// declaration, at compile time when the declaration is constexpr, so a row
// is added or removed in one place. A group is searched from its first row
// on and the first row whose pattern matches wins: a new row goes above any
// shorter pattern it overlaps, which first_shadowed_row enforces.
//
// The check functions below find what would make a declaration derive a
// broken table; a grammar puts each in a static_assert. Each returns the
// index in the declaration of the first line at fault, or -1, and
// rule_source_line turns that index into the line of the source file on
// which the faulty line was written; held in a constexpr variable, that
// line is what GCC prints when the assertion on it fails. Tested by
// parse/rule_table_test.cc.

// How a row changes the stack (grammar_rule_t::mode).
enum rule_mode : int32_t {
  match_only = 0,        // the stack stays as it is
  reduce_all = 1,        // the matched entries become the result
  reduce_keep_last = 2,  // as reduce_all, with the last entry kept above it
};

// Whether a row takes the next token (grammar_rule_t::read_next).
enum rule_read : int32_t {
  same_token = 0,  // matching goes on at the next state, same stack
  read_token = 1,  // the next token is shifted first
};

// The most cells a declared pattern holds; raise it for a longer pattern.
constexpr int32_t rule_pattern_capacity = 8;

// One line of a declaration: the start of a group, a row, or the error row
// that closes a group. Written with the functions below it.
struct grammar_line_t {
  enum kind_t : int32_t { group_line, rule_line, error_line };

  // A row, with the fields of grammar_rule_t in their order: the name of
  // the state it leads to in place of next, and its pattern, bottom of the
  // stack first, in place of length and pattern_index. A pattern of more
  // than rule_pattern_capacity cells keeps none and has length -1, which
  // first_bad_pattern reports.
  constexpr grammar_line_t(rule_action_t row_action, std::string_view next,
                           std::initializer_list<int32_t> pattern, int32_t row_result,
                           rule_mode row_mode, rule_read read, int32_t line)
      : kind(rule_line), name(next), action(row_action), result(row_result),
        mode(row_mode), read_next(read), source_line(line) {
    if (pattern.size() > static_cast<size_t>(rule_pattern_capacity)) {
      length = -1;
      return;
    }
    for (int32_t cell : pattern)
      cells[static_cast<size_t>(length++)] = cell;
  }

  // A group start, named after its state, or an error row (no name).
  constexpr grammar_line_t(kind_t line_kind, std::string_view line_name, int32_t line)
      : kind(line_kind), name(line_name), source_line(line) {
    if (line_kind == error_line) {
      cells[0] = rule_parser_t::any_symbol_cell;
      length = 1;
    }
  }

  kind_t kind;
  std::string_view name;                               // state begun or led to
  rule_action_t action = nullptr;                      // or null
  std::array<int32_t, rule_pattern_capacity> cells{};  // the first `length` count
  int32_t length = 0;                                  // cells of the pattern
  int32_t result = 0;                                  // grammar_rule_t::result
  int32_t mode = match_only;                           // a rule_mode
  int32_t read_next = same_token;                      // a rule_read
  int32_t source_line = 0;                             // where it was written
};

// The lines of a declaration. Each takes the line it is written on, for
// the checks' reports; leave that argument out.

// Opens the group of the state `name`.
constexpr grammar_line_t group(std::string_view name, int32_t line = __builtin_LINE()) {
  return {grammar_line_t::group_line, name, line};
}

// Closes a group: matches any symbol and reports a parse error.
constexpr grammar_line_t error_row(int32_t line = __builtin_LINE()) {
  return {grammar_line_t::error_line, {}, line};
}

// result -> pattern: the matched entries become `result`, then the next
// token is read and the search goes on at `next`.
constexpr grammar_line_t reduce_row(int32_t result, std::initializer_list<int32_t> pattern,
                                    std::string_view next, rule_action_t action = nullptr,
                                    int32_t line = __builtin_LINE()) {
  return {action, next, pattern, result, reduce_all, read_token, line};
}

// result -> pattern, keep X, where X is the last cell of `pattern` (the
// look-ahead, any_symbol_cell for any): the other matched entries become
// `result` with X kept above it, and the search goes on at `next` with
// the same token.
constexpr grammar_line_t reduce_keep_row(int32_t result, std::initializer_list<int32_t> pattern,
                                         std::string_view next, rule_action_t action = nullptr,
                                         int32_t line = __builtin_LINE()) {
  return {action, next, pattern, result, reduce_keep_last, same_token, line};
}

// match pattern: the stack stays, the next token is read and the search
// goes on at `next`.
constexpr grammar_line_t read_row(std::initializer_list<int32_t> pattern, std::string_view next,
                                  int32_t line = __builtin_LINE()) {
  return {nullptr, next, pattern, 0, match_only, read_token, line};
}

// match pattern: the stack stays and the search goes on at `next` with the
// same token.
constexpr grammar_line_t match_row(std::initializer_list<int32_t> pattern, std::string_view next,
                                   int32_t line = __builtin_LINE()) {
  return {nullptr, next, pattern, 0, match_only, same_token, line};
}

// The rows and cells of a declaration, in the form the engine reads
// (rule_parser_t::use_table).
template <int32_t row_count, int32_t cell_count>
struct rule_table_t {
  grammar_rule_t rows[row_count];  // in declaration order
  int32_t cells[cell_count];       // the patterns of the rows, in row order
  int32_t tops[row_count];         // each row's top cell (rule_parser_t::use_table)
};

// For each row of a table and each symbol on top of the stack, the first
// row from it on that may match (rule_parser_t::fill_candidates of the
// table's tops; column symbol_count: the stack is empty).
template <int32_t row_count, int32_t symbol_count>
struct row_candidates_t {
  static_assert(row_count < 32768, "a row number must fit a candidate entry");
  int16_t next[row_count * (symbol_count + 1)];
};

template <int32_t row_count, int32_t symbol_count>
constexpr row_candidates_t<row_count, symbol_count> build_row_candidates(
    const int32_t (&tops)[row_count]) {
  row_candidates_t<row_count, symbol_count> candidates{};
  rule_parser_t::fill_candidates(tops, row_count, symbol_count, candidates.next);
  return candidates;
}

// The number of rows of `lines`, error rows included.
constexpr int32_t rule_row_count(std::span<const grammar_line_t> lines) {
  int32_t rows = 0;
  for (const grammar_line_t& line : lines) {
    if (line.kind != grammar_line_t::group_line)
      ++rows;
  }
  return rows;
}

// The number of pattern cells of all rows of `lines`.
constexpr int32_t rule_cell_count(std::span<const grammar_line_t> lines) {
  int32_t cells = 0;
  for (const grammar_line_t& line : lines) {
    if (line.kind != grammar_line_t::group_line && line.length > 0)
      cells += line.length;
  }
  return cells;
}

// The row at which the first group named `state` begins, which is the
// state's number; -1 when no group has that name or the group has no row.
constexpr int32_t rule_state_row(std::span<const grammar_line_t> lines, std::string_view state) {
  int32_t row = 0;
  bool found = false;
  for (const grammar_line_t& line : lines) {
    if (line.kind != grammar_line_t::group_line) {
      if (found)
        return row;
      ++row;
    } else if (found) {
      return -1;
    } else if (line.name == state) {
      found = true;
    }
  }
  return -1;
}

// The table of `lines`: the rows in declaration order, each row's cells
// after those of the rows before it, each next the row at which the named
// state begins (-1 for a name no group has, and 0 for an error row).
// row_count and cell_count must be rule_row_count and rule_cell_count of
// `lines`; rows and cells beyond them are left out.
template <int32_t row_count, int32_t cell_count>
constexpr rule_table_t<row_count, cell_count> build_rule_table(
    std::span<const grammar_line_t> lines) {
  rule_table_t<row_count, cell_count> table{};
  int32_t row = 0;
  int32_t cell = 0;
  for (const grammar_line_t& line : lines) {
    if (line.kind == grammar_line_t::group_line)
      continue;
    if (row == row_count)
      break;
    const bool is_error = line.kind == grammar_line_t::error_line;
    grammar_rule_t& out = table.rows[row++];
    out.action = line.action;
    out.next = is_error ? 0 : rule_state_row(lines, line.name);
    out.length = line.length;
    out.pattern_index = cell;
    out.result = line.result;
    out.mode = line.mode;
    out.read_next = line.read_next;
    out.is_error = is_error ? 1 : 0;
    for (int32_t k = 0; k < line.length && cell < cell_count; ++k)
      table.cells[cell++] = line.cells[static_cast<size_t>(k)];
    table.tops[row - 1] = rule_parser_t::top_cell_of(out, table.cells, cell);
  }
  return table;
}

// The source line of line `index` of `lines`; -1 for the -1 of a check
// that found nothing.
constexpr int32_t rule_source_line(std::span<const grammar_line_t> lines, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= lines.size())
    return -1;
  return lines[static_cast<size_t>(index)].source_line;
}

// A row or an error row outside every group: before the first group, or
// after the error row of its group (where no search ever reaches it).
constexpr int32_t first_row_outside_group(std::span<const grammar_line_t> lines) {
  bool open = false;  // a group has begun and its error row not come yet
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == grammar_line_t::group_line) {
      open = true;
      continue;
    }
    if (!open)
      return static_cast<int32_t>(i);
    if (lines[i].kind == grammar_line_t::error_line)
      open = false;
  }
  return -1;
}

// A group that does not end in an error row: the line before the next
// group (or the last line) is another group start or a row. The index is
// that of the group's start.
constexpr int32_t first_open_group(std::span<const grammar_line_t> lines) {
  int32_t start = -1;  // the group under way
  for (size_t i = 0; i <= lines.size(); ++i) {
    const bool at_end = i == lines.size();
    if (!at_end && lines[i].kind != grammar_line_t::group_line)
      continue;
    if (start >= 0 && lines[i - 1].kind != grammar_line_t::error_line)
      return start;
    start = static_cast<int32_t>(i);
  }
  return -1;
}

// A group without a name, or with the name of an earlier group.
constexpr int32_t first_repeated_state(std::span<const grammar_line_t> lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != grammar_line_t::group_line)
      continue;
    if (lines[i].name.empty())
      return static_cast<int32_t>(i);
    for (size_t j = 0; j < i; ++j) {
      if (lines[j].kind == grammar_line_t::group_line && lines[j].name == lines[i].name)
        return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// A row that leads to a state no group begins, or to a group without rows.
constexpr int32_t first_unknown_state(std::span<const grammar_line_t> lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == grammar_line_t::rule_line && rule_state_row(lines, lines[i].name) < 0)
      return static_cast<int32_t>(i);
  }
  return -1;
}

// A row whose pattern has no cell or more than rule_pattern_capacity, a
// reduce_keep_last row with fewer than two cells (one to reduce and the
// kept entry), or a cell outside 0 to symbol_count - 1.
constexpr int32_t first_bad_pattern(std::span<const grammar_line_t> lines, int32_t symbol_count) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const grammar_line_t& line = lines[i];
    if (line.kind != grammar_line_t::rule_line)
      continue;
    if (line.length < 1 || (line.mode == reduce_keep_last && line.length < 2))
      return static_cast<int32_t>(i);
    for (int32_t k = 0; k < line.length; ++k) {
      const int32_t cell = line.cells[static_cast<size_t>(k)];
      if (cell < 0 || cell >= symbol_count)
        return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// True when every stack that `later` matches is matched by `earlier` too.
constexpr bool rule_pattern_covers(const grammar_line_t& earlier, const grammar_line_t& later) {
  if (earlier.length < 0 || later.length < 0 || earlier.length > later.length)
    return false;
  // Aligned at the top of the stack.
  for (int32_t k = 1; k <= earlier.length; ++k) {
    const int32_t e = earlier.cells[static_cast<size_t>(earlier.length - k)];
    const int32_t l = later.cells[static_cast<size_t>(later.length - k)];
    if (e != rule_parser_t::any_symbol_cell && e != l)
      return false;
  }
  return true;
}

// A row that the search never takes, because an earlier row of its group
// matches every stack that it matches. (A row after its group's error row
// is first_row_outside_group's.)
constexpr int32_t first_shadowed_row(std::span<const grammar_line_t> lines) {
  size_t start = 0;  // the first row of the group under way
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == grammar_line_t::group_line) {
      start = i + 1;
      continue;
    }
    if (lines[i].kind != grammar_line_t::rule_line)
      continue;
    for (size_t j = start; j < i; ++j) {
      if (lines[j].kind == grammar_line_t::rule_line && rule_pattern_covers(lines[j], lines[i]))
        return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// The source line of each check's first fault in a declaration, -1 where
// the check finds none. A grammar asserts each field below 0; when one
// fails, GCC's note "the comparison reduces to (N < 0)" names the line N.
struct rule_declaration_faults_t {
  int32_t outside_group;   // first_row_outside_group
  int32_t open_group;      // first_open_group
  int32_t repeated_state;  // first_repeated_state
  int32_t unknown_state;   // first_unknown_state
  int32_t bad_pattern;     // first_bad_pattern
  int32_t shadowed_row;    // first_shadowed_row
};

constexpr rule_declaration_faults_t rule_declaration_faults(std::span<const grammar_line_t> lines,
                                                            int32_t symbol_count) {
  return {rule_source_line(lines, first_row_outside_group(lines)),
          rule_source_line(lines, first_open_group(lines)),
          rule_source_line(lines, first_repeated_state(lines)),
          rule_source_line(lines, first_unknown_state(lines)),
          rule_source_line(lines, first_bad_pattern(lines, symbol_count)),
          rule_source_line(lines, first_shadowed_row(lines))};
}

// True when some pattern of `lines` holds the symbol `code`.
constexpr bool rule_pattern_holds(std::span<const grammar_line_t> lines, int32_t code) {
  for (const grammar_line_t& line : lines) {
    for (int32_t k = 0; k < line.length; ++k) {
      if (line.cells[static_cast<size_t>(k)] == code)
        return true;
    }
  }
  return false;
}

#endif  // FERRULE_PARSE_RULE_TABLE_H_
