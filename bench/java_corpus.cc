// The corpus generator. A java_writer_t writes one file from top to bottom
// into a string: license, package, imports, then the main type, whose
// members are added until the file reaches the size drawn for it. Every
// choice comes from one corpus_random_t seeded from the corpus seed and
// the file's index, so the same seed always gives the same bytes.
//
// The writer knows where ferrule will look: it records, for every class,
// interface, field, method and constructor, the range of the javadoc
// comment in front of it, or the offset of its first word when it has
// none. The micro-benchmarks use these marks to build realistic edits.
//
// What the writer avoids, because ferrule's grammar rejects it: "@", "$",
// digits, quotes and operators between declarations; annotations,
// generics, enums and varargs; interfaces that extend two names or hold
// classes, constructors, blocks or method bodies; a ";" after an interface
// nested in an interface; anonymous classes in field initializers.
// bench/run_bench.py checks every generated file with the built binary and
// a sample with javac's parser (bench/SyntaxCheck.java).

#include "java_corpus.h"

#include <algorithm>
#include <iterator>
#include <string_view>

// One SplitMix64 step: the state moves on by a fixed odd amount, and the shifts and
// multiplications then mix a copy of it into the result. All arithmetic is unsigned and wraps
// modulo 2^64, which the algorithm relies on. As the increment is odd, the state runs through all
// 2^64 values before it repeats. A state of 0 needs no special handling.
uint64_t corpus_random_t::next() {
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The result lies in 0 to n - 1. For n == 0 it is 0, and no number is drawn, so such a call leaves
// the sequence where it was. The remainder favours small results by a margin that does not matter
// here, since n has 32 bits and the drawn number 64.
uint32_t corpus_random_t::below(uint32_t n) {
  if (n == 0)
    return 0;
  return static_cast<uint32_t>(next() % n);
}

// Both ends are included: between(2, 5) is 2 + below(4), so 2, 3, 4 or 5. The caller must keep low
// <= high, because high - low + 1 is unsigned and wraps otherwise.
uint32_t corpus_random_t::between(uint32_t low, uint32_t high) {
  return low + below(high - low + 1);
}

void convert_to_crlf(java_source_t* source) {
  std::string text;
  // The reserve guesses one line feed in 24 bytes. A wrong guess costs at most a reallocation.
  text.reserve(source->text.size() + source->text.size() / 24);
  size_t mark = 0;
  uint32_t added = 0;
  // The loop below compares only the next mark that has not been moved yet. A mark out of order
  // would never meet its offset and would hold back all the marks after it, so the writer has to
  // record them from top to bottom.
  auto& marks = source->marks;
  for (size_t i = 0; i < source->text.size(); ++i) {
    // Marks are in ascending order: move each once its offset is reached.
    while (mark < marks.size() && marks[mark].from == i) {
      // The length is taken before either end moves. The loop that follows reads the old text at i
      // + k, which works because the converted text is swapped in only after the last character.
      uint32_t length = marks[mark].to - marks[mark].from;
      marks[mark].from += added;
      marks[mark].to = marks[mark].from;
      // The range keeps its line feeds, each now one byte longer.
      for (uint32_t k = 0; k < length; ++k)
        marks[mark].to += source->text[i + k] == '\n' ? 2 : 1;
      ++mark;
    }
    char c = source->text[i];
    if (c == '\n') {
      text += '\r';
      ++added;
    }
    text += c;
  }
  source->text.swap(text);
  source->crlf = true;
}

namespace {

// Each noun starts with an upper-case ASCII letter and holds ASCII letters only: lower() and
// constant_name() do their case changes by plain arithmetic. With a lower-case first letter a noun
// also serves as a parameter or field name, so a word such as "Class", which would turn into a
// Java keyword, must not be added.
const char* const nouns[] = {
    "Account", "Address", "Agent", "Archive", "Asset", "Audit", "Balance",
    "Batch", "Bill", "Block", "Booking", "Branch", "Buffer", "Bundle",
    "Cache", "Calendar", "Card", "Catalog", "Channel", "Charge", "Client",
    "Clock", "Column", "Command", "Config", "Connection", "Contract",
    "Counter", "Credit", "Currency", "Customer", "Cursor", "Deposit",
    "Device", "Document", "Domain", "Entry", "Event", "Export", "Feed",
    "Field", "Filter", "Folder", "Format", "Frame", "Group", "Handle",
    "Header", "Index", "Invoice", "Item", "Job", "Journal", "Key", "Label",
    "Layout", "Ledger", "Limit", "Line", "Link", "Loan", "Lock", "Log",
    "Mail", "Margin", "Message", "Meter", "Model", "Module", "Node", "Note",
    "Notice", "Offer", "Order", "Owner", "Packet", "Page", "Panel",
    "Parcel", "Party", "Payment", "Period", "Permit", "Plan", "Policy",
    "Pool", "Port", "Position", "Price", "Printer", "Profile", "Query",
    "Queue", "Quota", "Rate", "Receipt", "Record", "Region", "Report",
    "Request", "Reserve", "Result", "Route", "Rule", "Schedule", "Schema",
    "Segment", "Sequence", "Session", "Setting", "Shape", "Sheet",
    "Shipment", "Signal", "Slot", "Source", "Stock", "Store", "Stream",
    "Summary", "Supplier", "Table", "Tariff", "Task", "Tax", "Template",
    "Ticket", "Timer", "Token", "Trade", "Transfer", "Tree", "Unit", "User",
    "Value", "Vendor", "View", "Voucher", "Window", "Worker", "Zone",
};

// Repeating an entry raises its share. The empty suffix is 3 of 30 entries, so a tenth of the
// class names that next_file() draws end in the bare noun.
const char* const class_suffixes[] = {
    "", "", "", "Manager", "Service", "Handler", "Factory", "Helper",
    "Util", "Impl", "Controller", "Processor", "Adapter", "Builder",
    "Registry", "Provider", "Validator", "Parser", "Formatter", "Dao",
    "Bean", "Model", "Panel", "Dialog", "Editor", "Cache", "Writer",
    "Reader", "Table", "Set",
};

const char* const interface_suffixes[] = {
    "Listener", "Handler", "Provider", "Source", "Visitor", "Callback",
    "Constants", "Service", "Factory", "", "Store", "Filter",
};

// method_name() puts at least one noun behind the verb, so even a verb that is a reserved word in
// Java would still give a legal method name.
const char* const verbs[] = {
    "get", "set", "find", "load", "save", "read", "write", "open", "close",
    "create", "update", "remove", "compute", "validate", "parse", "format",
    "convert", "build", "reset", "init", "start", "stop", "handle",
    "process", "register", "notify", "apply", "merge", "split", "copy",
    "clear", "check", "compare", "resolve", "fetch", "flush", "send",
    "receive", "lookup", "add", "insert", "delete", "count", "print",
    "render", "encode", "decode", "sort", "scan", "collect", "is", "has",
};

// These are used as they stand for variables, parameters and receivers of calls, so none may be a
// Java keyword. add_named_tags() builds a parameter name that does not exist by adding "Old" to
// one of them, so no entry should end in "Old".
const char* const locals[] = {
    "account", "amount", "buffer", "count", "index", "total", "name",
    "value", "result", "offset", "length", "size", "item", "entry", "key",
    "text", "line", "label", "limit", "flags", "status", "state", "level",
    "depth", "position", "ratio", "price", "rate", "quantity", "width",
    "height", "start", "end", "first", "last", "next", "previous", "node",
    "parent", "child", "target", "source", "reader", "writer", "stream",
    "file", "path", "list", "table", "map", "cache", "queue", "owner",
    "user", "session", "order", "customer", "invoice", "ledger", "record",
    "row", "col", "pos", "mark", "tmp", "sb", "it", "elem", "buf", "len",
    "msg", "obj", "str", "lo", "hi", "sum", "max", "min", "delta",
};

const char* const primitive_types[] = {
    "int", "int", "int", "long", "boolean", "boolean", "double", "char",
    "byte", "short", "float",
};

const char* const library_types[] = {
    "String", "String", "String", "Object", "Vector", "Hashtable",
    "StringBuffer", "Date", "File", "InputStream", "OutputStream",
    "Enumeration", "Properties", "Integer", "Long", "Class",
    "java.util.Vector", "java.util.Hashtable", "java.io.File",
    "java.util.Date", "java.sql.Connection", "java.sql.ResultSet",
    "java.math.BigDecimal", "java.util.Locale", "Iterator", "List", "Map",
    "Collection", "Reader", "Writer",
};

const char* const exception_types[] = {
    "IOException", "IOException", "SQLException", "IllegalArgumentException",
    "IllegalStateException", "InterruptedException",
    "CloneNotSupportedException", "java.io.FileNotFoundException",
    "java.rmi.RemoteException", "ClassNotFoundException",
    "NumberFormatException", "java.text.ParseException", "Exception",
};

const char* const packages_root[] = {
    "com.acme", "com.acme", "com.acme", "org.example", "net.sample",
};

const char* const modules[] = {
    "billing", "catalog", "core", "crm", "export", "finance", "gui", "hr",
    "inventory", "io", "ledger", "mail", "net", "orders", "payroll",
    "report", "sales", "scheduler", "security", "shipping", "stock", "tax",
    "util", "web", "workflow", "admin", "audit", "print",
};

// The empty entry stands for no subpackage. Users of the table test for it before they add the
// dot, or the package would end in ".".
const char* const subpackages[] = {
    "api", "impl", "model", "dao", "ui", "util", "io", "rules", "batch",
    "client", "server", "common", "",
};

const char* const library_imports[] = {
    "java.util.Vector", "java.util.Hashtable", "java.util.Enumeration",
    "java.util.Date", "java.util.Properties", "java.util.Iterator",
    "java.util.List", "java.util.Map", "java.util.Collection",
    "java.io.IOException", "java.io.File", "java.io.InputStream",
    "java.io.OutputStream", "java.io.Reader", "java.io.Writer",
    "java.io.FileNotFoundException", "java.sql.Connection",
    "java.sql.SQLException", "java.sql.ResultSet", "java.text.ParseException",
    "java.text.SimpleDateFormat", "java.math.BigDecimal", "java.net.URL",
    "java.awt.event.ActionListener", "java.awt.event.ActionEvent",
    "javax.swing.JPanel", "java.rmi.RemoteException", "java.util.Locale",
};

const char* const on_demand_imports[] = {
    "java.util", "java.io", "java.sql", "java.awt", "javax.swing",
    "java.text", "java.net", "java.awt.event", "java.lang.reflect",
};

const char* const authors[] = {
    "Jane Doe", "John Smith", "A. Kowalski", "P. Nguyen",
    "J\xc3\xbcrgen M\xc3\xbcller", "Fran\xc3\xa7ois Lef\xc3\xa8vre",
    "mkrause", "tsato", "R. Osei", "the billing team",
};

const char* const adjectives[] = {
    "current", "given", "new", "default", "first", "last", "next",
    "pending", "cached", "total", "maximum", "minimum", "underlying",
    "active", "selected", "previous", "shared", "local", "remote",
};

// Pieces are Java source as it appears between the quotes, so quotes and backslashes are escaped
// once for Java and once more for C++. Braces, semicolons and comment openers are there because a
// scanner must not take them for code inside a string. The octal escapes end after three digits; a
// hex escape would swallow the "e" after it as another digit.
const char* const string_pieces[] = {
    "value", "name", " not found", "invalid ", "{", "}", "; ", ";",
    "\\\"quoted\\\"", "//", "/*", "*/", "\\n", "\\t", "'", "%d", ": ",
    "http://www.acme.com/", "C:\\\\temp\\\\", "Gr\303\266\303\237e",
    "(", ")", "[", "]", "<", ">", " = ", "@", "#", "$",
};

// Complete literals with their quotes. Those holding a brace, quote, semicolon or comma break a
// scanner that looks for such characters without skipping literals first.
const char* const char_literals[] = {
    "'{'", "'}'", "'\"'", "'\\''", "'\\\\'", "'\\n'", "'/'", "';'", "'*'",
    "'a'", "'('", "')'", "' '", "'\\t'", "','", "'='", "'@'",
};

// The forms are mixed: decimal, hexadecimal, octal, long, float, and a negative one. Whoever needs
// an int must filter the pick, as write_constant() does.
const char* const number_literals[] = {
    "0", "1", "2", "10", "16", "42", "100", "255", "1024", "0x7f", "0xFF",
    "1000L", "3.5", "0.25", "1e-3", "2.0f", "-1", "8192", "60000L", "07",
};

const char* const comparison_ops[] = {
    " < ", " > ", " <= ", " >= ", " == ", " != ",
};

const char* const arithmetic_ops[] = {
    " + ", " - ", " * ", " / ", " % ", " << ", " >> ", " & ", " | ",
};

const char* const nonstandard_tags[] = {
    "todo", "Return", "returns", "params", "pre", "post", "invariant",
    "fixme", "note", "com.acme.reviewed", "acme.audit.level",
    "org.example.owner", "inheritDoc", "hidden", "generated", "jls",
    "apiNote", "implSpec", "category", "x.y.z",
};

// The ways a comment can be laid out, from the usual to the odd.
enum comment_style_t {
  style_standard,    // "/**", " * line", " */"
  style_first_line,  // "/** line", " * line", " */"
  style_no_stars,    // continuation lines without stars
  style_double,      // " ** line" and "**/"
};

// What a comment says about its declaration.
enum comment_quality_t {
  // The order of the first six values is part of the logic: draw_quality() casts a number from 2
  // to 5 to this type and expects quality_missing, quality_extra, quality_repeated and
  // quality_custom. A value inserted among them would shift that range.
  quality_none,      // no comment at all
  quality_complete,  // every tag that belongs there
  quality_missing,   // some tags left out
  quality_extra,     // tags that name nothing
  quality_repeated,  // repeated and empty named tags
  quality_custom,    // non-standard and dotted tags
  quality_one_line,  // "/** Text. */"
  quality_sloppy,    // odd layout, tag texts on the next line
  quality_stop,      // an "@" followed by a blank
  quality_tiny,      // "/** */", "/**/", "/***/"
};

// The kind selects the odds in draw_quality() and the tags in begin_declaration(). It need not be
// the exact Java construct: an enum is written as kind_class, and a record as kind_ctor, because
// its components need @param tags.
enum decl_kind_t {
  kind_class,
  kind_interface,
  kind_field,
  kind_method,
  kind_ctor,
};

// The type may be empty when the entry is a type parameter such as "<T>". add_named_tags() reads
// only the name, which then gives "@param <T> ...". Such entries must not reach
// write_params_and_throws(), which prints the type as well.
struct param_spec_t {
  std::string type;  // as written, may be dotted or end in "[]"
  std::string name;
};

// What the comment and the header of a declaration have in common. It has to be final before
// begin_declaration() runs, since the tags are made from it; a later change to parameters, return
// type or throws would leave tags that do not fit the header. A method with an empty return_type
// counts as returning a value, as only "void" suppresses @return.
struct decl_spec_t {
  decl_kind_t kind = kind_method;
  std::string name;                  // the declared name
  std::string return_type;           // methods only; "void" included
  std::vector<param_spec_t> params;  // methods and constructors
  std::vector<std::string> throws;   // methods and constructors
};

// Writes one file.
class java_writer_t {
 public:
  // The writer appends to source->text through a reference, so the source must outlive it. Marks
  // are offsets into that text, and the sizes compared in write_class() cover all of it, so the
  // text, marks and comments should be empty at the start. Any draw added or removed here or later
  // changes everything drawn after it in the file.
  java_writer_t(uint64_t seed, java_source_t* source, uint32_t comment_percent,
                bool modern = false)
      : rnd_(seed), src_(source), out_(source->text),
        comment_percent_(comment_percent), modern_(modern) {
    // One unit is chosen for the whole file and used for every level. Four blanks appear twice and
    // so have two chances in five.
    static const char* const units[] = {"    ", "    ", "\t", "  ", "   "};
    unit_ = rnd_.pick(units);
  }

  // The file of the given package and main type, at least `size` bytes.
  void write_file(const std::string& package, const std::string& type_name,
                  bool is_interface, uint32_t size);

 private:
  // Layout helpers.
  void indent() {
    for (int i = 0; i < depth_; ++i)
      out_ += unit_;
  }
  // Writes a complete line with indentation and line feed. After begin_declaration() it is the
  // wrong call for the first line, since the indentation is already there; the declaration writers
  // append to out_ directly instead.
  void line(std::string_view text) {
    indent();
    out_ += text;
    out_ += '\n';
  }
  // The offset at which the next character will land. Text is only ever appended while a file is
  // being written, so an offset stays valid until convert_to_crlf() moves it. Offsets have 32
  // bits, which limits a file to 4 GB.
  uint32_t here() const { return static_cast<uint32_t>(out_.size()); }

  // Words.
  std::string noun() { return rnd_.pick(nouns); }
  // Works only on a word that is not empty and starts with 'A' to 'Z'; every caller passes a noun.
  // "Ledger" becomes "ledger", and the rest of the word stays as it is.
  std::string lower(std::string word) {
    word[0] = static_cast<char>(word[0] - 'A' + 'a');
    return word;
  }
  std::string local_name() { return rnd_.pick(locals); }
  std::string member_name();
  std::string constant_name();
  std::string method_name();
  std::string type_name(bool allow_array);
  std::string exception_name();
  std::string sentence();
  std::string phrase();
  std::string string_literal();
  std::string expression(int depth);
  std::string condition();

  // Comments.
  comment_quality_t draw_quality(decl_kind_t kind);
  void write_comment(const std::vector<std::string>& lines, comment_style_t style);
  void describe(std::vector<std::string>* lines, decl_kind_t kind, const std::string& name);
  void add_named_tags(std::vector<std::string>* lines, const decl_spec_t& spec,
                      comment_quality_t quality);
  void begin_declaration(const decl_spec_t& spec);
  void write_separator_comment();

  // Declarations.
  void write_license();
  void write_imports(const std::string& package);
  // A class or interface that is nested, or else the only public type of
  // the file. With a size, members are added until the text reaches it;
  // with 0, the type gets a handful of members.
  void write_class(const std::string& name, bool is_abstract, bool nested,
                   bool is_public, uint32_t size);
  void write_interface(const std::string& name, bool nested, bool is_public,
                       uint32_t size);
  void write_constant(bool in_interface);
  void write_field();
  void write_method(bool in_interface, bool is_abstract);
  void write_ctor();
  void write_init_block();
  void write_modifiers(decl_kind_t kind, bool in_interface, bool is_abstract);
  void write_params_and_throws(const decl_spec_t& spec);
  decl_spec_t draw_callable(decl_kind_t kind);
  // The modern corpus: one member of Java 5 and later.
  void write_modern_member();
  void write_body_returning(const std::string& type);

  // Statements.
  void write_block(int nesting, uint32_t statements);
  void write_statement(int nesting);

  corpus_random_t rnd_;                 // every choice of this file
  java_source_t* src_;                  // receives marks and comments
  std::string& out_;                    // the file's text so far
  uint32_t comment_percent_;            // share of long comments, 0 = usual
  bool modern_;                         // the modern corpus: Java 5 and later
  std::string unit_;                    // one level of indentation
  int depth_ = 0;                       // current indentation level
  std::vector<std::string> class_names_;  // enclosing classes, innermost last
};

// Half of the names come from the default branch, "ledger" or "ledgerEntry"; the other half is
// split evenly among "m_total", "fLedger" and "totalLedger". Names already used are not
// remembered, so a class can hold two fields of the same name. The text has to parse, not to
// compile.
std::string java_writer_t::member_name() {
  switch (rnd_.below(6)) {
    case 0:
      return "m_" + local_name();
    case 1:
      return "f" + noun();
    case 2:
      return local_name() + noun();
    default:
      return lower(noun()) + (rnd_.percent(50) ? noun() : std::string());
  }
}

// Builds names like MAX_LEDGER or, in 40 of 100 cases, MAX_LEDGER_ENTRY. The test c >= 'a' is
// enough to find lower-case letters because nouns hold nothing but ASCII letters.
std::string java_writer_t::constant_name() {
  static const char* const prefixes[] = {
      "MAX_", "MIN_", "DEFAULT_", "", "", "KEY_", "TYPE_", "STATUS_", "MODE_",
  };
  std::string name = rnd_.pick(prefixes);
  std::string word = noun();
  for (char c : word)
    name += static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
  if (rnd_.percent(40)) {
    name += '_';
    for (char c : noun())
      name += static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
  }
  return name;
}

std::string java_writer_t::method_name() {
  std::string name = rnd_.pick(verbs);
  name += noun();
  if (rnd_.percent(20))
    name += noun();
  return name;
}

// Four in ten are primitive, four in ten come from the library, and two in ten are made up from a
// noun. Brackets are put at the very end of the type, where write_params_and_throws() looks for
// them when it moves a pair behind the parameter name.
std::string java_writer_t::type_name(bool allow_array) {
  std::string type;
  uint32_t pick = rnd_.below(10);
  if (pick < 4)
    type = rnd_.pick(primitive_types);
  else if (pick < 8)
    type = rnd_.pick(library_types);
  else
    type = noun() + (rnd_.percent(30) ? std::string(rnd_.pick(class_suffixes)) : "");
  if (allow_array && rnd_.percent(10))
    type += rnd_.percent(80) ? "[]" : "[][]";
  return type;
}

std::string java_writer_t::exception_name() {
  if (rnd_.percent(25))
    return noun() + "Exception";
  return rnd_.pick(exception_types);
}

// Expands a form: %n becomes a noun in lower case, %N a noun as listed, %a an adjective, and any
// other character is copied. "the number of %ns" thus gives "the number of ledgers". The result
// has no final full stop, as it is used as the text of a tag or in the middle of a line.
std::string java_writer_t::phrase() {
  static const char* const forms[] = {
      "the %a %n", "the %n to use", "the %n of the %n", "a %n, never <code>null</code>",
      "the %n", "the %a %n or <code>null</code>", "%n count", "whether the %n is %a",
      "the number of %ns", "the %n, as a {@link %N}",
  };
  std::string text;
  // A match consumes two characters, one here and one by the loop. Reading p[1] is in bounds even
  // on the last character, where it is the terminating zero.
  for (const char* p = rnd_.pick(forms); *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 'n') {
      text += lower(noun());
      ++p;
    } else if (p[0] == '%' && p[1] == 'N') {
      text += noun();
      ++p;
    } else if (p[0] == '%' && p[1] == 'a') {
      text += rnd_.pick(adjectives);
      ++p;
    } else {
      text += *p;
    }
  }
  return text;
}

// Expands forms as phrase() does, with %v for a verb in addition: "{@link #%v%N(%N)}" can become
// "{@link #loadLedger(Entry)}". The result is put into line comments as well as block comments, so
// a form must contain neither a line break nor the end of a block comment.
std::string java_writer_t::sentence() {
  static const char* const forms[] = {
      "Returns the %a %n of this %N.",
      "Sets the %n used by this %N.",
      "Computes the %n for the given %n and %n.",
      "Creates a new %N with the given %n.",
      "Handles the %n event and notifies every registered %N.",
      "Loads the %n from the underlying %n store.",
      "Keeps track of the %n and its %a %n.",
      "Checks whether the %n is still valid; the result is cached.",
      "Called by the %N when a %n has been changed.",
      "The result is never <code>null</code>.",
      "See {@link %N#%v%N()} for details.",
      "This method is not thread-safe; callers must synchronize on the %n.",
      "Values below zero are treated as zero.",
      "Use {@link %N} instead where possible.",
      "The %n is written to the %a %N in one pass.",
      "Returns <code>true</code> if the %n was %a, <code>false</code> otherwise.",
      "Converts the %n into its %a form (see <i>%N</i>).",
      "Delegates to {@link #%v%N(%N)}.",
      "Walks the %n tree depth first and collects every %n.",
      "Removes all %ns from the %n; an empty %N stays empty.",
      "Throws away the %a %n & resets the %n counter to 0.",
      "Prints x &lt; y, e.g. a &gt; b, to the %n.",
  };
  std::string text;
  for (const char* p = rnd_.pick(forms); *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 'n') {
      text += lower(noun());
      ++p;
    } else if (p[0] == '%' && p[1] == 'N') {
      text += noun();
      ++p;
    } else if (p[0] == '%' && p[1] == 'a') {
      text += rnd_.pick(adjectives);
      ++p;
    } else if (p[0] == '%' && p[1] == 'v') {
      text += rnd_.pick(verbs);
      ++p;
    } else {
      text += *p;
    }
  }
  return text;
}

