/*
 * Checks the rule table derived from the Java grammar in two ways: by reading its rows as data,
 * and by running the parser over it. The data tests walk the rows, their pattern cells and the
 * groups of the declaration, and compare rules and actions with lists written out here. The
 * running tests use a parser that takes tokens from a list and notes which rows each token sets
 * off, while the real actions still run. One of them follows a small class token by token, the
 * other feeds in random streams. Rows appear in expectations as rule texts and states as group
 * names, so inserting a row does not shift them.
 */
#include "parse/grammar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check/check_settings.h"
#include "output/classic_report.h"
#include "output/edit_queue.h"
#include "parse/decl.h"
#include "parse/grammar_actions.h"
#include "parse/java_parser.h"
#include "scan/lex.h"
#include "support/rule_table_dump.h"

namespace {

// Function pointers carry no name at run time, so this table supplies them. An action used by a
// row but absent here comes out as "unnamed" in ActionsSitOnTheirRows, and EveryActionHasAName
// searches the dump for that word.
const named_action_t action_names[] = {
    {on_class_head, "on_class_head"},
    {on_interface_head, "on_interface_head"},
    {on_simple_name, "on_simple_name"},
    {on_qualified_name, "on_qualified_name"},
    {on_field_name, "on_field_name"},
    {on_first_field_name, "on_first_field_name"},
    {on_next_list_item, "on_next_list_item"},
    {on_field_decl, "on_field_decl"},
    {on_first_param, "on_first_param"},
    {on_next_param, "on_next_param"},
    {on_method_head, "on_method_head"},
    {on_method_head_no_params, "on_method_head_no_params"},
    {on_ctor_head, "on_ctor_head"},
    {on_ctor_head_no_params, "on_ctor_head_no_params"},
    {on_first_throws, "on_first_throws"},
    {on_method_decl, "on_method_decl"},
    {on_method_throws_decl, "on_method_throws_decl"},
    {on_ctor_decl, "on_ctor_decl"},
    {on_ctor_throws_decl, "on_ctor_throws_decl"},
    {on_body_open, "on_body_open"},
    {on_body_close, "on_body_close"},
    {on_init_block, "on_init_block"},
    {on_package_or_import, "on_package_or_import"},
};

const rule_dump_names_t dump_names{symbol_names, action_names};

std::span<const grammar_rule_t> derived_rows() {
  return {grammar_rules, static_cast<size_t>(grammar_row_count)};
}

std::span<const int32_t> derived_cells() {
  return {grammar_cells, static_cast<size_t>(grammar_cell_count)};
}

bool is_error_row(const grammar_rule_t& row) { return row.is_error != 0; }

// The states: row 0 and every row that follows an error row.
std::set<int32_t> group_starts() {
  // Row 0 has no error row before it, so it is put in by hand.
  std::set<int32_t> starts{0};
  // The bound i + 1 keeps the closing error row from adding a start past the end: with five rows
  // and error rows at 2 and 4, the starts are 0 and 3, not 5.
  for (int32_t i = 0; i + 1 < grammar_row_count; ++i) {
    if (is_error_row(grammar_rules[i]))
      starts.insert(i + 1);
  }
  return starts;
}

// The rule of a row, as "R -> P" (mode 1), "R -> P, keep X" (mode 2) or
// "match P" (mode 0).
std::string rule_text(const grammar_rule_t& row) {
  std::string pattern;
  // The last cell of a mode 2 row is the look-ahead that stays on the stack, so it is not part of
  // what is reduced. A mode 2 row with the cells nt_name, tok_ident, any_symbol has length 3 and
  // reduced 2, which gives "nt_field_name -> nt_name tok_ident, keep any_symbol".
  const int32_t reduced = row.mode == 2 ? row.length - 1 : row.length;
  for (int32_t k = 0; k < reduced; ++k)
    pattern += std::string(k != 0 ? " " : "") + symbol_names[grammar_cells[row.pattern_index + k]];
  // Must come before the result is read: a mode 0 row reduces nothing and holds result 0, which
  // would print as tok_eof.
  if (row.mode == 0)
    return "match " + pattern;
  std::string text = std::string(symbol_names[row.result]) + " -> " + pattern;
  if (row.mode == 2)
    text += std::string(", keep ") + symbol_names[grammar_cells[row.pattern_index + reduced]];
  return text;
}

}  // namespace

