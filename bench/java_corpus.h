#ifndef FERRULE_BENCH_JAVA_CORPUS_H_
#define FERRULE_BENCH_JAVA_CORPUS_H_

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// A small random source (splitmix64) whose sequence is the same on every
// platform and standard library, so that a seed always gives the same
// corpus. Only integer arithmetic is used.
class corpus_random_t {
 public:
  explicit corpus_random_t(uint64_t seed) : state_(seed) {}

  uint64_t next();
  // A number from 0 to n - 1; 0 when n is 0.
  uint32_t below(uint32_t n);
  // A number from low to high, both included.
  uint32_t between(uint32_t low, uint32_t high);
  // True in `p` of 100 cases.
  bool percent(uint32_t p) { return below(100) < p; }

  template <size_t N>
  const char* pick(const char* const (&words)[N]) {
    return words[below(N)];
  }

 private:
  uint64_t state_;  // advanced by every call of next
};

// Where a declaration's javadoc comment lies in the text, or where a new
// one would be inserted.
struct corpus_mark_t {
  uint32_t from = 0;  // the comment's opening "/", or the declaration's first byte
  uint32_t to = 0;    // the comment's closing "/"; equal to from when there is none
};

// One generated Java source file.
struct java_source_t {
  std::string path;                   // relative, "/" separated
  std::string text;                   // the bytes of the file
  bool crlf = false;                  // lines end in CR LF
  std::vector<corpus_mark_t> marks;   // one per class, interface, field, method and constructor, in order
  std::vector<std::string> comments;  // each javadoc comment as written, CRs removed
};

// A Java code base in the style of the late 1990s: packages, imports,
// classes and interfaces with javadoc comments of every quality, fields
// with initializers, methods and constructors with real-looking bodies.
// Everything stays inside the language ferrule accepts (no annotations,
// generics, enums or varargs; no "@" outside comments; interfaces extend at
// most one name and hold no classes or method bodies), and is valid Java
// syntax as well.
//
// The n-th file depends only on the seed and on the files before it, so a
// corpus of 2n files begins with the corpus of n files.
//
// The modern corpus (`modern`) is the same code base brought to Java 17:
// annotations with arguments, @Override methods, generic methods and
// fields, nested enums with constants and records with compact
// constructors, varargs, default methods, text blocks and lambdas in
// initializers, among the classic members.
class java_corpus_t {
 public:
  explicit java_corpus_t(uint64_t seed, bool modern = false) : seed_(seed), modern_(modern) {}

  // Replaces *out with the next file of the corpus. About one file in
  // seven has CR LF line ends and one in twelve lacks its final line end.
  void next_file(java_source_t* out);

  // Replaces *out with one source file of at least `size` bytes, with line
  // feeds alone and a final line end. With `comment_percent` from 1 to
  // 100, that share of the declarations carries a long comment and method
  // bodies are short: a comment-heavy source. 0 gives the usual mix.
  void large_file(uint32_t size, uint32_t comment_percent, java_source_t* out);

 private:
  uint64_t seed_;                  // the corpus seed
  bool modern_;                    // Java 17 constructs too
  uint32_t index_ = 0;             // files made so far
  std::set<std::string> paths_;    // paths made so far, to keep them unique
};

// Turns the line feeds of `source` into CR LF and moves its marks with them.
void convert_to_crlf(java_source_t* source);

#endif  // FERRULE_BENCH_JAVA_CORPUS_H_