// Draws 0 to 5 pieces, so the empty literal "" occurs too. Nothing is escaped here; the pieces
// must already be valid between Java quotes.
std::string java_writer_t::string_literal() {
  std::string text = "\"";
  uint32_t pieces = rnd_.between(0, 5);
  for (uint32_t i = 0; i < pieces; ++i) {
    if (rnd_.percent(50)) {
      text += lower(noun());
      text += ' ';
    } else {
      text += rnd_.pick(string_pieces);
    }
  }
  text += '"';
  return text;
}

// Builds an expression by recursion and returns it as one line. Operand types are not matched, so
// a string may well be divided by a character: the result has to be valid syntax only.
std::string java_writer_t::expression(int depth) {
  // Above depth 2 only the first five cases remain: numbers, names and strings, none of which
  // recurses. Calls pass depth + 1, so from depth 0 the operands bottom out at depth 3.
  uint32_t pick = rnd_.below(depth > 2 ? 5 : 14);
  switch (pick) {
    case 0:
    case 1:
      return rnd_.pick(number_literals);
    case 2:
    case 3:
      return local_name();
    case 4:
      return string_literal();
    case 5:
    case 6: {
      std::string call = local_name() + "." + method_name() + "(";
      uint32_t args = rnd_.below(3);
      for (uint32_t i = 0; i < args; ++i) {
        if (i > 0)
          call += ", ";
        call += expression(depth + 1);
      }
      return call + ")";
    }
    case 7:
      return expression(depth + 1) + rnd_.pick(arithmetic_ops) + expression(depth + 1);
    case 8:
      return "(" + expression(depth + 1) + rnd_.pick(arithmetic_ops) +
             expression(depth + 1) + ")";
    case 9:
      // condition() starts again at depth 2, so this case is not bounded by the depth. What ends
      // it is chance: from depth 2 another round needs this case, 1 in 14, and a comparison in
      // condition(), 2 in 7, together about 1 in 49. More weight on either makes longer chains.
      return condition() + " ? " + expression(depth + 1) + " : " + expression(depth + 1);
    case 10:
      return "(" + std::string(rnd_.pick(library_types)) + ") " + local_name() +
             "." + method_name() + "()";
    case 11:
      return "new " + noun() + "(" + (rnd_.percent(50) ? expression(depth + 1) : "") + ")";
    case 12:
      return local_name() + "[" + local_name() + "]";
    default:
      return rnd_.pick(char_literals);
  }
}

