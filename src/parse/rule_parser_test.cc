#include "parse/rule_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse/decl.h"

namespace {

constexpr int32_t any = rule_parser_t::any_symbol_cell;
constexpr int32_t end_sym = 9;  // the end symbol of the test tables

// An engine over a table built in the test and a fixed list of token
// codes. Token i is read at line i + 1 of file "F"; a token may carry a
// value. Counts the reported errors and remembers the top symbol each saw.
class test_engine_t : public rule_parser_t {
 public:
  // Appends a row; its cells follow those of the rows before it.
  void add_row(std::vector<int32_t> cells, int32_t mode, int32_t result,
               int32_t next, bool read_next, rule_action_t action = nullptr) {
    grammar_rule_t row{action,
                       next,
                       static_cast<int32_t>(cells.size()),
                       static_cast<int32_t>(cells_.size()),
                       result,
                       mode,
                       read_next ? 1 : 0,
                       0};
    rows_.push_back(row);
    cells_.insert(cells_.end(), cells.begin(), cells.end());
  }
  void add_error_row() {
    rows_.push_back({nullptr, 0, 1, static_cast<int32_t>(cells_.size()), 0, 0, 0, 1});
    cells_.push_back(any);
  }

  int next_token(decl_t** value) override {
    ++token_calls;
    if (next_ == tokens.size())
      return stop_code;
    if (next_ < token_values.size() && token_values[next_] != nullptr)
      *value = token_values[next_];
    set_position("F", static_cast<int32_t>(next_ + 1));
    return tokens[next_++];
  }
  void report_error() override {
    reported_tops.push_back(stack_size == 0 ? -100 : symbols[stack_size - 1]);
  }
  const grammar_rule_t* rule(int32_t index) const override {
    ++table_calls;
    if (index < 0 || static_cast<size_t>(index) >= rows_.size())
      return nullptr;
    return &rows_[index];
  }
  const int32_t* pattern(int32_t index) const override {
    ++table_calls;
    if (index < 0 || static_cast<size_t>(index) >= cells_.size())
      return nullptr;
    return &cells_[index];
  }
  int32_t end_symbol() const override { return end_sym; }

  void use_table_for_test(const grammar_rule_t* rows, int32_t row_count,
                          const int32_t* cells, int32_t cell_count,
                          const int32_t* tops = nullptr) {
    use_table(rows, row_count, cells, cell_count, tops);
  }

  // Hands the rows built so far to the engine, which then reads them
  // without calling rule and pattern. Add no row afterwards.
  void hand_over_table() {
    use_table(rows_.data(), static_cast<int32_t>(rows_.size()), cells_.data(),
              static_cast<int32_t>(cells_.size()));
  }
  // The same with each row's top cell, as a compiled table has them.
  void hand_over_table_with_tops() {
    tops_.clear();
    for (const grammar_rule_t& row : rows_)
      tops_.push_back(top_cell_of(row, cells_.data(), static_cast<int64_t>(cells_.size())));
    use_table(rows_.data(), static_cast<int32_t>(rows_.size()), cells_.data(),
              static_cast<int32_t>(cells_.size()), tops_.data());
  }
  // The same with the rows from which the search goes on for each of the
  // symbols below `symbol_count`, as a compiled table has them.
  // `within_cells`: told that every pattern lies within the cells, as it
  // must then be.
  void hand_over_table_with_candidates(int32_t symbol_count, bool within_cells = false) {
    hand_over_table_with_tops();
    const int32_t row_count = static_cast<int32_t>(rows_.size());
    candidates_.assign(rows_.size() * static_cast<size_t>(symbol_count + 1), -7);
    fill_candidates(tops_.data(), row_count, symbol_count, candidates_.data());
    const int32_t cell_count = static_cast<int32_t>(cells_.size());
    ASSERT_TRUE(!within_cells || patterns_within_cells(rows_.data(), row_count, cell_count));
    use_table(rows_.data(), row_count, cells_.data(), cell_count, tops_.data(),
              candidates_.data(), symbol_count, within_cells);
  }

  int run(std::vector<int> codes) {
    tokens = std::move(codes);
    next_ = 0;
    reported_tops.clear();
    token_calls = 0;
    return parse();
  }

  std::vector<int> tokens;
  std::vector<decl_t*> token_values;
  int stop_code = 0;             // returned once the tokens are used up
  int token_calls = 0;
  std::vector<int32_t> reported_tops;
  std::vector<uint32_t> action_bases;  // filled by record_action
  decl_arena_t decls;                  // the records the test makes
  mutable int table_calls = 0;         // calls of rule and pattern

