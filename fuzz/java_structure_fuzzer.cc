// Fuzz target that builds Java-like sources from the fuzzer's bytes, so
// that the parser sees deep, mostly well-formed declarations: packages and
// imports, classes and interfaces nested in each other, fields with
// initializers, methods and constructors with parameters and throws
// clauses, initializer blocks, bodies that hide braces in strings and
// comments, javadoc comments of every shape with matching and stray tags,
// plain and line comments, and LF, CR LF, mixed or CR-only line ends. Now
// and then a raw byte from the input is put between two tokens.
//
// Every byte drives one choice; when the bytes run out every choice takes
// its first, simplest option, so the source always ends.
//
// The same bytes then drive the builder in its modern mode, whose source
// goes through the modern grammar: annotations with arguments on types,
// members and parameters, type parameters and generic types, varargs,
// enums with constants, records with compact constructors, annotation
// types with default values, sealed types, default methods, text blocks
// and lambdas in initializers, receiver parameters, names and blanks
// spelled with Unicode escapes, doc comments behind annotations, code
// samples whose lines begin with "@" and tag keys followed directly by
// punctuation. The classic mode makes exactly the
// choices it made before the modern one existed.
//
// A third build, in the modern mode with Markdown comments (-source 23
// and up), writes half of its comments as runs of "///" lines: each line
// with its own indentation, "///", "////" or "/// " and more blanks in
// front, descriptions, tags with continuation lines, code spans and
// fenced blocks that hold tag text, and now and then a blank line or a
// "//" line that cuts the run. Its source must also keep every "///"
// comment its own: no new comment goes between one and its declaration.
//
// Properties: those of check_rewrite_twice. The builder gives methods and
// constructors distinct parameter names, so that most sources it builds
// meet the condition under which rewriting twice must equal rewriting once.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

constexpr size_t max_input = 1 << 13;

