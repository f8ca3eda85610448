#ifndef FERRULE_PARSE_RULE_PARSER_H_
#define FERRULE_PARSE_RULE_PARSER_H_

#include <cstdint>

class decl_t;
class rule_parser_t;

// An action of a rule row: called with the parser and the stack index of
// the first matched entry; returns the value of the result entry.
using rule_action_t = decl_t* (*)(rule_parser_t* parser, uint32_t base);

// One row of a rule table.
struct grammar_rule_t {
  rule_action_t action;   // or null
  int32_t next;           // row at which the search continues
  int32_t length;         // number of top stack entries matched
  int32_t pattern_index;  // first of `length` pattern cells
  int32_t result;         // symbol replacing the matched entries
  int32_t mode;           // 0 none, 1 reduce all, 2 reduce all but the last
  int32_t read_next;      // nonzero: take the next token after this row
  int32_t is_error;       // nonzero: the row reports a parse error
};

// A grammar-independent shift-reduce engine driven by a table of pattern
// rows. A derived class supplies the tokens, the table, the end symbol and
// the error message.
class rule_parser_t {
 public:
  static constexpr uint32_t stack_capacity = 512;
  // The pattern cell that matches every symbol.
  static constexpr int32_t any_symbol_cell = 1;
  // The top cell of a row that matches nothing: no symbol is negative.
  static constexpr int32_t no_symbol_cell = -1;

  // Whether a row of one cell or more has its pattern among the first
  // `cell_count` cells (a row of a negative length has none).
  static constexpr bool pattern_within_cells(const grammar_rule_t& row, int64_t cell_count) {
    return row.length > 0 && row.pattern_index >= 0 &&
           static_cast<int64_t>(row.pattern_index) + row.length <= cell_count;
  }

  // What a row asks of the top stack entry (its last pattern cell):
  // any_symbol_cell for a row of no cells, which matches every stack, and
  // no_symbol_cell for one whose pattern is not among the first
  // `cell_count` cells of `cells`, which matches none.
  static constexpr int32_t top_cell_of(const grammar_rule_t& row, const int32_t* cells,
                                       int64_t cell_count) {
    if (row.length == 0)
      return any_symbol_cell;
    if (!pattern_within_cells(row, cell_count))
      return no_symbol_cell;
    return cells[row.pattern_index + row.length - 1];
  }

  // Fills out[row * (symbol_count + 1) + column], for each of the
  // `row_count` rows and each symbol on top of the stack (column
  // symbol_count: the stack is empty), with the first row from `row` on
  // whose top cell (`tops`, as top_cell_of gives it) lets that top through,
  // or with row_count when none does. A row whose top cell matches nothing
  // is never one; for an empty stack only those whose top cell is
  // any_symbol_cell are.
  static constexpr void fill_candidates(const int32_t* tops, int32_t row_count,
                                        int32_t symbol_count, int16_t* out) {
    const int32_t stride = symbol_count + 1;
    for (int32_t row = row_count - 1; row >= 0; --row) {
      for (int32_t column = 0; column < stride; ++column) {
        const bool lets_through =
            tops[row] == any_symbol_cell || (column < symbol_count && tops[row] == column);
        const int32_t after = row + 1 < row_count ? out[(row + 1) * stride + column] : row_count;
        out[row * stride + column] = static_cast<int16_t>(lets_through ? row : after);
      }
    }
  }

  // Whether the pattern of every one of the `row_count` rows lies among
  // the first `cell_count` cells (a row of no cells has none): then a
  // search need not ask for each row it tries.
  static constexpr bool patterns_within_cells(const grammar_rule_t* rows, int32_t row_count,
                                              int64_t cell_count) {
    for (int32_t i = 0; i < row_count; ++i) {
      if (rows[i].length != 0 && !pattern_within_cells(rows[i], cell_count))
        return false;
    }
    return true;
  }

  rule_parser_t();
  rule_parser_t(const rule_parser_t&) = delete;
  rule_parser_t& operator=(const rule_parser_t&) = delete;
  virtual ~rule_parser_t();

  // Returns the next token code (0 at the end of input) or a negative code
  // to stop; may store the token's value in *value.
  virtual int next_token(decl_t** value);
  // Prints a parse-error message.
  virtual void report_error();
  virtual const grammar_rule_t* rule(int32_t index) const;
  virtual const int32_t* pattern(int32_t index) const;
  virtual int32_t end_symbol() const;

