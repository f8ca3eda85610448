#include "check/tag_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "check/check_settings.h"
#include "check/finding.h"

namespace {

// Parameters from "type name" pairs: {"int", "count", "byte", "buf"}; the
// views are into `words`.
std::vector<parameter_t> make_params(const std::vector<std::string>& words) {
  std::vector<parameter_t> params;
  for (size_t i = 0; i + 1 < words.size(); i += 2)
    params.push_back({words[i], words[i + 1]});
  return params;
}

std::vector<std::string_view> make_names(const std::vector<std::string>& names) {
  return {names.begin(), names.end()};
}

// The findings as the classic report words them, a line each.
std::string report_of(const finding_list_t& findings) {
  std::string out;
  for (const finding_t& f : findings)
    out += classic_message(f) + "\n";
  return out;
}

struct tag_spec_t {
  const char* name;
  const char* key;
  const char* text;
};

named_tag_set make_tags(const std::vector<tag_spec_t>& specs) {
  named_tag_set set;
  for (const tag_spec_t& spec : specs) {
    javadoc_named_tag_t tag(spec.name, spec.key);
    tag.set_text(spec.text);
    set.insert(tag);
  }
  return set;
}

std::string dump(const javadoc_named_tag_t& tag) {
  return std::string(tag.name()) + "[" + std::string(tag.key()) + "]{" + tag.text() + "}";
}

std::string dump(const param_entries_t& entries) {
  std::string out;
  entries.each(
      [](const param_entry_t& entry, void* context) {
        std::string& s = *static_cast<std::string*>(context);
        if (!s.empty())
          s += ' ';
        s += std::to_string(entry.position);
        s += ":param[";
        s += entry.key;
        s += "]{";
        s += entry.text;
        s += '}';
      },
      &out);
  return out;
}

std::string dump(const param_write_map& map) { return dump(param_list_entries_t(map)); }

std::string dump(const named_tag_set& set) {
  std::string out;
  for (const javadoc_named_tag_t& tag : set) {
    if (!out.empty())
      out += ' ';
    out += dump(tag);
  }
  return out;
}

std::string dump(const javadoc_tag_t& tag) {
  return std::string(tag.name()) + "{" + tag.text() + "}";
}

}  // namespace

TEST(CheckParams, ComparesBothDirections) {
  static const struct {
    std::vector<std::string> params;
    std::vector<tag_spec_t> tags;
    const char* report;
    const char* written;
  } cases[] = {
      {{"int", "count", "byte", "buf"},
       {{"param", "count", "number of bytes"}, {"param", "extra", "not used"}},
       "\tbuf: parameter not defined in javadoc\n"
       "\textra: parameter defined in javadoc but not exists in Java\n",
       "0:param[count]{number of bytes} 1:param[buf]{FIX ME: param}"},
      // Keys differing in case, or with a comma attached, name nothing.
      {{"int", "count"},
       {{"param", "Count", "c"}},
       "\tcount: parameter not defined in javadoc\n"
       "\tCount: parameter defined in javadoc but not exists in Java\n",
       "0:param[count]{FIX ME: param}"},
      {{"int", "count"},
       {{"param", "count,", "c"}},
       "\tcount: parameter not defined in javadoc\n"
       "\tcount,: parameter defined in javadoc but not exists in Java\n",
       "0:param[count]{FIX ME: param}"},
      // Every parameter gets its entry, a repeated name included.
      {{"int", "a", "long", "a"},
       {{"param", "a", "the a"}},
       "",
       "0:param[a]{the a} 1:param[a]{the a}"},
      // Parameters without tag in parameter order, then tags in key order.
      {{"int", "z", "int", "a", "int", "m"},
       {{"param", "y", ""}, {"param", "m", "em"}, {"param", "b", ""}},
       "\tz: parameter not defined in javadoc\n"
       "\ta: parameter not defined in javadoc\n"
       "\tb: parameter defined in javadoc but not exists in Java\n"
       "\ty: parameter defined in javadoc but not exists in Java\n",
       "0:param[z]{FIX ME: param} 1:param[a]{FIX ME: param} 2:param[m]{em}"},
      // No parameters: every tag is reported and none is written.
      {{},
       {{"param", "b", "x"}, {"param", "a", "y"}},
       "\ta: parameter defined in javadoc but not exists in Java\n"
       "\tb: parameter defined in javadoc but not exists in Java\n",
       ""},
  };
  const check_settings_t settings;
  for (const auto& c : cases) {
    finding_list_t findings;
    param_writes_t written;
    // The tags and parameters outlive the findings and entries, which view
    // them.
    const named_tag_set tags = make_tags(c.tags);
    const std::vector<parameter_t> params = make_params(c.params);
    int n = check_params(params, tags, settings, &written, &findings);
    EXPECT_EQ(report_of(findings), c.report) << c.report;
    EXPECT_EQ(dump(written), c.written) << c.report;
    EXPECT_EQ(n, static_cast<int>(findings.size())) << c.report;
    // Without entries to make, the same findings.
    finding_list_t reported;
    EXPECT_EQ(check_params(params, tags, settings, nullptr, &reported), n)
        << c.report;
    EXPECT_EQ(report_of(reported), c.report) << c.report;
  }
}