class byte_reader_t {
 public:
  byte_reader_t(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // A choice among `count` options; 0 once the bytes are used up.
  unsigned pick(unsigned count) {
    if (count <= 1 || pos_ >= size_)
      return 0;
    return data_[pos_++] % count;
  }
  // True with a chance of one in `in`, false once the bytes are used up.
  bool one_in(unsigned in) { return pos_ < size_ && pick(in) == in - 1; }
  bool empty() const { return pos_ >= size_; }
  char raw() { return pos_ < size_ ? static_cast<char>(data_[pos_++]) : ' '; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

template <size_t n>
const char* choose(byte_reader_t* in, const char* const (&options)[n]) {
  return options[in->pick(n)];
}

const char* const type_names[] = {
    "int", "String", "Foo", "java.util.List", "boolean", "Map.Entry", "long", "Object",
    "Bar", "byte", "T", "List<String>",
};
const char* const member_names[] = {
    "value", "get", "x", "setName", "run", "count", "toString", "_id", "main", "f1",
    "next", "m\xc3\xa9thod",
};
const char* const param_names[] = {
    "a", "b", "name", "count", "value", "other", "x1", "in", "out", "args",
};
const char* const exception_names[] = {
    "IOException", "java.io.IOException", "Exception", "RuntimeException",
    "IllegalStateException", "E",
};
const char* const class_names[] = {"A", "Inner", "Outer", "Node", "Impl", "Z9"};
const char* const modifiers[] = {
    "public", "protected", "private", "static", "abstract", "final", "native",
    "synchronized", "transient", "volatile", "strictfp",
};
const char* const words[] = {
    "Returns", "the", "value", "of", "this", "a", "FIX ME", "FIX ME: later", "see",
    "(x)", "<b>bold</b>", "array[]", "done.", "why?", "list:", "{@link Foo}", "me@example.org",
    "*", "**", "/", "\xe2\x82\xac", "@@x", "tab\there", "FIX", "ME", "<pre>", "</pre>",
    "<PRE class=\"x\">", "{@code {a}}", "{@code", "@", "java.io.IOException",
};
const char* const initializers[] = {
    "0", "new int[] { 1, 2 }", "\"a,b;c\"", "f(a, b)", "'\\''", "(a + b) * c",
    "x /* , ; */ + 1", "y // ;\n + 2", "\"\\\"}\"", "{ {1}, {2, 3} }", "a / b", "null",
};
// The modern mode's additions.
const char* const annotations[] = {
    "@Override", "@Deprecated", "@SuppressWarnings({\"a\", \"b\"})",
    "@Deprecated(since = \"4.0\")", "@A(x = \"(\", y = {1, 2}, z = @B(\")\"))",
    "@java.lang.Override", "@Nullable",
};
const char* const generic_types[] = {
    "List<String>", "Map<K, List<? extends V>>", "Fn<? super T, E>", "Outer<String>.Inner<Integer>",
    "@A String", "int @A []", "Map<String, Map<String, List<Integer>>>", "T",
};
const char* const modern_initializers[] = {
    "new HashMap<K, V>()", "\"\"\"\n  } \" // x, y;\n  \"\"\"", "x < y", "a >> 2",
    "() -> { return f(a, b); }", "Collections.<String>emptyList()", "p > q", "'}'",
};
// Names spelled with Unicode escapes, unlike every other name here.
const char* const escaped_names[] = {"caf\\u00e9", "\\u0061ge", "x\\uu0031"};
// What may follow a tag's key directly.
const char* const key_followers[] = {":", ",", "-", "\xc2\xa0", "."};
const char* const type_params[] = {
    "<T>", "<T, E extends Throwable>", "<K extends Comparable<? super K>, V>", "<@A U>",
};

const char* const statements[] = {
    "return x;", "if (a) { b(); }", "String s = \"}{\";", "char c = '}';", "// comment }\n",
    "/* } */", "x = a / b;", "{ int y; }", "for (;;) { break; }", "/** inner doc */ y++;",
    "s = \"//\";", "c = '\\\\';", "new Object() { void f() {} };",
};

struct comment_plan_t {
  std::vector<std::string> params;      // names a @param may use
  std::vector<std::string> exceptions;  // names a @throws may use
  bool has_return = false;
};

class java_builder_t {
 public:
  java_builder_t(byte_reader_t* in, bool modern, bool markdown = false)
      : in_(in), modern_(modern), markdown_(markdown) {
    eol_style_ = in_->pick(8);  // 0-4 LF, 5 CR LF, 6 mixed, 7 CR only
  }

  std::string build() {
    if (in_->pick(3) == 1)
      comment(comment_plan_t());
    if (in_->pick(2) == 1) {
      out_ += "package com.example.app;";
      newline();
    }
    for (unsigned i = 0, n = in_->pick(3); i < n; ++i) {
      out_ += in_->pick(2) ? "import java.util.*;" : "import java.io.IOException;";
      newline();
    }
    type_declaration();
    while (!in_->empty() && types_ < 4 && in_->pick(3) == 1)
      type_declaration();
    if (in_->pick(4) == 1)
      out_ += in_->pick(2) ? "// trailing" : "/** trailing */";
    return out_;
  }

 private:
  void newline() {
    unsigned style = eol_style_;
    if (style == 6)
      style = in_->pick(2) ? 5 : 0;
    out_ += style == 5 ? "\r\n" : style == 7 ? "\r" : "\n";
    indent();
  }

  void indent() {
    for (int i = 0; i < depth_; ++i)
      out_ += in_->one_in(8) ? "    " : "\t";
  }

  // White space, a comment or a stray byte between two tokens.
  void gap() {
    switch (in_->pick(20)) {
      case 1: newline(); break;
      case 2: out_ += "\t"; break;
      case 3: out_ += " /* gap */ "; break;
      case 4: out_ += "  "; break;
      case 5: out_ += in_->raw(); break;
      case 6: out_ += " /** inside */ "; break;
      case 7: out_ += in_->pick(2) ? "/**/" : "/***/"; break;
      case 8:
        out_ += " // gap";
        newline();
        break;
      default:
        out_ += modern_ && in_->one_in(10) ? "\\u0020" : " ";
        break;
    }
  }

  void modifiers_list() {
    if (modern_ && in_->one_in(3)) {
      out_ += choose(in_, annotations);
      gap();
      if (in_->one_in(5))
        out_ += "/** Behind the annotation. */ ";
    }
    for (unsigned n = in_->pick(4); n > 0; --n) {
      out_ += choose(in_, modifiers);
      out_ += ' ';
    }
  }

  void type_name() {
    if (modern_ && in_->one_in(3))
      out_ += choose(in_, generic_types);
    else
      out_ += choose(in_, type_names);
    if (in_->one_in(4))
      out_ += in_->pick(2) ? "[]" : "[ ]";
  }

  void comment_line(const std::string& text) {
    switch (line_style_) {
      case 0: out_ += " * "; break;
      case 1: out_ += "   "; break;
      case 2: out_ += "** "; break;
      default: out_ += "  *   "; break;
    }
    out_ += text;
    newline();
  }

  // Some words of text after `prefix`.
  std::string description(const char* prefix = "") {
    std::string text = prefix;
    for (unsigned n = 1 + in_->pick(5), first = n; n > 0; --n) {
      if (n != first)
        text += ' ';
      text += choose(in_, words);
    }
    return text;
  }

  // Tags for a javadoc comment; a @param or @throws/@exception key may come
  // twice.
  std::vector<std::string> tags(const comment_plan_t& plan) {
    std::vector<std::string> out;
    for (unsigned n = in_->pick(7); n > 0; --n) {
      std::string tag;
      switch (in_->pick(14)) {
        case 0:
        case 1: {
          std::string key = plan.params.empty() || in_->one_in(4)
                                ? std::string(choose(in_, param_names))
                                : plan.params[in_->pick(static_cast<unsigned>(plan.params.size()))];
          tag = "@param ";
          tag += key;
          if (modern_ && in_->one_in(4))
            tag += choose(in_, key_followers);
          if (in_->pick(3))
            tag += description(" ");
          break;
        }
        case 2:
          tag = "@return";
          if (in_->pick(3))
            tag += description(" ");
          break;
        case 3:
        case 4: {
          std::string key = plan.exceptions.empty() || in_->one_in(4)
                                ? std::string(choose(in_, exception_names))
                                : plan.exceptions[in_->pick(static_cast<unsigned>(plan.exceptions.size()))];
          tag = (in_->pick(2) ? "@throws " : "@exception ") + key;
          if (modern_ && in_->one_in(4))
            tag += choose(in_, key_followers);
          if (in_->pick(2))
            tag += description(" ");
          break;
        }
        case 5: tag = "@author Someone"; break;
        case 6: tag = "@see Foo#bar()"; break;
        case 7: tag = description("@deprecated use "); break;
        case 8: tag = "@since 1.2"; break;
        case 9: tag = "@Return nothing"; break;
        case 10: tag = "@foo"; break;
        case 11: tag = in_->pick(4) ? "@param" : "@ stop here"; break;
        case 12: tag = "@version"; break;
        default: tag = description("@serial "); break;
      }
      if (in_->one_in(3))
        tag += description("\n");  // a continuation line
      out.push_back(tag);
    }
    return out;
  }

  // One line of a "///" run, ended.
  void markdown_line(const std::string& text) {
    static const char* const lead[] = {"", "", "  ", "\t", " "};
    static const char* const slashes[] = {"/// ", "/// ", "/// ", "///", "///  ", "//// ",
                                          "///    "};
    out_ += choose(in_, lead);
    out_ += choose(in_, slashes);
    out_ += text;
    newline();
  }

  void markdown_comment(const comment_plan_t& plan) {
    if (in_->pick(4))
      markdown_line(description());
    if (in_->one_in(3))
      markdown_line("");
    switch (in_->pick(6)) {
      case 1: markdown_line("A `@param " + std::string(choose(in_, param_names)) + "` span"); break;
      case 2:
        markdown_line("```");
        markdown_line("@return in a fence");
        markdown_line(in_->pick(2) ? "```" : "~~~");
        break;
      case 3:
        markdown_line("``two");
        markdown_line("@param a`` ticks");
        break;
      default: break;
    }
    for (const std::string& t : tags(plan)) {
      size_t cut = t.find('\n');
      markdown_line(t.substr(0, cut));
      if (cut != std::string::npos)
        markdown_line(t.substr(cut + 1));
      if (in_->one_in(12)) {
        // A line that ends the run: the rest is another one.
        out_ += in_->pick(2) ? "// cut" : "";
        newline();
      }
    }
  }

  void comment(const comment_plan_t& plan) {
    if (markdown_ && in_->pick(2)) {
      markdown_comment(plan);
      return;
    }
    switch (in_->pick(10)) {
      case 0:
        return;
      case 1:
        out_ += description("/* plain ");
        out_ += " */";
        break;
      case 2:
        out_ += description("// line ");
        newline();
        return;
      case 3: {
        static const char* const odd[] = {"/**/", "/***/", "/** */", "/**  */", "/***x*/",
                                          "/*****/", "/**\n*/", "/** a*/", "/**a */"};
        out_ += choose(in_, odd);
        break;
      }
      case 4: {
        out_ += description("/** ");
        for (const std::string& t : tags(plan)) {
          out_ += ' ';
          out_ += t;
        }
        out_ += in_->pick(2) ? " */" : "*/";
        break;
      }
      default: {
        line_style_ = in_->pick(4);
        out_ += in_->one_in(4) ? "/*****" : "/**";
        if (in_->one_in(4))
          out_ += description(" ");
        newline();
        if (in_->pick(4))
          comment_line(description());
        if (modern_ && in_->one_in(4)) {
          // A code sample whose lines begin with "@".
          comment_line("<pre>{@code");
          comment_line("@Override");
          comment_line(in_->pick(2) ? "@param x {y}" : "void f() { }");
          if (in_->pick(3))
            comment_line("}</pre>");
        }
        if (in_->one_in(3))
          comment_line("");
        for (const std::string& t : tags(plan)) {
          size_t cut = t.find('\n');
          comment_line(t.substr(0, cut));
          if (cut != std::string::npos)
            comment_line(t.substr(cut + 1));
        }
        out_ += in_->one_in(4) ? " **/" : " */";
        break;
      }
    }
    newline();
  }

  std::vector<std::string> parameters() {
    std::vector<std::string> names;
    std::set<std::string> used;
    for (unsigned n = in_->pick(5); n > 0; --n) {
      std::string name = choose(in_, param_names);
      if (!used.insert(name).second)
        continue;
      names.push_back(name);
    }
    if (modern_ && in_->one_in(6))
      names.push_back("n\\u00e4me");
    return names;
  }

  // With `receiver`, the modern mode may put a receiver parameter first,
  // which is no parameter.
  void parameter_list(const std::vector<std::string>& names, bool receiver = false) {
    out_ += '(';
    if (modern_ && receiver && in_->one_in(5)) {
      out_ += in_->pick(2) ? "Outer this" : "@A Outer.Inner . this";
      if (!names.empty())
        out_ += ", ";
    }
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0) {
        out_ += ',';
        gap();
      }
      if (in_->one_in(4))
        out_ += "final ";
      if (modern_ && in_->one_in(4))
        out_ += "@Nullable ";
      type_name();
      if (modern_ && i + 1 == names.size() && in_->one_in(4))
        out_ += "...";
      out_ += ' ';
      out_ += names[i];
      if (in_->one_in(6))
        out_ += "[]";
    }
    out_ += ')';
  }

  std::vector<std::string> throws_clause() {
    std::vector<std::string> names;
    if (in_->pick(3) != 1)
      return names;
    std::set<std::string> used;
    out_ += " throws ";
    for (unsigned n = 1 + in_->pick(3); n > 0; --n) {
      std::string name = choose(in_, exception_names);
      if (!used.insert(name).second)
        continue;
      if (!names.empty())
        out_ += ", ";
      out_ += name;
      names.push_back(name);
    }
    return names;
  }

  void block() {
    out_ += '{';
    ++depth_;
    for (unsigned n = in_->pick(4); n > 0; --n) {
      newline();
      out_ += choose(in_, statements);
    }
    --depth_;
    newline();
    out_ += '}';
  }

  void field() {
    comment(comment_plan_t());
    modifiers_list();
    type_name();
    out_ += ' ';
    for (unsigned n = 1 + in_->pick(3); n > 0; --n) {
      out_ += modern_ && in_->one_in(8) ? choose(in_, escaped_names) : choose(in_, member_names);
      if (in_->one_in(5))
        out_ += "[]";
      if (in_->pick(2)) {
        out_ += " = ";
        if (modern_ && in_->one_in(2))
          out_ += choose(in_, modern_initializers);
        else
          out_ += choose(in_, initializers);
      }
      if (n > 1)
        out_ += ", ";
    }
    out_ += ';';
  }

  void method(bool in_interface) {
    comment_plan_t plan;
    plan.params = parameters();
    bool is_void = in_->pick(3) == 0;
    plan.has_return = !is_void;
    std::string head;
    // The comment comes first, but its tags depend on the throws clause,
    // which is chosen now and written after the parameters.
    std::string saved;
    saved.swap(out_);
    modifiers_list();
    std::vector<std::string> type_param_names;
    type_params_of(&type_param_names);
    if (is_void)
      out_ += "void";
    else
      type_name();
    gap();
    out_ += modern_ && in_->one_in(8) ? choose(in_, escaped_names) : choose(in_, member_names);
    gap();
    parameter_list(plan.params, /*receiver=*/true);
    plan.params.insert(plan.params.begin(), type_param_names.begin(), type_param_names.end());
    plan.exceptions = throws_clause();
    head.swap(out_);
    out_.swap(saved);
    comment(plan);
    out_ += head;
    const bool with_body = modern_ && in_interface && in_->one_in(3);
    if (with_body)
      out_.insert(out_.size() - head.size(), "default ");
    if ((in_interface && !with_body) || (!in_interface && in_->one_in(6))) {
      out_ += ';';
    } else {
      gap();
      block();
    }
  }

  void constructor(const std::string& class_name) {
    comment_plan_t plan;
    plan.params = parameters();
    std::string saved;
    saved.swap(out_);
    modifiers_list();
    std::vector<std::string> type_param_names;
    type_params_of(&type_param_names);
    out_ += class_name;
    if (in_->one_in(3))
      gap();
    parameter_list(plan.params, /*receiver=*/true);
    plan.params.insert(plan.params.begin(), type_param_names.begin(), type_param_names.end());
    plan.exceptions = throws_clause();
    std::string head;
    head.swap(out_);
    out_.swap(saved);
    comment(plan);
    out_ += head;
    gap();
    block();
  }

  void members(const std::string& class_name, bool is_interface) {
    for (unsigned count = 0; count < 12 && in_->pick(5) != 0; ++count) {
      newline();
      switch (in_->pick(9)) {
        case 0:
        case 1: field(); break;
        case 2:
        case 3: method(is_interface); break;
        case 4: constructor(class_name); break;
        case 5:
          if (depth_ < 6)
            type_declaration();
          break;
        case 6:
          if (in_->pick(2))
            out_ += "static ";
          block();
          break;
        case 7: comment(comment_plan_t()); break;
        default: out_ += in_->pick(2) ? ";" : "/** before the close */"; break;
      }
    }
  }

  // The modern mode: now and then type parameters, whose "<T>" names go
  // in front of the names that a comment may document.
  void type_params_of(std::vector<std::string>* documented) {
    if (!modern_ || !in_->one_in(4))
      return;
    static const char* const names[][2] = {
        {"<T>", nullptr}, {"<T>", "<E>"}, {"<K>", "<V>"}, {"<U>", nullptr}};
    const unsigned k = in_->pick(4);
    out_ += type_params[k];
    out_ += ' ';
    for (const char* name : names[k]) {
      if (name != nullptr)
        documented->insert(documented->begin(), name);
    }
  }

  // The modern mode's type declarations: enums, records, annotation types
  // and sealed interfaces; false when the choice is a classic one.
  bool modern_type_declaration() {
    if (!modern_)
      return false;
    const unsigned kind = in_->pick(6);
    if (kind < 2)
      return false;
    ++types_;
    comment_plan_t plan;
    std::string saved;
    saved.swap(out_);
    modifiers_list();
    std::string name = choose(in_, class_names);
    switch (kind) {
      case 2:
        out_ += "enum " + name;
        if (in_->pick(3) == 1)
          out_ += " implements Runnable, Cloneable";
        break;
      case 3: {
        out_ += "record " + name;
        type_params_of(&plan.params);
        std::vector<std::string> components = parameters();
        parameter_list(components);
        plan.params.insert(plan.params.end(), components.begin(), components.end());
        if (in_->pick(3) == 1)
          out_ += " implements Runnable";
        break;
      }
      case 4:
        out_ += "@interface " + name;
        break;
      default:
        out_ += "sealed interface " + name;
        type_params_of(&plan.params);
        out_ += " permits A, Inner";
        break;
    }
    std::string head;
    head.swap(out_);
    out_.swap(saved);
    comment(plan);
    out_ += head;
    gap();
    out_ += '{';
    ++depth_;
    if (kind == 2)
      enum_constants();
    if (kind == 3 && in_->pick(2)) {
      newline();
      out_ += "public " + name + " ";
      block();
    }
    if (kind == 4) {
      for (unsigned n = in_->pick(4); n > 0; --n) {
        newline();
        comment(comment_plan_t());
        out_ += in_->pick(2) ? "String[] names() default { \"a\", \"}\" };"
                             : "int value() default 1;";
      }
    } else {
      members(name, kind == 5);
    }
    --depth_;
    newline();
    out_ += '}';
    newline();
    return true;
  }

  void enum_constants() {
    static const char* const constants[] = {"A", "B", "C_D", "E1"};
    for (unsigned n = in_->pick(4), i = 0; i < n; ++i) {
      newline();
      comment(comment_plan_t());
      if (in_->one_in(4))
        out_ += "@Deprecated ";
      out_ += constants[i];
      if (in_->one_in(3))
        out_ += "(1, \")\")";
      if (in_->one_in(4)) {
        out_ += ' ';
        block();
      }
      if (i + 1 < n || in_->one_in(3))
        out_ += ',';
    }
    out_ += ';';
  }

  void type_declaration() {
    if (modern_type_declaration())
      return;
    ++types_;
    comment(comment_plan_t());
    modifiers_list();
    bool is_interface = in_->pick(3) == 2;
    std::string name = choose(in_, class_names);
    out_ += is_interface ? "interface " : "class ";
    out_ += name;
    std::vector<std::string> type_param_names;
    type_params_of(&type_param_names);
    if (in_->pick(3) == 1) {
      out_ += " extends ";
      out_ += in_->pick(2) ? "Base" : "java.lang.Object";
    }
    if (!is_interface && in_->pick(3) == 1)
      out_ += " implements Runnable, java.io.Serializable";
    gap();
    out_ += '{';
    ++depth_;
    members(name, is_interface);
    --depth_;
    newline();
    out_ += '}';
    newline();
  }

  byte_reader_t* in_;
  bool modern_;  // the modern mode: Java 5 and later
  bool markdown_;  // the modern mode with "///" comments: Java 23 and later
  std::string out_;
  unsigned eol_style_ = 0;
  unsigned line_style_ = 0;
  int depth_ = 0;
  int types_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silence_standard_streams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > max_input)
    return 0;
  byte_reader_t in(data, size);
  std::string source = java_builder_t(&in, /*modern=*/false).build();
  check_rewrite_twice(source);

  byte_reader_t again(data, size);
  std::string modern_source = java_builder_t(&again, /*modern=*/true).build();
  check_rewrite_twice(modern_source, /*modern_java=*/true);

  byte_reader_t third(data, size);
  std::string markdown_source = java_builder_t(&third, /*modern=*/true, /*markdown=*/true).build();
  check_rewrite_twice(markdown_source, /*modern_java=*/true, /*markdown=*/true);
  check_keep_layout(markdown_source, /*modern_java=*/true, /*markdown=*/true);
  return 0;
}
