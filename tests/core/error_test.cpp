#include "core/error.h"

#include <gtest/gtest.h>

namespace omb_desktop::core {
namespace {

TEST(Error, ReportWithoutCauseIsOneLine) {
  EXPECT_EQ(format_report({"no suitable browser or WebView launcher found on PATH", {}}),
            "Error: no suitable browser or WebView launcher found on PATH\n");
}

TEST(Error, ReportWithOneCauseIndentsByFour) {
  EXPECT_EQ(format_report({"failed to parse config at x.json: expected value at line 1 column 1",
                           {"expected value at line 1 column 1"}}),
            "Error: failed to parse config at x.json: expected value at line 1 column 1\n"
            "\n"
            "Caused by:\n"
            "    expected value at line 1 column 1\n");
}

TEST(Error, ReportNumbersSeveralCausesAndIndentsContinuationLines) {
  EXPECT_EQ(format_report({"top", {"first", "second\nmore"}}),
            "Error: top\n\nCaused by:\n    0: first\n    1: second\n       more\n");
  EXPECT_EQ(format_report({"top", {"one\ntwo"}}), "Error: top\n\nCaused by:\n    one\n    two\n");
}

// Messages carry settings values and answers as they stand ("invalid base URL '{}'"):
// nothing in them may act on the terminal. Controls are written as the terminal browser
// writes them, and only the report's own line feeds break lines.
TEST(Error, ReportWritesControlsAsTheTerminalBrowserDoes) {
  EXPECT_EQ(format_report({"invalid base URL '\x1b]0;owned\x07\x1b[2J\u202e': empty host",
                           {"empty host",
                            "a\rb\x9b"
                            "31m\nmore\x1b"}}),
            "Error: invalid base URL '\uFFFD]0;owned\uFFFD\uFFFD[2J\uFFFD': empty host\n"
            "\n"
            "Caused by:\n"
            "    0: empty host\n"
            "    1: a\uFFFDb\uFFFD31m\n"
            "       more\uFFFD\n");
}

TEST(Error, CauseChainPutsOwnMessageFirst) {
  Cause c{"outer", {"inner"}};
  EXPECT_EQ(c.chain(), (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
}  // namespace omb_desktop::core