 private:
  std::vector<grammar_rule_t> rows_;
  std::vector<int32_t> cells_;
  std::vector<int32_t> tops_;
  std::vector<int16_t> candidates_;
  size_t next_ = 0;
};

decl_t* record_action(rule_parser_t* parser, uint32_t base) {
  auto* engine = static_cast<test_engine_t*>(parser);
  engine->action_bases.push_back(base);
  return nullptr;
}

std::string stack_of(const rule_parser_t& p) {
  std::string s;
  for (uint32_t i = 0; i < p.stack_size; ++i) {
    if (i != 0)
      s += ' ';
    s += std::to_string(p.symbols[i]);
  }
  return s;
}

// State 0 takes 2 and 3 and reduces a single 2 to the end symbol. The end
// of input (0) is recorded by an action in a row of its own and left on
// the stack.
void build_accept_table(test_engine_t* e) {
  e->add_row({0}, 0, 0, 0, true, record_action);
  e->add_row({2}, 1, end_sym, 0, true);
  e->add_row({3}, 0, 0, 0, true);
  e->add_error_row();
}

}  // namespace

TEST(RuleParser, EndOfInputIsShiftedAndRulesRunBeforeAccept) {
  static const struct {
    std::vector<int> tokens;
    int result;
    const char* stack;
  } cases[] = {
      {{2}, 0, "9 0"},          // end symbol and one more entry: accepted
      {{2, 3}, -1, "9 3 0"},    // three entries: not accepted
      {{3}, -1, "3 0"},         // no end symbol at the bottom
  };
  for (const auto& c : cases) {
    test_engine_t e;
    build_accept_table(&e);
    int r = e.run(c.tokens);
    std::string input = ::testing::PrintToString(c.tokens);
    EXPECT_EQ(r, c.result) << input;
    EXPECT_EQ(stack_of(e), c.stack) << input;
    // The row that matched the end of input ran before accept.
    EXPECT_EQ(e.action_bases.size(), 1u) << input;
    EXPECT_EQ(e.reported_tops.size(), c.result == 0 ? 0u : 1u) << input;
    EXPECT_EQ(e.error_state, c.result) << input;
  }
}

TEST(RuleParser, OneEntryWithTheEndSymbolIsAccepted) {
  test_engine_t e;
  e.add_row({2, 0}, 1, end_sym, 0, true);
  e.add_row({2}, 0, 0, 0, true);
  e.add_error_row();
  EXPECT_EQ(e.run({2}), 0);
  EXPECT_EQ(stack_of(e), "9");
}

TEST(RuleParser, ErrorRowOnTheFirstTokenReportsOnce) {
  test_engine_t e;
  e.add_error_row();
  EXPECT_EQ(e.run({5, 6, 7}), -1);
  EXPECT_EQ(e.reported_tops, std::vector<int32_t>{5});
  EXPECT_EQ(e.token_calls, 1);
  // The same object parses again from a clean start.
  e.add_row({5}, 0, 0, 0, true);  // never reached: the error row comes first
  EXPECT_EQ(e.run({5}), -1);
  EXPECT_EQ(e.reported_tops.size(), 1u);
  EXPECT_EQ(stack_of(e), "5");
}

TEST(RuleParser, NegativeTokenCodeEndsTheParseWithoutReport) {
  test_engine_t e;
  e.add_row({2}, 0, 0, 0, true);
  e.add_error_row();
  e.stop_code = -2;
  EXPECT_EQ(e.run({}), -2);
  EXPECT_EQ(e.run({2, 2}), -2);
  EXPECT_EQ(stack_of(e), "2 2");
  EXPECT_TRUE(e.reported_tops.empty());
}

TEST(RuleParser, KeepLastReductionOfFourEntries) {
  test_engine_t e;
  e.add_row({2, 2, 2, 3}, 2, 7, 0, true, [](rule_parser_t* p, uint32_t base) -> decl_t* {
    auto* self = static_cast<test_engine_t*>(p);
    self->action_bases.push_back(base);
    return self->decls.make<name_t>("result");
  });
  e.add_row({2}, 0, 0, 0, true);
  e.add_error_row();
  auto* kept = e.decls.make<name_t>("kept");
  e.token_values = {nullptr, nullptr, nullptr, nullptr, nullptr, kept};
  e.stop_code = -7;  // stop before the end of input, leaving the stack
  EXPECT_EQ(e.run({2, 2, 2, 2, 2, 3}), -7);
  // Six entries before the reduction, four after: the result at index 2,
  // where the matched entries began, and the former top above it.
  EXPECT_EQ(e.action_bases, std::vector<uint32_t>{2});
  EXPECT_EQ(stack_of(e), "2 2 7 3");
  ASSERT_NE(e.values[2], nullptr);
  EXPECT_EQ(static_cast<name_t*>(e.values[2])->text(), "result");
  EXPECT_EQ(e.pos_files[2], nullptr);  // reduced entries carry no position
  EXPECT_EQ(e.pos_lines[2], 0);
  EXPECT_EQ(e.values[3], kept);
  EXPECT_STREQ(e.pos_files[3], "F");
  EXPECT_EQ(e.pos_lines[3], 6);
  EXPECT_EQ(e.pos_lines[1], 2);  // entries below keep their own
}

