#ifndef FERRULE_PARSE_RULE_TABLE_H_
#define FERRULE_PARSE_RULE_TABLE_H_

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "parse/rule_parser.h"

// A rule table written as a declaration: groups of rows, each group named
// after the state that begins at its first row and closed by its error row,
// each row naming the state it leads to and carrying its pattern inline.
// Everything the engine's table numbers (the row indexes, every next, each
// pattern_index and the totals) is computed from the declaration, at
// compile time when the declaration is constexpr. Tested by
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

// One line of a declaration: the start of a group, a row, or the error
// row that closes a group.
struct grammar_line_t {
  enum kind_t : int32_t { group_line, rule_line, error_line };

  // A row, with the fields of grammar_rule_t in their order: the name of
  // the state it leads to in place of next, and its pattern, bottom of the
  // stack first, in place of length and pattern_index. A pattern of more
  // than rule_pattern_capacity cells keeps none and has length -1, which
  // first_bad_pattern reports.
  constexpr grammar_line_t(rule_action_t row_action, std::string_view next,
                           std::initializer_list<int32_t> pattern,
                           int32_t row_result, rule_mode row_mode,
                           rule_read read)
      : kind(rule_line), name(next), action(row_action), result(row_result),
        mode(row_mode), read_next(read) {
    if (pattern.size() > static_cast<size_t>(rule_pattern_capacity)) {
      length = -1;
      return;
    }
    for (int32_t cell : pattern)
      cells[static_cast<size_t>(length++)] = cell;
  }

  // A group start (its state's name) or an error row (no name); see group
  // and error_row below.
  constexpr grammar_line_t(kind_t line_kind, std::string_view line_name)
      : kind(line_kind), name(line_name) {
    if (line_kind == error_line) {
      cells[0] = rule_parser_t::any_symbol_cell;
      length = 1;
    }
  }

  kind_t kind;
  std::string_view name;                              // state begun or led to
  rule_action_t action = nullptr;                     // or null
  std::array<int32_t, rule_pattern_capacity> cells{}; // the first `length` count
  int32_t length = 0;                                 // cells of the pattern
  int32_t result = 0;                                 // grammar_rule_t::result
  int32_t mode = match_only;                          // a rule_mode
  int32_t read_next = same_token;                     // a rule_read
};

// Opens the group of the state `name`.
constexpr grammar_line_t group(std::string_view name) {
  return grammar_line_t(grammar_line_t::group_line, name);
}

// Closes a group: matches any symbol and reports a parse error.
inline constexpr grammar_line_t error_row(grammar_line_t::error_line, {});

// The rows and cells of a declaration, in the form the engine reads
// (rule_parser_t::use_table).
template <int32_t row_count, int32_t cell_count>
struct rule_table_t {
  grammar_rule_t rows[row_count];
  int32_t cells[cell_count];
};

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
// state's number; -1 when no group has that name or the group is last
// and empty.
constexpr int32_t rule_state_row(std::span<const grammar_line_t> lines,
                                 std::string_view state) {
  int32_t row = 0;
  bool found = false;
  for (const grammar_line_t& line : lines) {
    if (line.kind != grammar_line_t::group_line) {
      if (found)
        return row;
      ++row;
    } else if (!found && line.name == state) {
      found = true;
    }
  }
  return -1;
}

// The name of the group that holds row `row`; empty when no group does.
constexpr std::string_view rule_group_name(std::span<const grammar_line_t> lines,
                                           int32_t row) {
  std::string_view name;
  int32_t index = 0;
  for (const grammar_line_t& line : lines) {
    if (line.kind == grammar_line_t::group_line) {
      name = line.name;
      continue;
    }
    if (index == row)
      return name;
    ++index;
  }
  return {};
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
  }
  return table;
}

// The checks of a declaration, for static_assert. Each returns the index
// in `lines` of the first line at fault, or -1 when there is none.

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

// A row that leads to a state no group begins, or to an empty last group.
constexpr int32_t first_unknown_state(std::span<const grammar_line_t> lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == grammar_line_t::rule_line && rule_state_row(lines, lines[i].name) < 0)
      return static_cast<int32_t>(i);
  }
  return -1;
}

// A row whose pattern has no cell or more than rule_pattern_capacity, or a
// reduce_keep_last row with fewer than two cells (the kept entry and one
// to reduce).
constexpr int32_t first_bad_pattern(std::span<const grammar_line_t> lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const grammar_line_t& line = lines[i];
    if (line.kind != grammar_line_t::rule_line)
      continue;
    if (line.length < 1 || (line.mode == reduce_keep_last && line.length < 2))
      return static_cast<int32_t>(i);
  }
  return -1;
}

#endif  // FERRULE_PARSE_RULE_TABLE_H_
