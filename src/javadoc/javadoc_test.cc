/*
 * Checks the comment model without looking closely at written output: how named tags are ordered
 * and kept unique, the table of tag names, freshly constructed models, trimming, and the storage
 * that hands out views of texts. dump_javadoc flattens a whole model into one line and uses
 * dump_named for both named sets, so that a single string comparison covers every section.
 */
#include "javadoc/javadoc.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes entries in the set's own order, one blank between them: "param" with key "a" and text "x"
// gives "param a{x}". An empty set adds nothing, which leaves "params[]" in the dump.
void dump_named(const named_tag_set& set, std::string* out) {
  bool first = true;
  for (const javadoc_named_tag_t& entry : set) {
    if (!first)
      out->push_back(' ');
    first = false;
    out->append(entry.name()).append(" ").append(entry.key());
    *out += "{" + entry.text() + "}";
  }
}

}  // namespace

std::string dump_javadoc(const javadoc_t& doc) {
  std::string out = "desc{" + doc.description_ + "} tags[";
  for (size_t i = 0; i < doc.other_tags_.size(); ++i) {
    if (i > 0)
      out.push_back(' ');
    out.append(doc.other_tags_[i].name());
    out += "{" + doc.other_tags_[i].text() + "}";
  }
  out += "]";
  // A return tag counts as present when it has a name. One with a name but no text shows as "
  // return{}", an absent one leaves no trace.
  if (!doc.return_tag_.name().empty())
    out.append(" ").append(doc.return_tag_.name()) += "{" + doc.return_tag_.text() + "}";
  out += " params[";
  dump_named(doc.param_tags_, &out);
  out += "] throws[";
  dump_named(doc.throws_tags_, &out);
  out += "]";
  return out;
}

namespace {

TEST(JavadocNamedTag, OrdersKeysAsUnsignedBytesShorterFirst) {
  // Upper case before lower case, a prefix before its extensions, and bytes
  // from 0x80 up after all of ASCII.
  const std::vector<std::string> sorted = {"B", "Ba", "a", "ab", "abc", "b",
                                           "\x7f", "\x80", "\xc3\xa9", "\xff"};
  named_tag_set set;
  // Inserted backwards, so the expected order can come only from the set's own sorting. Compared
  // as signed chars, "\x80" would be negative and land before "B".
  for (auto key = sorted.rbegin(); key != sorted.rend(); ++key)
    set.insert(javadoc_named_tag_t("param", *key));
  std::vector<std::string> keys;
  for (const javadoc_named_tag_t& entry : set)
    keys.emplace_back(entry.key());
  EXPECT_EQ(keys, sorted);

  javadoc_named_tag_t a("param", "a");
  javadoc_named_tag_t also_a("throws", "a");
  also_a.set_text("other text");
  // Neither is less than the other, so the two are equivalent: the key alone decides, and tag name
  // and text play no part.
  EXPECT_FALSE(a < also_a);
  EXPECT_FALSE(also_a < a);
}

TEST(JavadocNamedTag, SetKeepsTheFirstEntryOfAKey) {
  named_tag_set set;
  javadoc_named_tag_t first("throws", "IOException");
  first.set_text("one");
  javadoc_named_tag_t second("exception", "IOException");
  second.set_text("two");
  EXPECT_TRUE(set.insert(first));
  // The result tells whether the entry went in. A second entry with a known key is dropped whole,
  // even under another tag name; nothing is merged into the first.
  EXPECT_FALSE(set.insert(second));
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set.begin()->name(), "throws");
  EXPECT_EQ(set.begin()->text(), "one");
}

TEST(JavadocModel, StandardTagNamesInOrderWithEndEntry) {
  const char* const expected[] = {"author", "docRoot", "deprecated", "exception", "link",
                                  "param", "return", "see", "serial", "serialData",
                                  "serialField", "since", "throws", "version"};
  for (size_t i = 0; i < 14; ++i) {
    ASSERT_NE(standard_tag_names[i], nullptr) << i;
    EXPECT_STREQ(standard_tag_names[i], expected[i]) << i;
  }
  // The null after the 14 names lets a loop stop without knowing the count. Note that "docRoot"
  // stands before "deprecated", so the table is not alphabetical and a binary search would miss
  // names.
  EXPECT_EQ(standard_tag_names[14], nullptr);
  EXPECT_STREQ(comment_line_prefix, "* ");
}

TEST(JavadocModel, ConstructedModels) {
  javadoc_t empty;
  EXPECT_EQ(dump_javadoc(empty), "desc{} tags[] params[] throws[]");
  EXPECT_TRUE(empty.return_tag().name().empty());
  EXPECT_TRUE(empty.return_tag().text().empty());
  EXPECT_FALSE(empty.stopped_early());
  // Its own empty return tag, handed to the writer, writes no return line.
  std::string out;
  // The description block is written even when the description is empty, hence the bare "* " line.
  empty.generate(1, &out, param_write_map(), empty.return_tag(), empty.throws_tags(),
                 /*is_new=*/false);
  EXPECT_EQ(out, "/**\n\t* \n\t*/");

  javadoc_t described("FIX ME: missing javadoc");
  // The model keeps the text as given; the closing full stop is added only when the comment is
  // written.
  EXPECT_EQ(dump_javadoc(described), "desc{FIX ME: missing javadoc} tags[] params[] throws[]");
}

TEST(JavadocModel, TrimRight) {
  static const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"", ""},
      {" \t\n\v\f\r", ""},
      {"a \t\n\v\f\r", "a"},
      {" a b ", " a b"},
      {"a\xa0", "a\xa0"},  // bytes from 0x80 up are not white space
      {"a\x85", "a\x85"},
      {"a\x01", "a\x01"},
  };
  for (const auto& c : cases) {
    std::string s = c.input;
    std::string& result = trim_right(s);
    // The string is trimmed in place and the same object comes back, so the addresses must match.
    // White space at the front stays, as in " a b ".
    EXPECT_EQ(&result, &s) << c.input;
    EXPECT_EQ(s, c.expected) << c.input;
  }
}

// Every kept text stays as it was while more are kept: in the object's own
// room, across the blocks that follow it, and in blocks of their own.
TEST(KeptTexts, EveryViewStaysAsKeptText) {
  kept_texts_t kept;
  std::vector<std::string> texts;
  for (size_t size : {1u, 0u, 100u, 26u, 1u, 127u, 128u, 129u, 300u, 5000u, 3u, 20000u, 40u}) {
    std::string text;
    // Each text starts one letter further than the one before (the third begins with 'c'), so a
    // view that slid onto a neighbour's bytes would not compare equal.
    for (size_t i = 0; i < size; ++i)
      text.push_back(static_cast<char>('a' + (texts.size() + i) % 26));
    texts.push_back(text);
  }
  std::vector<std::string_view> views;
  views.reserve(texts.size());
  for (const std::string& text : texts)
    views.push_back(kept.keep(text));
  // Compared only after the last text is kept, so that a view disturbed by a later call to keep
  // shows up.
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(views[i], texts[i]) << i;
}

}  // namespace
