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

// The next UTF-16 code unit that text[*at..] spells, a Unicode escape or
// UTF-8 (a character beyond U+FFFF as its two surrogates, the second
// returned on the next call, kept in *low), and *at moved past it. A byte
// that is no part of well-formed UTF-8 comes back as itself plus 0x10000,
// which no escape spells.
constexpr uint32_t next_spelled_unit(std::string_view text, size_t* at, uint32_t* low) {
  if (*low != 0) {
    const uint32_t unit = *low;
    *low = 0;
    return unit;
  }
  uint32_t unit = 0;
  const size_t escape = unicode_escape_length(text, *at, &unit);
  if (escape != 0) {
    *at += escape;
    return unit;
  }
  const uint8_t lead = static_cast<uint8_t>(text[*at]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3
                        : lead >= 0xC2 ? 2 : 0;
  uint32_t point = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu
                                                                                   : lead & 0x07u;
  bool ok = length != 0 && text.size() - *at >= length;
  for (size_t k = 1; ok && k < length; ++k) {
    const uint8_t next = static_cast<uint8_t>(text[*at + k]);
    ok = (next & 0xC0u) == 0x80u;
    point = (point << 6) | (next & 0x3Fu);
  }
  if (!ok) {
    ++*at;
    return lead + 0x10000u;
  }
  *at += length;
  if (point < 0x10000)
    return point;
  point -= 0x10000;
  *low = 0xDC00 + (point & 0x3FFu);
  return 0xD800 + (point >> 10);
}

// Two names spelled alike once their Unicode escapes and UTF-8 are read as
// the characters they stand for ("caf\\u00e9" and "café").
constexpr bool spelled_alike(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  uint32_t low_a = 0;
  uint32_t low_b = 0;
  while ((i < a.size() || low_a != 0) && (j < b.size() || low_b != 0)) {
    if (next_spelled_unit(a, &i, &low_a) != next_spelled_unit(b, &j, &low_b))
      return false;
  }
  return i == a.size() && low_a == 0 && j == b.size() && low_b == 0;
}

static_assert(spelled_alike("caf\\u00e9", "caf\xC3\xA9") && spelled_alike("\\uu0062", "b") &&
                  !spelled_alike("a\\u0062", "a") && spelled_alike("", ""),
              "escapes read as what they stand for");

static_assert(char_class_table[0x80] == 0 && char_class_table[0xff] == 0 &&
                  char_class_table[0xa0] == 0,
              "no byte from 0x80 up belongs to a class");

#endif  // FERRULE_SCAN_CHAR_CLASS_H_
