// Runs the web-platform-tests URL data (urltestdata.json, toascii.json) against the parser.
// The files live beside the checkout in shared/conformance/url (another folder may be
// named in OMB_URL_CONFORMANCE_DIR). Without them the tests fail under CI (CI set and not
// empty) and are skipped elsewhere, saying why.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/environment.h"
#include "url/url.h"
#include "support/locations.h"

namespace omb_desktop::url {
namespace {

std::filesystem::path data_dir() {
  if (auto dir = core::environment_variable("OMB_URL_CONFORMANCE_DIR")) return *dir;
  return std::filesystem::path(OMB_SOURCE_DIR) / ".." / "shared" / "conformance" / "url";
}

bool under_ci() {
  const auto ci = core::environment_variable("CI");
  return ci && !ci->empty();
}

std::string missing_data(const std::filesystem::path& file) {
  return "no URL conformance data at " + file.string() +
         " (the web-platform-tests files belong in shared/conformance/url beside the checkout)";
}

// Fails under CI and skips elsewhere when `file` is missing; a test must stop then.
#define REQUIRE_CONFORMANCE_DATA(file)                               \
  if (!std::filesystem::exists(file)) {                              \
    if (under_ci()) FAIL() << missing_data(file) << "; CI needs it"; \
    GTEST_SKIP() << missing_data(file);                              \
  }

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
  const std::filesystem::path file = data_dir() / "urltestdata.json";
  REQUIRE_CONFORMANCE_DATA(file);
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
      ADD_FAILURE() << where << ": failed with \"" << result->error().message() << "\"";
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

// Hosts for which libidn2 2.3.3, the platform's IDNA library, cannot give the UTS #46 answer:
// it always applies CheckHyphens and the 63-byte label limit, and its Unicode tables predate
// UTS #46 15.1. Any other difference fails the test, and so does a listed host that starts
// to pass, which keeps the list true.
struct KnownDeviation {
  std::string_view input;
  std::string_view reason;
};
constexpr KnownDeviation kKnownDeviations[] = {
    {"a\u2020--", "libidn2 rejects hyphens in the 3rd and 4th position"},
    {"-\u2020", "libidn2 rejects a leading hyphen"},
    {"-x.\u00DF", "libidn2 rejects a leading hyphen"},
    {"x-.\u00DF", "libidn2 rejects a trailing hyphen"},
    {"ab--c.\u00DF", "libidn2 rejects hyphens in the 3rd and 4th position"},
    {"x01234567890123456789012345678901234567890123456789012345678901\u2020", "libidn2 limits labels to 63 bytes"},
    {"x01234567890123456789012345678901234567890123456789012345678901x.\u00DF", "libidn2 limits labels to 63 bytes"},
    {"look\u180Eout.net", "U+180E is ignored since Unicode 15.1, disallowed in libidn2's tables"},
    {"look\u206Bout.net", "U+206B is ignored since Unicode 15.1, disallowed in libidn2's tables"},
    {"\u04C0.com", "U+04C0 is mapped since Unicode 15.1, disallowed in libidn2's tables"},
    {"\U0002F868.com", "U+2F868 maps to U+36FC since Unicode 15.1, disallowed in libidn2's tables"},
    {"\u2183.com", "U+2183 is mapped since Unicode 15.1, disallowed in libidn2's tables"},
    {"\u1E9E.com", "U+1E9E maps to U+00DF since Unicode 15.1, to \"ss\" in libidn2's tables"},
    {"\u1E9E.foo.com", "U+1E9E maps to U+00DF since Unicode 15.1, to \"ss\" in libidn2's tables"},
};

const KnownDeviation* known_deviation(std::string_view input) {
  for (const KnownDeviation& deviation : kKnownDeviations) {
    if (deviation.input == input) return &deviation;
  }
  return nullptr;
}

TEST(UrlConformance, ToAscii) {
  const std::filesystem::path file = data_dir() / "toascii.json";
  REQUIRE_CONFORMANCE_DATA(file);
  simdjson::dom::parser json;
  simdjson::dom::array cases;
  ASSERT_EQ(json.load(file.string()).get(cases), simdjson::SUCCESS);
  int total = 0;
  int passed = 0;
  int deviations = 0;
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
      problem = "failed with \"" + url.error().message() + "\", want " + in_quotes(*output);
    } else if (url->hostname() != *output || url->pathname() != "/x") {
      problem = "got host " + in_quotes(url->hostname()) + " path " + in_quotes(url->pathname()) + ", want " + in_quotes(*output);
    }
    const KnownDeviation* known = known_deviation(input);
    if (problem.empty()) {
      ++passed;
      if (known != nullptr) ADD_FAILURE() << "host " << in_quotes(input) << " now passes: drop it from the list";
    } else if (known != nullptr) {
      ++deviations;
      std::cout << "  known deviation, host " << in_quotes(input) << ": " << problem << " (" << known->reason << ")\n";
    } else {
      ADD_FAILURE() << "host " << in_quotes(input) << ": " << problem;
    }
  }
  std::cout << "toascii.json: " << passed << " of " << total << " passed, " << deviations
            << " known libidn2 deviations\n";
  EXPECT_EQ(passed + deviations, total);
}

}  // namespace
}  // namespace omb_desktop::url
