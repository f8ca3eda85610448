// The unchecked exceptions of the Java platform that a @throws tag may
// document without the throws clause naming them. Without the class path
// the check cannot know a project's own exceptions, so the table holds
// only those of the platform packages that code most often documents;
// a tag naming anything else that serves no clause entry is still
// reported. The table is sorted by simple name (checked by
// check/unchecked_exceptions_test.cc) and looked up by binary search.

#include "check/unchecked_exceptions.h"

#include <algorithm>
#include <iterator>

namespace {

// Sorted by name, then package. Keep README.md's list in step.
constexpr unchecked_exception_t table[] = {
    {"java.lang", "AbstractMethodError"},
    {"java.lang.annotation", "AnnotationFormatError"},
    {"java.lang.annotation", "AnnotationTypeMismatchException"},
    {"java.lang", "ArithmeticException"},
    {"java.lang", "ArrayIndexOutOfBoundsException"},
    {"java.lang", "ArrayStoreException"},
    {"java.lang", "AssertionError"},
    {"java.lang", "BootstrapMethodError"},
    {"java.nio", "BufferOverflowException"},
    {"java.nio", "BufferUnderflowException"},
    {"java.util.concurrent", "CancellationException"},
    {"java.lang", "ClassCastException"},
    {"java.lang", "ClassCircularityError"},
    {"java.lang", "ClassFormatError"},
    {"java.util.concurrent", "CompletionException"},
    {"java.util", "ConcurrentModificationException"},
    {"java.time", "DateTimeException"},
    {"java.util", "DuplicateFormatFlagsException"},
    {"java.util", "EmptyStackException"},
    {"java.lang", "EnumConstantNotPresentException"},
    {"java.lang", "Error"},
    {"java.lang", "ExceptionInInitializerError"},
    {"java.util", "FormatFlagsConversionMismatchException"},
    {"java.util", "FormatterClosedException"},
    {"java.lang.reflect", "GenericSignatureFormatError"},
    {"java.io", "IOError"},
    {"java.lang", "IllegalAccessError"},
    {"java.lang", "IllegalArgumentException"},
    {"java.lang", "IllegalCallerException"},
    {"java.util", "IllegalFormatArgumentIndexException"},
    {"java.util", "IllegalFormatCodePointException"},
    {"java.util", "IllegalFormatConversionException"},
    {"java.util", "IllegalFormatException"},
    {"java.util", "IllegalFormatFlagsException"},
    {"java.util", "IllegalFormatPrecisionException"},
    {"java.util", "IllegalFormatWidthException"},
    {"java.lang", "IllegalMonitorStateException"},
    {"java.lang", "IllegalStateException"},
    {"java.lang", "IllegalThreadStateException"},
    {"java.util", "IllformedLocaleException"},
    {"java.lang.reflect", "InaccessibleObjectException"},
    {"java.lang", "IncompatibleClassChangeError"},
    {"java.lang.annotation", "IncompleteAnnotationException"},
    {"java.lang", "IndexOutOfBoundsException"},
    {"java.util", "InputMismatchException"},
    {"java.lang", "InstantiationError"},
    {"java.lang", "InternalError"},
    {"java.nio", "InvalidMarkException"},
    {"java.security", "InvalidParameterException"},
    {"java.lang", "LayerInstantiationException"},
    {"java.lang", "LinkageError"},
    {"java.lang.reflect", "MalformedParameterizedTypeException"},
    {"java.lang.reflect", "MalformedParametersException"},
    {"java.lang", "MatchException"},
    {"java.util", "MissingFormatArgumentException"},
    {"java.util", "MissingFormatWidthException"},
    {"java.util", "MissingResourceException"},
    {"java.lang", "NegativeArraySizeException"},
    {"java.lang", "NoClassDefFoundError"},
    {"java.util", "NoSuchElementException"},
    {"java.lang", "NoSuchFieldError"},
    {"java.lang", "NoSuchMethodError"},
    {"java.lang", "NullPointerException"},
    {"java.lang", "NumberFormatException"},
    {"java.lang", "OutOfMemoryError"},
    {"java.security", "ProviderException"},
    {"java.nio", "ReadOnlyBufferException"},
    {"java.util.concurrent", "RejectedExecutionException"},
    {"java.lang", "RuntimeException"},
    {"java.lang", "SecurityException"},
    {"java.util", "ServiceConfigurationError"},
    {"java.lang", "StackOverflowError"},
    {"java.lang", "StringIndexOutOfBoundsException"},
    {"java.lang", "ThreadDeath"},
    {"java.lang", "TypeNotPresentException"},
    {"java.io", "UncheckedIOException"},
    {"java.lang.reflect", "UndeclaredThrowableException"},
    {"java.lang", "UnknownError"},
    {"java.util", "UnknownFormatConversionException"},
    {"java.util", "UnknownFormatFlagsException"},
    {"java.lang", "UnsatisfiedLinkError"},
    {"java.lang", "UnsupportedClassVersionError"},
    {"java.lang", "UnsupportedOperationException"},
    {"java.lang", "VerifyError"},
    {"java.lang", "VirtualMachineError"},
    {"java.lang.invoke", "WrongMethodTypeException"},
    {"java.lang", "WrongThreadException"},
};

constexpr bool sorted() {
  for (size_t i = 1; i < std::size(table); ++i) {
    if (!(table[i - 1].name < table[i].name))
      return false;
  }
  return true;
}
static_assert(sorted(), "the table is sorted by name, each name once");

}  // namespace

std::span<const unchecked_exception_t> unchecked_exceptions() { return table; }

bool names_unchecked_exception(std::string_view key) {
  const size_t dot = key.rfind('.');
  const std::string_view simple = dot == std::string_view::npos ? key : key.substr(dot + 1);
  const auto found =
      std::lower_bound(std::begin(table), std::end(table), simple,
                       [](const unchecked_exception_t& e, std::string_view n) { return e.name < n; });
  if (found == std::end(table) || found->name != simple)
    return false;
  return dot == std::string_view::npos || key.substr(0, dot) == found->package_name;
}
