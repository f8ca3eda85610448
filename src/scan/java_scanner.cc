// Placeholder: the scanner is built in its own change.
#include "scan/java_scanner.h"

java_scanner_t::java_scanner_t(lex_t* reader) : reader_(reader) {}
java_scanner_t::~java_scanner_t() = default;
int java_scanner_t::open(const std::string& name) { return reader_->open(name); }
int java_scanner_t::next_token() { return scan_end; }
