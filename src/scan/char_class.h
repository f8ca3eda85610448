#ifndef FERRULE_SCAN_CHAR_CLASS_H_
#define FERRULE_SCAN_CHAR_CLASS_H_

#include <array>
#include <cstdint>

// Fixed character classes, independent of the locale. White space is
// blank, tab, line feed, vertical tab, form feed and carriage return;
// letters are "A" to "Z" and "a" to "z"; digits are "0" to "9". No byte
// from 0x80 up belongs to any class.
enum char_class_bits : uint8_t {
  cc_space = 1,   // " \t\n\v\f\r"
  cc_letter = 2,  // A-Z a-z
  cc_digit = 4,   // 0-9
  cc_under = 8,   // "_"
};

inline constexpr std::array<uint8_t, 256> char_class_table = [] {
  std::array<uint8_t, 256> t{};
  for (const char* p = " \t\n\v\f\r"; *p != '\0'; ++p)
    t[static_cast<uint8_t>(*p)] = cc_space;
  for (int c = 'A'; c <= 'Z'; ++c)
    t[c] = cc_letter;
  for (int c = 'a'; c <= 'z'; ++c)
    t[c] = cc_letter;
  for (int c = '0'; c <= '9'; ++c)
    t[c] = cc_digit;
  t['_'] = cc_under;
  return t;
}();

constexpr uint8_t char_class(char c) {
  return char_class_table[static_cast<uint8_t>(c)];
}
constexpr bool is_space(char c) { return (char_class(c) & cc_space) != 0; }
constexpr bool is_letter(char c) { return (char_class(c) & cc_letter) != 0; }
constexpr bool is_digit(char c) { return (char_class(c) & cc_digit) != 0; }
// "_" or a letter: the first character of a word.
constexpr bool is_word_start(char c) {
  return (char_class(c) & (cc_letter | cc_under)) != 0;
}
// "_", a letter or a digit: a character inside a word.
constexpr bool is_word_char(char c) {
  return (char_class(c) & (cc_letter | cc_under | cc_digit)) != 0;
}

static_assert(char_class_table[0x80] == 0 && char_class_table[0xff] == 0 &&
                  char_class_table[0xa0] == 0,
              "no byte from 0x80 up belongs to a class");

#endif  // FERRULE_SCAN_CHAR_CLASS_H_