// Five of the seven draws give fixed shapes such as a null check or a flag test; the other two
// compare a name with an expression. That expression starts at depth 2, so that its operands are
// mostly plain names and literals.
std::string java_writer_t::condition() {
  switch (rnd_.below(7)) {
    case 0:
      return local_name() + " == null";
    case 1:
      return local_name() + " != null && " + local_name() + ".length() > 0";
    case 2:
      return "!" + local_name() + "." + method_name() + "()";
    case 3:
      return local_name() + " == " + rnd_.pick(char_literals);
    case 4:
      return "(" + local_name() + " & " + constant_name() + ") != 0";
    default:
      return local_name() + rnd_.pick(comparison_ops) + expression(2);
  }
}

// Decides how a declaration is documented. The thresholds below are cumulative and out of 1000, so
// the order of the tests matters and each share is the difference to the threshold before it. A
// method with a roll of 650 fails "< 640", passes "< 720" and gets superfluous tags, a share of 8
// percent.
comment_quality_t java_writer_t::draw_quality(decl_kind_t kind) {
  // With a comment share set, that share of the declarations gets a comment and the rest none.
  // Half of those are complete and the others missing, extra, repeated or custom. One-line and
  // tiny comments are left out, so each comment has a full description and the text grows mainly
  // by comments.
  if (comment_percent_ > 0) {
    if (rnd_.percent(comment_percent_))
      return rnd_.percent(50) ? quality_complete
                              : static_cast<comment_quality_t>(rnd_.between(2, 5));
    return quality_none;
  }
  uint32_t roll = rnd_.below(1000);
  // Fields get short comments: 28 percent none and 42 percent a single line. quality_missing and
  // quality_repeated are absent, since a field has no parameters, result or exceptions whose tags
  // could be dropped or doubled.
  if (kind == kind_field) {
    if (roll < 280)
      return quality_none;
    if (roll < 700)
      return quality_one_line;
    if (roll < 880)
      return quality_complete;
    if (roll < 930)
      return quality_custom;
    if (roll < 960)
      return quality_sloppy;
    if (roll < 990)
      return quality_tiny;
    return quality_extra;
  }
  if (roll < 140)
    return quality_none;
  if (roll < 480)
    return quality_complete;
  if (roll < 640)
    return quality_missing;
  if (roll < 720)
    return quality_extra;
  if (roll < 780)
    return quality_repeated;
  if (roll < 860)
    return quality_custom;
  if (roll < 930)
    return quality_one_line;
  if (roll < 975)
    return quality_sloppy;
  if (roll < 985)
    return quality_stop;
  return quality_tiny;
}

// Writes the comment, records its range and leaves the text ready for the first word of the
// declaration. The caller must have indented already: the opening goes to the current position,
// and only the later lines are indented here.
void java_writer_t::write_comment(const std::vector<std::string>& lines,
                                  comment_style_t style) {
  uint32_t begin = here();
  std::string comment;
  switch (style) {
    case style_standard:
    case style_double: {
      const char* prefix = style == style_double ? " ** " : " * ";
      out_ += "/**\n";
      // An empty line gets the bare star without the blank behind it, so this layout adds no
      // trailing blanks of its own.
      for (const std::string& text : lines) {
        indent();
        if (text.empty()) {
          out_ += style == style_double ? " **" : " *";
        } else {
          out_ += prefix;
          out_ += text;
        }
        out_ += '\n';
      }
      indent();
      out_ += style == style_double ? " **/" : " */";
      break;
    }
    case style_first_line:
      out_ += "/** ";
      // The first line shares the line of the opener, and so gets neither indentation nor a star.
      // Each later one starts by ending the line before it, which leaves the last one open until
      // after the loop.
      for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
          out_ += '\n';
          indent();
          out_ += lines[i].empty() ? " *" : " * ";
        }
        out_ += lines[i];
      }
      out_ += '\n';
      indent();
      out_ += " */";
      break;
    case style_no_stars:
      out_ += "/**\n";
      for (const std::string& text : lines) {
        indent();
        out_ += "   ";
        out_ += text;
        out_ += '\n';
      }
      indent();
      out_ += "*/";
      break;
  }
  // The end is the offset of the closing slash itself, not the one behind it. Hence the + 1 when
  // the length of the comment is computed. convert_to_crlf() relies on the same meaning when it
  // moves the end.
  uint32_t end = here() - 1;
  src_->marks.push_back({begin, end});
  src_->comments.emplace_back(out_, begin, end - begin + 1);
  out_ += '\n';
  indent();
}

