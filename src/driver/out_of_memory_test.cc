// Running out of memory at any allocation of a file's pass fails that file
// and only that file. The allocation functions of the test program are
// replaced: while a countdown is armed, the allocation it reaches fails
// (throwing, or returning null for the nothrow forms).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "check/check_settings.h"
#include "driver/file_pass.h"
#include "support/test_support.h"

namespace {

// Allocations left before the failing one; negative: none fails. Counted
// is the number of allocations since the last reset.
long countdown = -1;
long counted = 0;

bool next_allocation_fails() {
  ++counted;
  return countdown >= 0 && countdown-- == 0;
}

void* allocate(size_t size) {
  if (next_allocation_fails())
    return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

// A stream onto a fixed buffer, so that writing to it allocates nothing.
class fixed_stream_t : public std::ostream {
 public:
  fixed_stream_t() : std::ostream(&buffer_) {}
  std::string str() const { return buffer_.text(); }

 private:
  struct buffer_t : std::streambuf {
    buffer_t() { setp(bytes, bytes + sizeof bytes); }
    std::string text() const { return std::string(pbase(), pptr()); }
    char bytes[1 << 14];
  } buffer_;
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

void* operator new(size_t size) {
  if (void* p = allocate(size))
    return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  if (void* p = allocate(size))
    return p;
  throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
// The replaced forms of new allocate with malloc, so free is their match;
// GCC cannot see that through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

const char kSource[] =
    "class A {\n  /** Reads.\n   * @param n the n\n   */\n  int read(int n, int m) { return 0; }\n"
    "  int x;\n}\n";

TEST(OutOfMemory, AnyFailedAllocationFailsOnlyThatFile) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  check_settings_t settings;
  // How many allocations a whole pass makes, rewrite included.
  const std::string probe = dir.write("P.java", kSource);
  {
    fixed_stream_t out, err;
    counted = 0;
    ASSERT_TRUE(process_file(probe, settings, out, err)) << err.str();
  }
  const long total = counted;
  ASSERT_GT(total, 10);
  for (long n = 0; n < total; ++n) {
    const std::string path = dir.write("A.java", kSource);
    fixed_stream_t out, err;
    countdown = n;
    const bool passed = process_file(path, settings, out, err);
    const bool reached = countdown < 0;
    countdown = -1;
    if (!reached)
      continue;  // this run needed fewer allocations
    EXPECT_FALSE(passed) << "allocation " << n;
    EXPECT_NE(err.str().find("not enough memory"), std::string::npos) << "allocation " << n << ": "
                                                                       << err.str();
    EXPECT_EQ(read_file(path), kSource) << "allocation " << n;
    std::ifstream leftover(path + ".new");
    EXPECT_FALSE(leftover.good()) << "allocation " << n;
    // The next file is processed as ever.
    const std::string next = dir.write("B.java", kSource);
    std::ostringstream next_out, next_err;
    EXPECT_TRUE(process_file(next, settings, next_out, next_err)) << next_err.str();
    EXPECT_NE(read_file(next), kSource);
  }
}

}  // namespace
