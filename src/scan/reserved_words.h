#ifndef FERRULE_SCAN_RESERVED_WORDS_H_
#define FERRULE_SCAN_RESERVED_WORDS_H_

#include <cstdint>
#include <string_view>

#include "scan/token.h"

// A word that the scanner does not hand on as tok_ident.
struct reserved_word_t {
  std::string_view text;
  int32_t code;  // the keyword's token code, or scan_skip_word for a modifier
};

// The keywords of the declaration grammar with their token codes, then the
// modifiers, which the scanner drops; each part in ascending order. This
// is the one list of them: the scanner derives its look-ups from it
// (scan/java_scanner.cc), and the grammar checks that each keyword's code
// is the token named after it and that its rows expect it (parse/grammar.cc).
// A new keyword needs its token code in token.h and its name in the
// grammar's symbol_names as well.
inline constexpr reserved_word_t reserved_words[] = {
    {"class", tok_class},
    {"extends", tok_extends},
    {"implements", tok_implements},
    {"import", tok_import},
    {"interface", tok_interface},
    {"package", tok_package},
    {"throws", tok_throws},
    {"abstract", scan_skip_word},
    {"final", scan_skip_word},
    {"native", scan_skip_word},
    {"private", scan_skip_word},
    {"protected", scan_skip_word},
    {"public", scan_skip_word},
    {"static", scan_skip_word},
    {"strictfp", scan_skip_word},
    {"synchronized", scan_skip_word},
    {"transient", scan_skip_word},
    {"volatile", scan_skip_word},
};

#endif  // FERRULE_SCAN_RESERVED_WORDS_H_
