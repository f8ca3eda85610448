#ifndef FERRULE_SCAN_RESERVED_WORDS_H_
#define FERRULE_SCAN_RESERVED_WORDS_H_

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "scan/char_class.h"
#include "scan/declaration_attributes.h"
#include "scan/token.h"

// A word that the scanner does not hand on as tok_ident.
struct reserved_word_t {
  std::string_view text;
  // The keyword's token code, scan_skip_word for a modifier, or
  // scan_contextual for a word read by what follows it.
  int32_t code;
  modifier_set_t modifier = 0;  // a modifier's bit (scan/declaration_attributes.h)
};

// The keywords of the declaration grammar with their token codes, then the
// modifiers, which the scanner drops. This and modern_extra_words below
// are the only lists of them: the scanner's look-ups below are derived
// from them, and each grammar checks at compile time that each keyword's
// code is the token named after it and that its rows expect it
// (parse/grammar.cc for this list, parse/modern_grammar.cc for both). A
// new keyword needs its token code in token.h and its name in the
// grammars' symbol names too.
inline constexpr reserved_word_t reserved_words[] = {
    {"class", tok_class},
    {"extends", tok_extends},
    {"implements", tok_implements},
    {"import", tok_import},
    {"interface", tok_interface},
    {"package", tok_package},
    {"throws", tok_throws},
    {"abstract", scan_skip_word, modifier_abstract},
    {"final", scan_skip_word, modifier_final},
    {"native", scan_skip_word, modifier_native},
    {"private", scan_skip_word, modifier_private},
    {"protected", scan_skip_word, modifier_protected},
    {"public", scan_skip_word, modifier_public},
    {"static", scan_skip_word, modifier_static},
    {"strictfp", scan_skip_word, modifier_strictfp},
    {"synchronized", scan_skip_word, modifier_synchronized},
    {"transient", scan_skip_word, modifier_transient},
    {"volatile", scan_skip_word, modifier_volatile},
};

// The words that the modern grammar (-source 5 and up) reserves besides
// those above: "enum", a keyword from Java 5 on as in javac, and the
// contextual words, which the scanner reads by what follows them
// (java_scanner.cc): "default" (a modifier, or the start of an annotation
// element's default value), "record", "sealed", "non" (of "non-sealed"),
// "permits", "module" and "open".
inline constexpr reserved_word_t modern_extra_words[] = {
    {"enum", tok_enum},
    {"default", scan_contextual},
    {"module", scan_contextual},
    {"non", scan_contextual},
    {"open", scan_contextual},
    {"permits", scan_contextual},
    {"record", scan_contextual},
    {"sealed", scan_contextual},
};

// Reserved words are shorter than this, so that their lengths fit the bits
// of reserved_lengths.
constexpr size_t reserved_word_limit = 16;

namespace reserved_words_detail {

// Bit n of the entry for a byte: some word of `words` of n bytes begins
// with it. Lets most words skip the comparisons.
constexpr std::array<uint16_t, 256> lengths_of(std::span<const reserved_word_t> words,
                                               std::array<uint16_t, 256> lengths = {}) {
  for (const reserved_word_t& word : words)
    lengths[static_cast<uint8_t>(word.text[0])] |= static_cast<uint16_t>(1u << word.text.size());
  return lengths;
}

// A word's slot by its first byte and its length (a word of 1 to
// reserved_word_limit - 1 bytes).
constexpr size_t word_slot(std::string_view word) {
  return (static_cast<uint8_t>(word[0]) % 32) * reserved_word_limit + word.size();
}

// For each slot, the places in a list of the words that fall in it, -1
// after the last; `crowded` when a slot would need more room.
struct word_slots_t {
  static constexpr size_t room = 2;
  std::array<std::array<int8_t, room>, 32 * reserved_word_limit> places{};
  bool crowded = false;
};

constexpr word_slots_t slots_of(std::span<const reserved_word_t> words) {
  word_slots_t slots;
  for (auto& places : slots.places)
    places.fill(-1);
  for (size_t i = 0; i < words.size(); ++i) {
    auto& places = slots.places[word_slot(words[i].text)];
    size_t k = 0;
    while (k < places.size() && places[k] >= 0)
      ++k;
    if (k == places.size())
      slots.crowded = true;
    else
      places[k] = static_cast<int8_t>(i);
  }
  return slots;
}

// The code of `word` (1 to reserved_word_limit - 1 bytes) in `words`,
// whose slots are `slots`; tok_ident when it is none of them.
constexpr int32_t code_in(std::span<const reserved_word_t> words, const word_slots_t& slots,
                          std::string_view word) {
  for (const int8_t place : slots.places[word_slot(word)]) {
    if (place < 0)
      break;
    if (words[static_cast<size_t>(place)].text == word)
      return words[static_cast<size_t>(place)].code;
  }
  return tok_ident;
}

inline constexpr word_slots_t classic_slots = slots_of(reserved_words);
inline constexpr word_slots_t modern_extra_slots = slots_of(modern_extra_words);
static_assert(!classic_slots.crowded && !modern_extra_slots.crowded,
              "more reserved words of one first letter and length than a slot holds");

}  // namespace reserved_words_detail

