#ifndef FERRULE_OUTPUT_TEXT_ENCODING_H_
#define FERRULE_OUTPUT_TEXT_ENCODING_H_

#include <string>
#include <string_view>

// Texts of the machine-readable reports. Names, messages and comments are
// bytes as the files and the command line gave them; a report that must be
// UTF-8 replaces each byte that does not belong to a well-formed UTF-8
// sequence with U+FFFD.

// Appends `text` to *out escaped for an XML 1.0 attribute value: the five
// markup characters as entities, tab, line feed and carriage return as
// character references, and every byte or character that XML 1.0 cannot
// hold (the other control characters, U+FFFE, U+FFFF, malformed UTF-8) as
// U+FFFD.
void append_xml_escaped(std::string_view text, std::string* out);

// Whether `text` is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// `text` with every byte of a malformed UTF-8 sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

// `text` with every byte outside A-Z a-z 0-9 "-._~/" written as "%XX".
std::string percent_encoded(std::string_view text);

#endif  // FERRULE_OUTPUT_TEXT_ENCODING_H_
