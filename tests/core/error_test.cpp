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

TEST(Error, CauseChainPutsOwnMessageFirst) {
  Cause c{"outer", {"inner"}};
  EXPECT_EQ(c.chain(), (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
}  // namespace omb_desktop::core
