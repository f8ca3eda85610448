#include "check/unchecked_exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UncheckedExceptions, SimpleAndQualifiedNames) {
  static const struct {
    const char* key;
    bool unchecked;
  } cases[] = {
      {"NullPointerException", true},
      {"java.lang.NullPointerException", true},
      {"IllegalArgumentException", true},
      {"java.util.NoSuchElementException", true},
      {"java.util.concurrent.CancellationException", true},
      {"java.io.UncheckedIOException", true},
      {"java.time.DateTimeException", true},
      {"java.security.ProviderException", true},
      {"Error", true},
      {"AbstractMethodError", true},
      {"WrongThreadException", true},
      // The package must be the table's.
      {"java.util.NullPointerException", false},
      {"com.acme.IllegalStateException", false},
      {".NullPointerException", false},
      // Checked, custom or not exceptions at all.
      {"IOException", false},
      {"java.io.IOException", false},
      {"Exception", false},
      {"Throwable", false},
      {"MyException", false},
      {"NullPointerExceptions", false},
      {"nullPointerException", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(names_unchecked_exception(c.key), c.unchecked) << c.key;
  // Every entry is found by both of its names.
  for (const unchecked_exception_t& e : unchecked_exceptions()) {
    EXPECT_TRUE(names_unchecked_exception(e.name)) << e.name;
    EXPECT_TRUE(names_unchecked_exception(std::string(e.package_name) + "." + std::string(e.name)))
        << e.name;
  }
}

}  // namespace
