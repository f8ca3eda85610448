// The pattern-matching shift-reduce engine. There are no parse tables: a
// state is the index of the row at which the search for a matching rule
// begins. After every token is shifted, run_rules tries the rows of the
// current state in order, comparing each row's pattern with the top of the
// stack; the first row that matches runs its action (if any) on the
// matched entries, replaces them by its result symbol (mode 1) or by the
// result with the last matched entry kept above it (mode 2), and names the
// next state. A row with read_next asks for the next token; one without it
// goes on matching against the same stack. Every group of rows ends in an
// error row that matches anything.
//
// A derived class may hand its table to the engine once (use_table), which
// then reads rows and cells directly instead of through the virtual rule
// and pattern for every row it tries.
//
// The stacks are fixed arrays of stack_capacity entries inside the object,
// so a parse allocates nothing. An input that would need one entry more
// (deep nesting) is a parse error like any other, reported once through
// report_error. Tested by parse/rule_parser_test.cc; the Java table is
// exercised by parse/grammar_test.cc and parse/java_parser_test.cc.

#include "parse/rule_parser.h"

rule_parser_t::rule_parser_t() = default;

rule_parser_t::~rule_parser_t() = default;

int rule_parser_t::next_token(decl_t**) { return 0; }

void rule_parser_t::report_error() {}

const grammar_rule_t* rule_parser_t::rule(int32_t) const { return nullptr; }

const int32_t* rule_parser_t::pattern(int32_t) const { return nullptr; }

int32_t rule_parser_t::end_symbol() const { return 0; }

int rule_parser_t::parse() {
  error_state = 0;
  stack_size = 0;
  pending_file = nullptr;
  pending_line = 0;
  decl_t* value = nullptr;  // the last value a token stored
  int code = next_token(&value);
  int32_t state = 0;
  while (code >= 0) {
    if (!shift(code, value))
      return error_state;
    state = run_rules(state);
    if (error_state != 0)
      return error_state;
    if (code == 0)
      return accept();
    code = next_token(&value);
  }
  return code;
}

bool rule_parser_t::fail() {
  error_state = -1;
  report_error();
  return false;
}

bool rule_parser_t::shift(int32_t code, decl_t* value) {
  if (stack_size == stack_capacity)
    return fail();
  symbols[stack_size] = code;
  values[stack_size] = value;
  pos_files[stack_size] = pending_file;
  pos_lines[stack_size] = pending_line;
  ++stack_size;
  pending_file = nullptr;
  pending_line = 0;
  return true;
}

inline const grammar_rule_t* rule_parser_t::row_at(int32_t index) const {
  if (table_rows_ == nullptr)
    return rule(index);
  if (index < 0 || index >= table_row_count_)
    return nullptr;
  return &table_rows_[index];
}

inline const int32_t* rule_parser_t::cells_at(int32_t index, int32_t length) const {
  if (table_cells_ == nullptr)
    return pattern(index);
  if (index < 0 || index > table_cell_count_ - length)
    return nullptr;
  return &table_cells_[index];
}

bool rule_parser_t::matches(const grammar_rule_t& row) const {
  if (row.length < 0 || static_cast<uint32_t>(row.length) > stack_size)
    return false;
  if (row.length == 0)
    return true;
  const int32_t* cells = cells_at(row.pattern_index, row.length);
  if (cells == nullptr)
    return false;
  // From the top down: the top entry tells most rows apart.
  const int32_t* entries = symbols + (stack_size - row.length);
  for (int32_t k = row.length - 1; k >= 0; --k) {
    if (cells[k] != any_symbol_cell && cells[k] != entries[k])
      return false;
  }
  return true;
}

bool rule_parser_t::match_rule(int32_t row) const {
  const grammar_rule_t* r = row_at(row);
  return r != nullptr && matches(*r);
}

