// Micro-benchmarks of the three hot paths of a run, over generated Java
// (bench/java_corpus.h) held in memory:
// - the scanner: java_scanner_t over one large source loaded with
//   lex_t::assign, driven the way the parser drives it;
// - the javadoc parser and writer: javadoc_t::parse and generate over the
//   comments of a comment-heavy source;
// - write_edited_text: one large source with one edit per declaration
//   (regenerated comments replaced, new ones inserted), written to
//   /dev/null through a file stream as rewrite_file does.
// The sources come in LF and CR LF forms (argument 0 and 1). Built with
// -DFERRULE_BENCH=ON; run build/bench/bench/ferrule_micro_bench.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "java_corpus.h"
#include "javadoc/javadoc.h"
#include "output/edit_queue.h"
#include "scan/java_scanner.h"
#include "scan/lex.h"
#include "scan/token.h"

namespace {

const uint32_t large_size = 4 << 20;

// The large source of the scanner and writer benchmarks, made once.
const java_source_t& large_source(bool crlf) {
  static java_source_t sources[2];
  java_source_t& source = sources[crlf ? 1 : 0];
  if (source.text.empty()) {
    java_corpus_t corpus(/*seed=*/7);
    corpus.large_file(large_size, /*comment_percent=*/0, &source);
    if (crlf)
      convert_to_crlf(&source);
  }
  return source;
}

// The comments of a source in which nearly every declaration carries a
// long comment.
const std::vector<std::string>& heavy_comments() {
  static java_source_t source;
  if (source.text.empty()) {
    java_corpus_t corpus(/*seed=*/11);
    corpus.large_file(large_size, /*comment_percent=*/95, &source);
  }
  return source.comments;
}

void BM_ScanLargeSource(benchmark::State& state) {
  const java_source_t& source = large_source(state.range(0) != 0);
  int64_t tokens = 0;
  std::ostringstream errors;
  const bool wide = state.range(1) != 0;
  if (wide && !lex_t::wide_search_available()) {
    state.SkipWithError("no wide search on this processor");
    return;
  }
  for (auto _ : state) {
    lex_t reader;
    reader.use_wide_search(wide);
    reader.assign(source.path, source.text);
    java_scanner_t scanner(&reader, &errors);
    int previous = 0;
    for (;;) {
      int token = scanner.next_token();
      if (token < 0)
        break;
      // As the parser does: the "{" after "class NAME" opens a body.
      if (token == tok_ident && (previous == tok_class || previous == tok_interface))
        scanner.expect_body();
      previous = token;
      ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.text.size()));
  state.counters["tokens"] = benchmark::Counter(
      static_cast<double>(tokens), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScanLargeSource)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"crlf", "wide"})
    ->Unit(benchmark::kMillisecond);

void BM_JavadocParse(benchmark::State& state) {
  const std::vector<std::string>& comments = heavy_comments();
  size_t bytes = 0;
  for (const std::string& comment : comments)
    bytes += comment.size();
  std::vector<javadoc_problem_t> problems;
  for (auto _ : state) {
    for (const std::string& comment : comments) {
      javadoc_t doc;
      problems.clear();
      benchmark::DoNotOptimize(doc.parse(comment, &problems));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * comments.size()));
}
BENCHMARK(BM_JavadocParse)->Unit(benchmark::kMillisecond);

// A parsed comment with the tags a check would hand to generate.
struct parsed_comment_t {
  javadoc_t doc;
  param_write_map params;
  javadoc_tag_t return_tag;
  named_tag_set throws;
};

void BM_JavadocGenerate(benchmark::State& state) {
  const std::vector<std::string>& comments = heavy_comments();
  std::vector<parsed_comment_t> parsed(comments.size());
  for (size_t i = 0; i < comments.size(); ++i) {
    parsed_comment_t& p = parsed[i];
    p.doc.parse(comments[i], nullptr);
    int32_t position = 0;
    for (const javadoc_named_tag_t& tag : p.doc.param_tags())
      p.params.push_back(param_entry(position++, tag));
    p.return_tag = p.doc.return_tag();
    p.throws = p.doc.throws_tags();
  }
  std::string out;
  size_t written = 0;
  for (auto _ : state) {
    for (const parsed_comment_t& p : parsed) {
      p.doc.generate(/*indent=*/1, &out, p.params, p.return_tag, p.throws,
                     /*is_new=*/false);
      written += out.size();
    }
    benchmark::DoNotOptimize(written);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * parsed.size()));
  state.SetBytesProcessed(static_cast<int64_t>(written));
}
BENCHMARK(BM_JavadocGenerate)->Unit(benchmark::kMillisecond);

void BM_WriteEditedText(benchmark::State& state) {
  const java_source_t& source = large_source(state.range(0) != 0);
  lex_t reader;
  reader.assign(source.path, source.text);
  // One edit per declaration, as the checks queue them: a comment in the
  // fixed layout in place of each existing one, a new one in front of each
  // declaration without.
  edit_queue_t edits;
  size_t comment = 0;
  uint32_t previous_end = 0;
  for (const corpus_mark_t& mark : source.marks) {
    bool is_comment = mark.to > mark.from;
    if (mark.from < previous_end ||
        (is_comment && (source.text.compare(mark.from, 3, "/**") != 0 ||
                        source.text[mark.to] != '/'))) {
      state.SkipWithError("a declaration mark is out of place");
      return;
    }
    previous_end = mark.to + 1;
    text_edit_t edit;
    edit.from = mark.from;
    edit.to = mark.to;
    if (is_comment) {
      edit.text = source.comments[comment++];
      edit.text.insert(edit.text.size() - 2, "\t * @param key FIX ME: param\n\t ");
    } else {
      edit.text = "/**\n\t * FIX ME: missing javadoc\n\t */\n\t";
    }
    edits.append(std::move(edit));
  }
  std::ofstream out("/dev/null", std::ios::binary);
  for (auto _ : state) {
    state.PauseTiming();
    edit_queue_t queue = edits;
    state.ResumeTiming();
    write_edited_text(out, reader.text(), &queue);
    out.flush();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.text.size()));
  state.counters["edits"] = static_cast<double>(edits.size());
}
BENCHMARK(BM_WriteEditedText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
