#ifndef FERRULE_DRIVER_CHANGES_FILE_H_
#define FERRULE_DRIVER_CHANGES_FILE_H_

#include <iosfwd>
#include <string>

#include "check/changed_lines.h"

// Reads the unified diff NAME ("-changes"; "-" is standard input) into
// *changes. True on success; else false after printing
// `cannot read changes "NAME": reason` or `bad diff line N in "NAME"` on
// `err`.
bool read_changes(const std::string& name, changed_lines_t* changes, std::ostream& err);

#endif  // FERRULE_DRIVER_CHANGES_FILE_H_
