#include "parse/java_parser.h"

#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_settings.h"
#include "check/declaration_check.h"
#include "driver/file_pass.h"
#include "scan/source_position.h"

namespace {

std::string joined(std::span<const std::string_view> names) {
  std::string s;
  for (size_t i = 0; i < names.size(); ++i)
    s += std::string(i ? ", " : "") + std::string(names[i]);
  return s;
}

// "method void run(int n) throws E" and the like.
std::string record_of(const declaration_t& d) {
  std::string s;
  switch (d.kind) {
    case declaration_kind_t::class_type:
    case declaration_kind_t::interface_type:
    case declaration_kind_t::enum_type:
    case declaration_kind_t::record_type:
    case declaration_kind_t::annotation_type:
      return "type " + std::string(d.name);
    case declaration_kind_t::field:
    case declaration_kind_t::enum_constant:
      return "field " + std::string(d.name);
    case declaration_kind_t::method:
      s = "method " + std::string(d.return_type) + " ";
      break;
    case declaration_kind_t::constructor:
      s = "ctor ";
      break;
  }
  s += std::string(d.name) + "(";
  for (size_t i = 0; i < d.params.size(); ++i)
    s += std::string(i ? ", " : "") + std::string(d.params[i].type) + " " +
         std::string(d.params[i].name);
  s += ")";
  if (d.has_throws)
    s += " throws " + joined(d.throws);
  return s;
}

// "public static @A @B(x)": modifiers in the order of modifier_t, then
// annotations with their arguments.
std::string attributes_text(modifier_set_t modifiers, std::span<const annotation_t> annotations) {
  static const char* const names[] = {"public",   "protected",    "private",   "static",
                                      "abstract", "final",        "native",    "synchronized",
                                      "transient", "volatile",    "strictfp",  "default",
                                      "sealed",   "non-sealed"};
  std::string s;
  for (size_t i = 0; i < std::size(names); ++i) {
    if ((modifiers & (1u << i)) != 0)
      s += std::string(s.empty() ? "" : " ") + names[i];
  }
  for (const annotation_t& a : annotations) {
    s += std::string(s.empty() ? "@" : " @") + std::string(a.name);
    if (!a.arguments.empty())
      s += "(" + std::string(a.arguments) + ")";
  }
  return s;
}

// "m: public @A in C[public] > I[@B]": the declaration's attributes, then
// each enclosing type, outermost first.
std::string attributes_of(const declaration_t& d) {
  std::string s = std::string(d.name) + ":";
  const std::string own = attributes_text(d.modifiers, d.annotations);
  if (!own.empty())
    s += " " + own;
  for (size_t i = 0; i < d.enclosing_types.size(); ++i) {
    const enclosing_type_t& t = d.enclosing_types[i];
    s += std::string(i == 0 ? " in " : " > ") + std::string(t.name) + "[" +
         attributes_text(t.modifiers, t.annotations) + "]";
  }
  return s;
}

// Records every check call: the declaration it receives, and its context
// (the nesting depth, the captured comment's text and the declaration
// start).
class recording_hook_t : public check_hook_t {
 public:
  struct call_t {
    std::string record;   // e.g. "method void run(int n) throws E"
    int32_t depth;
    std::string comment;  // the captured comment, "-" when none
    std::string start;    // the declaration start, "-" when none
    source_position_t name_position;
    source_position_t comment_position;
    std::string attributes;  // attributes_of the declaration
  };

  void on_check(const check_context_t& context, const declaration_t& declaration) override {
    call_t call{record_of(declaration), context.nesting_depth, "-", "-", declaration.name_position,
                context.comment_position, attributes_of(declaration)};
    if (!context.comment.empty())
      call.comment = std::string(context.comment);
    if (context.has_decl_start)
      call.start = std::to_string(context.decl_start);
    calls.push_back(std::move(call));
  }

  std::vector<std::string> records() const {
    std::vector<std::string> r;
    for (const call_t& c : calls)
      r.push_back(c.record);
    return r;
  }

