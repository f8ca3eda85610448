#include "scan/lex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "scan/char_class.h"
#include "support/test_support.h"

namespace {

// Reads every character left, one "<c>@<offset>:<line>" per character,
// with a line feed shown as "\n".
std::string drain(lex_t* lex) {
  std::string out;
  char c;
  while (lex->get(&c) == 0) {
    if (c == '\n')
      out += "\\n";
    else
      out += c;
    out += '@';
    out += std::to_string(lex->last_offset());
    out += ':';
    out += std::to_string(lex->line());
    out += ' ';
  }
  return out;
}

TEST(Lex, NewReaderIsEmpty) {
  lex_t lex;
  char c = 'x';
  EXPECT_EQ(lex.get(&c), -1);
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(lex.line(), 1);
  EXPECT_EQ(lex.last_offset(), 0u);
  EXPECT_EQ(lex.file_name(), "");
  std::string out;
  lex.copy_range(0, 0, &out);
  EXPECT_EQ(out, "");
}

TEST(Lex, DeliversEveryByteButCarriageReturns) {
  static const struct {
    const char* name;
    std::string input;
    std::string expected;  // drain() of the whole text
  } cases[] = {
      {"empty", "", ""},
      {"last byte a carriage return: a line end", "a\r", "a@0:1 \\n@1:2 "},
      {"only carriage returns: each a line end", "\r\r", "\\n@0:2 \\n@1:3 "},
      {"carriage returns before a line feed are dropped", "a\r\r\nb", "a@0:1 \\n@3:2 b@4:2 "},
      {"CR LF line ends", "a\r\nb\r\n", "a@0:1 \\n@2:2 b@3:2 \\n@5:3 "},
      {"a lone carriage return ends its line", "a\rb", "a@0:1 \\n@1:2 b@2:2 "},
      {"NUL and high bytes", std::string("\0\x80\xff", 3),
       std::string("\0@0:1 \x80@1:1 \xff@2:1 ", 18)},
  };
  for (const auto& c : cases) {
    lex_t lex;
    lex.assign("T.java", c.input);
    EXPECT_EQ(lex.size(), c.input.size()) << c.name;
    EXPECT_EQ(drain(&lex), c.expected) << c.name;
    char ch;
    EXPECT_EQ(lex.get(&ch), -1) << c.name;
  }
}

TEST(Lex, UngetAfterLineFeedStepsTheLineBack) {
  lex_t lex;
  lex.assign("T.java", "a\r\nb");
  char c;
  ASSERT_EQ(lex.get(&c), 0);
  ASSERT_EQ(lex.get(&c), 0);
  EXPECT_EQ(c, '\n');
  EXPECT_EQ(lex.line(), 2);
  lex.unget();
  EXPECT_EQ(lex.line(), 1);
  EXPECT_EQ(lex.last_offset(), 2u);  // unget leaves last alone
  ASSERT_EQ(lex.get(&c), 0);
  EXPECT_EQ(c, '\n');
  EXPECT_EQ(lex.line(), 2);
  EXPECT_EQ(lex.last_offset(), 2u);
  ASSERT_EQ(lex.get(&c), 0);
  EXPECT_EQ(c, 'b');
  lex.unget();
  EXPECT_EQ(lex.line(), 2);  // a "b" put back changes no line
  ASSERT_EQ(lex.get(&c), 0);
  EXPECT_EQ(c, 'b');
  EXPECT_EQ(lex.last_offset(), 3u);
}

// The state of a reader as its users see it: the last result and
// character, the line, the last offset, and every character still to come.
std::string reader_state(lex_t* lex, int result, char c) {
  std::string out = std::to_string(result);
  if (result == 0)
    out += c == '\n' ? std::string("\\n") : std::string(1, c);
  out += " line " + std::to_string(lex->line()) + " last " +
         std::to_string(lex->last_offset()) + " rest ";
  return out + drain(lex);
}

// Texts and sets for the run-skipping operations: carriage returns alone,
// in CR LF and at the end, line feeds inside and outside the set, and the
// end of the text inside a run.
const std::string run_texts[] = {
    "", "\r", "\r\r", "x\r", "*", "ab*cd", "a\r\nb\r\n*", "\r\r*\r",
    "\n\n*\n", "ab\rc d", "a\rb\n\rc", "\r\n\r\n", "  \t\v\f x",
    std::string("a\0b*", 4),
    // Longer than the 16-byte steps of the search, with members, line
    // feeds and carriage returns on both sides of every step boundary.
    std::string(15, 'x') + "a" + std::string(16, ' ') + "\n" + std::string(14, 'y') +
        "\r\n" + "b" + std::string(20, '\t') + "*\r" + std::string(17, 'z') + "\r",
    std::string(40, ' ') + "\n\n \r\n\v\f" + std::string(30, '\n') + "q" + std::string(33, ' '),
    std::string(47, 'x') + "\r\r\r",
    // Nesting: openers and closers inside and across the steps.
    "f(a, {b}) { x = (y); }\r\n\"s\" 'c' / z)",
    std::string(13, ' ') + "(({\r\n{" + std::string(9, 'a') + "}}))" + std::string(17, '\n') +
        ")})\"" + std::string(20, '(') + std::string(21, ')') + "}"};

struct run_set_t {
  const char* name;
  lex_byte_set_t set;
};

const run_set_t run_sets[] = {
    {"star", lex_byte_set("*")},
    {"line feed", lex_byte_set("\n")},
    {"letters a b", lex_byte_set("ab")},
    {"line feed and a", lex_byte_set("\na")},
    {"all but white space", lex_byte_set_except(" \t\n\v\f")},
    {"carriage return asked for", lex_byte_set("\r*")},
    {"nothing", lex_byte_set("")},
    {"seven members", lex_byte_set("{}()\"'/")},
    {"eight members with the line feed", lex_byte_set("abxyz*\n\t")},
    {"nine members", lex_byte_set(";,{}()\"'/")},
    {"all but two", lex_byte_set_except(" ")},
    {"all but nine", lex_byte_set_except(" \t\n\v\fxyzq")},
};

TEST(Lex, ByteSetsNeverHoldTheCarriageReturn) {
  EXPECT_TRUE(lex_byte_set("*\n").has('\n'));
  EXPECT_TRUE(lex_byte_set("*").has('*'));
  EXPECT_FALSE(lex_byte_set("*").has('\n'));
  EXPECT_FALSE(lex_byte_set("\r").has('\r'));
  EXPECT_FALSE(lex_byte_set_except(" ").has('\r'));
  EXPECT_FALSE(lex_byte_set_except(" ").has(' '));
  EXPECT_TRUE(lex_byte_set_except(" ").has('\xff'));
  EXPECT_TRUE(lex_byte_set_except(" ").has('\0'));
  // A set of one member knows it.
  EXPECT_EQ(lex_byte_set("*").single, '*');
  EXPECT_EQ(lex_byte_set("\r\n").single, '\n');
  EXPECT_EQ(lex_byte_set("ab").single, -1);
  EXPECT_EQ(lex_byte_set("").single, -1);
  // One to eight members, or all bytes but two to eight (the carriage
  // return among them), are also searched 16 bytes at a time.
  EXPECT_EQ(lex_byte_set("ab").probe_count, 2);
  EXPECT_TRUE(lex_byte_set("ab").probes_are_members);
  EXPECT_EQ(lex_byte_set("abcdefgh").probe_count, 8);
  EXPECT_EQ(lex_byte_set("abcdefghi").probe_count, 0);
  EXPECT_EQ(lex_byte_set("*").probe_count, 1);
  EXPECT_EQ(lex_byte_set_except(" \t\n\v\f").probe_count, 6);
  EXPECT_FALSE(lex_byte_set_except(" \t\n\v\f").probes_are_members);
  EXPECT_EQ(lex_byte_set_except("").probe_count, 0);  // all but the CR
}

// A set given by a byte class is the set of its bytes written out, probes
// and all.
TEST(Lex, ByteSetOfAClassIsTheSetOfItsBytes) {
  auto same = [](const lex_byte_set_t& a, const lex_byte_set_t& b) {
    return std::equal(std::begin(a.kind), std::end(a.kind), std::begin(b.kind)) &&
           a.single == b.single && a.probe_count == b.probe_count &&
           a.probes_are_members == b.probes_are_members &&
           std::memcmp(a.probes, b.probes, sizeof a.probes) == 0 &&
           a.has_nibbles == b.has_nibbles &&
           std::memcmp(a.nibble_low, b.nibble_low, sizeof a.nibble_low) == 0 &&
           std::memcmp(a.nibble_high, b.nibble_high, sizeof a.nibble_high) == 0;
  };
  static const struct {
    const char* name;
    lex_byte_set_t of_class;
    lex_byte_set_t written_out;
  } cases[] = {
      {"word characters", lex_byte_set_if(is_word_char),
       lex_byte_set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_")},
      {"not white space", lex_byte_set_if([](char c) { return !is_space(c); }),
       lex_byte_set_except(" \t\n\v\f")},
      {"white space", lex_byte_set_if(is_space), lex_byte_set(" \t\n\v\f")},
      {"digits", lex_byte_set_if(is_digit), lex_byte_set("0123456789")},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(same(c.of_class, c.written_out)) << c.name;
  EXPECT_FALSE(same(lex_byte_set_if(is_digit), lex_byte_set("012345678"))) << "compares all";
}

// The nibble tables of a set tell every byte's membership, and the line
// feed apart when it is no member; a set whose members need more than
// seven distinct masks of low halves has none.
TEST(Lex, NibbleTablesClassifyEveryByte) {
  auto word_char = [](char c) { return is_word_char(c) || c == '$' || (c & 0x80) != 0; };
  const lex_byte_set_t word_chars = lex_byte_set_if(word_char);
  std::vector<std::pair<std::string, const lex_byte_set_t*>> sets;
  for (const run_set_t& s : run_sets)
    sets.emplace_back(s.name, &s.set);
  sets.emplace_back("word characters, 0x80 up", &word_chars);
  for (const auto& [name, set] : sets) {
    ASSERT_TRUE(set->has_nibbles) << name;
    for (int b = 0; b < 256; ++b) {
      const uint8_t bits = set->nibble_low[b & 15] & set->nibble_high[b >> 4];
      const char c = static_cast<char>(b);
      EXPECT_EQ((bits & lex_byte_set_t::nibble_members) != 0, set->has(c)) << name << " " << b;
      EXPECT_EQ((bits & lex_byte_set_t::nibble_line_feed) != 0, c == '\n' && !set->has(c))
          << name << " " << b;
    }
  }
  // Seven distinct masks fit, eight do not.
  EXPECT_TRUE(lex_byte_set("\x01\x12\x23\x34\x45\x56\x67\x87").has_nibbles);
  const lex_byte_set_t eight = lex_byte_set("\x01\x12\x23\x34\x45\x56\x67\x78");
  EXPECT_FALSE(eight.has_nibbles);
  EXPECT_EQ(eight.nibble_low[1] | eight.nibble_high[0], 0);
}

// Both ways of searching: the wide one where the processor has it, and
// the narrow one.
std::vector<bool> search_widths() {
  std::vector<bool> widths = {false};
  if (lex_t::wide_search_available())
    widths.push_back(true);
  return widths;
}

// get_next_of leaves the reader exactly as repeated calls of get would,
// from every starting point of every text, searching either way.
TEST(Lex, GetNextOfIsGetUntilAStop) {
  for (bool wide : search_widths()) {
  for (const std::string& text : run_texts) {
    for (const run_set_t& s : run_sets) {
      for (size_t skip = 0; skip <= text.size(); ++skip) {
        lex_t fast, slow;
        fast.use_wide_search(wide);
        fast.assign("T.java", text);
        slow.assign("T.java", text);
        char c = 0;
        for (size_t i = 0; i < skip; ++i) {
          fast.get(&c);
          slow.get(&c);
        }
        char fast_c = '?';
        int fast_r = fast.get_next_of(s.set, &fast_c);
        char slow_c = '?';
        int slow_r;
        do {
          slow_r = slow.get(&slow_c);
        } while (slow_r == 0 && !s.set.has(slow_c));
        EXPECT_EQ(reader_state(&fast, fast_r, fast_c),
                  reader_state(&slow, slow_r, slow_c))
            << s.name << (wide ? ", wide," : "") << " after " << skip << " gets of \"" << text
            << "\"";
        if (fast_r != 0) {
          EXPECT_EQ(fast_c, '?') << s.name << ": " << text;
        }
      }
    }
  }
  }
}

// get_next_of_nested leaves the reader as get_next_of called until a stop
// that is no opener and no closer, or a closer that takes the level to 0,
// with the openers and closers counted on the way.
TEST(Lex, GetNextOfNestedCountsWhatItPassesOver) {
  struct nested_set_t {
    const char* name;
    lex_byte_set_t stops, openers, closers;
  };
  static const nested_set_t sets[] = {
      {"a block", lex_byte_set("{}()\"'/"), lex_byte_set("{("), lex_byte_set("})")},
      {"parentheses and x", lex_byte_set("()x"), lex_byte_set("("), lex_byte_set(")")},
      {"braces and the line feed", lex_byte_set("{}\n"), lex_byte_set("{"), lex_byte_set("}")},
  };
  for (bool wide : search_widths()) {
  for (const std::string& text : run_texts) {
    for (const nested_set_t& s : sets) {
      for (int start_level : {1, 3}) {
        for (size_t skip = 0; skip <= text.size(); ++skip) {
          lex_t fast, slow;
          fast.use_wide_search(wide);
          fast.assign("T.java", text);
          slow.assign("T.java", text);
          char c = 0;
          for (size_t i = 0; i < skip; ++i) {
            fast.get(&c);
            slow.get(&c);
          }
          int fast_level = start_level;
          char fast_c = '?';
          int fast_r = fast.get_next_of_nested(s.stops, s.openers, s.closers, &fast_level, &fast_c);
          int slow_level = start_level;
          char slow_c = '?';
          int slow_r;
          for (;;) {
            slow_r = slow.get_next_of(s.stops, &slow_c);
            if (slow_r != 0)
              break;
            if (s.openers.has(slow_c)) {
              ++slow_level;
              continue;
            }
            if (s.closers.has(slow_c) && --slow_level != 0)
              continue;
            break;
          }
          std::string what = std::string(s.name) + (wide ? ", wide," : "") + " from level " +
                             std::to_string(start_level) + " after " + std::to_string(skip) +
                             " gets of \"" + text + "\"";
          EXPECT_EQ(fast_level, slow_level) << what;
          EXPECT_EQ(reader_state(&fast, fast_r, fast_c), reader_state(&slow, slow_r, slow_c))
              << what;
        }
      }
    }
  }
  }
}

// The state get_next_of leaves, and the one repeated calls of get leave,
// after `skip` gets from the start of `text`.
std::pair<std::string, std::string> get_next_of_both_ways(const std::string& text,
                                                          const lex_byte_set_t& set, bool wide,
                                                          size_t skip) {
  lex_t fast, slow;
  fast.use_wide_search(wide);
  fast.assign("T.java", text);
  slow.assign("T.java", text);
  char c = 0;
  for (size_t i = 0; i < skip; ++i) {
    fast.get(&c);
    slow.get(&c);
  }
  char fast_c = '?';
  const int fast_r = fast.get_next_of(set, &fast_c);
  char slow_c = '?';
  int slow_r;
  do {
    slow_r = slow.get(&slow_c);
  } while (slow_r == 0 && !set.has(slow_c));
  return {reader_state(&fast, fast_r, fast_c), reader_state(&slow, slow_r, slow_c)};
}

// The state get_next_of_before leaves, and the one repeated calls of get
// leave, after `skip` gets from the start of `text`.
std::pair<std::string, std::string> get_next_of_before_both_ways(const std::string& text,
                                                                 const lex_byte_set_t& set,
                                                                 char follower, bool wide,
                                                                 size_t skip) {
  lex_t fast, slow;
  fast.use_wide_search(wide);
  fast.assign("T.java", text);
  slow.assign("T.java", text);
  char c = 0;
  for (size_t i = 0; i < skip; ++i) {
    fast.get(&c);
    slow.get(&c);
  }
  char fast_c = '?';
  const int fast_r = fast.get_next_of_before(set, follower, &fast_c);
  char slow_c = '?';
  int slow_r;
  for (;;) {
    slow_r = slow.get(&slow_c);
    if (slow_r != 0)
      break;
    if (!set.has(slow_c))
      continue;
    const uint32_t next = slow.position();
    if (next == slow.size() || slow.data()[next] == follower || slow.data()[next] == '\r')
      break;
  }
  return {reader_state(&fast, fast_r, fast_c), reader_state(&slow, slow_r, slow_c)};
}

// get_next_of_before delivers the first member followed by the follower,
// a carriage return or the end, and leaves the reader as get would.
TEST(Lex, GetNextOfBeforeStopsOnlyBeforeTheFollower) {
  const std::string texts[] = {"a*b**/c", "* x*\r\n*/", "**", "*\n*", "/*/ */"};
  for (bool wide : search_widths()) {
    for (const std::string& text : texts) {
      for (const std::string& t : {text, std::string(40, ' ') + text, text + std::string(40, 'x')}) {
        for (size_t skip = 0; skip <= t.size(); ++skip) {
          for (const run_set_t& s : run_sets) {
            const auto [fast, slow] = get_next_of_before_both_ways(t, s.set, '/', wide, skip);
            ASSERT_EQ(fast, slow) << s.name << (wide ? ", wide" : "") << " after " << skip
                                  << " gets of \"" << t << "\"";
          }
        }
      }
    }
  }
}

// At the edges of the 16- and 32-byte steps of the searches: a stop at
// every offset of the first steps, from starts on both sides of a step's
// edge, texts ending inside a step, line feeds before the stop in every
// step, and CR LF split between two steps (the CR the last byte of one,
// the line feed the first of the next).
TEST(Lex, SearchesAgreeAtEveryOffsetOfAStep) {
  const lex_byte_set_t sets[] = {lex_byte_set("*"), lex_byte_set_except(" \t\n\v\f"),
                                 lex_byte_set("{}()\"'/"), lex_byte_set("\n*")};
  const lex_byte_set_t openers = lex_byte_set("{(");
  const lex_byte_set_t closers = lex_byte_set("})");
  for (bool wide : search_widths()) {
    for (size_t length : {15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 66, 96, 97}) {
      for (size_t stop = 0; stop <= length; ++stop) {
        std::string feeds(length, ' ');
        for (size_t i = stop % 7; i < length; i += 7)
          feeds[i] = '\n';
        std::string split(length, ' ');
        for (size_t edge : {16, 32, 48, 64, 96}) {
          if (edge < length)
            split.replace(edge - 1, 2, "\r\n");
        }
        std::string nested(length, 'x');
        nested[length - 1 - stop % length] = ')';
        nested[stop % length] = '(';
        std::vector<std::string> texts = {feeds, split, nested};
        for (std::string& text : texts) {
          if (stop < length)
            text[stop] = text[stop] == '(' ? '(' : '*';
        }
        for (const std::string& text : texts) {
          for (size_t skip : {0, 1, 2, 15, 16, 17, 31, 32, 33}) {
            if (skip > length)
              continue;
            for (const lex_byte_set_t& set : sets) {
              const auto [fast, slow] = get_next_of_both_ways(text, set, wide, skip);
              ASSERT_EQ(fast, slow) << (wide ? "wide" : "narrow") << ", stop at " << stop
                                    << " after " << skip << " gets of \"" << text << "\"";
              // Before a follower: a blank, in every step and at its edges.
              const auto [fast_before, slow_before] =
                  get_next_of_before_both_ways(text, set, ' ', wide, skip);
              ASSERT_EQ(fast_before, slow_before)
                  << (wide ? "wide" : "narrow") << ", before a blank, stop at " << stop
                  << " after " << skip << " gets of \"" << text << "\"";
            }
            // Nested: the level counted over the pairs of the text.
            lex_t fast, slow;
            fast.use_wide_search(wide);
            fast.assign("T.java", text);
            slow.assign("T.java", text);
            char c = 0;
            for (size_t i = 0; i < skip; ++i) {
              fast.get(&c);
              slow.get(&c);
            }
            int fast_level = 1;
            char fast_c = '?';
            const int fast_r =
                fast.get_next_of_nested(sets[2], openers, closers, &fast_level, &fast_c);
            int slow_level = 1;
            char slow_c = '?';
            int slow_r;
            for (;;) {
              slow_r = slow.get_next_of(sets[2], &slow_c);
              if (slow_r != 0 || (!openers.has(slow_c) && !closers.has(slow_c)))
                break;
              slow_level += openers.has(slow_c) ? 1 : -1;
              if (slow_level == 0)
                break;
            }
            ASSERT_EQ(fast_level, slow_level) << text;
            ASSERT_EQ(reader_state(&fast, fast_r, fast_c), reader_state(&slow, slow_r, slow_c))
                << (wide ? "wide" : "narrow") << ", nested after " << skip << " gets of \""
                << text << "\"";
          }
        }
      }
    }
  }
}

// A run of carriage returns that no line feed follows becomes line feeds
// when the text is taken, found either way: lone ones and runs at every
// offset of the first 32-byte steps, runs across a step's edge, CR LF
// split between two steps, and a run at the end of the text.
TEST(Lex, LoneCarriageReturnsBecomeLineFeedsAtEveryOffset) {
  auto expected_text = [](std::string text) {
    for (size_t i = 0; i < text.size();) {
      if (text[i] != '\r') {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < text.size() && text[end] == '\r')
        ++end;
      if (end == text.size() || text[end] != '\n')
        text.replace(i, end - i, end - i, '\n');
      i = end;
    }
    return text;
  };
  std::vector<std::string> texts;
  for (size_t length : {31, 32, 33, 34, 63, 64, 65, 66, 97}) {
    for (size_t at = 0; at < length; ++at) {
      for (const char* run : {"\r", "\r\r", "\r\n", "\r\r\n", "\n\r"}) {
        std::string text(length, 'x');
        text.replace(at, std::min(std::strlen(run), length - at), run,
                     std::min(std::strlen(run), length - at));
        texts.push_back(text);
        // With CR LF line ends all around it.
        for (size_t i = 0; i + 1 < length; i += 9) {
          if (i + 1 < at || i > at + 3)
            text.replace(i, 2, "\r\n");
        }
        texts.push_back(text);
      }
    }
  }
  for (bool wide : search_widths()) {
    for (const std::string& text : texts) {
      lex_t lex;
      lex.use_wide_search(wide);
      lex.assign("T.java", text);
      const std::string want = expected_text(text);
      ASSERT_EQ(std::string(lex.text()), want) << (wide ? "wide: " : "narrow: ") << text;
      ASSERT_EQ(lex.text_is_stored(), want == text) << text;
    }
  }
}

// take_run appends what get delivers while it belongs to the set, and
// leaves the reader as get followed by unget leaves it at the first
// character that does not; take_plain_run does the same where no carriage
// return ends the run.
TEST(Lex, TakeRunIsGetThenUngetAtTheEnd) {
  for (const std::string& text : run_texts) {
    for (const run_set_t& s : run_sets) {
      for (size_t skip = 0; skip <= text.size(); ++skip) {
        lex_t fast, slow;
        fast.assign("T.java", text);
        slow.assign("T.java", text);
        char c = 0;
        for (size_t i = 0; i < skip; ++i) {
          fast.get(&c);
          slow.get(&c);
        }
        std::string fast_run = "<";
        fast.take_run(s.set, &fast_run);
        std::string slow_run = "<";
        while (slow.get(&c) == 0) {
          if (!s.set.has(c)) {
            slow.unget();
            break;
          }
          slow_run += c;
        }
        EXPECT_EQ(fast_run, slow_run) << s.name << ": " << text;
        EXPECT_EQ(reader_state(&fast, 1, 0), reader_state(&slow, 1, 0))
            << s.name << " after " << skip << " gets of \"" << text << "\"";
        if (s.set.has('\n'))
          continue;
        // The same run as a view of the text, unless a carriage return
        // ends it: then nothing is taken.
        // (The readers above are drained: `taken` takes the run anew.)
        lex_t plain, untouched, taken;
        for (lex_t* lex : {&plain, &untouched, &taken}) {
          lex->assign("T.java", text);
          for (size_t i = 0; i < skip; ++i)
            lex->get(&c);
        }
        std::string taken_run;
        taken.take_run(s.set, &taken_run);
        const uint32_t at = plain.position();
        std::string_view run;
        if (plain.take_plain_run(s.set, &run)) {
          EXPECT_EQ(run, std::string_view(slow_run).substr(1)) << s.name << ": " << text;
          EXPECT_EQ(run.data(), plain.text().data() + at) << s.name << ": " << text;
          EXPECT_EQ(reader_state(&plain, 1, 0), reader_state(&taken, 1, 0))
              << s.name << " after " << skip << " gets of \"" << text << "\"";
        } else {
          EXPECT_EQ(reader_state(&plain, 1, 0), reader_state(&untouched, 1, 0))
              << s.name << ": " << text;
          size_t stop = at;
          while (stop < text.size() && s.set.has(text[stop]))
            ++stop;
          EXPECT_TRUE(stop < text.size() && text[stop] == '\r') << s.name << ": " << text;
        }
      }
    }
  }
}

TEST(Lex, CopyRangeDropsCarriageReturnsOnly) {
  lex_t lex;
  lex.assign("T.java", std::string("/**\r\n * a\0b\r\n */\r\nx", 19));
  static const struct {
    uint32_t from, to;
    std::string expected;
  } cases[] = {
      {0, 15, std::string("/**\n * a\0b\n */", 14)},
      {0, 0, "/"},
      {3, 4, "\n"},
      {3, 3, ""},
      {5, 4, ""},     // from > to: nothing
      {17, 100, "\nx"},  // cut at the end of the text
      {19, 25, ""},   // beyond the end
  };
  for (const auto& c : cases) {
    std::string out = "<";
    lex.copy_range(c.from, c.to, &out);
    EXPECT_EQ(out.substr(0, 1), "<") << c.from << ".." << c.to;
    EXPECT_EQ(out.substr(1), c.expected) << c.from << ".." << c.to;
  }
}

TEST(Lex, PrintPositionWritesNameAndLine) {
  lex_t lex;
  lex.assign("dir/T.java", "a\n\nb");
  char c;
  while (lex.get(&c) == 0) {
  }
  std::ostringstream out;
  lex.print_position(out);
  EXPECT_EQ(out.str(), "dir/T.java, 3 : ");
}

TEST(Lex, OpenLoadsTheWholeFile) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  // NUL bytes inside and at the very end: all 15 bytes are loaded.
  std::string bytes("class A {\r\n}\0\xff\0", 15);
  std::string path = dir.write("A.java", bytes);
  lex_t lex;
  std::ostringstream err;
  ASSERT_EQ(lex.open(path, err), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(lex.file_name(), path);
  EXPECT_EQ(lex.size(), bytes.size());
  EXPECT_EQ(std::string(lex.data(), lex.size()), bytes);
  EXPECT_EQ(lex.line(), 1);

  lex_t empty;
  ASSERT_EQ(empty.open(dir.write("E.java", ""), err), 0);
  char c;
  EXPECT_EQ(empty.get(&c), -1);
  EXPECT_EQ(empty.size(), 0u);
}

TEST(Lex, NamesThatAreNoRegularFileCannotBeOpened) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  std::string fifo = dir.path() + "/F.java";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string names[] = {dir.path() + "/Missing.java", dir.path(), fifo,
                               "/dev/null", ""};
  for (const auto& name : names) {
    lex_t lex;
    std::ostringstream err;
    EXPECT_EQ(lex.open(name, err), -2) << name;
    EXPECT_EQ(err.str(), "lex_t: cannot open file \"" + name + "\"\n") << name;
    EXPECT_EQ(lex.file_name(), "") << name;
    EXPECT_EQ(lex.size(), 0u) << name;
  }
}

// A file replaced (renamed over) while its lock is awaited: the file the
// name then refers to is read, and its status is the one kept.
TEST(Lex, LockedOpenReadsTheFileThatReplacedTheAwaitedOne) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.write("A.java", "class Old {}\n");
  const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  lex_t lex;
  std::ostringstream err;
  int result = -1;
  std::thread reader([&] { result = lex.open(path, err, lex_lock_t::exclusive); });
  // The reader waits for the lock meanwhile (or, if it comes late, opens
  // the new file at once: it reads the same either way).
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const std::string replacement = dir.write("A.java.tmp", "class New {}\n");
  ASSERT_EQ(rename(replacement.c_str(), path.c_str()), 0);
  ASSERT_EQ(::close(holder), 0);
  reader.join();
  ASSERT_EQ(result, 0) << err.str();
  EXPECT_EQ(std::string(lex.data(), lex.size()), "class New {}\n");
  struct stat now;
  ASSERT_EQ(stat(path.c_str(), &now), 0);
  EXPECT_TRUE(lex.identity() == file_identity_of(now));
  EXPECT_EQ(lex.status().st_ino, now.st_ino);
  EXPECT_EQ(lex.status().st_mode, now.st_mode);
  EXPECT_FALSE(lex.opened_through_link());
  EXPECT_GE(lex.held_fd(), 0);
}

// A name that is a symbolic link loads the file at the end of its chain,
// and says so; a locked file stays held until the next open.
TEST(Lex, OpenThroughALinkReadsItsTarget) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string target = dir.write("A.java", "class A {}\n");
  const std::string link = dir.path() + "/L.java";
  ASSERT_EQ(symlink("A.java", link.c_str()), 0);
  std::ostringstream err;
  for (lex_lock_t lock : {lex_lock_t::none, lex_lock_t::shared, lex_lock_t::exclusive}) {
    lex_t lex;
    ASSERT_EQ(lex.open(link, err, lock), 0) << err.str();
    EXPECT_TRUE(lex.opened_through_link());
    EXPECT_EQ(std::string(lex.data(), lex.size()), "class A {}\n");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(lex.status().st_ino, st.st_ino);
    EXPECT_EQ(lex.held_fd() >= 0, lock != lex_lock_t::none);
    ASSERT_EQ(lex.open(target, err, lock), 0);
    EXPECT_FALSE(lex.opened_through_link());
  }
  EXPECT_EQ(err.str(), "");
}