inline constexpr std::array<uint16_t, 256> reserved_lengths =
    reserved_words_detail::lengths_of(reserved_words);
inline constexpr std::array<uint16_t, 256> modern_reserved_lengths =
    reserved_words_detail::lengths_of(modern_extra_words, reserved_lengths);

// The code of `word`: a keyword's token code, scan_skip_word for a
// modifier, else tok_ident. Matching is exact and case-sensitive.
constexpr int32_t reserved_word_code(std::string_view word) {
  if (word.empty() || word.size() >= reserved_word_limit)
    return tok_ident;
  const uint16_t lengths = reserved_lengths[static_cast<uint8_t>(word[0])];
  if ((lengths & (1u << word.size())) == 0)
    return tok_ident;
  return reserved_words_detail::code_in(reserved_words, reserved_words_detail::classic_slots,
                                       word);
}

// As reserved_word_code for the modern grammar: the words above too, with
// scan_contextual for a contextual word.
constexpr int32_t modern_reserved_word_code(std::string_view word) {
  if (word.empty() || word.size() >= reserved_word_limit)
    return tok_ident;
  const uint16_t lengths = modern_reserved_lengths[static_cast<uint8_t>(word[0])];
  if ((lengths & (1u << word.size())) == 0)
    return tok_ident;
  const int32_t code = reserved_words_detail::code_in(
      reserved_words, reserved_words_detail::classic_slots, word);
  if (code != tok_ident)
    return code;
  return reserved_words_detail::code_in(modern_extra_words,
                                        reserved_words_detail::modern_extra_slots, word);
}

namespace reserved_words_detail {

// The modifiers of reserved_words differ in their first letter or their
// length, so that their slots pick a modifier's bit without comparing text.
constexpr std::array<modifier_set_t, 32 * reserved_word_limit> modifier_slots() {
  std::array<modifier_set_t, 32 * reserved_word_limit> slots = {};
  for (const reserved_word_t& r : reserved_words) {
    if (r.modifier != 0)
      slots[word_slot(r.text)] = r.modifier;
  }
  return slots;
}

inline constexpr std::array<modifier_set_t, 32 * reserved_word_limit> modifier_bits =
    modifier_slots();

}  // namespace reserved_words_detail

// The bit of `word`, a word that reserved_word_code (or the modern one)
// has found to be a modifier; for other words it means nothing.
constexpr modifier_set_t modifier_of(std::string_view word) {
  if (word.empty() || word.size() >= reserved_word_limit)
    return 0;
  return reserved_words_detail::modifier_bits[reserved_words_detail::word_slot(word)];
}

namespace reserved_words_detail {

// True when every word is a word the scanner can read (a word start, then
// word characters) and shorter than reserved_word_limit, and no word
// comes twice.
constexpr bool well_formed() {
  constexpr size_t classic = std::size(reserved_words);
  constexpr size_t count = classic + std::size(modern_extra_words);
  auto text_of = [](size_t i) {
    return i < classic ? reserved_words[i].text : modern_extra_words[i - classic].text;
  };
  for (size_t i = 0; i < count; ++i) {
    const std::string_view text = text_of(i);
    if (text.empty() || text.size() >= reserved_word_limit || !is_word_start(text[0]))
      return false;
    for (char c : text) {
      if (!is_word_char(c))
        return false;
    }
    for (size_t j = 0; j < i; ++j) {
      if (text_of(j) == text)
        return false;
    }
  }
  return true;
}

// True when exactly the modifiers of reserved_words carry a modifier bit,
// each its own, and modifier_of finds each by its slot alone.
constexpr bool modifiers_well_formed() {
  modifier_set_t seen = 0;
  for (const reserved_word_t& r : reserved_words) {
    if ((r.code == scan_skip_word) != (r.modifier != 0) || (seen & r.modifier) != 0)
      return false;
    seen |= r.modifier;
    if (r.modifier != 0 && modifier_of(r.text) != r.modifier)
      return false;  // two modifiers share a slot
  }
  for (const reserved_word_t& r : modern_extra_words) {
    if (r.modifier != 0)
      return false;
  }
  return true;
}

}  // namespace reserved_words_detail

static_assert(reserved_words_detail::well_formed(),
              "reserved words are distinct words of fewer than 16 bytes");
static_assert(reserved_words_detail::modifiers_well_formed(),
              "each modifier of reserved_words has a bit of its own");

#endif  // FERRULE_SCAN_RESERVED_WORDS_H_
