#ifndef FERRULE_CHECK_FINDING_KEY_H_
#define FERRULE_CHECK_FINDING_KEY_H_

#include <string>
#include <string_view>

#include "check/finding.h"

struct declaration_t;

// Appends the declaration's path to *out: its enclosing types and its name
// joined by "." for a type ("Outer.Inner"), the enclosing types, "#" and
// the name for a member ("Outer#count"), and for a method or constructor
// its parameter types as written, without generics, annotations and white
// space, in parentheses ("Outer.Inner#f(int,String[])"). Type parameters
// are left out. The path does not change when lines move.
void append_declaration_path(const declaration_t& declaration, std::string* out);

// Appends the finding's stable key to *out: the file's name as given, the
// finding's path, the kind's identifier and its detail (the parameter,
// exception or tag name; "TAG KEY" for a repeated tag), separated by tabs,
// with "\\", tab, line feed and carriage return in any of them written as
// "\\\\", "\\t", "\\n" and "\\r", so that a key is one line of text.
void append_finding_key(std::string_view file, const finding_t& finding, std::string* out);

// Appends what follows the file's name and its tab in the key: the path,
// the kind and the detail.
void append_key_rest(const finding_t& finding, std::string* out);

// The same as a string.
std::string finding_key(std::string_view file, const finding_t& finding);

// Whether `line` is a well-formed key: four fields of which the first two
// are not empty, the third a kind's identifier, and no other escape than
// those above.
bool is_finding_key(std::string_view line);

#endif  // FERRULE_CHECK_FINDING_KEY_H_
