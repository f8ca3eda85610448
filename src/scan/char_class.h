#ifndef FERRULE_SCAN_CHAR_CLASS_H_
#define FERRULE_SCAN_CHAR_CLASS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

constexpr int hex_value(char c) {
  if (is_digit(c))
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// The length of the Unicode escape at text[at..] ("\u", any further
// "u"s, four hexadecimal digits), with the UTF-16 code unit it stands for
// in *unit; 0 when none begins there (*unit is then left as it was).
constexpr size_t unicode_escape_length(std::string_view text, size_t at, uint32_t* unit) {
  if (at + 1 >= text.size() || text[at] != '\\' || text[at + 1] != 'u')
    return 0;
  size_t i = at + 2;
  while (i < text.size() && text[i] == 'u')
    ++i;
  if (text.size() - i < 4)
    return 0;
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k) {
    const int digit = hex_value(text[i + k]);
    if (digit < 0)
      return 0;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  *unit = value;
  return i + 4 - at;
}

// Code units that an escape may stand for inside a name: letters, digits,
// "_", "$" and everything from U+0080 up but the no-break space.
constexpr bool is_escaped_name_unit(uint32_t unit) {
  if (unit < 0x80)
    return is_word_char(static_cast<char>(unit)) || unit == '$';
  return unit != 0xA0;
}

static_assert(char_class_table[0x80] == 0 && char_class_table[0xff] == 0 &&
                  char_class_table[0xa0] == 0,
              "no byte from 0x80 up belongs to a class");

#endif  // FERRULE_SCAN_CHAR_CLASS_H_