TEST(Grammar, EveryActionHasAName) {
  // The dump covers the whole table, so one unregistered action anywhere in it is enough to fail.
  const std::string derived = dump_rule_table(derived_rows(), derived_cells(), dump_names);
  EXPECT_EQ(derived.find("unnamed"), std::string::npos);
}

TEST(Grammar, CellsFollowEachOtherInRowOrder) {
  // The running sum of the lengths so far, which is where the next row's cells must begin. Rows of
  // lengths 2, 3 and 1 would have pattern_index 0, 2 and 5, and a cell count of 6.
  int32_t cells = 0;
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    EXPECT_EQ(grammar_rules[i].pattern_index, cells) << "row " << i;
    EXPECT_GE(grammar_rules[i].length, 1) << "row " << i;
    cells += grammar_rules[i].length;
  }
  EXPECT_EQ(cells, grammar_cell_count);
}

TEST(Grammar, RowFieldsAreConsistent) {
  int error_rows = 0;
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    const grammar_rule_t& row = grammar_rules[i];
    const int32_t* cells = grammar_cells + row.pattern_index;
    // Runs before the error rows are split off below, so their cells are held to the same range.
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
    // An error row matches whatever is on top of the stack and carries nothing else: one wildcard
    // cell, with every other field zero or null. The checks after this block apply to ordinary
    // rows only.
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
    // A match row only moves the search to another state. With no reduction there is no result
    // symbol, and no action to compute a value for one.
    if (row.mode == 0) {
      EXPECT_EQ(row.result, 0) << "row " << i;
      EXPECT_EQ(row.action, nullptr) << "row " << i;
    } else {
      EXPECT_GE(row.result, nt_unit) << "row " << i;
      EXPECT_LT(row.result, grammar_symbol_count) << "row " << i;
    }
    // At least one cell to reduce and the kept one behind it; with length 1 the rule would reduce
    // an empty pattern.
    if (row.mode == 2) {
      EXPECT_GE(row.length, 2) << "row " << i;
      EXPECT_EQ(cells[row.length - 1], any_symbol) << "row " << i;
    }
  }
  // One error row closes each group of the declaration.
  int groups = 0;
  for (const grammar_line_t& line : grammar_lines)
    groups += line.kind == grammar_line_t::group_line ? 1 : 0;
  EXPECT_EQ(error_rows, groups);
  // Together with the equal counts above, this makes sure that the last group is closed too, so a
  // search inside it cannot run off the table.
  EXPECT_TRUE(is_error_row(grammar_rules[grammar_row_count - 1]));
}

TEST(Grammar, EveryNextStartsAGroupThatEndsInAnErrorRow) {
  const std::set<int32_t> starts = group_starts();
  std::set<int32_t> targets{0};  // the parse starts in state 0
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    const grammar_rule_t& row = grammar_rules[i];
    if (is_error_row(row))
      continue;
    // A next that pointed into the middle of a group would skip that group's first rows, and with
    // them the patterns meant to win.
    EXPECT_TRUE(starts.count(row.next)) << "row " << i << " leads to " << row.next;
    targets.insert(row.next);
  }
  for (int32_t state : targets) {
    // Follows the group as a search that matches nothing would, row by row to its error row.
    // Reaching grammar_row_count means that the group has no end.
    int32_t i = state;
    while (i < grammar_row_count && !is_error_row(grammar_rules[i]))
      ++i;
    EXPECT_LT(i, grammar_row_count) << "group " << state;
  }
  // The groups of the declaration begin where the derived table's do, and
  // the rows lead to every one of them but these, which are dead.
  std::set<int32_t> declared;
  std::set<std::string> unreached;
  for (const grammar_line_t& line : grammar_lines) {
    if (line.kind != grammar_line_t::group_line)
      continue;
    const int32_t state = rule_state_row(grammar_lines, line.name);
    declared.insert(state);
    // A group counts as reached when any row names it as next, including a row of the group itself
    // or of a dead group.
    if (targets.count(state) == 0)
      unreached.insert(std::string(line.name));
  }
  // The two sets come from different sources, the group lines of the declaration and the error
  // rows of the derived table, so a fault in the derivation shows as a difference.
  EXPECT_EQ(declared, starts);
  // Compared as an exact set: the test fails when a new group has no row leading to it, and also
  // when a row begins to lead to one of these.
  const std::set<std::string> dead{"unused_after_class_head", "unused_after_nested_interface",
                                   "unused_after_interface_member"};
  EXPECT_EQ(unreached, dead);
}