TEST(CheckParams, RepeatedParameterNameWithoutTagIsReportedTwice) {
  const check_settings_t settings;
  finding_list_t findings;
  param_writes_t written;
  const std::vector<std::string> words = {"int", "a", "long", "a"};
  const std::vector<parameter_t> params = make_params(words);
  const named_tag_set no_tags;
  int n = check_params(params, no_tags, settings, &written, &findings);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(report_of(findings),
            "\ta: parameter not defined in javadoc\n"
            "\ta: parameter not defined in javadoc\n");
  EXPECT_EQ(dump(written), "0:param[a]{FIX ME: param} 1:param[a]{FIX ME: param}");
}

TEST(CheckThrows, ComparesBothDirections) {
  static const struct {
    std::vector<std::string> clause;  // empty: no throws clause at all
    std::vector<tag_spec_t> tags;
    const char* report;
    const char* written;
  } cases[] = {
      // @exception is written back as @throws; entries in key order. A tag
      // that matches no clause name is reported and kept as written.
      {{"IOException", "EOFException"},
       {{"exception", "IOException", "when reading fails"},
        {"throws", "ParseError", "never"}},
       "\tEOFException: throws not defined in javadoc\n"
       "\tParseError: throws defined in javadoc but not exists in Java\n",
       "throws[EOFException]{FIX ME: throws} throws[IOException]{when reading fails} "
       "throws[ParseError]{never}"},
      // A qualified and a simple name match, in both directions; the entry
      // takes the clause's name and the tag's text.
      {{"java.io.IOException"}, {{"throws", "IOException", "on error"}}, "",
       "throws[java.io.IOException]{on error}"},
      {{"IOException"}, {{"exception", "java.io.IOException", "on error"}}, "",
       "throws[IOException]{on error}"},
      // Two qualified names, or two simple ones, match only when equal.
      {{"a.E"},
       {{"throws", "b.E", "x"}},
       "\ta.E: throws not defined in javadoc\n"
       "\tb.E: throws defined in javadoc but not exists in Java\n",
       "throws[a.E]{FIX ME: throws} throws[b.E]{x}"},
      {{"Ea"}, {{"throws", "x.E", "x"}},
       "\tEa: throws not defined in javadoc\n"
       "\tx.E: throws defined in javadoc but not exists in Java\n",
       "throws[Ea]{FIX ME: throws} throws[x.E]{x}"},
      // Two tags for one clause name: the exact one serves it, whatever the
      // order of the clause; the other is left over and kept.
      {{"java.io.IOException"},
       {{"throws", "IOException", "simple"}, {"throws", "java.io.IOException", "exact"}},
       "\tIOException: throws defined in javadoc but not exists in Java\n",
       "throws[IOException]{simple} throws[java.io.IOException]{exact}"},
      // Each tag serves one clause name; exact matches are made first.
      {{"a.E", "E"},
       {{"throws", "E", "x"}},
       "\ta.E: throws not defined in javadoc\n",
       "throws[E]{x} throws[a.E]{FIX ME: throws}"},
      {{"a.E", "b.E"},
       {{"throws", "E", "x"}},
       "\tb.E: throws not defined in javadoc\n",
       "throws[a.E]{x} throws[b.E]{FIX ME: throws}"},
      {{"E"},
       {{"throws", "a.E", "a"}, {"throws", "b.E", "b"}},
       "\tb.E: throws defined in javadoc but not exists in Java\n",
       "throws[E]{a} throws[b.E]{b}"},
      // A name repeated in the clause: reported at each occurrence, one entry;
      // when documented, both occurrences share the tag.
      {{"E", "E"},
       {},
       "\tE: throws not defined in javadoc\n"
       "\tE: throws not defined in javadoc\n",
       "throws[E]{FIX ME: throws}"},
      {{"E", "E"}, {{"throws", "E", "x"}}, "", "throws[E]{x}"},
      // No throws clause: every tag is reported and kept, unchecked
      // exceptions being what such tags usually document.
      {{},
       {{"throws", "E", "x"}, {"exception", "D", ""}},
       "\tD: throws defined in javadoc but not exists in Java\n"
       "\tE: throws defined in javadoc but not exists in Java\n",
       "exception[D]{} throws[E]{x}"},
  };
  const check_settings_t settings;
  for (const auto& c : cases) {
    finding_list_t findings;
    named_tag_set written;
    const std::vector<std::string_view> clause = make_names(c.clause);
    const named_tag_set tags = make_tags(c.tags);
    int n = check_throws(!c.clause.empty(), clause, tags, settings, &written, &findings);
    EXPECT_EQ(report_of(findings), c.report) << c.report;
    EXPECT_EQ(dump(written), c.written) << c.report;
    EXPECT_EQ(n, static_cast<int>(findings.size())) << c.report;
  }
}

