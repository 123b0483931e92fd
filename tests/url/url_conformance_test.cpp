// Runs the web-platform-tests URL data (urltestdata.json, toascii.json) against the parser.
// The files live beside the checkout in shared/conformance/url; without them the tests
// are skipped.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "url/url.h"

namespace omb_desktop::url {
namespace {

const std::filesystem::path kDataDir = std::filesystem::path(OMB_SOURCE_DIR) / ".." / "shared" / "conformance" / "url";

// `prefix` and `text`, or nothing when the text is absent or empty (as search and hash).
std::string prefixed(char prefix, std::optional<std::string_view> text) {
  std::string out;
  if (text && !text->empty()) {
    out += prefix;
    out += *text;
  }
  return out;
}

std::string port_of(const Url& url) {
  return url.port() ? std::to_string(*url.port()) : std::string();
}

std::string in_quotes(std::string_view text) {
  std::string out(1, '"');
  out += text;
  out += '"';
  return out;
}

// Describes every difference between `url` and the expected record; empty when none.
std::string compare(const Url& url, simdjson::dom::object expected) {
  std::string diff;
  const auto check = [&](const char* field, const std::string& actual) {
    std::string_view want;
    if (expected[field].get(want) != simdjson::SUCCESS) return;
    if (actual != want) diff += std::string(" ") + field + "=" + in_quotes(actual) + " (want " + in_quotes(want) + ")";
  };
  check("href", std::string(url.href()));
  check("protocol", std::string(url.scheme()) + ":");
  check("username", std::string(url.username()));
  check("password", std::string(url.password()));
  check("host", std::string(url.host()));
  check("hostname", std::string(url.hostname()));
  check("port", port_of(url));
  check("pathname", std::string(url.pathname()));
  check("search", prefixed('?', url.query()));
  check("hash", prefixed('#', url.fragment()));
  check("origin", url.origin());
  return diff;
}

TEST(UrlConformance, UrlTestData) {
  const std::filesystem::path file = kDataDir / "urltestdata.json";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no conformance data at " << file;
  simdjson::dom::parser json;
  simdjson::dom::array cases;
  ASSERT_EQ(json.load(file.string()).get(cases), simdjson::SUCCESS);
  int total = 0;
  int passed = 0;
  for (simdjson::dom::element entry : cases) {
    simdjson::dom::object test;
    if (entry.get(test) != simdjson::SUCCESS) continue;  // a comment
    ++total;
    std::string_view input;
    ASSERT_EQ(test["input"].get(input), simdjson::SUCCESS);
    std::optional<std::string_view> base_text;
    if (std::string_view b; test["base"].get(b) == simdjson::SUCCESS) base_text = b;
    bool expect_failure = false;
    if (test["failure"].get(expect_failure) != simdjson::SUCCESS) expect_failure = false;

    std::optional<std::expected<Url, ParseError>> result;
    if (base_text) {
      const std::expected<Url, ParseError> base = parse(*base_text);
      result = base ? parse(input, *base) : std::expected<Url, ParseError>(std::unexpected(base.error()));
    } else {
      result = parse(input);
    }
    const std::string where = "input " + in_quotes(input) + (base_text ? " base " + in_quotes(*base_text) : "");
    if (expect_failure) {
      if (*result) {
        ADD_FAILURE() << where << ": expected failure, got " << in_quotes((*result)->href());
      } else {
        ++passed;
      }
      continue;
    }
    if (!*result) {
      ADD_FAILURE() << where << ": failed with \"" << result->error().description << "\"";
      continue;
    }
    const std::string diff = compare(**result, test);
    if (diff.empty()) {
      ++passed;
    } else {
      ADD_FAILURE() << where << ":" << diff;
    }
  }
  std::cout << "urltestdata.json: " << passed << " of " << total << " passed\n";
  EXPECT_EQ(passed, total);
}

TEST(UrlConformance, ToAscii) {
  const std::filesystem::path file = kDataDir / "toascii.json";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no conformance data at " << file;
  simdjson::dom::parser json;
  simdjson::dom::array cases;
  ASSERT_EQ(json.load(file.string()).get(cases), simdjson::SUCCESS);
  int total = 0;
  int passed = 0;
  for (simdjson::dom::element entry : cases) {
    simdjson::dom::object test;
    if (entry.get(test) != simdjson::SUCCESS) continue;
    ++total;
    std::string_view input;
    ASSERT_EQ(test["input"].get(input), simdjson::SUCCESS);
    std::optional<std::string_view> output;
    if (std::string_view o; test["output"].get(o) == simdjson::SUCCESS) output = o;

    const std::expected<Url, ParseError> url = parse("https://" + std::string(input) + "/x");
    std::string problem;
    if (!output) {
      if (url) problem = "expected failure, got host " + in_quotes(url->hostname());
    } else if (!url) {
      problem = "failed with \"" + url.error().description + "\", want " + in_quotes(*output);
    } else if (url->hostname() != *output || url->pathname() != "/x") {
      problem = "got host " + in_quotes(url->hostname()) + " path " + in_quotes(url->pathname()) + ", want " + in_quotes(*output);
    }
    if (problem.empty()) {
      ++passed;
    } else {
      ADD_FAILURE() << "host " << in_quotes(input) << ": " << problem;
    }
  }
  std::cout << "toascii.json: " << passed << " of " << total << " passed\n";
  EXPECT_EQ(passed, total);
}

}  // namespace
}  // namespace omb_desktop::url
