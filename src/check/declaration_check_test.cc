/*
 * Feeds hand-built declarations and comments to check_declaration and compares the findings and
 * edits that come back with expected ones. Each test fills a check_context_t with offsets into a
 * small text, hooks up two sinks and makes the call; recording_findings_t turns findings into
 * short strings, recording_edits_t stores the edits. A table covers the fixed layout, where the
 * edits themselves are compared; the Markdown and keep layout tests apply the edits to a file and
 * compare the whole result. Contexts hold views, so the file, comment and parameter arrays of a
 * case must outlive its call.
 */
#include "check/declaration_check.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_settings.h"
#include "check/finding.h"
#include "check/fixme_search.h"

namespace {

// An edit as a sink received it, or as a table row expects it. In a row the `to` of an edit at 40
// is a placeholder 0, because the test works out the real end from the comment's length.
struct edit_t {
  uint32_t from;
  uint32_t to;
  std::string text;
};

// Keeps the edits in the order they arrive. edited_file depends on that order being the source
// order.
struct recording_edits_t : edit_sink_t {
  void add_edit(uint32_t from, uint32_t to, std::string text) override {
    edits.push_back({from, to, std::move(text)});
  }
  std::vector<edit_t> edits;
};

// `file` with the recorded edits applied back to front.
std::string edited_file(const std::string& file, const recording_edits_t& edits) {
  std::string result = file;
  // Starting at the last edit keeps the offsets of the earlier ones valid, since a change in
  // length moves just the bytes behind it. The condition tests i before lowering it: two edits
  // give i = 1, then 0, and an empty list gives no pass.
  for (size_t i = edits.edits.size(); i-- > 0;) {
    const edit_t& e = edits.edits[i];
    // `to` is the last byte replaced, hence the + 1 in the length: from 4 to 6 takes out three
    // bytes. Equal offsets mean an insertion, so a replacement of a single byte cannot be
    // expressed this way.
    if (e.to > e.from)
      result.replace(e.from, e.to + 1 - e.from, e.text);
    else
      result.insert(e.from, e.text);
  }
  return result;
}

// Method `int f(...)` with `params`, its name at 9:5.
declaration_t method_f(std::span<const parameter_t> params) {
  // The declaration keeps a span of the caller's array, not a copy, so the array must live until
  // the check is done. The result type "int" makes a missing @return a finding, and nothing is set
  // as thrown or inherited.
  declaration_t decl;
  decl.kind = declaration_kind_t::method;
  decl.name = "f";
  decl.name_position = {9, 5};
  decl.params = params;
  decl.return_type = "int";
  return decl;
}

// Gives {9, 5} as "9:5", the form in which the expected lines are written.
std::string at(source_position_t p) {
  return std::to_string(p.line) + ":" + std::to_string(p.column);
}

// Each finding as "declaration|id|detail|line:column"; a block ends with
// "--", or with "-- insert@POS", "-- replace@POS" or "-- same@POS" for the
// edit proposed with it (an insertion, a replacement that changes the
// comment, one that writes it back unchanged). The proposed edit is kept.
struct recording_findings_t : finding_sink_t {
  // Called once for a block, with all its findings and at most one edit. The strings built here
  // are copies, so they can be compared after the check has returned and its scratch storage has
  // been used again.
  void declaration_checked(std::string_view declaration, std::span<const finding_t> findings,
                           const proposed_edit_t* edit) override {
    for (const finding_t& f : findings) {
      // The name passed for the block and the name inside each finding must agree; the recorded
      // line uses the first, so a difference would not show there.
      EXPECT_EQ(f.declaration, declaration);
      lines.push_back(std::string(declaration) + "|" + std::string(finding_id(f.kind)) + "|" +
                      std::string(f.detail) + "|" + at(f.position));
    }
    // A null edit has no position or parts to read, so the block is closed here. Because even a
    // block without findings leaves a "--", an empty expected list in a case means that this
    // method was not called at all.
    if (edit == nullptr) {
      lines.push_back("--");
      return;
    }
    // `replaces` is tested first, so changes_text matters for replacements alone. A "same" block
    // still carries its edit, and its parts are recorded below like those of any other.
    const char* what = !edit->replaces ? "insert" : edit->changes_text ? "replace" : "same";
    lines.push_back(std::string("-- ") + what + "@" + at(edit->position));
    // One proposed edit can have several parts. Moving a misplaced comment gives two: the new text
    // inserted at the declaration start, and the old comment replaced by nothing.
    for (const edit_part_t& part : edit->parts)
      proposed.push_back({part.from, part.to, std::string(part.text)});
  }
  // Lines of all blocks in one flat list; the closing "--" line is what separates them.
  std::vector<std::string> lines;
  // The parts told to the finding sink, to be matched one by one with what the edit sink got.
  std::vector<edit_t> proposed;
};

// These arrays stand at namespace scope because the rows of check_cases keep spans of them for the
// whole run.
constexpr parameter_t params_ab[] = {{"int", "a"}, {"String", "b"}};
// A type parameter has an empty type and its name in angle brackets, and it comes before the
// ordinary parameters, as declaration_t asks.
constexpr parameter_t type_and_params[] = {{"", "<T>"}, {"int", "a"}};
constexpr parameter_t type_params_t[] = {{"", "<T>"}};
constexpr std::string_view throws_e[] = {"E"};

// One row of the table. Rows are filled by position, so a new field belongs at the end with a
// default value; put in the middle, it would shift the values of the rows below.
struct check_case_t {
  const char* what;
  declaration_kind_t kind;
  std::string_view name;
  std::span<const parameter_t> params;
  bool has_throws;
  std::span<const std::string_view> throws;
  std::string_view return_type;
  std::string_view comment;  // empty: none
  // When false there is no place to insert a comment, so a missing one is reported without an
  // edit.
  bool has_decl_start;
  // Becomes nesting_depth, the number of tabs in front of each further line of the written
  // comment: 2 gives "\n\t\t* ...".
  int32_t depth;
  bool check_fixme;
  // Expected edits in source order. A moved comment needs two, the insertion at 30 before the
  // removal at 40.
  std::vector<edit_t> edits;
  std::vector<std::string> findings;
  bool inherits_doc = false;  // annotated @Override
  bool modern = false;        // Java 5 and later
  bool after_start = false;   // the comment stands behind annotations or modifiers
  // Finding kinds switched off for this row; the test turns them into bits of the settings.
  std::vector<finding_kind_t> disabled = {};
};

// The declaration's name stands at 9:5, the comment's "/" at 3:2 (offset
// 40; an expected edit at 40 replaces the comment through its closing "/"),
// the declaration start at offset 100.
const check_case_t check_cases[] = {
    {"a class without a comment: one finding at its name, a comment inserted at its start",
     declaration_kind_t::class_type, "A", {}, false, {}, {}, "", true, 0, false,
     {{100, 100, "/**\n* FIX ME: missing javadoc.\n*/\n"}},
     {"A|missing-javadoc||9:5", "-- insert@9:5"}},
    {"the new comment is indented by the depth",
     declaration_kind_t::field, "x, y", {}, false, {}, {}, "", true, 2, false,
     {{100, 100, "/**\n\t\t* FIX ME: missing javadoc.\n\t\t*/\n\t\t"}},
     {"x, y|missing-javadoc||9:5", "-- insert@9:5"}},
    {"a method without a comment gets every tag of its signature",
     declaration_kind_t::method, "f", params_ab, true, throws_e, "int", "", true, 1, false,
     {{100, 100,
       "/**\n\t* FIX ME: missing javadoc.\n\t* @param a FIX ME: param.\n"
       "\t* @param b FIX ME: param.\n\t* @return FIX ME: return.\n"
       "\t* @throws E FIX ME: throws.\n\t*/\n\t"}},
     {"f|missing-javadoc||9:5", "-- insert@9:5"}},
    {"without a known start a missing comment is reported and nothing inserted",
     declaration_kind_t::constructor, "A", params_ab, false, {}, {}, "", false, 1, false,
     {}, {"A|missing-javadoc||9:5", "--"}},
    {"a present comment is replaced from its \"/\" through its closing \"/\"",
     declaration_kind_t::method, "f", params_ab, false, {}, "void",
     "/** Does.\n * @param a the a\n * @param b the b */", true, 1, false,
     {{40, 0, "/**\n\t* Does.\n\t* @param a the a.\n\t* @param b the b.\n\t*/"}}, {"-- replace@3:2"}},
    {"declaration-level findings stand at the name, in the order of the report",
     declaration_kind_t::method, "f", params_ab, true, throws_e, "void",
     "/** Does.\n * @param c x\n * @return r */", true, 0, false,
     {{40, 0,
       "/**\n* Does.\n* @param a FIX ME: param.\n* @param b FIX ME: param.\n"
       "* @throws E FIX ME: throws.\n*/"}},
     {"f|param-not-documented|a|9:5", "f|param-not-documented|b|9:5",
      "f|param-not-in-code|c|9:5", "f|throws-not-documented|E|9:5", "f|return-for-void||9:5",
      "-- replace@3:2"}},
    {"a method with a result and no @return",
     declaration_kind_t::method, "g", {}, false, {}, "int", "/** Gets. */", true, 0, false,
     {{40, 0, "/**\n* Gets.\n* @return FIX ME: return.\n*/"}},
     {"g|return-not-documented||9:5", "-- replace@3:2"}},
    {"a @throws naming nothing of the clause is reported and kept",
     declaration_kind_t::constructor, "A", {}, false, {}, {},
     "/** Makes.\n * @throws X when */", true, 0, false,
     {{40, 0, "/**\n* Makes.\n* @throws X when.\n*/"}},
     {"A|throws-not-in-code|X|9:5", "-- replace@3:2"}},
    {"tag findings stand at their \"@\", on the comment's lines",
     declaration_kind_t::method, "h", {}, false, {}, "void",
     "/** Runs.\n *   @foo x\n *   @param\n @see y */", true, 0, false,
     {{40, 0, "/**\n* Runs.\n* @foo x.\n* @see y\n*/"}},
     {"h|tag-not-standard|foo|4:6", "h|tag-empty|param|5:6", "-- replace@3:2"}},
    {"a repeated key stands at its second tag; the first line's column counts from the \"/\"",
     declaration_kind_t::method, "m", params_ab, false, {}, "void",
     "/** @param a x\n * @param b y\n * @param a z */", true, 0, false,
     {{40, 0, "/**\n* \n* @param a x\n* z.\n* @param b y.\n*/"}},
     {"m|tag-repeated|a|5:4", "-- replace@3:2"}},
    {"a comment whose parse stopped is reported and left as it is",
     declaration_kind_t::method, "f", {}, false, {}, "void",
     "/** Text\n * @foo\n * @ rest @param x */", true, 0, false, {},
     {"f|at-followed-by-space||5:4", "f|tag-not-standard|foo|4:4", "--"}},
    {"a class comment keeps its @param and @throws, compared with nothing",
     declaration_kind_t::interface_type, "I", {}, false, {}, {},
     "/** I.\n * @param <T> the t\n * @throws E e */", true, 0, false,
     {{40, 0, "/**\n* I.\n* @param <T> the t.\n* @throws E e.\n*/"}}, {"-- replace@3:2"}},
    {"the search counts what goes into the file and stands at the comment's \"/\"",
     declaration_kind_t::method, "f", params_ab, false, {}, "void",
     "/** FIX ME now. */", true, 0, true,
     {{40, 0, "/**\n* FIX ME now.\n* @param a FIX ME: param.\n* @param b FIX ME: param.\n*/"}},
     {"f|param-not-documented|a|9:5", "f|param-not-documented|b|9:5",
      "f|fixme-count|FIX ME|3:2", "-- replace@3:2"}},
    {"the search over a new comment stands at the name",
     declaration_kind_t::field, "x", {}, false, {}, {}, "", true, 0, true,
     {{100, 100, "/**\n* FIX ME: missing javadoc.\n*/\n"}},
     {"x|missing-javadoc||9:5", "x|fixme-count|FIX ME|9:5", "-- insert@9:5"}},
    {"a comment already in the layout is written back the same",
     declaration_kind_t::method, "g", {}, false, {}, "int", "/**\n* Gets.\n* @return r.\n*/", true,
     0, false, {{40, 0, "/**\n* Gets.\n* @return r.\n*/"}}, {"-- same@3:2"}},
    {"nothing written, nothing counted",
     declaration_kind_t::field, "x", {}, false, {}, {}, "", false, 0, true, {},
     {"x|missing-javadoc||9:5", "--"}},

    // Java 5 and later.
    {"type parameters are documented as @param <T>, first",
     declaration_kind_t::method, "f", type_and_params, false, {}, "void", "/** F.\n * @param a x */",
     true, 0, false, {{40, 0, "/**\n* F.\n* @param <T> FIX ME: param.\n* @param a x.\n*/"}},
     {"f|param-not-documented|<T>|9:5", "-- replace@3:2"}, false, true},
    {"a generic class without a comment gets its type parameter",
     declaration_kind_t::class_type, "G", type_params_t, false, {}, {}, "", true, 0, false,
     {{100, 100, "/**\n* FIX ME: missing javadoc.\n* @param <T> FIX ME: param.\n*/\n"}},
     {"G|missing-javadoc||9:5", "-- insert@9:5"}, false, true},
    {"a generic class's comment: @param names only type parameters",
     declaration_kind_t::interface_type, "I", type_params_t, false, {}, {},
     "/** I.\n * @param <T> the t\n * @param x no */", true, 0, false,
     {{40, 0, "/**\n* I.\n* @param <T> the t.\n*/"}},
     {"I|param-not-in-code|x|9:5", "-- replace@3:2"}, false, true},
    {"a record's components are its parameters",
     declaration_kind_t::record_type, "R", params_ab, false, {}, {}, "/** R.\n * @param b the b */",
     true, 0, false, {{40, 0, "/**\n* R.\n* @param a FIX ME: param.\n* @param b the b.\n*/"}},
     {"R|param-not-documented|a|9:5", "-- replace@3:2"}, false, true},
    {"a new record comment names its components",
     declaration_kind_t::record_type, "R", params_ab, false, {}, {}, "", true, 1, false,
     {{100, 100,
       "/**\n\t* FIX ME: missing javadoc.\n\t* @param a FIX ME: param.\n"
       "\t* @param b FIX ME: param.\n\t*/\n\t"}},
     {"R|missing-javadoc||9:5", "-- insert@9:5"}, false, true},
    {"an enum constant is checked like a field",
     declaration_kind_t::enum_constant, "A", {}, false, {}, {}, "", true, 1, false,
     {{100, 100, "/**\n\t* FIX ME: missing javadoc.\n\t*/\n\t"}},
     {"A|missing-javadoc||9:5", "-- insert@9:5"}, false, true},
    {"an @Override method without a comment: nothing reported, nothing inserted",
     declaration_kind_t::method, "run", params_ab, true, throws_e, "int", "", true, 1, true, {}, {},
     true, true},
    {"an @Override method's comment: nothing missing is reported or added",
     declaration_kind_t::method, "run", params_ab, true, throws_e, "int",
     "/** Runs.\n * @param b the b\n * @param z gone */", true, 0, false,
     {{40, 0, "/**\n* Runs.\n* @param b the b.\n*/"}}, {"run|param-not-in-code|z|9:5", "-- replace@3:2"},
     true, true},
    {"{@inheritDoc} in the description inherits too",
     declaration_kind_t::method, "run", params_ab, false, {}, "int", "/** {@inheritDoc} */", true, 0,
     false, {{40, 0, "/**\n* {@inheritDoc}\n*/"}}, {"-- replace@3:2"}, false, true},
    {"today's block tags are standard",
     declaration_kind_t::class_type, "C", {}, false, {}, {},
     "/** C.\n * @apiNote n\n * @implSpec s\n * @Return r */", true, 0, false,
     {{40, 0, "/**\n* C.\n* @apiNote n.\n* @implSpec s.\n* @Return r.\n*/"}},
     {"C|tag-not-standard|Return|6:4", "-- replace@3:2"}, false, true},
    // Behind annotations or modifiers (the start at 30, here, before it).
    {"a comment behind the start is reported at its \"/\" first and moved to the start",
     declaration_kind_t::method, "f", params_ab, false, {}, "void", "/** F.\n * @param a x */",
     true, 1, false,
     {{30, 30, "/**\n\t* F.\n\t* @param a x.\n\t* @param b FIX ME: param.\n\t*/\n\t"},
      {40, 0, ""}},
     {"f|comment-misplaced||3:2", "f|param-not-documented|b|9:5", "-- replace@3:2"}, false, true,
     true},
    {"a misplaced comment whose parse stopped is reported and stays",
     declaration_kind_t::field, "x", {}, false, {}, {}, "/** X.\n * @ y */", true, 0, false, {},
     {"x|comment-misplaced||3:2", "x|at-followed-by-space||4:4", "--"}, false, true, true},
    {"-disable comment-misplaced: checked where it stands",
     declaration_kind_t::field, "x", {}, false, {}, {}, "/** X. */", true, 0, false,
     {{40, 0, "/**\n* X.\n*/"}}, {"-- replace@3:2"}, false, true, true,
     {finding_kind_t::comment_misplaced}},
};

// Each row gets new settings, sinks and context, so rows do not depend on each other. EXPECT
// failures let the table go on, while an ASSERT failure ends it at that row; c.what names the row
// in the message.
TEST(DeclarationCheck, EditsAndFindingsOverTheTable) {
  // Shared by all rows on purpose of reuse: findings of one row left in it would turn up in the
  // lines of the next.
  finding_list_t scratch;
  for (const check_case_t& c : check_cases) {
    check_settings_t settings;
    settings.check_fixme = c.check_fixme;
    settings.modern_java = c.modern;
    recording_edits_t edits;
    recording_findings_t findings;
    check_context_t context;
    context.settings = &settings;
    context.comment = c.comment;
    context.comment_begin = 40;
    context.comment_end = c.comment.empty() ? 0 : 40 + static_cast<uint32_t>(c.comment.size()) - 1;
    context.comment_position = {3, 2};
    context.has_decl_start = c.has_decl_start;
    // Offset 30 lies before the comment at 40, as it does when an annotation precedes the comment;
    // 100 lies behind the end of every comment in the table.
    context.decl_start = c.after_start ? 30 : 100;
    context.comment_after_start = c.after_start;
    // The text around the comment: blanks, the first annotation at 30 and
    // the rest of the declaration at 150.
    std::string file(200, ' ');
    // The comment's own text is not put into the file: its bytes there stay blank, and the check
    // gets the words through context.comment. The 'x' at 150 ends the run of blanks behind the
    // comment, which is why the removal of a moved one reaches 149.
    file[30] = '@';
    file[150] = 'x';
    context.file_text = file;
    // Each kind owns the bit numbered by its enum value, and |= collects them: kinds with the
    // values 2 and 5 would give 4 + 32 = 36.
    for (finding_kind_t kind : c.disabled)
      settings.disabled_kinds |= 1u << static_cast<unsigned>(kind);
    context.nesting_depth = c.depth;
    context.edits = &edits;
    context.findings = &findings;
    context.scratch_findings = &scratch;
    declaration_t decl;
    decl.kind = c.kind;
    decl.name = c.name;
    // Differs from the comment's 3:2, so the expected lines show whether a finding was placed at
    // the name or at the comment.
    decl.name_position = {9, 5};
    decl.params = c.params;
    decl.has_throws = c.has_throws;
    decl.throws = c.throws;
    decl.return_type = c.return_type;
    decl.inherits_doc = c.inherits_doc;
    check_declaration(context, decl);
    EXPECT_EQ(findings.lines, c.findings) << c.what;
    // What the finding sink was told is what the edit sink received.
    ASSERT_EQ(findings.proposed.size(), edits.edits.size()) << c.what;
    // The sizes were asserted equal just above, so one index is valid in both lists. The
    // comparison catches a finding sink that is shown another edit than the one carried out.
    for (size_t i = 0; i < edits.edits.size(); ++i) {
      EXPECT_EQ(findings.proposed[i].from, edits.edits[i].from) << c.what;
      EXPECT_EQ(findings.proposed[i].to, edits.edits[i].to) << c.what;
      EXPECT_EQ(findings.proposed[i].text, edits.edits[i].text) << c.what;
    }
    // Must stop the test on a difference, since the loop below indexes the recorded edits by the
    // expected count.
    ASSERT_EQ(edits.edits.size(), c.edits.size()) << c.what;
    for (size_t i = 0; i < c.edits.size(); ++i) {
      EXPECT_EQ(edits.edits[i].from, c.edits[i].from) << c.what;
      // A replacement (at 40) runs through the comment's closing "/" (and
      // the removal of a moved one through the blanks after it).
      const uint32_t to = c.edits[i].from != 40 ? c.edits[i].to
                          : c.after_start && c.edits[i].text.empty() ? static_cast<uint32_t>(149)
                                                                       : context.comment_end;
      EXPECT_EQ(edits.edits[i].to, to) << c.what;
      EXPECT_EQ(edits.edits[i].text, c.edits[i].text) << c.what;
    }
  }
}

// A comment that the loaded text holds with carriage returns comes as a
// copy without them; the fixed layout gives the copy back once it has
// parsed the comment, and still tells a comment it writes back unchanged
// from one it changes.
TEST(DeclarationCheck, CopyOfACommentWithCarriageReturnsIsGivenBack) {
  // The first comment is already in the layout for depth 1 and should come back as "same"; the
  // second has to be laid out and should come back as "replace". Having no line break, the second
  // gets no carriage return in the file, but it is still passed as a copy and must be emptied too.
  for (const std::string_view lf_comment : {"/**\n\t* X.\n\t*/", "/** X */"}) {
    std::vector<std::string> expected;
    // The run without carriage returns has to come first: it fills `expected`, which the second
    // run is compared with.
    for (const bool with_cr : {false, true}) {
      check_settings_t settings;
      recording_edits_t edits;
      recording_findings_t findings;
      std::string file(40, ' ');
      std::string copy;
      for (char c : lf_comment) {
        // The file grows by one byte for each line break while the copy does not. The first
        // comment has 13 bytes and ends at 52, or at 54 with its two carriage returns, so offsets
        // must be counted in the file and not in the copy.
        if (c == '\n' && with_cr)
          file.push_back('\r');
        file.push_back(c);
      }
      // Taken before the declaration is appended, while the last byte of the file is still the
      // comment's closing "/".
      const uint32_t end = static_cast<uint32_t>(file.size()) - 1;
      file += "\n\tint x;\n";
      check_context_t context;
      context.settings = &settings;
      if (with_cr) {
        // The copy is filled before the view of it is taken, as an assignment may move its
        // storage. After the check the view must not be read, because the string behind it has
        // been emptied.
        copy = lf_comment;
        context.comment = copy;
        context.comment_copy = &copy;
      } else {
        // Taken after the last append to the file, since growing the string could leave an earlier
        // view pointing at freed memory.
        context.comment = std::string_view(file).substr(40, end + 1 - 40);
      }
      context.comment_begin = 40;
      context.comment_end = end;
      // Matches the one tab in the first comment; with another depth that comment would be changed
      // and not reported as "same".
      context.nesting_depth = 1;
      context.file_text = file;
      context.edits = &edits;
      context.findings = &findings;
      declaration_t decl;
      decl.kind = declaration_kind_t::field;
      decl.name = "x";
      check_declaration(context, decl);
      if (with_cr) {
        // Shows that the check emptied the copy through comment_copy, while the next line shows
        // that it could still tell an unchanged comment from a changed one.
        EXPECT_TRUE(copy.empty()) << lf_comment;
        EXPECT_EQ(findings.lines, expected) << lf_comment;
      } else {
        expected = findings.lines;
      }
    }
    // back() on an empty vector is undefined, so the test stops here if the first run recorded
    // nothing.
    ASSERT_FALSE(expected.empty());
    // The length tells the two comments apart: 13 bytes for the one already laid out, 8 for the
    // other. Seven characters cover "-- same" and "-- repl" and leave out the position.
    EXPECT_EQ(expected.back().substr(0, 7), lf_comment.size() > 10 ? "-- same" : "-- repl")
        << lf_comment;
  }
}

// On the first line the column goes on from the comment's own: index 4 is 7:3 plus four, 7:7.
// After a line break it starts again at 1: 'b' at index 10, on the line that begins at index 6, is
// 8:5. A line break belongs to the line it ends, so index 5 is 7:8, and index 12, the empty line,
// is 9:1.
TEST(DeclarationCheck, PositionsInsideTheComment) {
  check_context_t context;
  context.comment = "/** a\n *  b\n\n@";
  context.comment_position = {7, 3};
  const struct {
    uint32_t index;
    source_position_t at;
  } cases[] = {{0, {7, 3}}, {4, {7, 7}}, {5, {7, 8}}, {6, {8, 1}}, {10, {8, 5}}, {12, {9, 1}},
               {13, {10, 1}}};
  for (const auto& c : cases) {
    source_position_t at = comment_position_of(context, c.index);
    EXPECT_EQ(at.line, c.at.line) << c.index;
    EXPECT_EQ(at.column, c.at.column) << c.index;
  }
}

// A run of "///" lines is checked like any comment and edited where it
// stands in either layout; a new comment is "///" lines where most doc
// comments of the file are.
TEST(DeclarationCheck, MarkdownCommentsInEitherLayout) {
  static const struct {
    const char* what;
    const char* file;  // the declaration is "f(int a)" returning int
    bool markdown;     // its comment (if any) is the first "///" run
    comment_layout_t layout;
    const char* expected;
    // Empty for the complete comment: with nothing to report and nothing to edit, the finding sink
    // is not called, and not even a "--" is recorded.
    std::vector<std::string> findings;
  } cases[] = {
      {"complete: no edit", "/// F.\n/// @param a x\n/// @return y\nint f(int a);\n", true,
       comment_layout_t::fixed, "/// F.\n/// @param a x\n/// @return y\nint f(int a);\n", {}},
      {"missing tags added in /// lines, no full stops, in the fixed layout too",
       "  ///  F\n  int f(int a);\n", true, comment_layout_t::fixed,
       "  ///  F\n  ///  @param a FIX ME: param\n  ///  @return FIX ME: return\n  int f(int a);\n",
       {"f|param-not-documented|a|9:5", "f|return-not-documented||9:5", "-- replace@3:2"}},
      {"a tag naming nothing goes with its line",
       "/// F.\n/// @param b x\n/// @return y\nint f(int a);\n", true, comment_layout_t::keep,
       "/// F.\n/// @param a FIX ME: param\n/// @return y\nint f(int a);\n",
       {"f|param-not-documented|a|9:5", "f|param-not-in-code|b|9:5", "-- replace@3:2"}},
      {"a new comment as /// lines where most comments are",
       "/// A.\nclass A {\n  /// B.\n  int b;\n  int f(int a);\n}\n", false,
       comment_layout_t::fixed,
       "/// A.\nclass A {\n  /// B.\n  int b;\n  /// FIX ME: missing javadoc\n"
       "  /// @param a FIX ME: param\n  /// @return FIX ME: return\n  int f(int a);\n}\n",
       {"f|missing-javadoc||9:5", "-- insert@9:5"}},
      {"a new comment as /** */ where /// does not prevail",
       "/** A. */\nclass A {\n  /// B.\n  int b;\n  int f(int a);\n}\n", false,
       comment_layout_t::keep,
       "/** A. */\nclass A {\n  /// B.\n  int b;\n  /**\n   * FIX ME: missing javadoc\n"
       "   * @param a FIX ME: param\n   * @return FIX ME: return\n   */\n  int f(int a);\n}\n",
       {"f|missing-javadoc||9:5", "-- insert@9:5"}},
      {"/** */ in front of code on the same line, in the fixed layout",
       "/// A.\nclass A { int f(int a); }\n", false, comment_layout_t::fixed,
       "/// A.\nclass A { /**\n* FIX ME: missing javadoc.\n* @param a FIX ME: param.\n"
       "* @return FIX ME: return.\n*/\nint f(int a); }\n",
       {"f|missing-javadoc||9:5", "-- insert@9:5"}},
  };
  constexpr parameter_t params_a[] = {{"int", "a"}};
  for (const auto& c : cases) {
    const std::string file = c.file;
    check_settings_t settings;
    settings.modern_java = true;
    settings.markdown_comments = true;
    settings.layout = c.layout;
    recording_edits_t edits;
    recording_findings_t findings;
    // A new one for each case, because it keeps what was learned of one text, such as whether new
    // comments are "///" lines.
    file_style_t style;
    check_context_t context;
    context.settings = &settings;
    context.file_text = file;
    context.file_style = &style;
    // Declared outside the branch below so that the view in context.comment is still valid when
    // the check runs.
    std::string comment;
    if (c.markdown) {
      context.comment_begin = static_cast<uint32_t>(file.find("///"));
      // The byte in front of the line break, so the last one of the last "///" line. For an
      // indented declaration the search finds nothing and the value is meaningless until the next
      // test replaces it.
      context.comment_end = static_cast<uint32_t>(file.find("\nint f") - 1);
      // A failed find gives npos, the largest value, so the comparison holds when the indented
      // form alone is found. In "  ///  F\n  int f(int a);\n" the break is at 8, the end becomes
      // 7, and from 2 through 7 are the six bytes "///  F".
      if (file.find("\n  int f") < file.find("\nint f"))
        context.comment_end = static_cast<uint32_t>(file.find("\n  int f") - 1);
      comment = file.substr(context.comment_begin, context.comment_end + 1 - context.comment_begin);
      context.comment = comment;
      context.comment_markdown = true;
    }
    // A fixed position that need not fit the file: it is merely echoed in the "-- replace@3:2"
    // lines. The name's 9:5 from method_f is chosen just as freely.
    context.comment_position = {3, 2};
    context.has_decl_start = true;
    context.decl_start = static_cast<uint32_t>(file.find("int f"));
    context.edits = &edits;
    context.findings = &findings;
    check_declaration(context, method_f(params_a));
    EXPECT_EQ(findings.lines, c.findings) << c.what;
    // Comparing the whole file also shows that the bytes around the comment stay as they were,
    // which a comparison of the edit's text could not.
    EXPECT_EQ(edited_file(file, edits), c.expected) << c.what;
  }
}

// The keep layout's result for method `f` of `file`, whose comment is the
// first "/**" through its "*/": the edited file, then the findings.
std::string keep_edited(const std::string& file, std::span<const parameter_t> params,
                        std::vector<std::string>* lines) {
  check_settings_t settings;
  settings.layout = comment_layout_t::keep;
  recording_edits_t edits;
  recording_findings_t findings;
  file_style_t style;
  check_context_t context;
  context.settings = &settings;
  context.file_text = file;
  context.file_style = &style;
  context.comment_begin = static_cast<uint32_t>(file.find("/**"));
  context.comment_end = static_cast<uint32_t>(file.find("*/", context.comment_begin) + 1);
  context.comment = std::string_view(file).substr(
      context.comment_begin, context.comment_end + 1 - context.comment_begin);
  context.comment_position = {3, 2};
  context.has_decl_start = true;
  context.decl_start = static_cast<uint32_t>(file.find("int f"));
  context.edits = &edits;
  context.findings = &findings;
  check_declaration(context, method_f(params));
  *lines = findings.lines;
  return edited_file(file, edits);
}

// The search text counted in the keep layout's new comment for `f(int a)`
// in a file whose comments are laid out "** " (the file's style, which the
// new comment takes): as a rewrite counts it (the edit read), as a check
// alone counts it (no one reads the edit), and in the comment written.
// The three agree for every search text, also those the layout can make
// or break.
TEST(DeclarationCheck, ACheckAloneCountsTheSearchTextAsTheRewriteWrites) {
  const std::string file = "class A {\n  /**\n  ** A.\n  **/\n  int b;\n  int f(int a);\n}\n";
  struct counting_findings_t : finding_sink_t {
    void declaration_checked(std::string_view, std::span<const finding_t> findings,
                             const proposed_edit_t*) override {
      for (const finding_t& f : findings)
        count += f.kind == finding_kind_t::fixme_count ? f.count : 0;
    }
    uint32_t count = 0;
  };
  constexpr parameter_t params_a[] = {{"int", "a"}};
  // Some of these texts reach across a line break or take in the "**" of the line starts, so their
  // count depends on how the lines are put together. Counting in the words of the tags alone would
  // miss "param\n  ** @return".
  for (const char* search : {"FIX ME", "** FIX", "param\n  ** @return", "* @", "a\n", " FIX",
                             "ME:", "/**\n"}) {
    // Index 0 holds the count with the edit read, index 1 the count of a check alone.
    uint32_t reported[2] = {0, 0};
    std::string written;
    for (const bool read : {true, false}) {
      check_settings_t settings;
      settings.layout = comment_layout_t::keep;
      settings.check_fixme = true;
      settings.fixme_text = search;
      recording_edits_t edits;
      counting_findings_t findings;
      file_style_t style;
      check_context_t context;
      context.settings = &settings;
      context.file_text = file;
      context.file_style = &style;
      // No comment is set in this context, so the declaration counts as undocumented; the known
      // start lets the new comment be built, and without it there would be no text to count in.
      context.has_decl_start = true;
      context.decl_start = static_cast<uint32_t>(file.find("int f"));
      context.edits_read = read;
      context.edits = &edits;
      context.findings = &findings;
      check_declaration(context, method_f(params_a));
      reported[read ? 0 : 1] = findings.count;
      // The edit is examined just for the run that reads it; whether the other run hands one over
      // is left open.
      if (read) {
        ASSERT_EQ(edits.edits.size(), 1u) << search;
        written = edits.edits[0].text;
      }
    }
    // Makes sure that the new comment took the "** " style from the file. With plain "* " lines
    // the counts could still agree, but the searches that hold "**" would no longer test anything.
    ASSERT_NE(written.find("  ** FIX ME: missing javadoc"), std::string::npos) << written;
    const uint32_t in_written = count_occurrences(written, search);
    EXPECT_EQ(reported[0], in_written) << search;
    EXPECT_EQ(reported[1], in_written) << search;
  }
}

// A comment long enough to be read a second time for its blocks is edited
// as a short one is, whether its edits read back as planned or it is laid
// out anew: the long comment's result is the short one's with the added
// description lines in it.
TEST(DeclarationCheck, LongCommentsAreEditedAsShortOnes) {
  // Each case runs twice through keep_edited, once as it is and once with description lines added
  // after "Runs.". The expected long result is built from the short one, so the cases need no
  // expected text of their own.
  static const struct {
    const char* what;
    // Null stands for the case whose text is generated in the loop below.
    const char* rest;  // of the comment after its first line
  } cases[] = {
      {"a tag dropped and one added in place",
       "   * @param b x\n   * @return r\n   */"},
      {"laid out anew: the drop would turn the @return into text",
       "   * <pre>\n   *   run();\n   * @param gone x\n   *  @return r\n   */"},
      {"many tags of nothing dropped, one missing added",
       nullptr},
  };
  constexpr parameter_t params_a[] = {{"int", "a"}};
  const std::string pad = "pad pad pad pad pad pad pad pad pad pad pad pad pad pad";
  for (const auto& c : cases) {
    std::string rest;
    if (c.rest != nullptr) {
      rest = c.rest;
    } else {
      // The lines take 17 to 20 bytes each, 58,890 in all, and 58,895 with the closing line. That
      // is still below the 65,536 used for the padding, so this case too gets padding and its
      // short and long files differ.
      for (int i = 0; i < 3000; ++i)
        rest += "   * @param b" + std::to_string(i) + " x\n";
      rest += "   */";
    }
    std::vector<std::string> short_lines, long_lines;
    const std::string head = "class A {\n  /**\n   * Runs.\n";
    const std::string tail = "\n  int f(int a) { return 0; }\n}\n";
    std::string short_file = head;
    short_file.append(rest).append(tail);
    const std::string short_result = keep_edited(short_file, params_a, &short_lines);
    // An unedited short file would make the comparison with the long one say little, so each case
    // has to cause a change.
    ASSERT_NE(short_result, short_file) << c.what;
    std::string padding;
    // Adds whole lines until padding and rest together reach 65,536 bytes; the padding thus ends
    // in a line break, which the loop that lays it out again relies on.
    while (padding.size() + rest.size() < (size_t{1} << 16))
      padding.append("   * ").append(pad).append("\n");
    std::string long_file = head;
    long_file.append(padding).append(rest).append(tail);
    const std::string long_result = keep_edited(long_file, params_a, &long_lines);
    // The padding, as the short result lays out the line before it.
    const size_t runs = short_result.find("Runs.");
    ASSERT_NE(runs, std::string::npos) << c.what;
    // Finds the start of the line with "Runs."; what stands between it and that word is the line
    // prefix. It is read from the result because a comment laid out anew may begin its lines
    // differently from the input.
    const size_t line = short_result.rfind('\n', runs) + 1;
    const std::string prefix = short_result.substr(line, runs - line);
    std::string expected = short_result;
    std::string laid_out;
    // Goes once round for each padding line. The last find hits the final line break, and + 1
    // makes `at` equal to the size, which ends the loop before find could fail.
    for (size_t at = 0; at < padding.size(); at = padding.find('\n', at) + 1)
      laid_out += prefix + pad + "\n";
    // The offset comes from short_result but fits `expected`, which is still an equal copy at this
    // point. The lines go in right behind the "Runs." line, where the padding stands in the long
    // file.
    expected.insert(short_result.find('\n', runs) + 1, laid_out);
    EXPECT_EQ(long_result, expected) << c.what;
    // The positions can be compared as well, because these findings stand at the name, which is
    // fixed at 9:5; a finding placed at a tag's own "@" would move down with the padding.
    EXPECT_EQ(long_lines, short_lines) << c.what;
  }
}

}  // namespace