TEST(Grammar, ActionsSitOnTheirRows) {
  // The expected rules of each action, as rule_text spells them. A row that reduces at once and
  // one that first keeps a look-ahead are separate rules, told apart by ", keep any_symbol".
  // Changing which rows name an action means changing this list.
  const std::map<std::string, std::set<std::string>> rules_of = {
      {"on_class_head",
       {"nt_class_head -> tok_class tok_ident",
        "nt_class_head -> tok_class tok_ident, keep any_symbol"}},
      {"on_interface_head",
       {"nt_interface_head -> tok_interface tok_ident",
        "nt_interface_head -> tok_interface tok_ident, keep any_symbol"}},
      {"on_simple_name", {"nt_name -> tok_ident, keep any_symbol"}},
      {"on_qualified_name",
       {"nt_name -> nt_name tok_dot tok_ident",
        "nt_name -> nt_name tok_dot tok_ident, keep any_symbol"}},
      {"on_field_name",
       {"nt_field_name -> nt_name tok_ident tok_initializer",
        "nt_field_name -> nt_name tok_ident, keep any_symbol"}},
      {"on_first_field_name", {"nt_field_names -> nt_field_name, keep any_symbol"}},
      {"on_next_list_item",
       {"nt_field_names -> nt_field_names tok_comma tok_ident tok_initializer",
        "nt_field_names -> nt_field_names tok_comma tok_ident, keep any_symbol",
        "nt_throws_list -> nt_throws_list tok_comma nt_name, keep any_symbol"}},
      {"on_field_decl",
       {"nt_class_body -> nt_class_body_start nt_field_names tok_semicolon",
        "nt_class_body -> nt_class_body nt_field_names tok_semicolon",
        "nt_interface_body -> nt_interface_body_start nt_field_names tok_semicolon",
        "nt_interface_body -> nt_interface_body nt_field_names tok_semicolon"}},
      {"on_first_param",
       {"nt_param_list -> tok_lparen nt_name tok_ident",
        "nt_param_list -> tok_lparen nt_name tok_ident, keep any_symbol"}},
      {"on_next_param",
       {"nt_param_list -> nt_param_list tok_comma nt_name tok_ident",
        "nt_param_list -> nt_param_list tok_comma nt_name tok_ident, keep any_symbol"}},
      {"on_method_head", {"nt_method_head -> nt_name tok_ident nt_param_list tok_rparen"}},
      {"on_method_head_no_params",
       {"nt_method_head -> nt_name tok_ident tok_lparen tok_rparen"}},
      {"on_ctor_head", {"nt_ctor_head -> tok_ident nt_param_list tok_rparen"}},
      {"on_ctor_head_no_params", {"nt_ctor_head -> tok_ident tok_lparen tok_rparen"}},
      {"on_first_throws", {"nt_throws_list -> tok_throws nt_name, keep any_symbol"}},
      {"on_method_decl",
       {"nt_method_decl -> nt_method_head tok_block",
        "nt_bodiless_method -> nt_method_head tok_semicolon"}},
      {"on_method_throws_decl",
       {"nt_method_decl -> nt_method_head nt_throws_list tok_block",
        "nt_bodiless_method -> nt_method_head nt_throws_list tok_semicolon"}},
      {"on_ctor_decl", {"nt_ctor_decl -> nt_ctor_head tok_block"}},
      {"on_ctor_throws_decl", {"nt_ctor_decl -> nt_ctor_head nt_throws_list tok_block"}},
      {"on_body_open",
       {"nt_interface_body_start -> nt_interface_head tok_body_open",
        "nt_class_body_start -> nt_class_head tok_body_open",
        "nt_interface_body_start -> nt_interface_head tok_extends nt_name tok_body_open",
        "nt_class_body_start -> nt_class_head tok_extends nt_name tok_body_open",
        "nt_class_body_start -> nt_class_head tok_extends nt_name nt_implements_list tok_body_open",
        "nt_class_body_start -> nt_class_head nt_implements_list tok_body_open",
        "nt_interface_body_start -> nt_interface_head nt_implements_list tok_body_open"}},
      {"on_body_close",
       {"nt_type_decl -> nt_interface_decl tok_semicolon",
        "nt_interface_body -> nt_interface_body_start nt_interface_decl, keep any_symbol",
        "nt_interface_body -> nt_interface_body nt_interface_decl, keep any_symbol",
        "nt_type_decl -> nt_interface_decl, keep any_symbol",
        "nt_interface_body -> nt_interface_body_start nt_class_decl, keep any_symbol",
        "nt_interface_body -> nt_interface_body nt_class_decl, keep any_symbol",
        "nt_type_decl -> nt_class_decl tok_semicolon",
        "nt_type_decl -> nt_class_decl, keep any_symbol"}},
      {"on_init_block",
       {"nt_class_body -> nt_class_body_start tok_block",
        "nt_class_body -> nt_class_body tok_block"}},
      {"on_package_or_import",
       {"nt_import_decl -> tok_import nt_name tok_semicolon",
        "nt_package_decl -> tok_package nt_name tok_semicolon",
        "nt_import_decl -> tok_import nt_name tok_dot tok_star tok_semicolon"}},
  };
  std::map<std::string, std::set<std::string>> found;
  for (int32_t i = 0; i < grammar_row_count; ++i) {
    const grammar_rule_t& row = grammar_rules[i];
    // Rows without an action are outside this test, such as the one that reduces nt_class_body
    // tok_rbrace to nt_class_decl.
    if (row.action == nullptr)
      continue;
    // Stays in place when no entry matches. As rules_of has no such key, the comparison at the end
    // then fails.
    std::string name = "unnamed";
    for (const named_action_t& named : action_names) {
      if (named.action == row.action)
        name = named.name;
    }
    // The set would swallow a repeated rule without a trace, so the result of the insertion is
    // checked: false means that the same action already sits on a row with the same text.
    EXPECT_TRUE(found[name].insert(rule_text(row)).second) << "two rows of " << rule_text(row);
  }
  EXPECT_EQ(found, rules_of);
}

