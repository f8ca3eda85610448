#include "parse/rule_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "parse/decl.h"
#include "support/rule_table_dump.h"

namespace {

// The symbols of the test declarations: three tokens and a nonterminal.
enum : int32_t { sym_end = 0, any = 1, sym_a = 2, sym_b = 3, sym_c = 4, sym_x = 5 };
constexpr int32_t symbol_count = 6;
const char* const symbol_text[] = {"end", "any", "a", "b", "c", "X"};

decl_t* record(rule_parser_t*, uint32_t) { return nullptr; }
const named_action_t action_text[] = {{record, "record"}};
const rule_dump_names_t names{symbol_text, action_text};

// Two states. "start" takes "a b" as X, or "a" alone; "after_x" keeps
// reducing "X c" to X and goes back to the start after "X b".
constexpr grammar_line_t two_states[] = {
    group("start"),
    reduce_row(sym_x, {sym_a, sym_b}, "after_x", record),
    read_row({sym_a}, "start"),
    error_row(),
    group("after_x"),
    reduce_keep_row(sym_x, {sym_x, sym_c, any}, "after_x"),
    match_row({sym_x, sym_b}, "start"),
    error_row(),
};

constexpr int32_t two_states_rows = rule_row_count(two_states);
constexpr int32_t two_states_cells = rule_cell_count(two_states);
constexpr auto two_states_table = build_rule_table<two_states_rows, two_states_cells>(two_states);

// Derived while compiling: the first row leads to the row at which
// "after_x" begins, after the three rows of "start".
static_assert(two_states_rows == 6 && two_states_cells == 10);
static_assert(two_states_table.rows[0].next == 3 && two_states_table.rows[3].pattern_index == 4);

// Each check of rule_table.h, by name.
struct named_check_t {
  const char* name;
  int32_t (*find)(std::span<const grammar_line_t> lines);
};
const named_check_t checks[] = {
    {"outside", first_row_outside_group},
    {"open", first_open_group},
    {"repeated", first_repeated_state},
    {"unknown", first_unknown_state},
    {"pattern",
     [](std::span<const grammar_line_t> lines) { return first_bad_pattern(lines, symbol_count); }},
    {"shadowed", first_shadowed_row},
};

// Declarations with one fault each, and where it is.
constexpr int32_t unknown_state_line = __LINE__ + 3;
constexpr grammar_line_t unknown_state[] = {
    group("start"),
    read_row({sym_a}, "strat"),
    error_row(),
};
constexpr int32_t overlong_pattern_line = __LINE__ + 3;
constexpr grammar_line_t overlong_pattern[] = {
    group("start"),
    read_row({sym_a, sym_a, sym_a, sym_a, sym_a, sym_a, sym_a, sym_a, sym_a}, "start"),
    error_row(),
};
constexpr grammar_line_t empty_pattern[] = {
    group("start"),
    read_row({}, "start"),
    error_row(),
};
constexpr grammar_line_t keep_without_look_ahead[] = {
    group("start"),
    reduce_keep_row(sym_x, {sym_a}, "start"),
    error_row(),
};
constexpr grammar_line_t unknown_symbol[] = {
    group("start"),
    read_row({sym_a, symbol_count}, "start"),
    error_row(),
};
constexpr grammar_line_t no_error_row[] = {
    group("start"),
    read_row({sym_a}, "next"),
    group("next"),
    read_row({sym_b}, "start"),
    error_row(),
};
constexpr grammar_line_t last_group_open[] = {
    group("start"),
    read_row({sym_a}, "start"),
    error_row(),
    group("last"),
    read_row({sym_b}, "start"),
};
constexpr grammar_line_t row_before_groups[] = {
    read_row({sym_a}, "start"),
    group("start"),
    error_row(),
};
constexpr grammar_line_t row_after_error_row[] = {
    group("start"),
    error_row(),
    read_row({sym_a}, "start"),
    error_row(),
};
constexpr grammar_line_t repeated_state[] = {
    group("start"),
    read_row({sym_a}, "start"),
    error_row(),
    group("start"),
    error_row(),
};
constexpr grammar_line_t unnamed_state[] = {
    group("start"),
    error_row(),
    group(""),
    error_row(),
};
// "a" on top pre-empts "b a": the longer pattern must come first.
constexpr grammar_line_t shorter_pattern_first[] = {
    group("start"),
    read_row({sym_c}, "start"),
    read_row({sym_a}, "start"),
    read_row({sym_b, sym_a}, "start"),
    error_row(),
};
// As does the wildcard under "a".
constexpr grammar_line_t wildcard_first[] = {
    group("start"),
    reduce_keep_row(sym_x, {sym_b, any}, "start"),
    reduce_keep_row(sym_x, {sym_b, sym_a}, "start"),
    error_row(),
};

// Caught while compiling, as a grammar's static_assert would.
static_assert(first_unknown_state(unknown_state) == 1);
static_assert(first_bad_pattern(overlong_pattern, symbol_count) == 1);

}  // namespace

