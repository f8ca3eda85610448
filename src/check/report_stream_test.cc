#include "check/report_stream.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Characters, texts, numbers and flushes all land in the text, in order;
// clearing empties it and a later check starts from nothing.
TEST(ReportStream, CollectsWritesUntilCleared) {
  report_stream_t report;
  EXPECT_EQ(report.text(), "");
  report << '\t' << "there are " << 12 << " occurences" << std::string(" of X") << '\n';
  report.write("ab\0c", 4);
  report.flush();
  EXPECT_TRUE(report.good());
  EXPECT_EQ(report.text(), std::string("\tthere are 12 occurences of X\nab\0c", 34));
  report.clear_text();
  EXPECT_EQ(report.text(), "");
  report.setstate(std::ios::badbit);
  report.clear_text();
  EXPECT_TRUE(report.good());
  report << "next";
  EXPECT_EQ(report.text(), "next");
}

}  // namespace
