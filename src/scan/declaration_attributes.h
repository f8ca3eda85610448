#ifndef FERRULE_SCAN_DECLARATION_ATTRIBUTES_H_
#define FERRULE_SCAN_DECLARATION_ATTRIBUTES_H_

#include <cstdint>
#include <string_view>

// The modifiers in front of a declaration, one bit each. The scanner
// drops them from the tokens and collects them for the declaration under
// way (scan/java_scanner.h); the words are those of reserved_words.h and,
// in the modern grammar, the contextual modifiers.
enum modifier_t : uint16_t {
  modifier_public = 1u << 0,
  modifier_protected = 1u << 1,
  modifier_private = 1u << 2,
  modifier_static = 1u << 3,
  modifier_abstract = 1u << 4,
  modifier_final = 1u << 5,
  modifier_native = 1u << 6,
  modifier_synchronized = 1u << 7,
  modifier_transient = 1u << 8,
  modifier_volatile = 1u << 9,
  modifier_strictfp = 1u << 10,
  modifier_default = 1u << 11,     // modern grammar: an interface method's "default"
  modifier_sealed = 1u << 12,      // modern grammar
  modifier_non_sealed = 1u << 13,  // modern grammar: "non-sealed"
};

// A set of modifier_t bits.
using modifier_set_t = uint16_t;

// One annotation in front of a declaration (modern grammar only), as
// written: both views point into the file's text and live as long as it.
struct annotation_t {
  // From the first to the last character of its name after the "@"
  // ("SuppressWarnings", "java.lang.SuppressWarnings"); white space
  // around a "." stays in it.
  std::string_view name;
  // The text between its parentheses, exactly; empty when it has none.
  std::string_view arguments;
};

#endif  // FERRULE_SCAN_DECLARATION_ATTRIBUTES_H_