TEST(Grammar, SymbolNamesFollowTheCodes) {
  // The checks touch both ends of each range: codes 0 and 20 for the tokens, 21 and 43 for the
  // nonterminals. A name added or dropped between them shifts the later ones and shows up here.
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
  // Not called settings, since java_parser_t has a member of that name and the derived class would
  // then find two.
  check_settings_t feed_settings;
  lex_t source;
  edit_queue_t queue;
  std::ostringstream out;
  std::ostringstream err;
  // Declared after out, because members are built in declaration order and the report is handed
  // that stream when it is built.
  classic_report_t report{out};
};

// A java_parser_t fed from a list of tokens instead of its scanner, over
// the real table and actions. It serves the engine copies of the rows
// whose action records the row applied before it runs the row's own
// action; after each token the parser notes the stack and the rows
// applied for it.
class token_feed_parser_t : private feed_parts_t, public java_parser_t {
 public:
  struct token_t {
    int code;
    const char* text;  // for tok_ident
  };
  // What one token led to: the rows applied until the next token was asked for, the stack at that
  // point as symbol names from bottom to top, and the next of the last row applied.
  struct step_t {
    std::vector<int32_t> rows;
    std::string stack;
    int32_t state;
  };

  token_feed_parser_t()
      : java_parser_t(&source, feed_settings, parser_outputs_t{&queue, &report, &out, &err}) {
    // Gives the source a name but no text; the tokens come from run() by way of next_token.
    source.assign("T.java", "");
    // Copies, because the real rows are constant. Every copy gets traced as its action, also where
    // the real row has none, so that match rows are recorded as well.
    rows_.assign(grammar_rules, grammar_rules + grammar_row_count);
    for (grammar_rule_t& row : rows_)
      row.action = traced;
    // Handed no table, the engine asks rule() for each row it tries, in
    // order, and runs the action of the first that matches: the row that
    // rule() served last.
    use_table(nullptr, 0, nullptr, 0);
  }

