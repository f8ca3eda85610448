/*
 * Compares the writer's output byte for byte, from single blocks and tabs up to whole comments.
 * The helpers named and tag build the arguments that generate takes beside the model, since
 * parameters, return and exceptions come from the caller while description and general tags come
 * from the model. Output strings often start with some content: append_comment_block and
 * append_tabs must add to it, generate and generate_simple_comment must replace it.
 */
#include "javadoc/javadoc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The constructor takes only name and key, so the text is set afterwards. Returning by value lets
// a case build its entries inside an initializer list.
javadoc_named_tag_t named(const char* name, const char* key, const char* text) {
  javadoc_named_tag_t entry(name, key);
  entry.set_text(text);
  return entry;
}

javadoc_tag_t tag(const char* name, const char* text) {
  javadoc_tag_t t(name);
  t.set_text(text);
  return t;
}

TEST(JavadocWriter, WorkedExampleMethodAtDepthOne) {
  javadoc_t doc("FIX ME: missing javadoc");
  param_write_map params;
  // The values are position, joined, key and text. With joined false the writer puts a blank
  // between key and text; with true the text would follow the key directly.
  params.push_back({0, false, "a", "FIX ME: param"});
  params.push_back({1, false, "b", "FIX ME: param"});
  named_tag_set throws = {named("throws", "IOException", "FIX ME: throws")};
  const std::string body =
      "/**\n"
      "\t* FIX ME: missing javadoc.\n"
      "\t* @param a FIX ME: param.\n"
      "\t* @param b FIX ME: param.\n"
      "\t* @return FIX ME: return.\n"
      "\t* @throws IOException FIX ME: throws.\n"
      "\t*/";
  std::string out;
  doc.generate(1, &out, params, tag("return", "FIX ME: return"), throws, /*is_new=*/true);
  EXPECT_EQ(out, body + "\n\t");
  doc.generate(1, &out, params, tag("return", "FIX ME: return"), throws, /*is_new=*/false);
  EXPECT_EQ(out, body);
}

TEST(JavadocWriter, CommentBlocks) {
  // The full stop depends on the last byte of the block, prefix included. An empty text and a text
  // ending in a line feed both end in the blank of "* ", so neither gets one. The last byte of
  // "caf\xc3\xa9" is 0xa9, which is not among the marked characters either.
  static const struct {
    int indent;
    const char* text;
    const char* expected;
  } cases[] = {
      {0, "Text", "* Text.\n"},
      {1, "", "\t* \n"},
      {2, "x", "\t\t* x.\n"},
      {-3, "x", "* x.\n"},  // a negative indent counts as 0
      // Full stops after letters, digits and "()[]<>" only.
      {1, "Done.", "\t* Done.\n"},
      {1, "Why?", "\t* Why?\n"},
      {1, "List:", "\t* List:\n"},
      {1, "a,", "\t* a,\n"},
      {1, "f(x)", "\t* f(x).\n"},
      {1, "List<T>", "\t* List<T>.\n"},
      {1, "a[]", "\t* a[].\n"},
      {1, "(", "\t* (.\n"},
      {1, "<", "\t* <.\n"},
      {1, "v2", "\t* v2.\n"},
      {1, "OK", "\t* OK.\n"},
      {1, "{@code x}", "\t* {@code x}\n"},
      {1, "\"x\"", "\t* \"x\"\n"},
      {1, "a_", "\t* a_\n"},
      {1, "a*", "\t* a*\n"},
      {1, "caf\xc3\xa9", "\t* caf\xc3\xa9\n"},
      // Several lines: each gets the indent and the prefix.
      {1, "one\ntwo", "\t* one\n\t* two.\n"},
      {2, "one\n\ntwo", "\t\t* one\n\t\t* \n\t\t* two.\n"},
      {1, "one\n", "\t* one\n\t* \n"},
      {0, "\n", "* \n* \n"},
  };
  for (const auto& c : cases) {
    // The text already there must survive, since a block is appended and never replaces the
    // string.
    std::string out = "before|";
    append_comment_block(c.indent, &out, c.text);
    EXPECT_EQ(out, std::string("before|") + c.expected) << c.text;
  }
}

TEST(JavadocWriter, AppendTabs) {
  std::string out = "x";
  append_tabs(0, &out);
  EXPECT_EQ(out, "x");
  append_tabs(3, &out);
  EXPECT_EQ(out, "x\t\t\t");
}

// One row of the model table: the comment to parse, the tags handed to generate beside it, and the
// exact output.
struct write_case_t {
  const char* name;
  int indent;
  const char* comment;      // parsed for the description and general tags
  // The position is given apart from the tag, so a row can list parameters out of order.
  std::vector<std::pair<int32_t, javadoc_named_tag_t>> params;
  // A default tag has no name and leaves the return line out. A tag named "return" without text
  // still gives the line "@return ", with its trailing blank.
  javadoc_tag_t return_tag;
  std::vector<javadoc_named_tag_t> throws;
  bool is_new;
  const char* expected;
};