// A clause and tags of any length are compared alike: up to and beyond the
// lists a check keeps in place. Every even name is documented, the odd ones
// are not (the first odd one is named twice), one qualified tag serves the
// last odd name by its simple part, and one tag names nothing.
TEST(CheckThrows, ShortAndLongListsAlike) {
  const check_settings_t settings;
  for (const size_t n : {3u, 8u, 15u, 16u, 17u, 40u}) {
    std::vector<std::string> clause;
    for (size_t i = 0; i < n; ++i)
      clause.push_back(std::string("E").append(std::to_string(i)));
    clause.push_back("E1");
    std::vector<tag_spec_t> specs;  // viewing the names, now complete
    for (size_t i = 0; i < n; i += 2)
      specs.push_back({"throws", clause[i].c_str(), "t"});
    const size_t last_odd = (n - 1) % 2 == 1 ? n - 1 : n - 2;
    const std::string qualified = std::string("q.E").append(std::to_string(last_odd));
    specs.push_back({"throws", qualified.c_str(), "q"});
    specs.push_back({"throws", "Z", "z"});
    std::string expected;
    for (const std::string& name : clause) {
      const size_t i = std::stoul(name.substr(1));
      if (i % 2 == 1 && i != last_odd)
        expected.append("\t").append(name).append(": throws not defined in javadoc\n");
    }
    expected += "\tZ: throws defined in javadoc but not exists in Java\n";
    finding_list_t findings;
    named_tag_set written;
    const std::vector<std::string_view> names = make_names(clause);
    const named_tag_set tags = make_tags(specs);
    const int count = check_throws(true, names, tags, settings, &written, &findings);
    EXPECT_EQ(report_of(findings), expected) << n;
    EXPECT_EQ(count, static_cast<int>(findings.size())) << n;
    EXPECT_EQ(written.size(), n + 1) << n;  // each name once, and Z
  }
}

