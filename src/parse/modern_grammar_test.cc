#include "parse/modern_grammar.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_settings.h"
#include "check/declaration_check.h"
#include "driver/file_pass.h"
#include "output/classic_report.h"
#include "output/edit_queue.h"
#include "parse/java_parser.h"
#include "scan/lex.h"

namespace {

// "method void f(<T>, int n) throws E" and the like, with "@inherit" for a
// declaration that inherits its documentation, "[D]" for its nesting depth
// and "{comment}" for the captured comment's text.
std::string record_of(const check_context_t& context, const declaration_t& d) {
  static const char* const kinds[] = {"class",  "interface", "field",      "method",
                                      "ctor",   "enum",      "record",     "annotation",
                                      "constant"};
  // Built with appends, which GCC 12's optimised build does not misread
  // as overlapping copies.
  std::string s = kinds[static_cast<int>(d.kind)];
  s += ' ';
  if (d.kind == declaration_kind_t::method) {
    s += d.return_type;
    s += ' ';
  }
  s += d.name;
  if (!d.params.empty() || d.kind == declaration_kind_t::method ||
      d.kind == declaration_kind_t::constructor) {
    s += '(';
    for (size_t i = 0; i < d.params.size(); ++i) {
      if (i != 0)
        s += ", ";
      if (!d.params[i].type.empty()) {
        s += d.params[i].type;
        s += ' ';
      }
      s += d.params[i].name;
    }
    s += ')';
  }
  if (d.has_throws) {
    s += " throws";
    for (std::string_view t : d.throws) {
      s += ' ';
      s += t;
    }
  }
  if (d.inherits_doc)
    s += " @inherit";
  s += " [";
  s += std::to_string(context.nesting_depth);
  s += ']';
  if (!context.comment.empty()) {
    s += " {";
    s += context.comment;
    s += '}';
  }
  return s;
}

class recording_hook_t : public check_hook_t {
 public:
  void on_check(const check_context_t& context, const declaration_t& declaration) override {
    records += record_of(context, declaration);
    records += '\n';
  }
  std::string records;
};

struct modern_run_t {
  int result = 0;
  std::string records;  // one line per check
  std::string out;
  std::string err;
};

modern_run_t parse_modern(const std::string& text) {
  check_settings_t settings;
  settings.modern_java = true;
  std::ostringstream out, err;
  file_pass_t pass(settings, out, err);
  recording_hook_t hook;
  pass.parser().check_hook = &hook;
  modern_run_t run;
  run.result = pass.parse_text("T.java", text);
  run.records = hook.records;
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace

TEST(ModernGrammar, DeclarationsReachTheirChecks) {
  static const struct {
    const char* source;
    const char* records;  // one line per check, in source order
  } cases[] = {
      // Type parameters with bounds, type arguments closed by ">>".
      {"class G<T extends B<? extends T> & I<I<? super T>>> extends C<T> implements D<E>, F {\n"
       "  public static <T, E extends Throwable> T[] fill(final T[] a, final Fn<? extends T, E> g)"
       " throws E { return a; }\n"
       "  public <V> G(Map<String, V> m) {}\n"
       "  static <T extends Comparable<? super T>> void sort(List<T> list) {}\n"
       "}\n",
       "class G(<T>) [0]\n"
       "method T fill(<T>, <E>, T[] a, Fn<? extends T, E> g) throws E [1]\n"
       "ctor G(<V>, Map<String, V> m) [1]\n"
       "method void sort(<T>, List<T> list) [1]\n"},
      // Commas inside type arguments do not end a declarator; "<" and ">"
      // as operators do not hide one.
      {"class A {\n"
       "  TypeToken<List<Bag>> t = new TypeToken<List<Bag>>() {};\n"
       "  int s = x >> 2, y;\n"
       "  Map<K, V> m = new HashMap<K, V>(), n;\n"
       "  Map<A, Map<B, List<C>>> deep = new HashMap<>(), flat;\n"
       "  boolean b = x < y, c = p > q;\n"
       "  int i = a < b ? 1 : 2, j = k >>> 3;\n"
       "  Comparator<String> cmp = new Comparator<String>() {\n"
       "    public int compare(String a, String b) { return 0; } }, other;\n"
       "  Runnable r = () -> { int x = 1, z; };\n"
       "  Outer<String>.Inner<Integer> q;\n"
       "}\n",
       "class A [0]\n"
       "field t [1]\n"
       "field s, y [1]\n"
       "field m, n [1]\n"
       "field deep, flat [1]\n"
       "field b, c [1]\n"
       "field i, j [1]\n"
       "field cmp, other [1]\n"
       "field r [1]\n"
       "field q [1]\n"},
      // Annotations with arguments, on types, members and parameters, and
      // inside types.
      {"@SuppressWarnings({\"a\", \"b\"}) @Deprecated(since = \"4.0\")\n"
       "class A {\n"
       "  @A(x = \"(\", y = {1, 2}, z = @B(\")\")) int f = 1;\n"
       "  @A int[] a; List<@A String> b; Outer.@A Inner c; String @A [] d;\n"
       "  void m(final @Nullable String s, @A(1) int... xs) {}\n"
       "  void main(String... args) {}\n"
       "  void arrays(int[]... a, @A String @B ... s) {}\n"
       "}\n",
       "class A [0]\n"
       "field f [1]\n"
       "field a [1]\n"
       "field b [1]\n"
       "field c [1]\n"
       "field d [1]\n"
       "method void m(String s, int... xs) [1]\n"
       "method void main(String... args) [1]\n"
       "method void arrays(int[]... a, String @B ... s) [1]\n"},
      // @Override, in full or not, and a look-alike.
      {"class A {\n"
       "  @Override public String toString() { return \"\"; }\n"
       "  @java.lang.Override\n  public int hashCode() { return 0; }\n"
       "  @Overrides void f() {}\n"
       "  void g() {}\n"
       "}\n",
       "class A [0]\n"
       "method String toString() @inherit [1]\n"
       "method int hashCode() @inherit [1]\n"
       "method void f() [1]\n"
       "method void g() [1]\n"},
      // Enums: arguments, bodies, own comments, trailing commas, members,
      // interfaces, nesting.
      {"enum E implements I, J { /** a */ A(1) { void f() {} }, @Deprecated B, ; E(int x) {} }\n"
       "enum F { X, Y, }\nenum G {}\nenum H { ; int n; }\n"
       "class C { enum K { P(new int[] {1}, \"}\"), Q; enum L { R } } }\n",
       "enum E [0]\n"
       "constant A [1] {/** a */}\n"
       "constant B [1]\n"
       "ctor E(int x) [1]\n"
       "enum F [0]\n"
       "constant X [1]\n"
       "constant Y [1]\n"
       "enum G [0]\n"
       "enum H [0]\n"
       "field n [1]\n"
       "class C [0]\n"
       "enum K [1]\n"
       "constant P [2]\n"
       "constant Q [2]\n"
       "enum L [2]\n"
       "constant R [3]\n"},
      // Records: generic, annotated and varargs components, compact and
      // other constructors, members, nesting, no components.
      {"public record Dep<T>(Key<T> key, @Nonnull String n) implements I {\n"
       "  public Dep { }\n  Dep(Key<T> key) { this(key, \"\"); }\n"
       "  static int count;\n  record Inner(int... xs) {}\n}\n"
       "record Empty() {}\n"
       "class C { record P(int x, int y) {} }\n",
       "record Dep(<T>, Key<T> key, String n) [0]\n"
       "ctor Dep(Key<T> key, String n) [1]\n"
       "ctor Dep(Key<T> key) [1]\n"
       "field count [1]\n"
       "record Inner(int... xs) [1]\n"
       "record Empty [0]\n"
       "class C [0]\n"
       "record P(int x, int y) [1]\n"},
      // Compact constructors take the components of the innermost record
      // whose body is open; receivers are no parameters.
      {"record R(int a, long b) {\n"
       "  class C { C(R R.this, int c) {} void f(C this) {} }\n"
       "  record S(String s) { public S {} }\n"
       "  public R {}\n"
       "  void g(@A R this, int d) {}\n"
       "}\n",
       "record R(int a, long b) [0]\n"
       "class C [1]\n"
       "ctor C(int c) [2]\n"
       "method void f() [2]\n"
       "record S(String s) [1]\n"
       "ctor S(String s) [2]\n"
       "ctor R(int a, long b) [1]\n"
       "method void g(int d) [1]\n"},
      // Sealed hierarchies and interfaces with every kind of member.
      {"sealed interface S permits A, B.C {}\n"
       "non-sealed class A implements S {}\n"
       "final class B extends X implements S, T {}\n"
       "interface I<T> extends J<T>, K {\n"
       "  class C {} enum N { X } record R(int a) {} @interface Q {} interface M {}\n"
       "  default void f() {} static int g() { return 1; } private void h() {}\n"
       "  <U> U get(T t) throws E;\n"
       "}\n",
       "interface S [0]\n"
       "class A [0]\n"
       "class B [0]\n"
       "interface I(<T>) [0]\n"
       "class C [1]\n"
       "enum N [1]\n"
       "constant X [2]\n"
       "record R(int a) [1]\n"
       "annotation Q [1]\n"
       "interface M [1]\n"
       "method void f() [1]\n"
       "method int g() [1]\n"
       "method void h() [1]\n"
       "method U get(<U>, T t) throws E [1]\n"},
      // Annotation types: elements with default values.
      {"@Retention(RUNTIME) public @interface Ann {\n"
       "  int value() default 1;\n"
       "  String[] names() default { \"a\", \"b\" };\n"
       "  Class<?> type() default Object.class;\n"
       "  Other other() default @Other(x = 1);\n"
       "  String plain();\n"
       "  int LIMIT = 3;\n"
       "  enum Mode { ON, OFF }\n"
       "}\n",
       "annotation Ann [0]\n"
       "method int value() [1]\n"
       "method String names() [1]\n"
       "method Class type() [1]\n"
       "method Other other() [1]\n"
       "method String plain() [1]\n"
       "field LIMIT [1]\n"
       "enum Mode [1]\n"
       "constant ON [2]\n"
       "constant OFF [2]\n"},
      // Text blocks and character literals in initializers and bodies.
      {"class T {\n"
       "  String s = \"\"\"\n    }\" // not a comment, \\\"\"\" ; {\n    \"\"\", u;\n"
       "  char c = '{', d = '\"';\n"
       "  void f() { String t = \"\"\"\n  } \"\"\"; char e = '}'; }\n"
       "  int after;\n"
       "}\n",
       "class T [0]\n"
       "field s, u [1]\n"
       "field c, d [1]\n"
       "method void f() [1]\n"
       "field after [1]\n"},
      // Contextual words stay names where Java allows them.
      {"class A {\n"
       "  int record, sealed, permits, var, yield, module, open, non;\n"
       "  boolean sealed() { return sealed; }\n"
       "  void permits(int record) {}\n"
       "  void x(int non) { int y = non-sealed; }\n"
       "}\n",
       "class A [0]\n"
       "field record, sealed, permits, var, yield, module, open, non [1]\n"
       "method boolean sealed() [1]\n"
       "method void permits(int record) [1]\n"
       "method void x(int non) [1]\n"},
      // "$", "_" and UTF-8 letters in names; a byte order mark.
      {"\xEF\xBB\xBF" "class $A_\xC3\xA9 { int $x, _y, \xE5\x90\x8D; }\n",
       "class $A_\xC3\xA9 [0]\n"
       "field $x, _y, \xE5\x90\x8D [1]\n"},
      // A compact source file: fields and methods at the top level, then
      // types.
      {"import java.util.List;\nString greeting = \"hi\", other;\n"
       "void main() { System.out.println(greeting); }\nclass Helper {}\nint after() { return 1; }\n",
       "field greeting, other [0]\n"
       "method void main() [0]\n"
       "class Helper [0]\n"
       "method int after() [0]\n"},
      {"int first, second = 2;\nvoid main() {}\n",
       "field first, second [0]\n"
       "method void main() [0]\n"},
      // Module and package declarations are accepted and left alone.
      {"/** m */ @Deprecated open module a.b { requires transitive c; exports d to e; }\n", ""},
      {"/** p */ @Deprecated package a.b;\nimport static x.Y.*;\nimport z.W;\n", ""},
  };
  for (const auto& c : cases) {
    modern_run_t run = parse_modern(c.source);
    EXPECT_EQ(run.err, "") << c.source;
    EXPECT_EQ(run.result, 0) << c.source;
    EXPECT_EQ(run.records, c.records) << c.source;
  }
}

TEST(ModernGrammar, ParseAndScanErrors) {
  static const struct {
    const char* source;
    const char* err;
  } cases[] = {
      {"class A { int f }", "T.java:1: Parse error before 7\n"},
      {"enum E { A B }", "T.java:1: Parse error before 11\n"},
      {"enum E<T> { A }", "T.java:1: Parse error before 47\n"},
      {"@interface A<T> {}", "T.java:1: Parse error before 47\n"},
      {"record R { }", "T.java:1: Parse error before 6\n"},
      {"class A { void f(int a,) {} }", "T.java:1: Parse error before 9\n"},
      {"class A extends B, C {}", "T.java:1: Parse error before 3\n"},
      {"@interface A extends B {}", "T.java:1: Parse error before 6\n"},
      {"class A {\n  @B(1 int x;\n}\n", "T.java, 4 : Unclosed parenthesis\n"},
      {"class A<T extends B {\n}\n", "T.java, 3 : Unclosed type parameters\n"},
      {"class A {\n  List<String x;\n}\n", "T.java, 4 : Unclosed type arguments\n"},
      {"class A {\n  String s = \"\"\"\n  ;\n}\n", "T.java, 5 : Unclosed variable initializer\n"},
      {"module m {\n", "T.java, 2 : Unclosed block\n"},
      {"class A { int x = 1; } @", "T.java, 1 : Unclosed annotation\n"},
  };
  for (const auto& c : cases) {
    modern_run_t run = parse_modern(c.source);
    EXPECT_EQ(run.err, c.err) << c.source;
    EXPECT_NE(run.result, 0) << c.source;
  }
}

namespace {

// What a token_feed_parser_t needs before its base is built.
struct feed_parts_t {
  check_settings_t feed_settings;
  lex_t source;
  edit_queue_t queue;
  std::ostringstream out;
  std::ostringstream err;
  classic_report_t report{out};
  feed_parts_t() { feed_settings.modern_java = true; }
};

// The modern grammar fed a list of token codes instead of a scanner: an
// identifier carries a name, type parameters a list of one "<T>". Counts
// the parse errors reported.
class token_feed_parser_t : private feed_parts_t, public java_parser_t {
 public:
  token_feed_parser_t()
      : java_parser_t(&source, feed_settings, parser_outputs_t{&queue, &report, &out, &err}) {
    source.assign("T.java", "");
  }

  int run(std::vector<int> tokens) {
    tokens_ = std::move(tokens);
    next_ = 0;
    return parse();
  }

  int next_token(decl_t** value) override {
    if (next_ == tokens_.size())
      return tok_eof;
    const int code = tokens_[next_++];
    set_position("T.java", static_cast<int32_t>(next_));
    if (code == tok_ident)
      *value = decls.make<name_t>("a");
    if (code == tok_type_params) {
      auto* names = decls.make<name_list_t>();
      names->add(decls.make<name_t>("<T>"));
      *value = names;
    }
    return code;
  }
  void report_error() override { ++errors; }

  int errors = 0;

 private:
  std::vector<int> tokens_;
  size_t next_ = 0;
};

}  // namespace

// Every action reads the records its rows promise (the sanitizers' build
// checks each cast), and every stream ends in acceptance or one error.
TEST(ModernGrammar, RandomTokenStreamsEndInAcceptOrOneError) {
  static const int codes[] = {
      tok_dot,        tok_comma,   tok_star,         tok_semicolon,   tok_body_open,
      tok_rbrace,     tok_lparen,  tok_rparen,       tok_ident,       tok_ident,
      tok_ident,      tok_package, tok_import,       tok_class,       tok_interface,
      tok_extends,    tok_implements, tok_throws,    tok_initializer, tok_block,
      tok_enum,       tok_record,  tok_at_interface, tok_type_params, tok_module,
  };
  static const int heads[] = {tok_class, tok_interface, tok_enum, tok_record, tok_at_interface};
  std::mt19937 random(2024);
  std::uniform_int_distribution<size_t> code(0, std::size(codes) - 1);
  std::uniform_int_distribution<int> length(0, 24);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::vector<int> tokens;
    if (round % 4 != 0) {
      tokens.push_back(heads[round % std::size(heads)]);
      tokens.push_back(tok_ident);
      if (heads[round % std::size(heads)] == tok_record) {
        tokens.push_back(tok_lparen);
        tokens.push_back(tok_rparen);
      }
      tokens.push_back(tok_body_open);
    }
    for (int k = length(random); k > 0; --k)
      tokens.push_back(codes[code(random)]);
    token_feed_parser_t p;
    int r = p.run(tokens);
    ASSERT_TRUE(r == 0 || r == -1) << "round " << round;
    ASSERT_EQ(p.errors, r == 0 ? 0 : 1) << "round " << round;
    ASSERT_GE(p.nesting_depth, 0) << "round " << round;
    if (r == 0)
      ++accepted;
  }
  EXPECT_GT(accepted, 100);
}