// Kept in its one caller's loop, whose every round begins with it.
__attribute__((always_inline)) inline const grammar_rule_t* rule_parser_t::find_row(
    int32_t state) const {
  if (table_rows_ == nullptr || table_cells_ == nullptr) {
    for (int32_t index = state;; ++index) {
      const grammar_rule_t* row = row_at(index);
      if (row == nullptr || matches(*row))
        return row;
    }
  }
  // The same search over the table in hand, with the bounds and the stack
  // kept in locals.
  const grammar_rule_t* rows = table_rows_;
  const int32_t row_count = table_row_count_;
  const int32_t* cells = table_cells_;
  const int64_t cell_count = table_cell_count_;
  const uint32_t size = stack_size;
  const int32_t* entries_end = symbols + size;
  const int32_t* tops = table_tops_;
  // No row of one cell or more matches an empty stack.
  const int32_t top = size > 0 ? entries_end[-1] : no_symbol_cell;
  auto row_matches = [&](const grammar_rule_t& row) {
    const int32_t length = row.length;
    if (length == 0)
      return true;
    if (static_cast<uint32_t>(length) > size || !pattern_within_cells(row, cell_count))
      return false;
    const int32_t* pattern = cells + row.pattern_index;
    const int32_t* entries = entries_end - length;
    int32_t k = length - 1;  // from the top down: the top tells most rows apart
    while (k >= 0 && (pattern[k] == any_symbol_cell || pattern[k] == entries[k]))
      --k;
    return k < 0;
  };
  const int32_t symbol_count = table_symbol_count_;
  const int32_t column = size == 0 ? symbol_count : top >= 0 && top < symbol_count ? top : -1;
  // With every pattern within the cells, a row of more cells than the
  // stack has entries matches nothing, and the top cell of each row the
  // candidates lead to lets the top through, which leaves the cells below
  // it to compare.
  auto below_top_matches = [&](const grammar_rule_t& row) {
    const uint32_t length = static_cast<uint32_t>(row.length);
    if (length > size)
      return false;
    if (length <= 1)
      return true;
    const int32_t* pattern = cells + row.pattern_index;
    const int32_t* entries = entries_end - length;
    int32_t k = static_cast<int32_t>(length) - 2;
    while (k >= 0 && (pattern[k] == any_symbol_cell || pattern[k] == entries[k]))
      --k;
    return k < 0;
  };
  if (table_candidates_ != nullptr && column >= 0) {
    // From one row whose top cell lets the top through to the next, with
    // either test (a loop of its own for each).
    const int16_t* candidates = table_candidates_;
    const int32_t stride = symbol_count + 1;
    auto first_match = [&](const auto& matches) -> const grammar_rule_t* {
      for (int32_t index = state; index >= 0 && index < row_count; ++index) {
        index = candidates[index * stride + column];
        if (index >= row_count)
          break;
        if (matches(rows[index]))
          return &rows[index];
      }
      return nullptr;
    };
    return table_within_cells_ ? first_match(below_top_matches) : first_match(row_matches);
  }
  for (int32_t index = state; index >= 0 && index < row_count; ++index) {
    if (tops != nullptr && tops[index] != top && tops[index] != any_symbol_cell)
      continue;  // its top cell asks for another symbol
    if (row_matches(rows[index]))
      return &rows[index];
  }
  return nullptr;
}

int32_t rule_parser_t::run_rules(int32_t state) {
  for (;;) {
    // A row the table does not have (a group without its closing error
    // row) ends the parse like an error row instead of reading past it.
    const grammar_rule_t* row = find_row(state);
    if (row == nullptr || row->is_error != 0) {
      fail();
      return 0;
    }
    decl_t* value = nullptr;
    if (row->action != nullptr) {
      value = row->action(this, stack_size - static_cast<uint32_t>(row->length));
      if (error_state != 0)
        return 0;
    }
    if (row->mode != 0 && !reduce(*row, value))
      return 0;
    state = row->next;
    if (row->read_next != 0)
      return state;
  }
}

bool rule_parser_t::reduce(const grammar_rule_t& row, decl_t* value) {
  // Only matched rows are reduced, so length <= stack_size, and the stack
  // is never empty here: run_rules runs after a shift, and a reduction
  // leaves at least one entry.
  bool keep_last = row.mode == 2;
  uint32_t base = stack_size - static_cast<uint32_t>(row.length);
  uint32_t new_size = base + (keep_last ? 2 : 1);
  if (new_size > stack_capacity)
    return fail();
  uint32_t top = stack_size - 1;
  int32_t kept_symbol = symbols[top];
  decl_t* kept_value = values[top];
  const char* kept_file = pos_files[top];
  int32_t kept_line = pos_lines[top];
  symbols[base] = row.result;
  values[base] = value;
  pos_files[base] = pending_file;
  pos_lines[base] = pending_line;
  if (keep_last) {
    symbols[base + 1] = kept_symbol;
    values[base + 1] = kept_value;
    pos_files[base + 1] = kept_file;
    pos_lines[base + 1] = kept_line;
  }
  stack_size = new_size;
  pending_file = nullptr;
  pending_line = 0;
  return true;
}

int rule_parser_t::accept() {
  if (stack_size >= 1 && stack_size < 3 && symbols[0] == end_symbol())
    return 0;
  fail();
  return -1;
}