  // Parses one list of tokens and returns what parse() returns. The counters errors and last_next
  // are not reset here, so the tests build a new parser for each stream.
  int run(std::vector<token_t> tokens) {
    tokens_ = std::move(tokens);
    next_ = 0;
    steps.clear();
    applied.clear();
    int r = parse();
    // next_token notes a token only when the following one is asked for, so the last step is noted
    // here. Seven tokens thus give eight steps, the eighth for tok_eof.
    note_step();
    return r;
  }

  int next_token(decl_t** value) override {
    // On the first call there is no earlier token whose rows could be noted.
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
  // Counts instead of writing the message, so a test can tell one report from two.
  void report_error() override { ++errors; }
  const grammar_rule_t* rule(int32_t index) const override {
    if (index < 0 || index >= grammar_row_count)
      return nullptr;
    // The engine tries rows in order and stops at the first match, so when an action runs this is
    // the index of its row. The member is mutable because rule() is const.
    served_ = index;
    return &rows_[static_cast<size_t>(index)];
  }

  std::string output() const { return out.str(); }

  std::vector<step_t> steps;
  std::vector<int32_t> applied;  // rows applied since the last token
  // Keeps its value when a token applies no row, since the state has not moved then.
  int32_t last_next = 0;
  int errors = 0;

 private:
  // Static, since a row holds a plain function pointer; the object is recovered from the parser
  // argument. The row's number leads to the real action, which gets the same base and whose value
  // is passed back, so the parse builds the same records as without the tracing.
  static decl_t* traced(rule_parser_t* parser, uint32_t base) {
    auto* self = static_cast<token_feed_parser_t*>(parser);
    const int32_t row = self->served_;
    self->applied.push_back(row);
    self->last_next = grammar_rules[row].next;
    rule_action_t action = grammar_rules[row].action;
    return action != nullptr ? action(parser, base) : nullptr;
  }

  void note_step() {
    std::string stack;
    for (uint32_t i = 0; i < stack_size; ++i)
      stack += std::string(i ? " " : "") + symbol_names[symbols[i]];
    steps.push_back({applied, stack, last_next});
    // The next step must start empty, or it would repeat the rows of this one.
    applied.clear();
  }

  std::vector<grammar_rule_t> rows_;
  mutable int32_t served_ = -1;  // the row rule() served last
  std::vector<token_t> tokens_;
  size_t next_ = 0;
};

}  // namespace