// Appends the description only; tags follow from begin_declaration(). Classes get 1 to 6
// sentences, other declarations 1 to 3, and all kinds 2 to 6 when a comment share is set. The
// extras that follow, such as lists and code samples, are likelier for classes than for the rest.
void java_writer_t::describe(std::vector<std::string>* lines, decl_kind_t kind,
                             const std::string& name) {
  uint32_t sentences = rnd_.between(comment_percent_ > 0 ? 2 : 1,
                                    kind == kind_class || comment_percent_ > 0 ? 6 : 3);
  std::string current;
  for (uint32_t i = 0; i < sentences; ++i) {
    std::string next = sentence();
    // Sentences are packed into lines but never split, so one long sentence can exceed the limit.
    // The joining blank is not counted: 40 and 32 characters still share a line of 73, while 40
    // and 33 are broken in two.
    if (!current.empty() && current.size() + next.size() > 72) {
      lines->push_back(current);
      current.clear();
    }
    if (!current.empty())
      current += ' ';
    current += next;
  }
  // At least one sentence is always drawn, and the loop ends by adding to current, so this last
  // line is never empty.
  lines->push_back(current);
  if (rnd_.percent(6))
    lines->push_back(rnd_.percent(70) ? "FIX ME: the " + lower(noun()) + " case is not handled."
                                      : "FIX ME FIX ME: remove before the 2.0 release");
  if (rnd_.percent(4))
    lines->push_back("TODO: merge with " + noun() + ". FIXME later.");
  if (rnd_.percent(kind == kind_class ? 40 : 15)) {
    lines->push_back("");
    lines->push_back("<p>");
    lines->push_back(sentence());
  }
  if (rnd_.percent(kind == kind_class ? 25 : 8)) {
    lines->push_back("<ul>");
    for (uint32_t i = rnd_.between(2, 4); i > 0; --i)
      lines->push_back("<li>" + phrase() + "</li>");
    lines->push_back("</ul>");
  }
  if (rnd_.percent(kind == kind_class ? 15 : 4)) {
    // The sample puts braces, semicolons and a quoted "{a; b}" into the comment. A scanner that
    // looked for code inside comments would lose its brace count here.
    lines->push_back("<pre>");
    lines->push_back("    " + name + " x = new " + name + "();");
    lines->push_back("    if (x." + method_name() + "() > 0) {");
    lines->push_back("        x." + method_name() + "(\"{a; b}\");");
    lines->push_back("    }");
    lines->push_back("</pre>");
  }
  if (rnd_.percent(3))
    lines->push_back("Written by " + std::string(rnd_.pick(authors)) + ", 1999-2002 \xc2\xa9 Acme.");
}

// Appends the @param, @return and @throws tags of a method or constructor in the order of its
// header. The quality bends the result: missing drops each tag with an even chance, repeated adds
// doubles and tags without a name, extra adds tags that fit nothing in the header, and sloppy
// moves texts to the next line.
void java_writer_t::add_named_tags(std::vector<std::string>* lines,
                                   const decl_spec_t& spec,
                                   comment_quality_t quality) {
  bool sloppy = quality == quality_sloppy;
  // Drawn once, so the regular tags of one comment all use the same word. The doubles added for
  // quality_repeated say @exception in either case.
  bool exception_word = rnd_.percent(25);
  for (size_t i = 0; i < spec.params.size(); ++i) {
    if (quality == quality_missing && rnd_.percent(50))
      continue;
    const std::string& name = spec.params[i].name;
    if (sloppy && rnd_.percent(50)) {
      lines->push_back("@param");
      lines->push_back("    " + name + "  " + phrase());
    } else {
      lines->push_back("@param " + name + (sloppy ? "   " : " ") + phrase());
      if (rnd_.percent(10))
        lines->push_back("       " + phrase() + ", which must be " + rnd_.pick(adjectives));
    }
    if (quality == quality_repeated && rnd_.percent(40))
      lines->push_back("@param " + name + " again: " + phrase());
  }
  if (quality == quality_repeated && rnd_.percent(50))
    lines->push_back("@param");
  // No parameter can have this name: parameters are named by local words and nouns, and none of
  // those ends in "Old".
  if (quality == quality_extra && rnd_.percent(60))
    lines->push_back("@param " + local_name() + "Old " + phrase());
  bool has_return = spec.kind == kind_method && spec.return_type != "void";
  // A method that returns a value gets its tag unless quality_missing drops it. The second half
  // matters for void methods and constructors, which receive a @return that is out of place in 40
  // percent of the comments with extra tags. Either way the tag is written once here.
  if ((has_return && !(quality == quality_missing && rnd_.percent(50))) ||
      (quality == quality_extra && rnd_.percent(40))) {
    if (sloppy && rnd_.percent(50)) {
      lines->push_back("@return");
      lines->push_back("        " + phrase());
    } else {
      lines->push_back("@return " + phrase());
    }
  }
  if (quality == quality_repeated && has_return && rnd_.percent(20))
    lines->push_back("@return " + phrase());
  for (const std::string& name : spec.throws) {
    if (quality == quality_missing && rnd_.percent(50))
      continue;
    lines->push_back(std::string(exception_word ? "@exception " : "@throws ") + name +
                     " if the " + lower(noun()) + " fails");
    if (quality == quality_repeated && rnd_.percent(30))
      lines->push_back("@exception " + name + " when the " + lower(noun()) + " is closed");
  }
  if (quality == quality_repeated && rnd_.percent(30))
    lines->push_back(rnd_.percent(50) ? "@throws" : "@exception   ");
  if (quality == quality_extra && rnd_.percent(50))
    lines->push_back("@throws " + exception_name() + " never, in fact");
}

// Writes a comment that belongs to no declaration, with its own indentation and line end. It goes
// in without a mark, so it must come before the position that begin_declaration() records.
void java_writer_t::write_separator_comment() {
  switch (rnd_.below(5)) {
    case 0:
      line("// ----------------------------------------------------------- " +
           lower(noun()) + "s");
      break;
    case 1:
      line("/* " + sentence() + " */");
      break;
    case 2:
      // A banner begins with "/**" and so counts as a javadoc comment; a
      // real comment right after it takes its place.
      line("/*************************************************************/");
      break;
    case 3:
      line("//");
      line("// " + sentence());
      line("//");
      break;
    default:
      line("/*");
      line(" * " + sentence());
      line(" * Don't touch: the " + lower(noun()) + " depends on it.");
      line(" */");
      break;
  }
}

// Starts every recorded declaration. It records exactly one mark per call, plus one entry in
// comments if there is a comment, and leaves the text indented so that the caller can append the
// first word at once. Marks therefore come out in the order of the declarations, as
// convert_to_crlf() needs. Members that are not recorded, such as initializer blocks, do not call
// it.
void java_writer_t::begin_declaration(const decl_spec_t& spec) {
  if (rnd_.percent(5))
    write_separator_comment();
  comment_quality_t quality = draw_quality(spec.kind);
  indent();
  // Without a comment both ends of the mark are the offset of the first word, which the caller
  // writes right here. Text put in between by the caller would become what the mark points at.
  if (quality == quality_none) {
    src_->marks.push_back({here(), here()});
    return;
  }
  std::vector<std::string> lines;
  comment_style_t style = style_standard;
  uint32_t roll = rnd_.below(100);
  if (roll < 8)
    style = style_first_line;
  else if (roll < 10)
    style = style_double;
  switch (quality) {
    case quality_tiny: {
      static const char* const tiny[] = {"/** */", "/**/", "/***/", "/**  */", "/** x */"};
      uint32_t begin = here();
      out_ += rnd_.pick(tiny);
      src_->marks.push_back({begin, here() - 1});
      src_->comments.emplace_back(out_, begin, here() - begin);
      out_ += '\n';
      indent();
      return;
    }
    case quality_one_line: {
      uint32_t begin = here();
      std::string text;
      if (spec.kind == kind_field)
        text = "The " + std::string(rnd_.pick(adjectives)) + " " + lower(noun()) +
               (rnd_.percent(50) ? " of this " + noun() + "." : ", or <code>null</code>.");
      else
        text = sentence();
      if (rnd_.percent(8))
        text += " FIX ME";
      out_ += "/** " + text + " */";
      src_->marks.push_back({begin, here() - 1});
      src_->comments.emplace_back(out_, begin, here() - begin);
      out_ += '\n';
      indent();
      return;
    }
    case quality_sloppy:
      style = rnd_.percent(50) ? style_no_stars : style_first_line;
      break;
    default:
      break;
  }
  describe(&lines, spec.kind, spec.name);
  if (quality == quality_stop)
    lines.push_back("Questions? Ask @ the " + lower(noun()) + " desk, or mail ops@acme.com.");
  // An empty line separates description and tags, except in half of the comments that begin on the
  // opening line. It is added below only if there are tags at all.
  bool blank = style != style_first_line || rnd_.percent(50);
  std::vector<std::string> tags;
  // Tags are collected apart from the description and appended last. The order counts, because a
  // block tag in javadoc runs on to the next tag or the end of the comment: a sentence placed
  // after one would become part of its text.
  switch (spec.kind) {
    case kind_class:
    case kind_interface:
      if (rnd_.percent(70)) {
        std::string author = std::string("@author ") + rnd_.pick(authors);
        if (rnd_.percent(10))
          author += " <" + lower(noun()) + "@acme.com>";
        tags.push_back(author);
      }
      if (rnd_.percent(20))
        tags.push_back(std::string("@author ") + rnd_.pick(authors));
      if (rnd_.percent(50))
        tags.push_back(rnd_.percent(50) ? "@version $Revision: 1." + std::to_string(rnd_.between(1, 90)) + " $"
                                        : "@version 1." + std::to_string(rnd_.below(9)));
      if (rnd_.percent(30))
        tags.push_back("@since JDK1." + std::to_string(rnd_.between(1, 3)));
      // For types, extra and repeated tags come down to a @param that names nothing in the header
      // or has no name at all.
      if (quality == quality_extra)
        tags.push_back("@param " + local_name() + " " + phrase());
      if (quality == quality_repeated)
        tags.push_back("@param");
      break;
    case kind_field:
      if (quality == quality_extra)
        tags.push_back("@return " + phrase());
      if (rnd_.percent(10))
        tags.push_back("@serial");
      break;
    default:
      add_named_tags(&tags, spec, quality);
      break;
  }
  if (rnd_.percent(12))
    tags.push_back("@see " + noun() + (rnd_.percent(50) ? "#" + method_name() + "()" : ""));
  if (rnd_.percent(3))
    tags.push_back("@deprecated use {@link #" + method_name() + "()} instead");
  if (rnd_.percent(spec.kind == kind_class ? 10 : 4))
    tags.push_back("@since 1." + std::to_string(rnd_.between(1, 4)));
  // Adds one to three tags that standard javadoc does not define, some of them dotted or in the
  // wrong case, and a fifth of them without any text.
  if (quality == quality_custom) {
    for (uint32_t i = rnd_.between(1, 3); i > 0; --i) {
      std::string tag = std::string("@") + rnd_.pick(nonstandard_tags);
      if (rnd_.percent(80))
        tag += " " + phrase();
      tags.push_back(tag);
    }
  }
  if (blank && !tags.empty())
    lines.push_back("");
  for (std::string& tag : tags)
    lines.push_back(std::move(tag));
  write_comment(lines, style);
}