  std::vector<call_t> calls;
};

// One parse of an in-memory file "T.java" with a recording hook, wired as
// the program wires it.
struct parse_run_t {
  int result = 0;
  std::string out;  // standard output
  std::string err;  // standard error
  recording_hook_t hook;
  int32_t depth_after = 0;
  size_t records_made = 0;  // records in the pass right after the parse
};

void parse_text(const std::string& text, parse_run_t* run, bool modern = false) {
  check_settings_t settings;
  settings.modern_java = modern;
  std::ostringstream out, err;
  file_pass_t pass(settings, out, err);
  pass.parser().check_hook = &run->hook;
  run->result = pass.parse_text("T.java", text);
  run->out = out.str();
  run->err = err.str();
  run->depth_after = pass.parser().nesting_depth;
  run->records_made = pass.parser().decls.size();
}

// The "process class "/"process interface " lines of an output, in order.
std::string process_lines(const std::string& out) {
  std::istringstream in(out);
  std::string line, lines;
  while (std::getline(in, line)) {
    if (line.rfind("process ", 0) == 0)
      lines += line + "\n";
  }
  return lines;
}

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i)
    r += s;
  return r;
}

}  // namespace

TEST(JavaParser, AcceptedFilesAndParseErrors) {
  static const struct {
    std::string source;
    const char* err;  // standard error; empty when accepted
  } cases[] = {
      {"", ""},
      {"/* a comment */\n// a line\n/** a javadoc comment */\n", ""},
      {";", "T.java:1: Parse error before 5\n"},
      {"package a.b;\nimport c.d.E;\nimport f.*;\nclass A {}\n", ""},
      {"class A {}\npackage p;\nimport q;\n", ""},
      {"package p.*;", "T.java:1: Parse error before 4\n"},
      {"class A extends B implements C, D.E {}", ""},
      {"class A implements B extends C {}", "T.java:1: Parse error before 16\n"},
      {"interface I extends J {}", ""},
      {"interface I extends J, K, L.M {}", ""},
      {"interface I extends J, {}", "T.java:1: Parse error before 6\n"},
      {"class A extends B, C {}", "T.java:1: Parse error before 3\n"},
      // A ";" after a type nested in a class, or at top level, is taken;
      // after an interface nested in an interface the body cannot close.
      {"class A { interface J {}; class K {}; };\ninterface I {};\n", ""},
      {"interface I {\n  interface J {};\n}\n", "T.java:3: Parse error before 7\n"},
      {"interface I {\n  void m() {}\n}\n", "T.java:3: Parse error before 7\n"},
      {"interface I { A(); }", "T.java:1: Parse error before 5\n"},
      {"interface I { class C {} }", ""},
      {"interface I { class C { interface J { class D {}; } }; int x; }", ""},
      {"interface I { int X = 1; void m() throws E; ; interface J { } }", ""},
      {"class A {\n  int[] a = {1, 2}, b[] = {{3}};\n}\n", ""},
      {"class A {\n  int $x;\n}\n",
       "T.java, 2 : Unexpected char:  (0x24)\nT.java:2: Parse error before 10\n"},
      {"class A {\n  void a() {}\n  void b() {}\n  c d e;\n}\n",
       "T.java:4: Parse error before 11\n"},
      {"class A { A() throws E, F.G {} static {} {} ; void m(int a, b.C c) {} }", ""},
      {"class A { void m(int a,) {} }", "T.java:1: Parse error before 9\n"},
      {"class A { int f }", "T.java:1: Parse error before 7\n"},
      {"class A {", "T.java:1: Parse error before 0\n"},
      {"class A {}}", "T.java:1: Parse error before 7\n"},
      {"import a.b", "T.java:1: Parse error before 0\n"},
      // 511 nested bodies fit the stack of 512 entries; the name of the
      // 512th class would be the 513th entry.
      {repeat("class A{", 511) + repeat("}", 511), ""},
      {repeat("class A{\n", 512) + repeat("}", 512),
       "T.java:512: Parse error before 14\n"},
      {repeat("class A{", 700) + repeat("}", 700), "T.java:1: Parse error before 14\n"},
  };
  for (const auto& c : cases) {
    parse_run_t run;
    parse_text(c.source, &run);
    std::string input = c.source.substr(0, 80);
    EXPECT_EQ(run.err, c.err) << input;
    EXPECT_EQ(run.result, *c.err == '\0' ? 0 : -1) << input;
  }
}