TEST(Lex, RefusesFilesOfFourGibibytes) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path = dir.write("Huge.java", "");
  // A sparse file: it takes no room on the disk.
  ASSERT_EQ(truncate(path.c_str(), 1LL << 32), 0);
  lex_t lex;
  std::ostringstream err;
  EXPECT_EQ(lex.open(path, err), -2);
  EXPECT_EQ(err.str(),
            "lex_t: file \"" + path + "\" is too large (4 GiB or more)\n");
  EXPECT_EQ(lex.file_name(), "");
  EXPECT_EQ(lex.size(), 0u);
}

// Replays a script of read results: a positive n delivers the next n bytes
// of the real file, 0 the end, a negative value fails with that errno.
struct scripted_read_t {
  std::vector<long> script;
  size_t next = 0;

  static long read(void* context, int fd, char* buffer, uint32_t count) {
    auto* self = static_cast<scripted_read_t*>(context);
    if (self->next == self->script.size())
      return ::read(fd, buffer, count);
    long step = self->script[self->next++];
    if (step < 0) {
      errno = static_cast<int>(-step);
      return -1;
    }
    return ::read(fd, buffer, std::min<uint32_t>(count, step));
  }
};

TEST(Lex, ShortAndInterruptedReads) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path = dir.write("A.java", "0123456789");
  static const struct {
    const char* name;
    std::vector<long> script;
    std::string text;
  } cases[] = {
      {"pieces", {3, 3, 3, 3}, "0123456789"},
      {"interrupted", {-EINTR, 4, -EINTR}, "0123456789"},
      {"the file ends early", {4, 0}, "0123"},
      {"ends at once", {0}, ""},
  };
  for (const auto& c : cases) {
    scripted_read_t reads{c.script};
    lex_t lex;
    std::ostringstream err;
    ASSERT_EQ(lex.open(path, {scripted_read_t::read, &reads}, err), 0) << c.name;
    EXPECT_EQ(err.str(), "") << c.name;
    EXPECT_EQ(std::string(lex.data(), lex.size()), c.text) << c.name;
  }
}