// Writes one of four licence forms, or nothing for a roll of 85 or more. The second form opens
// like a javadoc comment and even holds a tag, yet it belongs to no declaration, so none of the
// forms records a mark.
void java_writer_t::write_license() {
  uint32_t roll = rnd_.below(100);
  int year = static_cast<int>(rnd_.between(1996, 2003));
  if (roll < 55) {
    out_ += "/*\n";
    out_ += " * Copyright (c) " + std::to_string(year) + " Acme Corporation. All rights reserved.\n";
    out_ += " *\n";
    out_ += " * This software is the confidential and proprietary information of Acme\n";
    out_ += " * Corporation (\"Confidential Information\"). You shall not disclose such\n";
    out_ += " * Confidential Information and shall use it only in accordance with the\n";
    out_ += " * terms of the license agreement you entered into with Acme.\n";
    out_ += " *\n";
    out_ += " * $Id: " + noun() + ".java,v 1." + std::to_string(rnd_.between(1, 80)) +
            " 2002/03/03 17:03:04 " + lower(noun()) + " Exp $\n";
    out_ += " */\n\n";
  } else if (roll < 70) {
    out_ += "/**\n * Copyright " + std::to_string(year) + " The Example Project.\n";
    out_ += " *\n * Licensed under the Apache License, Version 1.1; you may not use this\n";
    out_ += " * file except in compliance with the License. @license ASL-1.1\n */\n\n";
  } else if (roll < 80) {
    out_ += "// " + noun() + ".java\n// (c) " + std::to_string(year) + " net.sample -- all rights reserved\n\n";
  } else if (roll < 85) {
    out_ += "/* $Header: /cvs/src/" + lower(noun()) + ".java,v 1.4 2001/11/20 $ */\n";
  }
}

// Draws up to 3 on-demand and up to 13 single imports. If both counts are 0 it writes nothing, not
// even the blank line. The package argument serves only to leave out imports of the file's own
// package.
void java_writer_t::write_imports(const std::string& package) {
  uint32_t singles = rnd_.below(14);
  uint32_t demands = rnd_.below(4);
  if (singles + demands == 0)
    return;
  std::vector<std::string> names;
  for (uint32_t i = 0; i < demands; ++i)
    names.push_back(std::string(rnd_.pick(on_demand_imports)) + ".*");
  for (uint32_t i = 0; i < singles; ++i) {
    if (rnd_.percent(55)) {
      names.push_back(rnd_.pick(library_imports));
    } else {
      std::string name = std::string(rnd_.pick(packages_root)) + "." + rnd_.pick(modules);
      const char* sub = rnd_.pick(subpackages);
      if (*sub != '\0')
        name += std::string(".") + sub;
      if (rnd_.percent(15))
        name += ".*";
      else
        name += "." + noun() + rnd_.pick(class_suffixes);
      names.push_back(name);
    }
  }
  // Sorting is needed for more than looks: std::unique removes only equal neighbours, so double
  // picks have to be side by side first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& name : names) {
    // Skips a name that lies directly in the package: same prefix, then a dot, then no further
    // dot. In com.acme.core this drops com.acme.core.LedgerDao and com.acme.core.*, but keeps
    // com.acme.core.api.Ledger. The size test comes before name[package.size()], so the index
    // stays within the name.
    if (name.compare(0, package.size(), package) == 0 && name.size() > package.size() &&
        name[package.size()] == '.' && name.find('.', package.size() + 1) == std::string::npos)
      continue;  // a class of the same package needs no import
    if (rnd_.percent(3))
      out_ += "import  " + name + " ;\n";
    else
      out_ += "import " + name + ";\n";
  }
  out_ += '\n';
}

// Appends the modifiers, each with a blank behind it, so that the type or name can follow
// directly. Classes and interfaces write their own modifiers; this serves fields, methods and
// constructors.
void java_writer_t::write_modifiers(decl_kind_t kind, bool in_interface, bool is_abstract) {
  static const char* const access[] = {"public ", "public ", "public ", "protected ",
                                       "private ", ""};
  switch (kind) {
    case kind_field:
      out_ += in_interface ? "" : rnd_.pick(access);
      if (rnd_.percent(10))
        out_ += "static ";
      if (rnd_.percent(10))
        out_ += "final ";
      if (rnd_.percent(3))
        out_ += rnd_.percent(50) ? "transient " : "volatile ";
      break;
    case kind_method:
      // Interface methods are public and abstract even when they do not say so. Both words are
      // optional here and mostly left out.
      if (in_interface) {
        if (rnd_.percent(30))
          out_ += "public ";
        if (rnd_.percent(10))
          out_ += "abstract ";
        break;
      }
      out_ += rnd_.pick(access);
      // Stops after "abstract", as Java does not let it stand together with static, final,
      // synchronized or strictfp, which are drawn below.
      if (is_abstract) {
        out_ += "abstract ";
        break;
      }
      if (rnd_.percent(12))
        out_ += "static ";
      if (rnd_.percent(6))
        out_ += "final ";
      if (rnd_.percent(5))
        out_ += "synchronized ";
      if (rnd_.percent(1))
        out_ += "strictfp ";
      break;
    // Constructors take an access modifier and nothing else; Java allows them no static, final or
    // abstract.
    default:
      out_ += rnd_.pick(access);
      break;
  }
}

// Draws the name, parameters and exceptions of a method or constructor, but writes nothing. A
// constructor is named after the innermost open class, so it may be drawn only while write_class()
// has its name on class_names_; the stack must not be empty then.
decl_spec_t java_writer_t::draw_callable(decl_kind_t kind) {
  decl_spec_t spec;
  spec.kind = kind;
  if (kind == kind_method) {
    spec.name = method_name();
    spec.return_type = rnd_.percent(40) ? "void" : type_name(/*allow_array=*/true);
  } else {
    spec.name = class_names_.back();
  }
  // Three in ten have no parameters and the rest 1 to 4. Independently, 3 in 100 get 5 to 9, which
  // gives write_params_and_throws() more long lists to wrap.
  uint32_t count = rnd_.below(100) < 30 ? 0 : rnd_.between(1, 4);
  if (rnd_.percent(3))
    count = rnd_.between(5, 9);
  std::set<std::string> used;
  for (uint32_t i = 0; i < count; ++i) {
    param_spec_t param;
    param.type = type_name(/*allow_array=*/true);
    param.name = rnd_.percent(30) ? lower(noun()) : local_name();
    // Names within one list must differ, since the @param tags refer to them. A second "total"
    // becomes something like "totalLedger". If that is taken as well, the parameter is dropped, so
    // the list can be shorter than count.
    if (!used.insert(param.name).second)
      param.name += noun();
    if (!used.insert(param.name).second)
      continue;
    spec.params.push_back(param);
  }
  // About a third declare 1 to 3 exceptions. Repeated names are dropped, so there can be fewer
  // than drawn but, where any is drawn, at least one.
  uint32_t throws = rnd_.below(100) < 65 ? 0 : rnd_.between(1, 3);
  for (uint32_t i = 0; i < throws; ++i) {
    std::string name = exception_name();
    if (std::find(spec.throws.begin(), spec.throws.end(), name) == spec.throws.end())
      spec.throws.push_back(name);
  }
  return spec;
}

// Writes the list and the throws clause right behind the name, without a final blank or brace, so
// that the caller can end with a body, a semicolon or old-style brackets. The spec stays
// unchanged, whatever layout is chosen.
void java_writer_t::write_params_and_throws(const decl_spec_t& spec) {
  out_ += '(';
  // Only lists of four or more are wrapped. Every parameter but the first then gets a line of its
  // own, two units deeper than the declaration.
  bool wrap = spec.params.size() > 3 && rnd_.percent(60);
  for (size_t i = 0; i < spec.params.size(); ++i) {
    if (i > 0) {
      out_ += ',';
      if (wrap) {
        out_ += '\n';
        indent();
        out_ += unit_;
        out_ += unit_;
      } else {
        out_ += ' ';
      }
    }
    if (rnd_.percent(8))
      out_ += "final ";
    // Only the last pair of brackets moves: "int[][] map" can come out as "int[] map[]", which
    // Java reads as the same type.
    const param_spec_t& param = spec.params[i];
    // Old code often writes the brackets after the name.
    if (param.type.size() > 2 && param.type.compare(param.type.size() - 2, 2, "[]") == 0 &&
        rnd_.percent(25))
      out_ += param.type.substr(0, param.type.size() - 2) + " " + param.name + "[]";
    else
      out_ += param.type + " " + param.name;
  }
  out_ += ')';
  if (!spec.throws.empty()) {
    if (rnd_.percent(30)) {
      out_ += '\n';
      indent();
      out_ += unit_;
      out_ += unit_;
      out_ += "throws ";
    } else {
      out_ += " throws ";
    }
    for (size_t i = 0; i < spec.throws.size(); ++i) {
      if (i > 0)
        out_ += ", ";
      out_ += spec.throws[i];
    }
  }
}

// Writes one constant with its comment. The value is made to fit the type in each case, unlike the
// initializers in write_field(). The whole value is built as a string first, so array values that
// span lines have to add their own indentation.
void java_writer_t::write_constant(bool in_interface) {
  decl_spec_t spec;
  spec.kind = kind_field;
  spec.name = constant_name();
  begin_declaration(spec);
  // Fields of an interface are public, static and final by themselves, so most are written without
  // the words. In a class they are always spelled out, with public four times as often as private.
  if (!in_interface || rnd_.percent(30))
    out_ += in_interface ? "public static final " : (rnd_.percent(80) ? "public static final " : "private static final ");
  std::string value;
  std::string type;
  switch (rnd_.below(9)) {
    case 0:
    case 1:
      type = "int";
      value = rnd_.pick(number_literals);
      // Replaces the literals that could not initialize an int: 1000L, 3.5, 1e-3 and 2.0f all hold
      // one of these characters. The test is coarse, so 0x7f is replaced as well because of its
      // "f", while 0xFF passes.
      if (value.find_first_of(".eLf") != std::string::npos)
        value = "42";
      break;
    case 2:
      type = "long";
      value = std::to_string(rnd_.below(100000)) + "L";
      break;
    case 3:
    case 4:
      type = "String";
      value = string_literal();
      break;
    case 5:
      type = "int[]";
      value = "{ ";
      for (uint32_t i = rnd_.between(1, 8); i > 0; --i)
        value += std::to_string(rnd_.below(1000)) + (i > 1 ? ", " : " ");
      value += "}";
      break;
    case 6:
      type = "String[]";
      value = "{\n";
      // The value does not go through line(), so the loop writes the indentation itself: depth_ +
      // 1 units for each string and depth_ units for the closing brace.
      for (uint32_t i = rnd_.between(1, 6); i > 0; --i) {
        for (int k = 0; k <= depth_; ++k)
          value += unit_;
        value += string_literal() + (i > 1 ? ",\n" : "\n");
      }
      for (int k = 0; k < depth_; ++k)
        value += unit_;
      value += "}";
      break;
    case 7:
      type = "boolean";
      // The lower bound is 0 to 63 and the upper one 64 to 127, for example "> 20 && MAX_LEDGER <
      // 90". The initializer thus holds ">" and "<" as operators, not as type brackets.
      value = constant_name() + " > " + std::to_string(rnd_.below(64)) + " && " +
              constant_name() + " < " + std::to_string(rnd_.below(64) + 64);
      break;
    default:
      type = "char";
      value = rnd_.pick(char_literals);
      break;
  }
  out_ += type + " " + spec.name + " = " + value + ";";
  if (rnd_.percent(10))
    out_ += " // " + phrase();
  out_ += '\n';
}