TEST(JavaParser, ScannerErrorStopsWithoutParseError) {
  parse_run_t run;
  parse_text("class A {\n  void m() {\n", &run);
  EXPECT_EQ(run.result, -2);
  EXPECT_EQ(run.err, "T.java, 3 : Unclosed block\n");
}

TEST(JavaParser, FileThatCannotBeOpened) {
  check_settings_t settings;
  std::ostringstream out, err;
  file_pass_t pass(settings, out, err);
  EXPECT_EQ(pass.parse_file("/nonexistent/dir/X.java"), -2);
  EXPECT_NE(err.str(), "");
  EXPECT_EQ(err.str().find("Parse error"), std::string::npos);
  EXPECT_EQ(out.str(), "");
}

TEST(JavaParser, ChecksReceiveTheRecordsInSourceOrder) {
  const std::string source =
      "package p;\n"
      "import java.util.List;\n"
      "/** class doc */\n"
      "public class A extends B implements C, D {\n"
      "  /** fields */\n"
      "  private int a, b = f(1, 2), c;\n"
      "  /** m */\n"
      "  public java.lang.String m(int x, p.Q y)\n"
      "      throws java.io.IOException, p.E { return null; }\n"
      "  void n() {}\n"
      "  abstract void o();\n"
      "  A(int[] x) throws E {}\n"
      "  A() {}\n"
      "  /** before init */\n"
      "  static { }\n"
      "  int z;\n"
      "  interface I {\n"
      "    java.util.Map q() throws X;\n"
      "  }\n"
      "  /** trailing */\n"
      "}\n"
      "class B {}\n";
  parse_run_t run;
  parse_text(source, &run);
  ASSERT_EQ(run.result, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(process_lines(run.out),
            "process class A...\nprocess interface I...\nprocess class B...\n");
  auto at = [&](const char* text) { return std::to_string(source.find(text)); };
  static const char* const none = "-";
  const struct {
    std::string record;
    int32_t depth;
    std::string comment;
    std::string start;
  } expected[] = {
      {"type A", 0, "/** class doc */", at("public class")},
      {"field a, b, c", 1, "/** fields */", at("private")},
      {"method java.lang.String m(int x, p.Q y) throws java.io.IOException, p.E", 1,
       "/** m */", at("public java")},
      {"method void n()", 1, none, at("void n")},
      {"method void o()", 1, none, at("abstract")},
      {"ctor A(int[] x) throws E", 1, none, at("A(int")},
      {"ctor A()", 1, none, at("A()")},
      // The comment in front of the initializer block documents nothing.
      {"field z", 1, none, at("int z")},
      {"type I", 1, none, at("interface I")},
      {"method java.util.Map q() throws X", 2, none, at("java.util.Map")},
      // The comment after the last member ends with the body's "}".
      {"type B", 0, none, at("class B")},
  };
  ASSERT_EQ(run.hook.calls.size(), std::size(expected)) << ::testing::PrintToString(run.hook.records());
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& call = run.hook.calls[i];
    EXPECT_EQ(call.record, expected[i].record);
    EXPECT_EQ(call.depth, expected[i].depth) << expected[i].record;
    EXPECT_EQ(call.comment, expected[i].comment) << expected[i].record;
    EXPECT_EQ(call.start, expected[i].start) << expected[i].record;
  }
  EXPECT_EQ(run.depth_after, 0);
}

TEST(JavaParser, EachCommentServesOneDeclaration) {
  parse_run_t run;
  parse_text("/** The class. */\nclass A {\n  int x;\n  /** m */\n  void m() {}\n  void n() {}\n}\n", &run);
  ASSERT_EQ(run.result, 0) << run.err;
  std::vector<std::string> seen;
  for (const auto& call : run.hook.calls)
    seen.push_back(call.record + " " + call.comment);
  EXPECT_EQ(seen, (std::vector<std::string>{"type A /** The class. */", "field x -",
                                            "method void m() /** m */", "method void n() -"}));
  parse_run_t empty;
  parse_text("", &empty);
  EXPECT_EQ(empty.result, 0);
  EXPECT_TRUE(empty.hook.calls.empty());
  EXPECT_EQ(empty.out, "");
}