// Shows that one token may apply several rows. The semicolon first serves as look-ahead while the
// name before it becomes nt_field_name and then nt_field_names, and only the third row takes it
// off the stack.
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
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // output begins with the announcement.
  EXPECT_EQ(out.rfind("process class A...\n", 0), 0u) << out;
  // The rows applied after each token, by their rules, and the state the
  // search goes on at, by its name.
  static const struct {
    const char* token;
    // In the order applied. A match row leaves the stack as it is and only changes the state,
    // which is why "int" has two of them in a row.
    std::vector<std::string> rows;
    const char* stack;
    const char* state;
  } trace[] = {
      {"tok_class", {"match tok_class"}, "tok_class", "class_keyword"},
      {"tok_ident A", {"nt_class_head -> tok_class tok_ident"}, "nt_class_head", "class_head"},
      {"tok_body_open", {"nt_class_body_start -> nt_class_head tok_body_open"},
       "nt_class_body_start", "class_body_start"},
      {"tok_ident int", {"match nt_class_body_start tok_ident", "match tok_ident"},
       "nt_class_body_start tok_ident", "ident"},
      {"tok_ident f", {"nt_name -> tok_ident, keep any_symbol", "match nt_name tok_ident"},
       "nt_class_body_start nt_name tok_ident", "ident"},
      {"tok_semicolon",
       {"nt_field_name -> nt_name tok_ident, keep any_symbol",
        "nt_field_names -> nt_field_name, keep any_symbol",
        "nt_class_body -> nt_class_body_start nt_field_names tok_semicolon"},
       "nt_class_body", "class_body"},
      {"tok_rbrace", {"nt_class_decl -> nt_class_body tok_rbrace"}, "nt_class_decl", "class_decl"},
      {"tok_eof",
       {"nt_type_decl -> nt_class_decl, keep any_symbol", "nt_unit -> nt_type_decl, keep any_symbol",
        "nt_unit -> nt_unit tok_eof"},
       "nt_unit", "unit"},
  };
  // An assertion, because the loop below indexes the steps by the length of the trace.
  ASSERT_EQ(p.steps.size(), std::size(trace));
  for (size_t i = 0; i < std::size(trace); ++i) {
    std::vector<std::string> rows;
    for (int32_t row : p.steps[i].rows)
      rows.push_back(rule_text(grammar_rules[row]));
    EXPECT_EQ(rows, trace[i].rows) << trace[i].token;
    EXPECT_EQ(p.steps[i].stack, trace[i].stack) << trace[i].token;
    EXPECT_EQ(p.steps[i].state, rule_state_row(grammar_lines, trace[i].state)) << trace[i].token;
  }
  // The depth rose to 1 at tok_body_open and falls back only at tok_eof, when nt_class_decl is
  // reduced to nt_type_decl and on_body_close runs.
  EXPECT_EQ(p.nesting_depth, 0);
}

// Random token streams, most of them inside a class body, never get the
// engine stuck, never leave it with two reports, and keep the nesting
// depth in range. Under the sanitizers this also checks that every action
// finds the kinds of records it expects on the stack.
TEST(Grammar, RandomTokenStreamsEndInAcceptOrOneError) {
  // A fixed seed, so a failing round number can be run again with the same standard library.
  std::mt19937 random(12345);
  // Codes 2 to 20: tok_eof is left to the end of the list, and any_symbol is a wildcard of the
  // patterns, not a token.
  std::uniform_int_distribution<int> code(tok_dot, tok_block);
  std::uniform_int_distribution<int> length(0, 24);
  const char* const words[] = {"a", "b", "java", "C"};
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::vector<token_feed_parser_t::token_t> tokens;
    // Of every eight rounds, 0 and 4 start bare, 1 opens an interface and the other five open a
    // class. Over 20000 rounds that is 5000, 2500 and 12500.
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
      // Each token gets a word, but next_token reads it only for tok_ident.
      tokens.push_back({c, words[k % 4]});
    }
    token_feed_parser_t p;
    int r = p.run(tokens);
    ASSERT_TRUE(r == 0 || r == -1) << "round " << round;
    // Ties the result to the reports: none on success, exactly one on failure.
    ASSERT_EQ(p.errors, r == 0 ? 0 : 1) << "round " << round;
    ASSERT_GE(p.nesting_depth, 0);
    if (r == 0)
      ++accepted;
  }
  // Keeps the test from passing on failures alone, which would leave the accepting path untried.
  EXPECT_GT(accepted, 0);
}