TEST(Lex, FailingReadRefusesTheFile) {
  temp_dir_t dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path = dir.write("A.java", "0123456789");
  scripted_read_t reads{{4, -EIO}};
  lex_t lex;
  std::ostringstream err;
  EXPECT_EQ(lex.open(path, {scripted_read_t::read, &reads}, err), -2);
  EXPECT_EQ(err.str(), "lex_t: cannot read file \"" + path +
                            "\": Input/output error\n");
  EXPECT_EQ(lex.file_name(), "");
  EXPECT_EQ(lex.size(), 0u);
}

// A file in /sys reports a length of a page and holds a few bytes.
TEST(Lex, FileShorterThanItsReportedLength) {
  const char* path = "/sys/devices/system/cpu/online";
  struct stat st;
  if (stat(path, &st) != 0 || st.st_size <= 64)
    GTEST_SKIP() << path << " is not available here";
  std::ifstream in(path, std::ios::binary);
  std::string expected((std::istreambuf_iterator<char>(in)),
                       std::istreambuf_iterator<char>());
  lex_t lex;
  std::ostringstream err;
  ASSERT_EQ(lex.open(path, err), 0);
  EXPECT_LT(lex.size(), static_cast<uint32_t>(st.st_size));
  EXPECT_EQ(std::string(lex.data(), lex.size()), expected);
}

}  // namespace