TEST(RuleTable, DerivesIndexesNextsAndCellsFromTheDeclaration) {
  EXPECT_EQ(dump_rule_table(two_states_table.rows, two_states_table.cells, names),
            "0: reduce X <- [a b] at 0 next 3 action record\n"
            "1: match <- [a] at 2 next 0\n"
            "2: error at 3\n"
            "3: keep X <= [X c any] at 4 next 3\n"
            "4: match <= [X b] at 7 next 0\n"
            "5: error at 9\n");
  // Each row's top cell: the last of its pattern.
  const int32_t tops[] = {sym_b, sym_a, any, any, sym_b, any};
  EXPECT_TRUE(std::equal(std::begin(tops), std::end(tops), std::begin(two_states_table.tops)));
  // From each row, the first that may match a top of a, of b and of an
  // empty stack (the last column), which only rows ending in "any" let through.
  constexpr auto candidates =
      build_row_candidates<6, symbol_count>(two_states_table.tops);
  auto column = [&](int32_t c) {
    std::vector<int32_t> rows;
    rows.reserve(6);
    for (int32_t row = 0; row < 6; ++row)
      rows.push_back(candidates.next[row * (symbol_count + 1) + c]);
    return rows;
  };
  EXPECT_EQ(column(sym_a), (std::vector<int32_t>{1, 1, 2, 3, 5, 5}));
  EXPECT_EQ(column(sym_b), (std::vector<int32_t>{0, 2, 2, 3, 4, 5}));
  EXPECT_EQ(column(sym_c), (std::vector<int32_t>{2, 2, 2, 3, 5, 5}));
  EXPECT_EQ(column(symbol_count), (std::vector<int32_t>{2, 2, 2, 3, 5, 5}));
  EXPECT_EQ(rule_state_row(two_states, "start"), 0);
  EXPECT_EQ(rule_state_row(two_states, "after_x"), 3);
  EXPECT_EQ(rule_state_row(two_states, "X"), -1);
  const std::span<const grammar_line_t> lines = two_states;
  for (const named_check_t& check : checks)
    EXPECT_EQ(check.find(lines), -1) << check.name;
}

TEST(RuleTable, ChecksFindTheFaultyLine) {
  static const struct {
    const char* name;
    std::span<const grammar_line_t> lines;
    const char* check;  // the one check that finds a fault
    int32_t line;       // the index it gives
  } cases[] = {
      {"unknown state", unknown_state, "unknown", 1},
      {"overlong pattern", overlong_pattern, "pattern", 1},
      {"empty pattern", empty_pattern, "pattern", 1},
      {"keep row without look-ahead", keep_without_look_ahead, "pattern", 1},
      {"unknown symbol", unknown_symbol, "pattern", 1},
      {"group without error row", no_error_row, "open", 0},
      {"last group without error row", last_group_open, "open", 3},
      {"row before the first group", row_before_groups, "outside", 0},
      {"row after the error row", row_after_error_row, "outside", 2},
      {"repeated state", repeated_state, "repeated", 3},
      {"unnamed state", unnamed_state, "repeated", 2},
      {"shorter pattern first", shorter_pattern_first, "shadowed", 3},
      {"wildcard first", wildcard_first, "shadowed", 2},
  };
  for (const auto& c : cases) {
    for (const named_check_t& check : checks) {
      const int32_t expected = std::string(check.name) == c.check ? c.line : -1;
      EXPECT_EQ(check.find(c.lines), expected) << c.name << ", check " << check.name;
    }
  }
}

TEST(RuleTable, FaultsPointAtTheirSourceLine) {
  EXPECT_EQ(rule_source_line(unknown_state, first_unknown_state(unknown_state)),
            unknown_state_line);
  EXPECT_EQ(rule_source_line(overlong_pattern, first_bad_pattern(overlong_pattern, symbol_count)),
            overlong_pattern_line);
  EXPECT_EQ(rule_source_line(two_states, first_unknown_state(two_states)), -1);
}

TEST(RuleTable, UnknownStateAndOverlongPatternDeriveNoUsableRow) {
  // What a table derived without the checks would hold.
  constexpr auto unknown = build_rule_table<2, 2>(unknown_state);
  EXPECT_EQ(unknown.rows[0].next, -1);
  constexpr auto overlong = build_rule_table<2, 1>(overlong_pattern);
  EXPECT_EQ(overlong.rows[0].length, -1);
  EXPECT_EQ(overlong.rows[1].pattern_index, 0);
}