  // Runs a whole parse: 0 when the input was accepted, -1 after a reported
  // parse error, or the negative code with which next_token stopped. An
  // input that would need more than stack_capacity entries is a reported
  // parse error; nothing is written past the stacks.
  int parse();

  // Position given to the next entry pushed or reduced.
  void set_position(const char* file, int32_t line) {
    pending_file = file;
    pending_line = line;
  }

  // The stack. Actions read values[base + k] and symbols[base + k].
  int32_t error_state = 0;                 // 0, or -1 after a parse error
  uint32_t stack_size = 0;                 // entries on the stack
  int32_t symbols[stack_capacity]{};       // symbol of each entry
  decl_t* values[stack_capacity]{};        // value of each entry, or null
  const char* pos_files[stack_capacity]{}; // file name of each position
  int32_t pos_lines[stack_capacity]{};     // line of each position
  const char* pending_file = nullptr;
  int32_t pending_line = 0;

 protected:
  // Hands the engine the derived class's rule table and pattern cells,
  // constant data that must outlive the parser. The engine then reads rows
  // and cells there directly, as rule and pattern would serve them (an
  // index outside the table is no row, a pattern outside the cells matches
  // nothing), instead of calling them for every row it tries. `tops`, when
  // given, holds top_cell_of of each row: the search then passes over the
  // rows whose top cell cannot match in one dense array. `candidates`, when
  // given with the tops, is fill_candidates of them for symbols 0 to
  // symbol_count - 1: the search then goes from one row that may match to
  // the next without reading those between (a top outside those symbols
  // is searched through the tops). `within_cells` tells that
  // patterns_within_cells holds for the table (a compiled grammar asserts
  // it): a row the candidates lead to then needs no look at its bounds or
  // its top cell.
  void use_table(const grammar_rule_t* rows, int32_t row_count,
                 const int32_t* cells, int32_t cell_count, const int32_t* tops = nullptr,
                 const int16_t* candidates = nullptr, int32_t symbol_count = 0,
                 bool within_cells = false) {
    table_rows_ = rows;
    table_row_count_ = row_count;
    table_cells_ = cells;
    table_cell_count_ = cell_count;
    table_tops_ = tops;
    table_candidates_ = tops != nullptr ? candidates : nullptr;
    table_symbol_count_ = symbol_count;
    table_within_cells_ = within_cells;
  }

  // Pushes an entry with the pending position; false (after reporting a
  // parse error) when the stack is full.
  bool shift(int32_t code, decl_t* value);
  // Applies rows from `state` on until one reads the next token; returns
  // the state for that token, or 0 with error_state set after an error.
  int32_t run_rules(int32_t state);
  // True when row `row` exists and its pattern matches the top entries.
  bool match_rule(int32_t row) const;
  // Replaces the matched entries of `row` by its result with `value` (and
  // for mode 2 the former top entry above it); false (after reporting a
  // parse error) when the kept entry would not fit.
  bool reduce(const grammar_rule_t& row, decl_t* value);
  // At end of input: 0 when one or two entries are left with the end
  // symbol at the bottom, else -1 after reporting a parse error.
  int accept();

 private:
  bool matches(const grammar_rule_t& row) const;
  // The first row from `state` on whose pattern matches the top entries;
  // null when the table ends first.
  const grammar_rule_t* find_row(int32_t state) const;
  // Row `index`, from the table handed over by use_table or else from
  // rule; null when there is none.
  const grammar_rule_t* row_at(int32_t index) const;
  // The `length` cells from `index`, from the table or else from pattern;
  // null when there are none.
  const int32_t* cells_at(int32_t index, int32_t length) const;
  // Sets error_state to -1 and reports the error; returns false.
  bool fail();

  const grammar_rule_t* table_rows_ = nullptr;  // or null: use rule
  int32_t table_row_count_ = 0;
  const int32_t* table_cells_ = nullptr;        // or null: use pattern
  int32_t table_cell_count_ = 0;
  const int32_t* table_tops_ = nullptr;         // or null: every row is tried
  const int16_t* table_candidates_ = nullptr;   // or null: the tops are read
  int32_t table_symbol_count_ = 0;              // the candidates' columns but one
  bool table_within_cells_ = false;             // patterns_within_cells holds
};

#endif  // FERRULE_PARSE_RULE_PARSER_H_