// Writes a declaration with one name or, in 15 of 100 cases, two to four. All of them share one
// comment and one mark, whose spec carries the first name.
void java_writer_t::write_field() {
  decl_spec_t spec;
  spec.kind = kind_field;
  spec.name = member_name();
  begin_declaration(spec);
  write_modifiers(kind_field, /*in_interface=*/false, /*is_abstract=*/false);
  std::string type = type_name(/*allow_array=*/true);
  out_ += type + " ";
  uint32_t names = rnd_.percent(85) ? 1 : rnd_.between(2, 4);
  for (uint32_t i = 0; i < names; ++i) {
    if (i > 0)
      out_ += ", ";
    out_ += i == 0 ? spec.name : member_name();
    if (rnd_.percent(3))
      out_ += "[]";
    if (!rnd_.percent(40))
      continue;
    out_ += " = ";
    // Initializers are drawn without regard to the type. Several hold a comma, brace or semicolon
    // that does not end a declarator: the arguments of new Vector(…), the array { 1, 2, 3 }, or
    // the character ';'. Code that splits the names at commas has to skip over these.
    switch (rnd_.below(10)) {
      case 0:
        out_ += rnd_.pick(number_literals);
        break;
      case 1:
        out_ += string_literal();
        break;
      case 2:
        out_ += "new " + noun() + "()";
        break;
      case 3:
        out_ += "new Vector(" + std::to_string(rnd_.below(100)) + ", " +
                std::to_string(rnd_.below(10)) + ")";
        break;
      case 4:
        out_ += "new int[] { 1, 2, 3 }";
        break;
      case 5:
        out_ += "Math.max(" + constant_name() + ", " + rnd_.pick(number_literals) + ")";
        break;
      case 6:
        out_ += constant_name() + " < " + constant_name() + " ? " + constant_name() +
                " : " + constant_name() + " /* clamp */";
        break;
      case 7:
        out_ += rnd_.pick(char_literals);
        break;
      case 8:
        out_ += "(" + constant_name() + " * 100) / " + constant_name();
        break;
      default:
        out_ += "null";
        break;
    }
  }
  out_ += ";";
  if (rnd_.percent(8))
    out_ += " // " + phrase();
  out_ += '\n';
}

// Draws the header, writes comment, modifiers and signature, then either a semicolon or a body.
// The body ends in a return statement unless the method is void, so that its last line fits the
// header in form, though not in type.
void java_writer_t::write_method(bool in_interface, bool is_abstract) {
  decl_spec_t spec = draw_callable(kind_method);
  // "int name()[]": the brackets of the return type after the parameters,
  // which must then come before any throws clause.
  bool legacy_array = !in_interface && rnd_.percent(1);
  // The spec is adjusted before begin_declaration(), so the comment describes an array-returning
  // method without exceptions. Doing it later could leave @throws tags for exceptions that the
  // header no longer names.
  if (legacy_array) {
    spec.return_type = "int";
    spec.throws.clear();
  }
  begin_declaration(spec);
  write_modifiers(kind_method, in_interface, is_abstract);
  // A native method ends in a semicolon like an abstract one. It is drawn only for methods that
  // would otherwise have a body.
  bool native = !in_interface && !is_abstract && rnd_.percent(1);
  if (native)
    out_ += "native ";
  out_ += spec.return_type + " " + spec.name;
  write_params_and_throws(spec);
  if (legacy_array)
    out_ += "[]";
  if (in_interface || is_abstract || native) {
    out_ += ";\n";
    return;
  }
  // The usual body has up to 12 statements, and 4 in 100 have 20 to 60. With a comment share set,
  // bodies are cut to 1 to 3 statements so that the comments make up much of the text.
  uint32_t statements = rnd_.below(100) < 30 ? rnd_.between(1, 2) : rnd_.between(2, 12);
  if (comment_percent_ > 0)
    statements = rnd_.between(1, 3);
  else if (rnd_.percent(4))
    statements = rnd_.between(20, 60);
  bool brace_on_next_line = rnd_.percent(15);
  if (brace_on_next_line) {
    out_ += '\n';
    line("{");
  } else {
    out_ += " {\n";
  }
  ++depth_;
  write_block(1, statements);
  // The written return type of the old form is plain int, yet with the brackets behind the
  // parameters the method returns an array, hence null.
  if (legacy_array)
    line("return null;");
  else if (spec.return_type != "void")
    line("return " + expression(1) + ";");
  --depth_;
  line("}");
}

// Writes a constructor of the innermost open class, whose name draw_callable() takes from
// class_names_. Every parameter is assigned to a field of the same name, whether or not the class
// has such a field.
void java_writer_t::write_ctor() {
  decl_spec_t spec = draw_callable(kind_ctor);
  begin_declaration(spec);
  write_modifiers(kind_ctor, /*in_interface=*/false, /*is_abstract=*/false);
  out_ += spec.name;
  write_params_and_throws(spec);
  out_ += " {\n";
  ++depth_;
  // The call of super() or this() comes before all other statements, where Java traditionally
  // requires it. It passes on at most the first two parameters, or nothing if there are none.
  if (rnd_.percent(40)) {
    std::string args;
    for (size_t i = 0; i < spec.params.size() && i < 2; ++i)
      args += (i > 0 ? ", " : "") + spec.params[i].name;
    line((rnd_.percent(70) ? "super(" : "this(") + args + ");");
  }
  for (const param_spec_t& param : spec.params)
    line("this." + param.name + " = " + param.name + ";");
  write_block(1, rnd_.below(4));
  --depth_;
  line("}");
}

// Writes a static initializer or, one time in five, an instance initializer. Such a block has no
// name, so it gets a plain comment at most and no mark.
void java_writer_t::write_init_block() {
  if (rnd_.percent(50))
    line("// " + sentence());
  indent();
  out_ += rnd_.percent(80) ? "static {\n" : "{\n";
  ++depth_;
  write_block(1, rnd_.between(1, 6));
  --depth_;
  line("}");
}

void java_writer_t::write_block(int nesting, uint32_t statements) {
  for (uint32_t i = 0; i < statements; ++i)
    write_statement(nesting);
}

// Writes one statement at the current indentation. Each case has to restore depth_ before it
// returns, or all the text after it would be indented wrongly. Variables are named without a look
// at the scope, so the same one can be declared twice; only the syntax has to hold.
void java_writer_t::write_statement(int nesting) {
  // From nesting 4 on, only the twelve one-line cases are left, which ends the recursion. Method
  // bodies start at 1. Cases that contain blocks must therefore stay at 12 or above, and simple
  // ones that should occur at any depth below it.
  uint32_t pick = rnd_.below(nesting >= 4 ? 12 : 30);
  // Writes the head, the opening brace and the body, but not the closing brace. The caller adds
  // it, because "else", "while" or a catch clause may have to follow on the same line.
  auto nested = [&](const std::string& head, uint32_t count) {
    line(head + " {");
    ++depth_;
    write_block(nesting + 1, count);
    --depth_;
  };
  switch (pick) {
    case 0:
    case 1:
    case 2:
      line(type_name(/*allow_array=*/false) + " " + local_name() + " = " + expression(0) + ";");
      break;
    case 3:
    case 4:
      line(local_name() + " = " + expression(0) + ";");
      break;
    case 5:
      line(local_name() + " += " + expression(1) + ";");
      break;
    case 6:
      line(local_name() + " = " + local_name() + " / " + local_name() + ";");
      break;
    case 7:
    case 8:
      line(local_name() + "." + method_name() + "(" + expression(1) + ");");
      break;
    case 9:
      // This case and the next two put braces, quotes and semicolons into comments and literals,
      // where they mean nothing. The braces of "{" and "}; " do not pair up with those of the
      // code, so a scanner that counted them would miss the end of the method.
      line("// " + sentence() + " {see " + noun() + "}");
      break;
    case 10:
      line("/* " + phrase() + ": \"}\" or '{' */");
      break;
    case 11:
      line(local_name() + ".append('{').append(" + local_name() + ").append(\"}; \");");
      break;
    case 12:
    case 13:
    case 14: {
      nested("if (" + condition() + ")", rnd_.between(1, 3));
      if (rnd_.percent(30)) {
        line("} else if (" + condition() + ") {");
        ++depth_;
        write_block(nesting + 1, rnd_.between(1, 2));
        --depth_;
      }
      if (rnd_.percent(30)) {
        line("} else {");
        ++depth_;
        write_block(nesting + 1, rnd_.between(1, 2));
        --depth_;
      }
      line("}");
      break;
    }
    case 15:
    case 16: {
      std::string i = rnd_.percent(70) ? "i" : "j";
      nested("for (int " + i + " = 0; " + i + " < " + local_name() + ".length; " + i + "++)",
             rnd_.between(1, 3));
      line("}");
      break;
    }
    case 17: {
      std::string type = noun();
      line("for (Enumeration e = " + local_name() + ".elements(); e.hasMoreElements();) {");
      ++depth_;
      line(type + " " + local_name() + " = (" + type + ") e.nextElement();");
      write_block(nesting + 1, rnd_.between(0, 2));
      --depth_;
      line("}");
      break;
    }
    case 18:
      nested("while (" + condition() + ")", rnd_.between(1, 3));
      line("}");
      break;
    case 19:
    case 20: {
      // The catch clause is always written, so the try statement is complete even in the 70 of 100
      // cases without a finally clause.
      nested("try", rnd_.between(1, 4));
      line("} catch (" + exception_name() + " e) {");
      ++depth_;
      if (rnd_.percent(50))
        line("throw new IllegalStateException(\"cannot " + std::string(rnd_.pick(verbs)) +
             " {\" + " + local_name() + " + \"}: \" + e.getMessage());");
      else
        line("log.error(\"failed; retrying \\\"" + lower(noun()) + "\\\"\", e);");
      --depth_;
      if (rnd_.percent(30)) {
        line("} finally {");
        ++depth_;
        line(local_name() + ".close();");
        --depth_;
      }
      line("}");
      break;
    }
    case 21: {
      line("switch (" + local_name() + ") {");
      // k counts down, so numeric labels within one switch never repeat: 3, 2, 1. Labels stand at
      // the level of the switch and their statements one deeper.
      for (uint32_t k = rnd_.between(1, 4); k > 0; --k) {
        line(rnd_.percent(50) ? "case " + std::to_string(k) + ":"
                              : "case " + std::string(rnd_.pick(char_literals)) + ":");
        ++depth_;
        write_block(nesting + 1, rnd_.between(1, 2));
        line("break;");
        --depth_;
      }
      line("default:");
      ++depth_;
      line(local_name() + " = -1;");
      --depth_;
      line("}");
      break;
    }
    case 22:
      nested("synchronized (" + (rnd_.percent(50) ? std::string("this") : local_name()) + ")",
             rnd_.between(1, 2));
      line("}");
      break;
    case 23: {
      // An anonymous class inside a method body. Its run() is written as plain lines and not
      // through begin_declaration(), so it gets no mark. The body counts as two levels deeper, one
      // for the class and one for the method.
      line("Runnable " + local_name() + " = new Runnable() {");
      ++depth_;
      line("public void run() {");
      ++depth_;
      write_block(nesting + 2, rnd_.between(1, 2));
      --depth_;
      line("}");
      --depth_;
      line("};");
      break;
    }
    case 24:
      line("if (" + local_name() + " == '}' || " + local_name() + " == '\"') { depth--; }");
      break;
    case 25:
      line("String[] " + local_name() + " = { " + string_literal() + ", \"a;b\", \"}\" };");
      break;
    case 26:
      line("int[] " + local_name() + " = new int[" + std::to_string(rnd_.between(1, 64)) + "];");
      break;
    case 27:
      nested("do", 1);
      line("} while (" + condition() + ");");
      break;
    case 28:
      // A javadoc comment among statements documents nothing, so it is neither marked nor added to
      // comments.
      line("/** " + sentence() + " @see " + noun() + " */");
      break;
    default:
      line(local_name() + " /= " + std::to_string(rnd_.between(2, 9)) + "; // " + phrase());
      break;
  }
}