TEST(JavadocWriter, ModelTable) {
  // In "texts ending in marks", "f(x)" and "List<T>" gain a full stop because ')' and '>' call for
  // one, "when." already ends in one, and "1.2" stays bare although it ends in a digit, because it
  // belongs to @since.
  const write_case_t cases[] = {
      {"indent 0", 0, "/** Text */", {}, {}, {}, false, "/**\n* Text.\n*/"},
      {"empty description", 1, "/** */", {}, {}, {}, false, "/**\n\t* \n\t*/"},
      {"new at indent 2", 2, "/** Text. */", {}, {}, {}, true, "/**\n\t\t* Text.\n\t\t*/\n\t\t"},
      {"description of two lines", 1, "/**\n * one\n * two\n */", {}, {}, {}, false,
       "/**\n\t* one\n\t* two.\n\t*/"},
      {"general tags as written, empty text with a trailing blank", 1,
       "/** Desc.\n * @see X\n * @since\n * @author me\n */", {}, {}, {}, false,
       "/**\n\t* Desc.\n\t* @see X\n\t* @since \n\t* @author me\n\t*/"},
      // A @see reference never gets a full stop; a tag named See is prose.
      {"see references as written", 0,
       "/**\n * @see java.util.Stack\n * @see #run()\n * @see <a href=\"x.html\">X</a>\n"
       " * @see \"The Book\"\n * @see Foo#bar(int,\n *      long)\n * @See x\n */",
       {}, {}, {}, false,
       "/**\n* \n* @see java.util.Stack\n* @see #run()\n* @see <a href=\"x.html\">X</a>\n"
       "* @see \"The Book\"\n* @see Foo#bar(int,\n* long)\n* @See x.\n*/"},
      // <pre> lines are written after the indent and "* " as they were read.
      {"pre block", 1, "/**\n * <pre>\n *   a();\n *\n *     b();\n * </pre>\n */", {}, {}, {},
       false, "/**\n\t* <pre>\n\t*   a();\n\t* \n\t*     b();\n\t* </pre>.\n\t*/"},
      {"named entries with empty texts", 1, "/** D. */",
       {{0, named("param", "a", "")}}, {}, {named("throws", "E", "")}, false,
       "/**\n\t* D.\n\t* @param a \n\t* @throws E \n\t*/"},
      {"merged parameter text of two lines", 1, "/** D. */",
       {{0, named("param", "a", "first\nsecond")}}, {}, {}, false,
       "/**\n\t* D.\n\t* @param a first\n\t* second.\n\t*/"},
      {"return with an empty text", 1, "/** D. */", {}, javadoc_tag_t("return"), {}, false,
       "/**\n\t* D.\n\t* @return \n\t*/"},
      {"texts ending in marks", 0, "/** D?\n * @see a:\n * @since 1.2 */",
       {{0, named("param", "p", "f(x)")}}, tag("return", "List<T>"),
       {named("exception", "E", "when.")}, false,
       "/**\n* D?\n* @see a:\n* @since 1.2\n* @param p f(x).\n* @return List<T>.\n"
       "* @exception E when.\n*/"},
      // Parameters by position, not by key; exceptions by key as unsigned
      // bytes; the object's own return, param and throws tags are not used.
      {"fixed order of the sections", 1,
       "/** Desc\n * @return own\n * @param own x\n * @throws Own\n * @see S\n * @Foo F */",
       {{1, named("param", "a", "second")}, {0, named("param", "z", "first")}},
       tag("return", "r"),
       {named("throws", "IOException", "i"), named("exception", "Exception", "e"),
        named("throws", "\xc3\x89rreur", "u")},
       false,
       "/**\n\t* Desc.\n\t* @see S\n\t* @Foo F.\n\t* @param z first.\n\t* @param a second.\n"
       "\t* @return r.\n\t* @exception Exception e.\n\t* @throws IOException i.\n"
       "\t* @throws \xc3\x89rreur u.\n\t*/"},
  };
  for (const write_case_t& c : cases) {
    javadoc_t doc;
    doc.parse(c.comment, nullptr);
    // In order of position, as the checks make them.
    param_write_map params;
    // Inside this loop the name tag means the entry and hides the helper function above.
    for (const auto& [position, tag] : c.params)
      params.push_back(param_entry(position, tag));
    // generate writes parameters in the order it is handed them and does not sort. For the row
    // with positions 1 and 0 this puts "z first" ahead of "a second"; entries with equal positions
    // would keep their order in the row.
    std::stable_sort(params.begin(), params.end(),
                     [](const param_entry_t& a, const param_entry_t& b) {
                       return a.position < b.position;
                     });
    // The set sorts by key, so the order in the row does not matter: "Exception" comes out before
    // "IOException", and the key starting with byte 0xc3 last.
    named_tag_set throws(c.throws.begin(), c.throws.end());
    std::string out = "replaced";
    doc.generate(c.indent, &out, params, c.return_tag, throws, c.is_new);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(JavadocWriter, SimpleCommentEqualsNewCommentWithoutTags) {
  static const struct {
    int indent;
    const char* text;
    const char* expected;
  } cases[] = {
      {0, "FIX ME: missing javadoc", "/**\n* FIX ME: missing javadoc.\n*/\n"},
      {1, "FIX ME: missing javadoc", "/**\n\t* FIX ME: missing javadoc.\n\t*/\n\t"},
      {3, "two\nlines", "/**\n\t\t\t* two\n\t\t\t* lines.\n\t\t\t*/\n\t\t\t"},
      {2, "", "/**\n\t\t* \n\t\t*/\n\t\t"},
  };
  for (const auto& c : cases) {
    std::string simple = "replaced";
    generate_simple_comment(c.indent, c.text, &simple);
    EXPECT_EQ(simple, c.expected) << c.text;
    javadoc_t doc(c.text);
    std::string full;
    // No parameters, a nameless return tag and no exceptions leave only the description block, so
    // with is_new set both ways of writing must agree to the byte. A change to the layout of one
    // has to be made in the other too.
    doc.generate(c.indent, &full, param_write_map(), javadoc_tag_t(), {}, /*is_new=*/true);
    EXPECT_EQ(full, simple) << c.text;
  }
}

}  // namespace