TEST(RuleParser, ActionCanStopTheParse) {
  test_engine_t e;
  e.add_row({2}, 1, 4, 0, true, [](rule_parser_t* p, uint32_t) -> decl_t* {
    p->error_state = -1;
    return nullptr;
  });
  e.add_error_row();
  EXPECT_EQ(e.run({2, 2}), -1);
  EXPECT_EQ(stack_of(e), "2");  // no reduction after the action stopped
  EXPECT_EQ(e.token_calls, 1);
  EXPECT_TRUE(e.reported_tops.empty());
}

TEST(RuleParser, RowsWithoutReadNextGoOnWithTheSameStack) {
  test_engine_t e;
  // State 0: a 2 becomes 4 and matching goes on at state 3 with the same
  // stack, where 4 becomes the end symbol.
  e.add_row({2}, 1, 4, 3, false, record_action);
  e.add_row({0}, 0, 0, 0, true);
  e.add_error_row();
  e.add_row({4}, 1, end_sym, 0, true, record_action);  // state 3
  e.add_error_row();
  EXPECT_EQ(e.run({2}), 0);
  EXPECT_EQ(e.action_bases, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(e.token_calls, 2);
}

TEST(RuleParser, TableWithoutClosingErrorRowIsAParseError) {
  test_engine_t e;
  e.add_row({2}, 0, 0, 0, true);
  EXPECT_EQ(e.run({3}), -1);
  EXPECT_EQ(e.reported_tops, std::vector<int32_t>{3});
}

TEST(RuleParser, ShiftBeyondTheStackIsAParseError) {
  test_engine_t e;
  e.add_row({2}, 0, 0, 0, true);
  e.add_error_row();
  auto* first = e.decls.make<name_t>("first");
  e.token_values = {first};
  std::vector<int> tokens(rule_parser_t::stack_capacity, 2);
  tokens.push_back(3);  // the 513th entry
  tokens.push_back(2);
  EXPECT_EQ(e.run(tokens), -1);
  EXPECT_EQ(e.stack_size, rule_parser_t::stack_capacity);
  EXPECT_EQ(e.reported_tops, std::vector<int32_t>{2});
  EXPECT_EQ(e.token_calls, 513);  // nothing read after the error
  EXPECT_EQ(e.values[0], first);
  EXPECT_EQ(e.symbols[rule_parser_t::stack_capacity - 1], 2);
  // A full stack that the next token would not overflow parses on.
  tokens.resize(rule_parser_t::stack_capacity);
  e.stop_code = -5;
  EXPECT_EQ(e.run(tokens), -5);
  EXPECT_EQ(e.stack_size, rule_parser_t::stack_capacity);
}

TEST(RuleParser, KeptLookAheadBeyondTheStackIsAParseError) {
  test_engine_t e;
  // A 3 on top is reduced to 4 with the 3 kept above it: one entry more.
  e.add_row({3}, 2, 4, 0, true);
  e.add_row({2}, 0, 0, 0, true);
  e.add_error_row();
  std::vector<int> tokens(rule_parser_t::stack_capacity - 2, 2);
  tokens.push_back(3);  // grows the stack from 511 to 512 entries
  e.stop_code = -5;
  EXPECT_EQ(e.run(tokens), -5);
  EXPECT_EQ(e.stack_size, rule_parser_t::stack_capacity);
  EXPECT_EQ(e.symbols[rule_parser_t::stack_capacity - 2], 4);
  tokens.back() = 2;
  tokens.push_back(3);  // 512 entries, and the kept 3 would be the 513th
  EXPECT_EQ(e.run(tokens), -1);
  EXPECT_EQ(e.stack_size, rule_parser_t::stack_capacity);
  EXPECT_EQ(e.reported_tops, std::vector<int32_t>{3});
}

// A table handed over with use_table is read directly and parses exactly
// as the same table served through rule and pattern: the same results,
// stacks, actions and reports, with and without the rows' top cells, also
// for a group without its closing error row and for a pattern whose cells
// lie beyond the table's end.
TEST(RuleParser, HandedOverTableParsesAsTheVirtualOne) {
  struct outcome_t {
    int result;
    std::string stack;
    std::vector<uint32_t> bases;
    std::vector<int32_t> reports;
  };
  auto build = [](test_engine_t* e, int table) {
    switch (table) {
      case 0:
        build_accept_table(e);
        break;
      case 1:  // rows without read_next, and a state after the first group
        e->add_row({2}, 1, 4, 3, false, record_action);
        e->add_row({0}, 0, 0, 0, true);
        e->add_error_row();
        e->add_row({4}, 1, end_sym, 0, true, record_action);
        e->add_error_row();
        break;
      case 2:  // no closing error row
        e->add_row({2}, 0, 0, 0, true);
        break;
      case 3:  // a two-cell pattern that matches only below the top
        e->add_row({3, any}, 2, 5, 0, true, record_action);
        e->add_row({any, 3}, 0, 0, 0, true);
        e->add_row({2}, 0, 0, 0, true);
        e->add_error_row();
        break;
    }
  };
  const std::vector<int> inputs[] = {{}, {2}, {3}, {2, 3}, {3, 2}, {2, 3, 2, 0}, {3, 3, 2}};
  for (int table = 0; table < 4; ++table) {
    for (const std::vector<int>& input : inputs) {
      // Read through rule and pattern; handed over; with the tops; with the
      // candidates for every symbol of the inputs; with candidates for
      // symbols below 3 alone, so that a top of 3 is searched through the
      // tops; with the candidates and every pattern known to lie within
      // the cells.
      constexpr int ways = 6;
      outcome_t seen[ways];
      for (int direct = 0; direct < ways; ++direct) {
        test_engine_t e;
        build(&e, table);
        if (direct == 1)
          e.hand_over_table();
        else if (direct == 2)
          e.hand_over_table_with_tops();
        else if (direct == 3)
          e.hand_over_table_with_candidates(end_sym + 1);
        else if (direct == 4)
          e.hand_over_table_with_candidates(3);
        else if (direct == 5)
          e.hand_over_table_with_candidates(end_sym + 1, /*within_cells=*/true);
        int r = e.run(input);
        seen[direct] = {r, stack_of(e), e.action_bases, e.reported_tops};
        if (direct != 0) {
          EXPECT_EQ(e.table_calls, 0) << "table " << table;
        } else {
          EXPECT_GT(e.table_calls, 0) << "table " << table;
        }
      }
      std::string what = "table " + std::to_string(table) + " input " +
                         ::testing::PrintToString(input);
      for (int direct = 1; direct < ways; ++direct) {
        EXPECT_EQ(seen[direct].result, seen[0].result) << what << " way " << direct;
        EXPECT_EQ(seen[direct].stack, seen[0].stack) << what << " way " << direct;
        EXPECT_EQ(seen[direct].bases, seen[0].bases) << what << " way " << direct;
        EXPECT_EQ(seen[direct].reports, seen[0].reports) << what << " way " << direct;
      }
    }
  }

  // Cells beyond the end of the table match nothing.
  grammar_rule_t rows[2] = {{nullptr, 0, 2, 1, 0, 0, 1, 0}, {nullptr, 0, 1, 1, 0, 0, 0, 1}};
  const int32_t cells[2] = {2, any};  // row 0 would need cells 1 and 2
  const int32_t tops[2] = {test_engine_t::top_cell_of(rows[0], cells, 2),
                           test_engine_t::top_cell_of(rows[1], cells, 2)};
  EXPECT_EQ(tops[0], test_engine_t::no_symbol_cell);
  EXPECT_FALSE(test_engine_t::patterns_within_cells(rows, 2, 2));
  EXPECT_TRUE(test_engine_t::patterns_within_cells(rows, 2, 3));
  EXPECT_TRUE(test_engine_t::patterns_within_cells(rows + 1, 1, 2));
  for (const int32_t* given : {static_cast<const int32_t*>(nullptr), &tops[0]}) {
    test_engine_t e;
    e.use_table_for_test(rows, 2, cells, 2, given);
    EXPECT_EQ(e.run({2, 2}), -1);
    EXPECT_EQ(e.reported_tops, std::vector<int32_t>{2});
    EXPECT_EQ(e.table_calls, 0);
  }
}