// Writes a class with its comment, header and members. Nested types call it again with size 0, and
// depth_ and class_names_ follow the nesting; both are put back at the end.
void java_writer_t::write_class(const std::string& name, bool is_abstract,
                                bool nested, bool is_public, uint32_t size) {
  // The size, not the nested flag, decides how the class is filled. A helper class outside the
  // main one also passes 0 and stays small.
  bool top_level = size > 0;
  decl_spec_t spec;
  spec.kind = kind_class;
  spec.name = name;
  begin_declaration(spec);
  if (nested)
    out_ += rnd_.percent(60) ? "public static " : (rnd_.percent(50) ? "private " : "protected static ");
  else if (is_public)
    out_ += "public ";
  if (is_abstract)
    out_ += "abstract ";
  else if (rnd_.percent(5))
    out_ += "final ";
  out_ += "class " + name;
  if (rnd_.percent(35))
    out_ += " extends " + (rnd_.percent(20) ? std::string("java.lang.Object")
                                           : noun() + rnd_.pick(class_suffixes));
  if (rnd_.percent(40)) {
    static const char* const interfaces[] = {
        "Runnable", "Cloneable", "java.io.Serializable", "Serializable",
        "ActionListener", "Comparable", "java.util.EventListener",
    };
    out_ += " implements ";
    uint32_t count = rnd_.between(1, 3);
    for (uint32_t i = 0; i < count; ++i) {
      if (i > 0)
        out_ += ", ";
      out_ += rnd_.percent(50) ? std::string(rnd_.pick(interfaces))
                               : noun() + rnd_.pick(interface_suffixes);
    }
  }
  out_ += rnd_.percent(10) ? "\n" : " ";
  out_ += "{\n";
  ++depth_;
  // Pushed before any member is written and popped after the last, so constructors get the right
  // name even after a nested class has come and gone.
  class_names_.push_back(name);
  bool blank_lines = rnd_.percent(80);
  // The count is unsigned, so every loop below tests members > 0 before it takes one away; going
  // below 0 would wrap to a huge number. A nested class that drew 2 may use both up on constants
  // and then has no fields or methods. With a size the count is practically endless, and the text
  // length ends the class.
  uint32_t members = top_level ? UINT32_MAX : rnd_.between(2, 8);
  // The usual order: constants, fields, static setup, constructors, then
  // methods with the odd field or nested type among them.
  for (uint32_t i = rnd_.below(top_level ? 6 : 3); i > 0 && members > 0; --i, --members)
    write_constant(/*in_interface=*/false);
  for (uint32_t i = rnd_.below(top_level ? 8 : 4); i > 0 && members > 0; --i, --members)
    write_field();
  if (blank_lines)
    out_ += '\n';
  if (rnd_.percent(top_level ? 12 : 4) && members > 0) {
    write_init_block();
    --members;
  }
  for (uint32_t i = rnd_.below(top_level ? 4 : 2); i > 0 && members > 0; --i, --members) {
    write_ctor();
    if (blank_lines)
      out_ += '\n';
  }
  // The length covers the whole text, including licence and imports, and is checked only between
  // members. A file thus ends up longer than asked by up to one member. The constants, fields and
  // constructors above are written without this check, so a very small size can be passed before
  // the loop starts.
  while (members > 0 && (!top_level || out_.size() < size)) {
    --members;
    if (modern_ && rnd_.percent(30)) {
      write_modern_member();
      if (blank_lines)
        out_ += '\n';
      continue;
    }
    // Out of 100: 75 methods, 10 fields, 3 constants, 4 classes, 2 interfaces, and the rest
    // blocks, comments and lone semicolons. Types are nested only while depth_ < 3, so class
    // bodies go three levels deep. At the deepest level the picks 83 to 88 fall through to the
    // initializer block, which is then more frequent.
    uint32_t pick = rnd_.below(100);
    if (pick < 70) {
      write_method(/*in_interface=*/false, is_abstract && rnd_.percent(30));
    } else if (pick < 80) {
      write_field();
    } else if (pick < 83) {
      write_constant(/*in_interface=*/false);
    } else if (pick < 87 && depth_ < 3) {
      write_class(noun() + rnd_.pick(class_suffixes), rnd_.percent(5), true, false, 0);
      if (rnd_.percent(5))
        line(";");
    } else if (pick < 89 && depth_ < 3) {
      write_interface(noun() + rnd_.pick(interface_suffixes), true, false, 0);
      if (rnd_.percent(5))
        line(";");
    } else if (pick < 90) {
      write_init_block();
    } else if (pick < 94) {
      write_separator_comment();
    } else if (pick < 95) {
      line(";");
    } else {
      write_method(/*in_interface=*/false, false);
    }
    if (blank_lines)
      out_ += '\n';
  }
  class_names_.pop_back();
  --depth_;
  line("}");
}

// Works like write_class() with the members an interface may have. The name is not pushed on
// class_names_, so no constructor may be drawn directly in here.
void java_writer_t::write_interface(const std::string& name, bool nested, bool is_public,
                                    uint32_t size) {
  bool top_level = size > 0;
  decl_spec_t spec;
  spec.kind = kind_interface;
  spec.name = name;
  begin_declaration(spec);
  if (is_public || (nested && rnd_.percent(50)))
    out_ += "public ";
  out_ += "interface " + name;
  if (rnd_.percent(25))
    out_ += " extends " + (rnd_.percent(30) ? std::string("java.util.EventListener")
                                           : noun() + rnd_.pick(interface_suffixes));
  out_ += " {\n";
  ++depth_;
  bool blank_lines = rnd_.percent(80);
  uint32_t members = top_level ? UINT32_MAX : rnd_.between(1, 5);
  for (uint32_t i = rnd_.below(5); i > 0 && members > 0; --i, --members)
    write_constant(/*in_interface=*/true);
  if (blank_lines)
    out_ += '\n';
  // No ";" may follow an interface nested in an interface, with only
  // comments between: ferrule could not close the outer one then.
  bool after_interface = false;
  while (members > 0 && (!top_level || out_.size() < size)) {
    --members;
    // A default method has a body, so it appears only in the modern corpus. Its header is written
    // by hand, as write_method() would end it with a semicolon.
    if (modern_ && rnd_.percent(15)) {
      decl_spec_t method = draw_callable(kind_method);
      begin_declaration(method);
      out_ += "default " + method.return_type + " " + method.name;
      write_params_and_throws(method);
      out_ += " {\n";
      write_body_returning(method.return_type);
      after_interface = false;
      if (blank_lines)
        out_ += '\n';
      continue;
    }
    uint32_t pick = rnd_.below(100);
    if (pick < 75) {
      write_method(/*in_interface=*/true, false);
      after_interface = false;
    } else if (pick < 92) {
      write_constant(/*in_interface=*/true);
      after_interface = false;
    } else if (pick < 94 && depth_ < 3) {
      write_interface(noun() + rnd_.pick(interface_suffixes), true, false, 0);
      after_interface = true;
    } else if (pick < 98) {
      // after_interface stays as it is: a comment does not separate the nested interface from a
      // later semicolon. Methods and constants do, and reset it.
      write_separator_comment();
    } else if (!after_interface) {
      line(";");
    }
    if (blank_lines)
      out_ += '\n';
  }
  --depth_;
  line("}");
}

// Writes the parts in the order Java demands: package, imports, types. The size must be above 0,
// or the main type would be filled like a nested one with a handful of members. The parameter
// type_name hides the method of that name here.
void java_writer_t::write_file(const std::string& package, const std::string& type_name,
                               bool is_interface, uint32_t size) {
  write_license();
  if (!package.empty())
    out_ += "package " + package + ";\n\n";
  write_imports(package);
  // The helper is not public, since a Java file may hold only one public type and that one has to
  // match the file name. The same goes for the support class at the end.
  if (rnd_.percent(4) && !is_interface) {
    // A helper type before the main one, as old code bases liked to do.
    write_interface(type_name + "Callback", false, false, 0);
    out_ += '\n';
  }
  bool is_public = rnd_.percent(92);
  if (modern_ && rnd_.percent(30))
    out_ += rnd_.percent(50) ? "@SuppressWarnings({\"unchecked\", \"rawtypes\"})\n"
                             : "@Deprecated(since = \"4.0\", forRemoval = false)\n";
  if (is_interface)
    write_interface(type_name, false, is_public, size);
  else
    write_class(type_name, rnd_.percent(10), false, is_public, size);
  if (rnd_.percent(3))
    out_ += ";\n";
  if (rnd_.percent(6)) {
    out_ += '\n';
    write_class(type_name + "Support", false, false, false, 0);
  }
}

// Completes a method whose header and opening brace the caller has written: statements, a return
// unless the type is "void", and the closing brace at the caller's level. Only int and long return
// 0; every other type returns null.
void java_writer_t::write_body_returning(const std::string& type) {
  ++depth_;
  write_block(1, rnd_.between(1, 4));
  if (type != "void")
    line("return " + (type == "int" || type == "long" ? std::string("0") : std::string("null")) +
         ";");
  --depth_;
  line("}");
}

