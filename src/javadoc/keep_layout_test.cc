#include "javadoc/keep_layout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "javadoc/javadoc.h"

namespace {

using group_t = javadoc_group_t;

// The plan of one tag block, written as a word: its group (p, r, t, o), its
// key (a digit) or "-" for none, and "x" when it goes: "p0", "t-", "rx".
block_plan_t plan_of(std::string_view word) {
  block_plan_t plan;
  switch (word[0]) {
    case 'p': plan.group = group_t::param; break;
    case 'r': plan.group = group_t::return_value; break;
    case 't': plan.group = group_t::throws; break;
    default: plan.group = group_t::other; break;
  }
  if (word.size() > 1 && word[1] >= '0' && word[1] <= '9')
    plan.key = word[1] - '0';
  plan.drop = word.back() == 'x';
  return plan;
}

// Applies the edits of the first doc comment of `file`.
std::string edited(const std::string& file, std::string_view plan_words,
                   const std::vector<new_tag_t>& added, const comment_style_t& style = {}) {
  const uint32_t begin = static_cast<uint32_t>(file.find("/**"));
  const uint32_t end = static_cast<uint32_t>(file.find("*/", begin + 3) + 1);
  std::string clean;
  for (char c : file.substr(begin, end + 1 - begin)) {
    if (c != '\r')
      clean.push_back(c);
  }
  javadoc_t doc;
  doc.parse(clean, nullptr);
  std::vector<block_plan_t> plans(1);
  std::istringstream words{std::string(plan_words)};
  for (std::string word; words >> word;)
    plans.push_back(plan_of(word));
  EXPECT_EQ(plans.size(), doc.blocks().size()) << file;
  std::vector<byte_edit_t> edits;
  keep_comment_edits(comment_site_t{file, begin, end, clean}, doc.blocks(), plans, added, style,
                     &edits);
  for (size_t i = 1; i < edits.size(); ++i)
    EXPECT_LE(edits[i - 1].to, edits[i].from) << "edits out of order or overlapping: " << file;
  return apply_byte_edits(file, 0, static_cast<uint32_t>(file.size()), edits);
}

const new_tag_t param_a{group_t::param, 0, "@param a A"};
const new_tag_t param_b{group_t::param, 1, "@param b B"};
const new_tag_t type_t{group_t::param, 0, "@param <T> T"};
const new_tag_t return_r{group_t::return_value, -1, "@return R"};
const new_tag_t throws_e{group_t::throws, 0, "@throws E X"};

TEST(KeepLayout, PlacesEachAddedTagWhereItBelongs) {
  static const struct {
    const char* what;
    const char* file;
    const char* plans;
    std::vector<new_tag_t> added;
    const char* expected;
  } cases[] = {
      {"no tags yet: after the description",
       "  /**\n   * Desc.\n   */\n", "", {param_a, return_r},
       "  /**\n   * Desc.\n   * @param a A\n   * @return R\n   */\n"},
      {"only later tags: before the first of them",
       "/**\n * Desc.\n *\n * @see X\n */", "o", {param_a},
       "/**\n * Desc.\n *\n * @param a A\n * @see X\n */"},
      {"between two parameters",
       "/**\n * D.\n * @param a x\n * @param c z\n */", "p0 p2", {param_b},
       "/**\n * D.\n * @param a x\n * @param b B\n * @param c z\n */"},
      {"after a tag text of several lines, before the blank line",
       "/**\n * D.\n * @param a one\n *        two\n *\n * @since 1\n */", "p0 o", {param_b},
       "/**\n * D.\n * @param a one\n *        two\n * @param b B\n *\n * @since 1\n */"},
      {"return and throws after the parameters, before @see",
       "/**\n * D.\n * @param a x\n * @see Y\n */", "p0 o", {return_r, throws_e},
       "/**\n * D.\n * @param a x\n * @return R\n * @throws E X\n * @see Y\n */"},
      {"a type parameter in front of the first parameter",
       "/**\n * D.\n * @param a x\n */", "p1", {type_t},
       "/**\n * D.\n * @param <T> T\n * @param a x\n */"},
      {"return after the parameters, though written after @throws",
       "/**\n * @throws E x\n * @param a y\n */", "t0 p0", {return_r},
       "/**\n * @throws E x\n * @param a y\n * @return R\n */"},
      {"no description and no tags: after the opening line",
       "\t/**\n\t */", "", {return_r}, "\t/**\n\t * @return R\n\t */"},
      {"the prefix of the line it follows, byte for byte",
       "/**\n *Desc.\n *@param a x\n */", "p0", {param_b},
       "/**\n *Desc.\n *@param a x\n *@param b B\n */"},
      {"a comment without stars",
       "/**\n    Desc.\n    @param a x\n */", "p0", {param_b},
       "/**\n    Desc.\n    @param a x\n    @param b B\n */"},
      {"after a <pre> block",
       "/**\n * D.\n * <pre>\n *   x = 1;\n * </pre>\n */", "", {return_r},
       "/**\n * D.\n * <pre>\n *   x = 1;\n * </pre>\n * @return R\n */"},
      {"a description on the opening line",
       "/** Desc.\n */", "", {return_r}, "/** Desc.\n * @return R\n */"},
      {"text on the closer's line: the closer moves to a line of its own",
       "    /**\n     * Desc. */", "", {return_r},
       "    /**\n     * Desc.\n     * @return R\n     */"},
      {"CR LF lines: the line end of the line it follows",
       "/**\r\n * Desc.\r\n */\r\n", "", {return_r}, "/**\r\n * Desc.\r\n * @return R\r\n */\r\n"},
      {"mixed line ends: each added line takes its neighbour's",
       "/**\n * D.\r\n * @param a x\n */\r\n", "p0", {param_b, return_r},
       "/**\n * D.\r\n * @param a x\n * @param b B\n * @return R\n */\r\n"},
      {"the one-line comment grows into a block at its indentation",
       "\t\t/** Gets it. */\n", "", {return_r},
       "\t\t/**\n\t\t * Gets it.\n\t\t * @return R\n\t\t */\n"},
      {"a one-line tag keeps its place among the added ones",
       "  /** @return it */\n", "r", {param_a}, "  /**\n   * @param a A\n   * @return it\n   */\n"},
      {"a multi-line placeholder keeps the prefix on every line",
       "/**\n * D.\n */", "", {new_tag_t{group_t::return_value, -1, "@return one\ntwo"}},
       "/**\n * D.\n * @return one\n * two\n */"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(edited(c.file, c.plans, c.added), c.expected) << c.what;
}

TEST(KeepLayout, DropsTagsThatNameNothing) {
  static const struct {
    const char* what;
    const char* file;
    const char* plans;
    const char* expected;
  } cases[] = {
      {"in the middle, with its continuation lines",
       "/**\n * D.\n * @param a x\n * @param zz y\n *    more\n * @param c z\n */", "p0 px p1",
       "/**\n * D.\n * @param a x\n * @param c z\n */"},
      {"the last tag: the closer stays",
       "/**\n * D.\n * @return x\n */", "rx", "/**\n * D.\n */"},
      {"first on the opening line: the opening stays with its line end",
       "/** @param zz x\n * @param a y\n */", "px p0", "/**\n * @param a y\n */"},
      {"last before the closer on its line",
       "   /**\n    * D.\n    * @return x */", "rx", "   /**\n    * D.\n    */"},
      {"the only text of a one-line comment: what is left is still a doc comment",
       "/** @return x */", "rx", "/**  */"},
      {"the same before a longer closer", "/** @return x **/", "rx", "/** **/"},
      {"two in a row become one edit",
       "/**\r\n * D.\r\n * @param y a\r\n * @param z b\r\n */", "px px", "/**\r\n * D.\r\n */"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(edited(c.file, c.plans, {}), c.expected) << c.what;
}

TEST(KeepLayout, DropsAndAddsInOneComment) {
  // The added parameter goes where the dropped one was: one edit.
  EXPECT_EQ(edited("/**\n * D.\n * @param zz y\n * @see X\n */", "px o", {param_a, return_r}),
            "/**\n * D.\n * @param a A\n * @return R\n * @see X\n */");
  // Nothing to do: no edit at all.
  const std::string same = "/**  Odd\tlayout\n*    kept\n */";
  EXPECT_EQ(edited(same, "", {}), same);
}

TEST(KeepLayout, NewComments) {
  static const struct {
    const char* what;
    const char* file;
    const char* declaration;  // where it begins: the first match
    std::vector<std::string> tags;
    const char* expected;
  } cases[] = {
      {"top level", "class A {}\n", "class", {}, "/**\n * NEW\n */\nclass A {}\n"},
      {"spaces", "class A {\n    int f(int x) {}\n}\n", "int", {"@param x P"},
       "class A {\n    /**\n     * NEW\n     * @param x P\n     */\n    int f(int x) {}\n}\n"},
      {"tabs and mixed indentation, copied as they are", "\t  @Deprecated\n\t  void f() {}\n",
       "@Deprecated", {}, "\t  /**\n\t   * NEW\n\t   */\n\t  @Deprecated\n\t  void f() {}\n"},
      {"two declarations on one line", "    int a; int b;\n", "int b", {},
       "    int a; /** NEW */ int b;\n"},
      {"a routine that does not begin its line", "  int a; void f(int x) {}\n", "void",
       {"@param x P"}, "  int a; /**\n   * NEW\n   * @param x P\n   */ void f(int x) {}\n"},
      {"CR LF", "class A {\r\n  int a;\r\n}\r\n", "int", {}, "class A {\r\n  /**\r\n   * NEW\r\n   */\r\n  int a;\r\n}\r\n"},
      {"no final line end: the line end of the line before", "x\r\nint a;", "int", {},
       "x\r\n/**\r\n * NEW\r\n */\r\nint a;"},
  };
  for (const auto& c : cases) {
    const std::string file = c.file;
    std::vector<byte_edit_t> edits;
    keep_new_comment(file, static_cast<uint32_t>(file.find(c.declaration)), "NEW", c.tags, {},
                     &edits);
    EXPECT_EQ(apply_byte_edits(file, 0, static_cast<uint32_t>(file.size()), edits), c.expected)
        << c.what;
  }
}

TEST(KeepLayout, MovesACommentInFrontOfTheDeclaration) {
  // The comment is the first "/**" through its "*/"; the declaration
  // begins at the first "@".
  static const struct {
    const char* what;
    const char* file;
    const char* expected;
  } cases[] = {
      {"on the declaration's line, blanks after it", "  @A /** C. */ int f;\n",
       "  /** C. */\n  @A int f;\n"},
      {"at the end of the line", "  @A /** C. */\n  int f;\n", "  /** C. */\n  @A\n  int f;\n"},
      {"on lines of its own", "  @A\n  /**\n   * C.\n   */\n  int f;\n",
       "  /**\n   * C.\n   */\n  @A\n  int f;\n"},
      {"in front of text on its line", "@A\n/** C. */ int f;\n", "/** C. */\n@A\nint f;\n"},
      {"blanks in front only", "@A\t/** C. */int f;\n", "/** C. */\n@A\tint f;\n"},
      {"blanks after only", "@A/** C. */  int f;\n", "/** C. */\n@A  int f;\n"},
      {"at the start of a line, text after it", "@A\n  /** C. */int f;\n",
       "/** C. */\n@A\n  int f;\n"},
      {"touching text on both sides: a blank stays", "@A/** C. */int f;\n",
       "/** C. */\n@A int f;\n"},
      {"CR LF, the lines it had go with their line ends",
       "\t@A\r\n\t/** C. */ \r\n\tint f;\r\n", "\t/** C. */\r\n\t@A\r\n\tint f;\r\n"},
      {"the declaration does not begin its line", "int a; @A /** C. */ int b;\n",
       "int a; /** C. */ @A int b;\n"},
      {"at the very end", "@A /** C. */", "/** C. */\n@A"},
  };
  for (const auto& c : cases) {
    const std::string file = c.file;
    const uint32_t begin = static_cast<uint32_t>(file.find("/**"));
    const uint32_t end = static_cast<uint32_t>(file.find("*/", begin) + 2);
    const uint32_t start = static_cast<uint32_t>(file.find('@'));
    std::vector<byte_edit_t> edits;
    edits.push_back(moved_comment_insertion(file, start, file.substr(begin, end - begin)));
    edits.push_back(comment_removal(file, begin, end));
    EXPECT_EQ(apply_byte_edits(file, 0, static_cast<uint32_t>(file.size()), edits), c.expected)
        << c.what;
  }
}

TEST(KeepLayout, NewCommentsFollowTheFilesPrevailingStyle) {
  static const struct {
    const char* what;
    const char* file;
    const char* prefix;
    const char* closer;
  } cases[] = {
      {"none: the usual style", "class A { /** one line */ int a; }", " * ", " */"},
      {"most comments win over the first",
       "/**\n * a\n */\n\t/**\n\t* b\n\t*/\n/**\n* c\n*/\n/**\n* d */\n", "* ", "*/"},
      {"a tie goes to the first", "  /**\n  ** a\n  **/\n/**\n * b\n */\n", "** ", "*/"},
      {"no stars", "/**\n   text\n*/\n", "   ", "*/"},
      {"line comments and strings that only look like doc comments are passed over",
       "// /**\n//* x\n//*/\nString s = \"/**\\n* y\\n*/\";\nint a; /**\n* z\n*/\n/**\n *  w\n */\n",
       " *  ", " */"},
  };
  for (const auto& c : cases) {
    const comment_style_t style = prevailing_comment_style(c.file);
    EXPECT_EQ(style.prefix, c.prefix) << c.what;
    EXPECT_EQ(style.closer, c.closer) << c.what;
  }
}

}  // namespace
