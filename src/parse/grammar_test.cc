#include "parse/grammar.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check/check_settings.h"
#include "output/classic_report.h"
#include "output/edit_queue.h"
#include "parse/decl.h"
#include "parse/java_parser.h"
#include "scan/lex.h"

namespace {

bool is_error_row(const grammar_rule_t& row) { return row.is_error != 0; }

// The states: row 0 and every row that follows an error row.
std::set<int32_t> group_starts() {
  std::set<int32_t> starts{0};
  for (int32_t i = 0; i + 1 < grammar_row_count; ++i) {
    if (is_error_row(grammar_rules[i]))
      starts.insert(i + 1);
  }
  return starts;
}

}  // namespace

TEST(Grammar, CellsFollowEachOtherInRowOrder) {
  int32_t cells = 0;
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    EXPECT_EQ(grammar_rules[i].pattern_index, cells) << "row " << i;
    EXPECT_GE(grammar_rules[i].length, 1) << "row " << i;
    cells += grammar_rules[i].length;
  }
  EXPECT_EQ(cells, grammar_cell_count);
  EXPECT_EQ(grammar_cell_count, 362);
  EXPECT_EQ(grammar_row_count, 174);
  EXPECT_EQ(sizeof grammar_rules / sizeof grammar_rules[0], 174u);
  EXPECT_EQ(sizeof grammar_cells / sizeof grammar_cells[0], 362u);
}

TEST(Grammar, RowFieldsAreConsistent) {
  int error_rows = 0;
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    const grammar_rule_t& row = grammar_rules[i];
    const int32_t* cells = grammar_cells + row.pattern_index;
    for (int32_t k = 0; k < row.length; ++k) {
      EXPECT_GE(cells[k], tok_eof) << "row " << i;
      EXPECT_LT(cells[k], grammar_symbol_count) << "row " << i;
      EXPECT_NE(cells[k], tok_bad_char) << "row " << i;  // named in no pattern
      // The wildcard is only the kept look-ahead of a mode 2 row, or the
      // cell of an error row.
      if (cells[k] == any_symbol) {
        EXPECT_TRUE(is_error_row(row) || (row.mode == 2 && k == row.length - 1)) << "row " << i;
      }
    }
    if (is_error_row(row)) {
      ++error_rows;
      EXPECT_EQ(row.action, nullptr) << "row " << i;
      EXPECT_EQ(row.next, 0) << "row " << i;
      EXPECT_EQ(row.length, 1) << "row " << i;
      EXPECT_EQ(cells[0], any_symbol) << "row " << i;
      EXPECT_EQ(row.result, 0) << "row " << i;
      EXPECT_EQ(row.mode, 0) << "row " << i;
      EXPECT_EQ(row.read_next, 0) << "row " << i;
      continue;
    }
    EXPECT_GE(row.mode, 0) << "row " << i;
    EXPECT_LE(row.mode, 2) << "row " << i;
    if (row.mode == 0) {
      EXPECT_EQ(row.result, 0) << "row " << i;
      EXPECT_EQ(row.action, nullptr) << "row " << i;
    } else {
      EXPECT_GE(row.result, nt_unit) << "row " << i;
      EXPECT_LT(row.result, grammar_symbol_count) << "row " << i;
    }
    if (row.mode == 2) {
      EXPECT_GE(row.length, 2) << "row " << i;
      EXPECT_EQ(cells[row.length - 1], any_symbol) << "row " << i;
    }
  }
  EXPECT_EQ(error_rows, 44);
  EXPECT_TRUE(is_error_row(grammar_rules[grammar_row_count - 1]));
}

TEST(Grammar, EveryNextStartsAGroupThatEndsInAnErrorRow) {
  std::set<int32_t> starts = group_starts();
  std::set<int32_t> targets{0};  // the parse starts in state 0
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    const grammar_rule_t& row = grammar_rules[i];
    if (is_error_row(row))
      continue;
    EXPECT_TRUE(starts.count(row.next)) << "row " << i << " leads to " << row.next;
    targets.insert(row.next);
  }
  for (int32_t state : targets) {
    int32_t i = state;
    while (i < grammar_row_count && !is_error_row(grammar_rules[i]))
      ++i;
    EXPECT_LT(i, grammar_row_count) << "group " << state;
  }
  // The states that the rows lead to, as the grammar lists them.
  const std::set<int32_t> listed{
      0,   6,   8,   10,  12,  18,  20,  22,  25,  27,  40,  43,  49,  51,
      55,  70,  75,  81,  83,  87,  94,  98,  102, 104, 107, 112, 115, 118,
      123, 126, 131, 135, 140, 147, 151, 154, 156, 158, 163, 168, 171};
  EXPECT_EQ(targets, listed);
}

