// The UTF-8 reading and the escapes of the machine-readable reports.
// Tested by output/text_encoding_test.cc.

#include "output/text_encoding.h"

#include <cstdint>

namespace {

constexpr std::string_view replacement = "\xef\xbf\xbd";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of `text` and
// its code point, or 0 when the first byte starts none.
size_t sequence_at(std::string_view text, uint32_t* code_point) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
  // comparisons below.
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  // Reads the first byte unconditionally, so `text` must not be empty; the callers loop only while
  // bytes remain.
  const uint8_t first = byte(0);
  if (first < 0x80) {
    *code_point = first;
    return 1;
  }
  size_t length;
  uint32_t value;
  uint8_t low = 0x80, high = 0xbf;  // the range of the second byte
  // 0xc0 and 0xc1 are left out because they could begin only overlong forms; like a lone
  // continuation byte, they reach the final else.
  if (first >= 0xc2 && first <= 0xdf) {
    length = 2;
    value = first & 0x1fu;
  } else if (first >= 0xe0 && first <= 0xef) {
    length = 3;
    value = first & 0x0fu;
    if (first == 0xe0)
      low = 0xa0;  // no overlong form
    if (first == 0xed)
      high = 0x9f;  // no surrogate
  } else if (first >= 0xf0 && first <= 0xf4) {
    length = 4;
    value = first & 0x07u;
    if (first == 0xf0)
      low = 0x90;
    if (first == 0xf4)
      high = 0x8f;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed, and the check keeps byte(i)
  // within bounds.
  if (text.size() < length)
    return 0;
  for (size_t i = 1; i < length; ++i) {
    const uint8_t b = byte(i);
    if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xbf))
      return 0;
    // Each continuation byte adds six bits: for e2 82 ac, value goes from 0x2 to 0x82 to 0x20ac.
    value = (value << 6) | (b & 0x3fu);
  }
  *code_point = value;
  return length;
}

}  // namespace

void append_xml_escaped(std::string_view text, std::string* out) {
  while (!text.empty()) {
    uint32_t c = 0;
    const size_t length = sequence_at(text, &c);
    if (length == 0) {
      out->append(replacement);
      // Skips one byte, not the whole broken sequence, so reading resumes at the next byte:
      // "\xe2\x82z" gives two U+FFFD and then "z".
      text.remove_prefix(1);
      continue;
    }
    switch (c) {
      case '&':
        out->append("&amp;");
        break;
      case '<':
        out->append("&lt;");
        break;
      case '>':
        out->append("&gt;");
        break;
      case '"':
        out->append("&quot;");
        break;
      case '\'':
        out->append("&apos;");
        break;
      // An XML parser turns a literal tab or line end in an attribute value into a space; a
      // character reference survives.
      case '\t':
        out->append("&#9;");
        break;
      case '\n':
        out->append("&#10;");
        break;
      case '\r':
        out->append("&#13;");
        break;
      default:
        // U+FFFE and U+FFFF are well-formed UTF-8, so sequence_at accepts them; each becomes a
        // single U+FFFD for its three bytes. DEL (0x7f) passes unchanged.
        if (c < 0x20 || c == 0xfffe || c == 0xffff)
          out->append(replacement);
        else
          out->append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
}

bool is_valid_utf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (static_cast<uint8_t>(text[i]) < 0x80) {
      ++i;  // the usual case: ASCII
      continue;
    }
    uint32_t c = 0;
    const size_t length = sequence_at(text.substr(i), &c);
    if (length == 0)
      return false;
    i += length;
  }
  return true;
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  // A starting size only: each malformed byte grows to the three bytes of U+FFFD, so the string
  // may still reallocate.
  out.reserve(text.size());
  while (!text.empty()) {
    uint32_t c = 0;
    const size_t length = sequence_at(text, &c);
    if (length == 0) {
      out.append(replacement);
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

std::string percent_encoded(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    // "/" stays so that a path keeps its separators, while "%" is encoded, so that one in a name
    // cannot be read as an escape.
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // High half first: 0xc3 gives "C" (12), then "3".
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}