TEST(JavaParser, PackageAndImportCommentsReachNoDeclaration) {
  const std::string source =
      "/** package doc */\npackage p;\n/** import doc */ import q.*;\nclass A {}\n";
  parse_run_t run;
  parse_text(source, &run);
  ASSERT_EQ(run.result, 0) << run.err;
  ASSERT_EQ(run.hook.calls.size(), 1u);
  EXPECT_EQ(run.hook.calls[0].record, "type A");
  EXPECT_EQ(run.hook.calls[0].comment, "-");
  EXPECT_EQ(run.hook.calls[0].start, std::to_string(source.find("class A")));
}

TEST(JavaParser, NestedInterfaceReturnsToTheEnclosingDepth) {
  parse_run_t run;
  parse_text(
      "interface I {\n"
      "  interface J {\n"
      "    interface K { int k; }\n"
      "    int j;\n"
      "  }\n"
      "  int i;\n"
      "}\n"
      "class C { class D { int d; } int c; }\n",
      &run);
  ASSERT_EQ(run.result, 0) << run.err;
  std::vector<std::string> seen;
  for (const auto& call : run.hook.calls)
    seen.push_back(call.record + " @" + std::to_string(call.depth));
  EXPECT_EQ(seen, (std::vector<std::string>{"type I @0", "type J @1", "type K @2",
                                            "field k @3", "field j @2", "field i @1",
                                            "type C @0", "type D @1", "field d @2",
                                            "field c @1"}));
  EXPECT_EQ(run.depth_after, 0);
}

TEST(JavaParser, ChecksBeforeAParseErrorHaveRun) {
  parse_run_t run;
  parse_text("class A {\n  void a() {}\n  void b(int x) {}\n  c d e;\n}\n", &run);
  EXPECT_EQ(run.result, -1);
  EXPECT_EQ(run.hook.records(),
            (std::vector<std::string>{"type A", "method void a()", "method void b(int x)"}));
  EXPECT_EQ(run.err, "T.java:4: Parse error before 11\n");
}

TEST(JavaParser, RecordsOfCheckedDeclarationsDoNotPileUp) {
  parse_run_t run;
  parse_text("package a.b.c;", &run);
  EXPECT_EQ(run.result, 0);
  // Nothing checked, yet the parts of the dotted name were taken apart:
  // one record is left.
  EXPECT_EQ(run.records_made, 1u);
  std::string many = "class A {\n";
  for (int i = 0; i < 500; ++i)
    many += "  int f" + std::to_string(i) + "(String s, int n) throws E { return n; }\n  int x" +
            std::to_string(i) + ", y;\n";
  parse_text(many + "}\n", &run);
  ASSERT_EQ(run.result, 0) << run.err;
  EXPECT_EQ(run.hook.calls.size(), 1001u);
  // What the last check left on the stack, not a record per declaration.
  EXPECT_LT(run.records_made, 12u);
}

TEST(JavaParser, PositionsOfNamesAndComments) {
  // Columns count bytes from 1; a tab is one byte, a carriage return ends
  // no column.
  parse_run_t run;
  parse_text("class A {\r\n\tint x, y;\r\n  /** m */ void m() {}\n"
             "  private\n   B(int b) {}\n}\n",
             &run);
  ASSERT_EQ(run.result, 0) << run.err;
  const struct {
    const char* record;
    source_position_t name;
    source_position_t comment;  // 0:0 without one
  } expected[] = {
      {"type A", {1, 7}, {0, 0}},
      {"field x, y", {2, 6}, {0, 0}},
      {"method void m()", {3, 17}, {3, 3}},
      {"ctor B(int b)", {5, 4}, {0, 0}},
  };
  ASSERT_EQ(run.hook.calls.size(), std::size(expected)) << ::testing::PrintToString(run.hook.records());
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& call = run.hook.calls[i];
    EXPECT_EQ(call.record, expected[i].record);
    EXPECT_EQ(call.name_position, expected[i].name) << call.record;
    if (call.comment != "-") {
      EXPECT_EQ(call.comment_position, expected[i].comment) << call.record;
    }
  }
}

