#ifndef FERRULE_CHECK_UNCHECKED_EXCEPTIONS_H_
#define FERRULE_CHECK_UNCHECKED_EXCEPTIONS_H_

#include <span>
#include <string_view>

// One unchecked exception of the Java platform: RuntimeException, Error
// or one of their subclasses.
struct unchecked_exception_t {
  std::string_view package_name;  // "java.lang"
  std::string_view name;          // "NullPointerException"
};

// The table, sorted by name: the unchecked exceptions of java.lang,
// java.util, java.util.concurrent, java.io, java.nio, java.time,
// java.lang.reflect, java.lang.invoke, java.lang.annotation and
// java.security (not of their subpackages), as the README lists them.
std::span<const unchecked_exception_t> unchecked_exceptions();

// Whether the key of a @throws or @exception tag names an exception of
// the table: by its simple name ("NullPointerException") or qualified
// with the table's package ("java.lang.NullPointerException"). A name
// qualified with any other package names some other class.
bool names_unchecked_exception(std::string_view key);

#endif  // FERRULE_CHECK_UNCHECKED_EXCEPTIONS_H_
