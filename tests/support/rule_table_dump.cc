// Writes rule tables as text for the table tests (parse/grammar_test.cc,
// parse/rule_table_test.cc).

#include "support/rule_table_dump.h"

namespace {

// A code with no entry in `names.symbols` prints as its number: with three names, 2 gives the
// third name, while 3 and -1 give "3" and "-1".
std::string symbol_text(int32_t code, const rule_dump_names_t& names) {
  if (code >= 0 && static_cast<size_t>(code) < names.symbols.size())
    return names.symbols[static_cast<size_t>(code)];
  return std::to_string(code);
}

std::string action_text(rule_action_t action, const rule_dump_names_t& names) {
  // The first entry with the same action wins, so a later duplicate never shows.
  for (const named_action_t& named : names.actions) {
    if (named.action == action)
      return named.name;
  }
  return "unnamed";
}

std::string cells_text(const grammar_rule_t& row, std::span<const int32_t> cells,
                       const rule_dump_names_t& names) {
  // The signs are tested before the casts because a negative value wraps as size_t: index -1 with
  // length 1 would sum to 0 and pass the range check. Index 9 with length 2 needs at least 11
  // cells.
  if (row.length < 0 || row.pattern_index < 0 ||
      static_cast<size_t>(row.pattern_index) + static_cast<size_t>(row.length) > cells.size())
  {
    std::string text = "[cells ";
    text.append(std::to_string(row.pattern_index)).append("+");
    text.append(std::to_string(row.length)).append(" outside]");
    return text;
  }
  std::string text = "[";
  // A row of length 0 gives "[]", even when its index equals the number of cells.
  for (int32_t k = 0; k < row.length; ++k) {
    if (k != 0)
      text += ' ';
    text += symbol_text(cells[static_cast<size_t>(row.pattern_index) + static_cast<size_t>(k)], names);
  }
  text += ']';
  return text;
}

// The order of the tests matters: the index is known to lie within `cells` before the cell is
// read.
bool is_plain_error_row(const grammar_rule_t& row, std::span<const int32_t> cells) {
  return row.is_error != 0 && row.action == nullptr && row.next == 0 && row.length == 1 &&
         row.pattern_index >= 0 && static_cast<size_t>(row.pattern_index) < cells.size() &&
         cells[static_cast<size_t>(row.pattern_index)] == rule_parser_t::any_symbol_cell &&
         row.result == 0 && row.mode == 0 && row.read_next == 0;
}

std::string row_text(const grammar_rule_t& row, std::span<const int32_t> cells,
                     const rule_dump_names_t& names) {
  std::string at = " at ";
  at.append(std::to_string(row.pattern_index));
  // One field that differs is enough to get the long form below, so the short form hides no
  // difference between error rows.
  if (is_plain_error_row(row, cells)) {
    std::string error = "error";
    error.append(at);
    return error;
  }
  std::string text;
  if (row.is_error != 0)
    text += "error row ";
  switch (row.mode) {
    case 0:
      text += "match";
      break;
    case 1:
      text += "reduce";
      break;
    case 2:
      text += "keep";
      break;
    default:
      text.append("mode ").append(std::to_string(row.mode));
      break;
  }
  // Result 0 is left out even if symbol 0 has a name; in the cells, code 0 is still printed.
  if (row.result != 0)
    text.append(" ").append(symbol_text(row.result, names));
  text += row.read_next != 0 ? " <- " : " <= ";
  text.append(cells_text(row, cells, names)).append(at);
  text.append(" next ").append(std::to_string(row.next));
  if (row.action != nullptr)
    text.append(" action ").append(action_text(row.action, names));
  return text;
}

}  // namespace

std::string dump_rule_table(std::span<const grammar_rule_t> rows, std::span<const int32_t> cells,
                            const rule_dump_names_t& names) {
  std::string text;
  // Each row ends in a newline, the last included, and an empty table gives an empty string.
  for (size_t i = 0; i < rows.size(); ++i)
    text += std::to_string(i) + ": " + row_text(rows[i], cells, names) + "\n";
  return text;
}
