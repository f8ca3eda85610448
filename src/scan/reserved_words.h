#ifndef FERRULE_SCAN_RESERVED_WORDS_H_
#define FERRULE_SCAN_RESERVED_WORDS_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "scan/char_class.h"
#include "scan/token.h"

// A word that the scanner does not hand on as tok_ident.
struct reserved_word_t {
  std::string_view text;
  int32_t code;  // the keyword's token code, or scan_skip_word for a modifier
};

// The keywords of the declaration grammar with their token codes, then the
// modifiers, which the scanner drops. This is the one list of them: the
// scanner's look-up below is derived from it, and the grammar checks at
// compile time that each keyword's code is the token named after it and
// that its rows expect it (parse/grammar.cc). A new keyword needs its
// token code in token.h and its name in the grammar's symbol_names too.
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

// Reserved words are shorter than this, so that their lengths fit the bits
// of reserved_lengths.
constexpr size_t reserved_word_limit = 16;

// Bit n of the entry for a byte: some reserved word of n bytes begins with
// it. Lets most words skip the comparisons.
inline constexpr std::array<uint16_t, 256> reserved_lengths = [] {
  std::array<uint16_t, 256> lengths{};
  for (const reserved_word_t& word : reserved_words)
    lengths[static_cast<uint8_t>(word.text[0])] |= static_cast<uint16_t>(1u << word.text.size());
  return lengths;
}();

// The code of `word`: a keyword's token code, scan_skip_word for a
// modifier, else tok_ident. Matching is exact and case-sensitive.
constexpr int32_t reserved_word_code(std::string_view word) {
  if (word.empty() || word.size() >= reserved_word_limit)
    return tok_ident;
  const uint16_t lengths = reserved_lengths[static_cast<uint8_t>(word[0])];
  if ((lengths & (1u << word.size())) == 0)
    return tok_ident;
  for (const reserved_word_t& r : reserved_words) {
    if (r.text.size() == word.size() && r.text[0] == word[0] && r.text == word)
      return r.code;
  }
  return tok_ident;
}

namespace reserved_words_detail {

// True when every word is a word the scanner can read (a word start, then
// word characters) and shorter than reserved_word_limit, and no word
// comes twice.
constexpr bool well_formed() {
  for (size_t i = 0; i < std::size(reserved_words); ++i) {
    const std::string_view text = reserved_words[i].text;
    if (text.empty() || text.size() >= reserved_word_limit || !is_word_start(text[0]))
      return false;
    for (char c : text) {
      if (!is_word_char(c))
        return false;
    }
    for (size_t j = 0; j < i; ++j) {
      if (reserved_words[j].text == text)
        return false;
    }
  }
  return true;
}

}  // namespace reserved_words_detail

static_assert(reserved_words_detail::well_formed(),
              "reserved words are distinct words of fewer than 16 bytes");

#endif  // FERRULE_SCAN_RESERVED_WORDS_H_
