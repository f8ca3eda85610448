#include "output/name_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/test_support.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

struct stat stat_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

// What the helper removes when the program ends: only the names still
// held, and only while they are the files it was told of.
TEST(NameGuard, RemovesOnlyTheNamesStillHeldThatAreTheFilesItWasToldOf) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string held = dir.write("A.java.ferrule-1", "new text\n");
  const std::string gone = dir.write("B.java.ferrule-2", "new text\n");
  const std::string other = dir.write("C.java.ferrule-3", "someone else's\n");
  const std::string never = dir.write("D.java.ferrule-4", "never told\n");
  {
    name_guard_t guard;
    ASSERT_TRUE(guard.start());
    const struct stat a = stat_of(held);
    const struct stat b = stat_of(gone);
    guard.naming(held, a.st_dev, a.st_ino);
    guard.naming(gone, b.st_dev, b.st_ino);
    guard.gone(gone);
    // Told of another file than the one that holds the name now.
    guard.naming(other, a.st_dev, a.st_ino + 1000003);
  }  // the program's end: the helper does its work and ends
  EXPECT_FALSE(exists(held));
  EXPECT_TRUE(exists(gone));
  EXPECT_TRUE(exists(other));
  EXPECT_TRUE(exists(never));
}

}  // namespace
