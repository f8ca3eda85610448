#include "output/name_guard.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// A program killed outright: the helper finds the pipe's end after its
// nap and still removes what it holds, however many records piled up in
// the pipe meanwhile (more than one read takes, so records are split
// between reads).
TEST(NameGuard, RemovesWhatItHoldsWhenTheProgramIsKilled) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string first = dir.write("A.java.ferrule-1", "new text\n");
  const std::string renamed = dir.write("B.java.ferrule-2", "new text\n");
  const std::string last = dir.write("C.java.ferrule-3", "new text\n");
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    close(err[1]);
    name_guard_t guard;
    if (!guard.start())
      _exit(1);
    const struct stat a = stat_of(first);
    const struct stat b = stat_of(renamed);
    const struct stat c = stat_of(last);
    guard.naming(first, a.st_dev, a.st_ino);
    for (int i = 0; i < 3000; ++i) {
      const std::string name = dir.path() + "/Missing" + std::to_string(i) + ".java.ferrule-0";
      guard.naming(name, a.st_dev, a.st_ino);
      if (i == 1500) {
        guard.naming(renamed, b.st_dev, b.st_ino);
        guard.gone(renamed);
      }
    }
    guard.naming(last, c.st_dev, c.st_ino);
    raise(SIGKILL);
  }
  close(err[1]);
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The helper holds standard error until it has done.
  char byte;
  while (read(err[0], &byte, 1) > 0) {
  }
  close(err[0]);
  EXPECT_FALSE(exists(first));
  EXPECT_TRUE(exists(renamed));
  EXPECT_FALSE(exists(last));
}

}  // namespace