TEST(JavaParser, DeclarationsCarryTheirModifiersAnnotationsAndEnclosingTypes) {
  const std::string modern_source =
      "package p;\n"
      "import java.util.List;\n"
      "@javax.annotation.processing.Generated(\"gen\") public final class A<@T X> {\n"
      "  @Deprecated protected static int f = 1, g;\n"
      "  @SuppressWarnings({\"a\", \"b\"}) public <@N T> void m(@SuppressWarnings(\"javadoc\") final "
      "int x, @Q List<@R String> y) throws @E X {}\n"
      "  private sealed interface I permits J {\n"
      "    default void d() {}\n"
      "    @java .lang .Override\n"
      "    abstract String s();\n"
      "    non-sealed class K { synchronized native transient volatile strictfp void k(); }\n"
      "  }\n"
      "  @interface N { int v() default 1; }\n"
      "  enum E { @Deprecated C(1), D; private E(int i) {} }\n"
      "  record R(@Deprecated int c) { public R {} }\n"
      "}\n"
      "class B { int b; }\n";
  parse_run_t run;
  parse_text(modern_source, &run, /*modern=*/true);
  ASSERT_EQ(run.result, 0) << run.err;
  std::vector<std::string> seen;
  for (const auto& call : run.hook.calls)
    seen.push_back(call.attributes);
  // Every member of A is "in " + a.
  const std::string a = "A[public final @javax.annotation.processing.Generated(\"gen\")]";
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "A: public final @javax.annotation.processing.Generated(\"gen\")",
                      "f, g: protected static @Deprecated in " + a,
                      "m: public @SuppressWarnings({\"a\", \"b\"}) in " + a,
                      "I: private sealed in " + a,
                      "d: default in " + a + " > I[private sealed]",
                      "s: abstract @java .lang .Override in " + a + " > I[private sealed]",
                      "K: non-sealed in " + a + " > I[private sealed]",
                      "k: native synchronized transient volatile strictfp in " + a + " > I[private sealed] > K[non-sealed]",
                      "N: in " + a,
                      "v: in " + a + " > N[]",
                      "E: in " + a,
                      "C: @Deprecated in " + a + " > E[]",
                      "D: in " + a + " > E[]",
                      "E: private in " + a + " > E[]",
                      "R: in " + a,
                      "R: public in " + a + " > R[]",
                      "B:",
                      "b: in B[]",
                  }));

  // The classic grammar reads the modifiers; "@" is no part of it.
  parse_run_t classic;
  parse_text("public class A {\n  private static final int f;\n  protected A(final int x) {}\n"
             "  interface I { public abstract void m(); }\n}\n",
             &classic);
  ASSERT_EQ(classic.result, 0) << classic.err;
  seen.clear();
  for (const auto& call : classic.hook.calls)
    seen.push_back(call.attributes);
  EXPECT_EQ(seen, (std::vector<std::string>{"A: public", "f: private static final in A[public]",
                                            "A: protected in A[public]", "I: in A[public]",
                                            "m: public abstract in A[public] > I[]"}));
}

TEST(JavaParser, EnclosingTypesKeepTheirAnnotationsAtAnyDepth) {
  // Every level adds annotations to the store the open types view, which
  // grows and moves many times on the way down.
  std::string source;
  const int depth = 100;
  for (int i = 0; i < depth; ++i)
    source += "@A" + std::to_string(i) + "(" + std::to_string(i) + ") @B class C" +
              std::to_string(i) + " {\n";
  source += "int f;\n";
  for (int i = 0; i < depth; ++i)
    source += "}\n";
  source += "@Z class D { int g; }\n";
  parse_run_t run;
  parse_text(source, &run, /*modern=*/true);
  ASSERT_EQ(run.result, 0) << run.err;
  ASSERT_EQ(run.hook.calls.size(), static_cast<size_t>(depth + 3));
  std::string expected = "f:";
  for (int i = 0; i < depth; ++i) {
    expected += std::string(i == 0 ? " in " : " > ") + "C" + std::to_string(i) + "[@A" +
                std::to_string(i) + "(" + std::to_string(i) + ") @B]";
  }
  EXPECT_EQ(run.hook.calls[depth].attributes, expected);
  EXPECT_EQ(run.hook.calls[depth + 2].attributes, "g: in D[@Z]");
}
