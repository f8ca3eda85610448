#include "driver/input_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "options/cmd_arg.h"
#include "options/program_options.h"
#include "support/test_support.h"

namespace {

// "name" for a file, "name!error" for a failed directory, joined by " ".
std::string dump(const std::vector<input_t>& inputs, const std::string& root) {
  std::string out;
  for (const input_t& input : inputs) {
    if (input.name.compare(0, root.size(), root) == 0)
      out.append("R").append(input.name, root.size());
    else
      out.append(input.name);
    if (input.error != 0)
      out.append("!").append(std::to_string(input.error));
    out.append(" ");
  }
  return out;
}

TEST(AppendJavaFiles, WalksInAnOrderOfNamesOnly) {
  temp_dir_t dir;
  const std::string& r = dir.path();
  for (const char* d : {"/src", "/src/b", "/src/a", "/src/a/deep", "/src/.hidden",
                        "/src/Dir.java", "/other"})
    ASSERT_EQ(mkdir((r + d).c_str(), 0755), 0) << d;
  for (const char* f : {"/src/b.java", "/src/B.java", "/src/a b.java", "/src/\xc3\xa9.java",
                        "/src/z.java", "/src/notes.txt", "/src/x.JAVA", "/src/a/deep/D.java",
                        "/src/a/A.java", "/src/b/C.java", "/src/.hidden/H.java",
                        "/src/Dir.java/E.java", "/other/O.java"})
    dir.write(f + 1, "class X {}\n");
  ASSERT_EQ(symlink("../other", (r + "/src/linked").c_str()), 0);          // not followed
  ASSERT_EQ(symlink("../other/O.java", (r + "/src/L.java").c_str()), 0);  // a file
  ASSERT_EQ(symlink("missing", (r + "/src/gone.java").c_str()), 0);       // passed over
  ASSERT_EQ(symlink("../other", (r + "/src/dirlink.java").c_str()), 0);   // passed over
  ASSERT_EQ(mkfifo((r + "/src/pipe.java").c_str(), 0644), 0);             // passed over

  std::vector<input_t> inputs;
  append_java_files(r + "/src", &inputs);
  EXPECT_EQ(dump(inputs, r),
            "R/src/B.java R/src/L.java R/src/a b.java R/src/b.java R/src/z.java "
            "R/src/\xc3\xa9.java R/src/.hidden/H.java R/src/Dir.java/E.java R/src/a/A.java "
            "R/src/a/deep/D.java R/src/b/C.java ");

  inputs.clear();
  append_java_files(r + "/src/a/", &inputs);  // no second "/"
  EXPECT_EQ(dump(inputs, r), "R/src/a/A.java R/src/a/deep/D.java ");
}

TEST(AppendJavaFiles, DirectoriesThatCannotBeRead) {
  temp_dir_t dir;
  const std::string& r = dir.path();
  dir.write("A.java", "class A {}\n");
  std::vector<input_t> inputs;
  append_java_files(r + "/missing", &inputs);
  append_java_files(r + "/A.java", &inputs);
  ASSERT_EQ(mkdir((r + "/empty").c_str(), 0755), 0);
  append_java_files(r + "/empty", &inputs);
  std::string expected = "R/missing!";
  expected.append(std::to_string(ENOENT)).append(" R/A.java!");
  expected.append(std::to_string(ENOTDIR)).append(" ");
  EXPECT_EQ(dump(inputs, r), expected);
}

TEST(ExpandInputs, FilesAndDirectoriesInTheOrderGiven) {
  temp_dir_t dir;
  const std::string& r = dir.path();
  ASSERT_EQ(mkdir((r + "/d").c_str(), 0755), 0);
  dir.write("d/B.java", "");
  dir.write("d/A.java", "");
  const std::vector<cmd_tagged_value_t> given = {{input_file, "x.java"},
                                                 {input_directory, r + "/d"},
                                                 {input_file, r + "/d/A.java"},
                                                 {input_directory, r + "/d"}};
  EXPECT_EQ(dump(expand_inputs(given), r),
            "x.java R/d/A.java R/d/B.java R/d/A.java R/d/A.java R/d/B.java ");
}

}  // namespace

// A link whose target lies outside the directory walked is marked with
// that directory as given; links that stay inside, also through a link to
// the directory itself or through "..", are not.
TEST(AppendJavaFiles, MarksLinksThatLeadOutsideTheDirectory) {
  temp_dir_t dir;
  const std::string& r = dir.path();
  for (const char* d : {"/tree", "/tree/sub", "/outside", "/tree-next"})
    ASSERT_EQ(mkdir((r + d).c_str(), 0755), 0) << d;
  dir.write("tree/A.java", "class A {}\n");
  dir.write("tree/sub/B.java", "class B {}\n");
  dir.write("outside/S.java", "class S {}\n");
  dir.write("tree-next/N.java", "class N {}\n");
  const struct {
    const char* link;
    const char* target;
  } links[] = {
      {"/tree/In.java", "sub/B.java"},
      {"/tree/sub/Up.java", "../A.java"},
      {"/tree/Out.java", "../outside/S.java"},
      {"/tree/Next.java", "../tree-next/N.java"},  // shares the prefix "tree"
      {"/tree/Abs.java", "/nonexistent-dir-of-no-one/X.java"},
      {"/link-to-tree", "tree"},
  };
  for (const auto& l : links)
    ASSERT_EQ(symlink(l.target, (r + l.link).c_str()), 0) << l.link;
  for (const std::string& given : {r + "/tree", r + "/link-to-tree/"}) {
    std::vector<input_t> inputs;
    append_java_files(given, &inputs);
    std::string marked;
    for (const input_t& input : inputs) {
      if (!input.link_outside.empty()) {
        EXPECT_EQ(input.link_outside, given);
        marked += input.name.substr(given.size()) + " ";
      }
    }
    // Abs.java leads nowhere and is passed over, as ever.
    EXPECT_EQ(marked, given.back() == '/' ? "Next.java Out.java " : "/Next.java /Out.java ")
        << given;
    EXPECT_EQ(inputs.size(), 6u) << given << ": " << dump(inputs, given);
  }
}
