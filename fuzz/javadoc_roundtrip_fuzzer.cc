// Fuzz target: the javadoc comment parser and writer. The bytes, without
// their carriage returns, are the body of a comment "/**" + bytes + "*/".
// Properties: parsing writes one message line per counted problem; a
// comment whose parse did not stop early (and left no {@code} open), written back with its own
// entries (parameters numbered in key order), parsed again and written
// again, comes out the same, and its second parse finds no problem of the
// named tags, merged repeats and <pre> blocks included. Finally a simple
// comment equals a generated one with the same description and no tags.

#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "javadoc/javadoc.h"

namespace {

constexpr size_t max_input = 1 << 14;

// Writes `doc` back with its own entries, parameters in key order.
std::string write_back(javadoc_t* doc, int indent) {
  param_write_map params;
  int32_t position = 0;
  for (const javadoc_named_tag_t& t : doc->param_tags())
    params.push_back(param_entry(position++, t));
  std::string out;
  doc->generate(indent, &out, params, doc->return_tag(), doc->throws_tags(), /*is_new=*/false);
  return out;
}

bool ends_with_close(const std::string& text, int indent) {
  std::string close(static_cast<size_t>(indent), '\t');
  close += "*/";
  return text.size() >= close.size() && text.compare(text.size() - close.size(), close.size(), close) == 0;
}

void check_round_trip(const std::string& body) {
  std::string source = "/**";
  source += body;
  source += "*/";
  javadoc_t doc;
  std::vector<javadoc_problem_t> problems;
  int32_t count = doc.parse(source, &problems);
  fuzz_require(count >= 0 && static_cast<size_t>(count) == problems.size(),
               "the parse result is not the number of problems");
  for (const javadoc_problem_t& p : problems)
    fuzz_require(p.at < source.size() && source[p.at] == '@', "a problem is not placed at an \"@\"");
  if (doc.stopped_early() || doc.code_left_open())  // the check leaves it as written
    return;
  for (int indent : {0, 2}) {
    std::string first = write_back(&doc, indent);
    fuzz_require(first.compare(0, 4, "/**\n") == 0, "a written comment does not start with \"/**\"");
    fuzz_require(ends_with_close(first, indent), "a written comment does not end with the indent and \"*/\"");
    fuzz_require(first.find('\r') == std::string::npos, "a written comment holds a carriage return");
    javadoc_t again;
    std::vector<javadoc_problem_t> again_problems;
    again.parse(first, &again_problems);
    fuzz_require(!again.stopped_early(), "a written comment stops the parse early");
    for (const javadoc_problem_t& p : again_problems)
      fuzz_require(p.kind != javadoc_problem_kind_t::tag_repeated &&
                       p.kind != javadoc_problem_kind_t::tag_empty,
                   "a written comment has problems in its named tags");
    std::string second = write_back(&again, indent);
    fuzz_require(first == second, "writing a written comment again changes it");
  }
}

void check_simple_comment(const std::string& body) {
  for (int indent : {0, 1}) {
    std::string simple;
    generate_simple_comment(indent, body, &simple);
    javadoc_t doc(body);
    std::string generated;
    doc.generate(indent, &generated, param_write_map(), javadoc_tag_t(), named_tag_set(),
                 /*is_new=*/true);
    fuzz_require(simple == generated,
                 "a simple comment differs from a generated one without tags");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silence_standard_streams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > max_input)
    return 0;
  std::string body = drop_carriage_returns(std::string_view(reinterpret_cast<const char*>(data), size));
  check_round_trip(body);
  check_simple_comment(body);
  return 0;
}