TEST(CheckReturn, ComparesWithVoidAsWholeText) {
  static const struct {
    const char* type;
    const char* tag_name;  // "" for no @return tag
    const char* tag_text;
    int result;
    const char* report;
    const char* written;
  } cases[] = {
      {"int", "", "", 1, "\tjavadoc not define return value\n", "return{FIX ME: return}"},
      {"int", "return", "", 0, "", "return{}"},
      {"java.lang.String", "return", "the name", 0, "", "return{the name}"},
      {"void", "return", "nothing", 1, "\tjavadoc defined return value for void-method\n", "{}"},
      {"void", "", "", 0, "", "{}"},
      {"Void", "", "", 1, "\tjavadoc not define return value\n", "return{FIX ME: return}"},
      {"voids", "return", "x", 0, "", "return{x}"},
  };
  const check_settings_t settings;
  for (const auto& c : cases) {
    finding_list_t findings;
    javadoc_tag_t tag(c.tag_name);
    tag.set_text(c.tag_text);
    javadoc_tag_t written;
    EXPECT_EQ(check_return(c.type, tag, settings, &written, &findings), c.result)
        << c.type << " " << c.tag_name;
    EXPECT_EQ(report_of(findings), c.report) << c.type << " " << c.tag_name;
    EXPECT_EQ(dump(written), c.written) << c.type << " " << c.tag_name;
  }
}

// A declaration that inherits its documentation: nothing missing is
// reported or added, what names nothing still is.
TEST(InheritedDocumentation, OnlyTagsThatNameNothingAreReported) {
  const check_settings_t settings;
  finding_list_t findings;
  param_writes_t params;
  const named_tag_set param_tags = make_tags({{"param", "b", "the b"}, {"param", "c", "gone"}});
  const std::vector<std::string> words = {"int", "a", "int", "b"};
  const std::vector<parameter_t> declared = make_params(words);
  EXPECT_EQ(check_params(declared, param_tags, settings, &params, &findings, /*inherited=*/true),
            1);
  EXPECT_EQ(dump(params), "1:param[b]{the b}");
  const std::string_view clause[] = {"E", "F"};
  named_tag_set throws;
  const named_tag_set throws_tags = make_tags({{"throws", "F", "f"}, {"throws", "X", "x"}});
  EXPECT_EQ(check_throws(true, clause, throws_tags, settings, &throws, &findings,
                         /*inherited=*/true),
            1);
  EXPECT_EQ(dump(throws), "throws[F]{f} throws[X]{x}");
  javadoc_tag_t written;
  EXPECT_EQ(check_return("int", javadoc_tag_t(), settings, &written, &findings, true), 0);
  EXPECT_EQ(dump(written), "{}");
  javadoc_tag_t for_void("return");
  EXPECT_EQ(check_return("void", for_void, settings, &written, &findings, true), 1);
  EXPECT_EQ(report_of(findings),
            "\tc: parameter defined in javadoc but not exists in Java\n"
            "\tX: throws defined in javadoc but not exists in Java\n"
            "\tjavadoc defined return value for void-method\n");
}

TEST(FillTags, UsesThePlaceholderTexts) {
  check_settings_t settings;
  settings.missing_param_text = "";  // an empty placeholder stays empty
  settings.missing_throws_text = "on failure";
  settings.missing_return_text = "the value";
  param_write_map params;
  const std::vector<std::string> words = {"int", "b", "int", "a", "int", "b"};
  fill_params(make_params(words), settings, &params);
  EXPECT_EQ(dump(params), "0:param[b]{} 1:param[a]{} 2:param[b]{}");
  named_tag_set throws;
  const std::vector<std::string> names = {"IOException", "EOFException", "IOException"};
  fill_throws(make_names(names), settings, &throws);
  EXPECT_EQ(dump(throws), "throws[EOFException]{on failure} throws[IOException]{on failure}");
  static const struct {
    const char* type;
    const char* written;
  } returns[] = {{"void", "{}"}, {"Void", "return{the value}"}, {"int", "return{the value}"}};
  for (const auto& r : returns) {
    javadoc_tag_t written;
    fill_return(r.type, settings, &written);
    EXPECT_EQ(dump(written), r.written) << r.type;
  }
}