TEST(Grammar, ActionsSitOnTheirRows) {
  const std::map<rule_action_t, std::vector<int32_t>> rows_of = {
      {on_class_head, {8, 37}},
      {on_interface_head, {10, 36}},
      {on_simple_name, {38}},
      {on_qualified_name, {33, 105}},
      {on_field_name, {28, 35}},
      {on_first_field_name, {81}},
      {on_next_list_item, {27, 32, 66}},
      {on_field_decl, {75, 76, 77, 78}},
      {on_first_param, {34, 62}},
      {on_next_param, {31, 57}},
      {on_method_head, {83}},
      {on_method_head_no_params, {51}},
      {on_ctor_head, {84}},
      {on_ctor_head_no_params, {52}},
      {on_first_throws, {67}},
      {on_method_decl, {131, 133}},
      {on_method_throws_decl, {136, 137}},
      {on_ctor_decl, {151}},
      {on_ctor_throws_decl, {135}},
      {on_body_open, {41, 45, 56, 58, 147, 148}},
      {on_body_close, {118, 119, 120, 121, 123, 124}},
      {on_init_block, {87, 140}},
      {on_package_or_import, {59, 60, 156}},
  };
  std::map<rule_action_t, std::vector<int32_t>> found;
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    if (grammar_rules[i].action != nullptr)
      found[grammar_rules[i].action].push_back(i);
  }
  EXPECT_EQ(found, rows_of);
}

TEST(Grammar, SymbolNamesFollowTheCodes) {
  EXPECT_STREQ(symbol_names[tok_eof], "tok_eof");
  EXPECT_STREQ(symbol_names[tok_block], "tok_block");
  EXPECT_STREQ(symbol_names[nt_unit], "nt_unit");
  EXPECT_STREQ(symbol_names[nt_name], "nt_name");
  EXPECT_STREQ(symbol_names[nt_ctor_head], "nt_ctor_head");
}

namespace {

// What the parser below points at; a base of it, so that it is built
// before the parser.
struct feed_parts_t {
  check_settings_t feed_settings;
  lex_t source;
  edit_queue_t queue;
  std::ostringstream out;
  std::ostringstream err;
  classic_report_t report{out};
};

// A java_parser_t fed from a list of tokens instead of its scanner, over
// the real table and actions. Each row's action is wrapped so that the
// rows applied are recorded; after each token the parser notes the stack
// and the rows applied for it.
class token_feed_parser_t : private feed_parts_t, public java_parser_t {
 public:
  struct token_t {
    int code;
    const char* text;  // for tok_ident
  };
  struct step_t {
    std::vector<int32_t> rows;
    std::string stack;
    int32_t state;
  };

  token_feed_parser_t()
      : java_parser_t(&source, feed_settings, parser_outputs_t{&queue, &report, &out, &err}) {
    source.assign("T.java", "");
    for (int32_t i = 0; i < grammar_row_count; ++i) {
      rows_[i] = grammar_rules[i];
      rows_[i].action = traced_actions()[i];
    }
    // The engine reads the table it is handed, not rule(): hand it these
    // rows in place of the grammar's own.
    use_table(rows_.data(), grammar_row_count, grammar_cells, grammar_cell_count);
  }

  int run(std::vector<token_t> tokens) {
    tokens_ = std::move(tokens);
    next_ = 0;
    steps.clear();
    applied.clear();
    int r = parse();
    note_step();
    return r;
  }

  int next_token(decl_t** value) override {
    if (next_ > 0)
      note_step();
    if (next_ == tokens_.size())
      return tok_eof;
    const token_t& t = tokens_[next_++];
    set_position("T.java", static_cast<int32_t>(next_));
    if (t.code == tok_ident)
      *value = decls.make<name_t>(t.text);
    return t.code;
  }
  void report_error() override { ++errors; }
  const grammar_rule_t* rule(int32_t index) const override {
    if (index < 0 || index >= grammar_row_count)
      return nullptr;
    return &rows_[index];
  }

  std::string output() const { return out.str(); }

  std::vector<step_t> steps;
  std::vector<int32_t> applied;  // rows applied since the last token
  int32_t last_next = 0;
  int errors = 0;