// Writes one member that needs Java 5 or later. Most cases write the header by hand and fill the
// spec only for the comment, so the two have to be changed together, or the tags would name
// parameters that the header lacks.
void java_writer_t::write_modern_member() {
  const std::string name = noun();
  switch (rnd_.below(7)) {
    case 0: {
      // An overriding method: annotated, documented or not.
      decl_spec_t spec = draw_callable(kind_method);
      // The comment comes before the annotation, so without a comment the mark points at
      // "@Override". The next line needs indent() by hand, as begin_declaration() has indented
      // only the first.
      begin_declaration(spec);
      out_ += "@Override\n";
      indent();
      out_ += "public " + spec.return_type + " " + spec.name;
      write_params_and_throws(spec);
      out_ += " {\n";
      write_body_returning(spec.return_type);
      break;
    }
    case 1: {
      // A generic method with bounded type parameters and wildcards.
      decl_spec_t spec;
      spec.kind = kind_method;
      spec.name = "first" + name;
      spec.return_type = "T";
      // Type parameters are listed as parameters with an empty type so that they get tags such as
      // "@param <T>". The header below does not use this list and repeats the names.
      spec.params = {{"", "<T>"}, {"", "<E>"}, {"List<? extends T>", lower(name) + "s"},
                     {"T", "fallback"}};
      spec.throws = {"E"};
      begin_declaration(spec);
      out_ += "@SuppressWarnings(\"unchecked\")\n";
      indent();
      out_ += "public static <T extends Comparable<? super T>, E extends Exception> T " +
              spec.name + "(final List<? extends T> " + lower(name) +
              "s, @Deprecated final T fallback) throws E {\n";
      write_body_returning("T");
      break;
    }
    case 2: {
      // Generic fields; a comma in type arguments ends no declarator.
      decl_spec_t spec;
      spec.kind = kind_field;
      spec.name = lower(name) + "Index";
      begin_declaration(spec);
      // One declaration with two names, although it holds more commas than that: the ones between
      // angle brackets do not count. The three closing brackets in a row must be read as brackets
      // and not as the shift operator.
      out_ += "private final Map<String, List<Map.Entry<Integer, " + name + ">>> " + spec.name +
              " = new HashMap<String, List<Map.Entry<Integer, " + name + ">>>(), " +
              spec.name + "Copy = new TreeMap<>();\n";
      break;
    }
    case 3: {
      // A text block and a lambda in initializers.
      decl_spec_t spec;
      spec.kind = kind_field;
      spec.name = "TEMPLATE_" + constant_name();
      begin_declaration(spec);
      // Java wants a line break right after the opening quotes of a text block. The line that
      // follows is all string, including its braces, its semicolon and what looks like a comment.
      out_ += "static final String " + spec.name + " = \"\"\"\n";
      line("    {\"" + lower(name) + "\": \"}\", \"x\": 1} // not a comment, ;");
      line("    \"\"\";");
      // The spec is used again for a second field, so this case records two marks. The lambda puts
      // a block with its own semicolon inside the initializer, so the first semicolon does not end
      // the field.
      spec.name = lower(name) + "Check";
      begin_declaration(spec);
      out_ += "private final java.util.function.Predicate<String> " + spec.name +
              " = s -> { return s.length() < 3 && s.indexOf('}') > 0; };\n";
      break;
    }
    case 4: {
      // A nested enum: constants with arguments, bodies and comments.
      decl_spec_t spec;
      // An enum has no kind of its own and is commented like a class. Its constants are recorded
      // as fields, each with a mark, and its constructor and run() get theirs as well.
      spec.kind = kind_class;
      spec.name = name + "Kind";
      begin_declaration(spec);
      out_ += "public enum " + spec.name + " implements Runnable {\n";
      ++depth_;
      static const char* const constants[] = {"FIRST", "SECOND", "THIRD", "FOURTH"};
      // The upper bound is the number of names in constants; raising it needs more names there.
      const uint32_t count = rnd_.between(1, 4);
      for (uint32_t i = 0; i < count; ++i) {
        decl_spec_t constant;
        constant.kind = kind_field;
        constant.name = constants[i];
        begin_declaration(constant);
        out_ += constant.name;
        // Half of the constants pass the string ")", which must not be taken for the end of the
        // argument list. Either way the arguments are an int and a string, as the constructor
        // below expects.
        if (rnd_.percent(50))
          out_ += "(" + std::to_string(i) + ", \")\")";
        else
          out_ += "(" + std::to_string(i) + ", \"" + lower(name) + "\")";
        if (rnd_.percent(20))
          out_ += " { @Override public void run() { } }";
        out_ += i + 1 < count ? ",\n" : ";\n";
      }
      out_ += '\n';
      decl_spec_t ctor;
      ctor.kind = kind_ctor;
      ctor.name = spec.name;
      ctor.params = {{"int", "rank"}, {"String", "label"}};
      begin_declaration(ctor);
      out_ += spec.name + "(int rank, String label) {\n";
      line("}");
      decl_spec_t run;
      run.kind = kind_method;
      run.name = "run";
      run.return_type = "void";
      begin_declaration(run);
      out_ += "@Override\n";
      line("public void run() {");
      line("}");
      --depth_;
      line("}");
      break;
    }
    case 5: {
      // A nested record with a compact canonical constructor.
      decl_spec_t spec;
      // The record counts as a constructor because its header has components, and only methods and
      // constructors get tags for parameters. The compact constructor inside has no list of its
      // own, so its spec has no parameters.
      spec.kind = kind_ctor;
      spec.name = name + "Entry";
      spec.params = {{"", "<K>"}, {"K", "key"}, {"List<String>", "values"}};
      begin_declaration(spec);
      out_ += "public record " + spec.name + "<K extends Comparable<K>>(K key, @Deprecated " +
              "List<String> values) implements java.io.Serializable {\n";
      ++depth_;
      decl_spec_t compact;
      compact.kind = kind_ctor;
      compact.name = spec.name;
      begin_declaration(compact);
      out_ += "public " + spec.name + " {\n";
      // In a compact constructor the parameters may be reassigned; Java copies their final values
      // to the fields when the body ends.
      line("    values = List.copyOf(values);");
      line("}");
      --depth_;
      line("}");
      break;
    }
    default: {
      // Varargs.
      decl_spec_t spec;
      spec.kind = kind_method;
      spec.name = "join" + name;
      spec.return_type = "String";
      spec.params = {{"String", "separator"}, {"Object...", "parts"}};
      begin_declaration(spec);
      out_ += "public static String " + spec.name + "(String separator, Object... parts) {\n";
      write_body_returning("String");
      break;
    }
  }
}

// A size in bytes drawn from a long-tailed distribution: most files are a
// few kilobytes, a few are hundreds. Files end up a little longer than
// drawn (by the member that crosses the size), about 10 kB on average.
uint32_t draw_size(corpus_random_t* rnd) {
  // The weights add up to 10000, the range of the roll, so a bucket is always found and the return
  // after the loop is never reached. Changed weights have to keep that sum.
  static const struct {
    uint32_t weight;  // out of 10000
    uint32_t low;
    uint32_t high;
  } buckets[] = {
      {1900, 500, 2000},      {2200, 2000, 4000},     {2500, 4000, 8000},
      {1900, 8000, 16000},    {1000, 16000, 32000},   {380, 32000, 64000},
      {100, 64000, 128000},   {17, 128000, 256000},   {3, 256000, 512000},
  };
  uint32_t roll = rnd->below(10000);
  // Each bucket passed takes its weight off the roll. A roll of 4500 becomes 2600, then 400, which
  // is below 2500 and selects 4000 to 8000. The size drawn there is cut to four fifths, so 6000
  // yields 4800; this makes up for files growing past their size.
  for (const auto& bucket : buckets) {
    if (roll < bucket.weight)
      return rnd->between(bucket.low, bucket.high) * 4 / 5;
    roll -= bucket.weight;
  }
  return 4000;
}

// Turns com.acme.core into src/com/acme/core. There is no slash at the end; the caller adds it
// with the file name.
std::string to_path(const std::string& package) {
  std::string path = "src/";
  for (char c : package)
    path += c == '.' ? '/' : c;
  return path;
}

}  // namespace

// Writes the next file of the corpus into out and replaces what it held, so the caller can use one
// object for all files. A file depends on the seed, its index and the paths already given out,
// because a name that is taken costs further draws. To get the same file again, the ones before it
// have to be generated too.
void java_corpus_t::next_file(java_source_t* out) {
  // The factor keeps the streams of neighbouring seeds apart. With a plain sum, file 5 of seed 1
  // and file 4 of seed 2 would start from the same state.
  corpus_random_t rnd(seed_ * 0x100000001b3ULL + index_);
  ++index_;
  out->text.clear();
  out->marks.clear();
  out->comments.clear();
  out->crlf = false;

  uint32_t size = draw_size(&rnd);
  // Interfaces are the small files of a code base.
  bool is_interface = size < 16000 && rnd.percent(15);
  std::string package = std::string(rnd.pick(packages_root)) + "." + rnd.pick(modules);
  const char* sub = rnd.pick(subpackages);
  if (*sub != '\0')
    package += std::string(".") + sub;
  std::string name;
  // Draws names until the path is new. After 21 failed attempts the index is added; table names
  // hold no digits and each index is used by one file only, so that path cannot be taken and the
  // loop ends.
  for (int attempt = 0;; ++attempt) {
    if (is_interface) {
      name = std::string(rnd.percent(30) ? "I" : "") + nouns[rnd.below(std::size(nouns))] +
             interface_suffixes[rnd.below(std::size(interface_suffixes))];
    } else {
      name = nouns[rnd.below(std::size(nouns))];
      if (rnd.percent(50))
        name += nouns[rnd.below(std::size(nouns))];
      name += class_suffixes[rnd.below(std::size(class_suffixes))];
      if (rnd.percent(8))
        name.insert(0, "Abstract");
    }
    if (attempt > 20)
      name += std::to_string(index_);
    out->path = to_path(package) + "/" + name + ".java";
    if (paths_.insert(out->path).second)
      break;
  }
  // The writer gets a generator of its own, seeded by a single draw. However many numbers it uses,
  // the draws from rnd below stay the same.
  java_writer_t writer(rnd.next(), out, 0, modern_);
  writer.write_file(package, name, is_interface, size);
  // Runs on the finished text, because the writer produces line feeds only and records its marks
  // by those offsets.
  if (rnd.percent(14))
    convert_to_crlf(out);
  // Some files end without a line break. This comes after the conversion, so both characters are
  // removed. The marks stay valid, as they all lie before the closing brace of a type.
  if (rnd.percent(8)) {
    while (!out->text.empty() && (out->text.back() == '\n' || out->text.back() == '\r'))
      out->text.pop_back();
  }
}

// Writes a single file of at least size bytes, where a comment_percent of 0 means the usual mix.
// It neither advances index_ nor enters its path in paths_, so it can be called between two calls
// of next_file() without changing the corpus. The same seed and arguments give the same choices
// each time.
void java_corpus_t::large_file(uint32_t size, uint32_t comment_percent, java_source_t* out) {
  corpus_random_t rnd(seed_ ^ 0x5851f42d4c957f2dULL);
  out->text.clear();
  out->marks.clear();
  out->comments.clear();
  out->crlf = false;
  out->path = "src/com/acme/core/LargeLedger.java";
  // The modern flag is not passed on, so this file uses the older constructs even in a modern
  // corpus. The package and type name below have to agree with the path set above.
  java_writer_t writer(rnd.next(), out, comment_percent);
  writer.write_file("com.acme.core", "LargeLedger", false, size);
}
