#ifndef FERRULE_DRIVER_HELP_TEXT_H_
#define FERRULE_DRIVER_HELP_TEXT_H_

#include <string_view>

// The text of "--help" and "-help": every option on one line with its
// value and meaning, then the exit codes.
extern const char* const help_text;

// The line of "--version" and "-version": "ferrule VERSION\n", VERSION
// being the build's (the project version of CMakeLists.txt).
extern const char* const version_line;

// The last line of the usage text that the program prints without
// arguments.
extern const char* const help_hint;

// Whether `argument`, the only one given, asks for the help text
// ("--help", "-help") or the version ("--version", "-version").
bool asks_for_help(std::string_view argument);
bool asks_for_version(std::string_view argument);

#endif  // FERRULE_DRIVER_HELP_TEXT_H_