 private:
  template <int32_t R>
  static decl_t* traced(rule_parser_t* parser, uint32_t base) {
    auto* self = static_cast<token_feed_parser_t*>(parser);
    self->applied.push_back(R);
    self->last_next = grammar_rules[R].next;
    rule_action_t action = grammar_rules[R].action;
    return action != nullptr ? action(parser, base) : nullptr;
  }
  template <size_t... I>
  static std::array<rule_action_t, grammar_row_count> make_traced(std::index_sequence<I...>) {
    return {&traced<static_cast<int32_t>(I)>...};
  }
  static const std::array<rule_action_t, grammar_row_count>& traced_actions() {
    static const auto actions = make_traced(std::make_index_sequence<grammar_row_count>());
    return actions;
  }

  void note_step() {
    std::string stack;
    for (uint32_t i = 0; i < stack_size; ++i)
      stack += std::string(i ? " " : "") + symbol_names[symbols[i]];
    steps.push_back({applied, stack, last_next});
    applied.clear();
  }

  std::array<grammar_rule_t, grammar_row_count> rows_;
  std::vector<token_t> tokens_;
  size_t next_ = 0;
};

}  // namespace

TEST(Grammar, WorkedTraceOfClassWithOneField) {
  token_feed_parser_t p;
  // class A { int f; }
  int r = p.run({{tok_class, nullptr},
                 {tok_ident, "A"},
                 {tok_body_open, nullptr},
                 {tok_ident, "int"},
                 {tok_ident, "f"},
                 {tok_semicolon, nullptr},
                 {tok_rbrace, nullptr}});
  const std::string out = p.output();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(p.errors, 0);
  EXPECT_EQ(out.rfind("process class A...\n", 0), 0u) << out;
  static const struct {
    const char* token;
    std::vector<int32_t> rows;
    const char* stack;
    int32_t state;
  } trace[] = {
      {"tok_class", {3}, "tok_class", 8},
      {"tok_ident A", {8}, "nt_class_head", 43},
      {"tok_body_open", {45}, "nt_class_body_start", 87},
      {"tok_ident int", {90, 102}, "nt_class_body_start tok_ident", 27},
      {"tok_ident f", {38, 63}, "nt_class_body_start nt_name tok_ident", 27},
      {"tok_semicolon", {35, 81, 75}, "nt_class_body", 140},
      {"tok_rbrace", {144}, "nt_class_decl", 123},
      {"tok_eof", {124, 161, 16}, "nt_unit", 12},
  };
  ASSERT_EQ(p.steps.size(), std::size(trace));
  for (size_t i = 0; i < std::size(trace); ++i) {
    EXPECT_EQ(p.steps[i].rows, trace[i].rows) << trace[i].token;
    EXPECT_EQ(p.steps[i].stack, trace[i].stack) << trace[i].token;
    EXPECT_EQ(p.steps[i].state, trace[i].state) << trace[i].token;
  }
  EXPECT_EQ(p.nesting_depth, 0);
}

// Random token streams, most of them inside a class body, never get the
// engine stuck, never leave it with two reports, and keep the nesting
// depth in range. Under the sanitizers this also checks that every action
// finds the kinds of records it expects on the stack.
TEST(Grammar, RandomTokenStreamsEndInAcceptOrOneError) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> code(tok_dot, tok_block);
  std::uniform_int_distribution<int> length(0, 24);
  const char* const words[] = {"a", "b", "java", "C"};
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::vector<token_feed_parser_t::token_t> tokens;
    if (round % 4 != 0) {
      tokens.push_back({round % 8 == 1 ? tok_interface : tok_class, nullptr});
      tokens.push_back({tok_ident, "X"});
      tokens.push_back({tok_body_open, nullptr});
    }
    int n = length(random);
    for (int k = 0; k < n; ++k) {
      int c = code(random);
      if (c == tok_bad_char && k % 3 != 0)
        c = tok_ident;  // identifiers often, bad characters rarely
      tokens.push_back({c, words[k % 4]});
    }
    token_feed_parser_t p;
    int r = p.run(tokens);
    ASSERT_TRUE(r == 0 || r == -1) << "round " << round;
    ASSERT_EQ(p.errors, r == 0 ? 0 : 1) << "round " << round;
    ASSERT_GE(p.nesting_depth, 0);
    if (r == 0)
      ++accepted;
  }
  EXPECT_GT(accepted, 0);
}
