/*
 * Tests DesktopConfig's text form and its round trip through files. It covers the fixed encoded
 * layout, the reading rules and their error texts, loading profiles that cannot be sent as none,
 * the 1 MiB limit on save, and clamp_window_size. Each test works in its own TempDir, so files
 * never carry over from one test to the next. Errors are checked by kind and by the whole "failed
 * to … config at <path>: <cause>" message, and for parse and size failures also by causes().
 */
#include "config/desktop_config.h"

#include "config/default_file.h"
#include "core/file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <future>

namespace omb_desktop::config {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(DesktopConfig, DefaultsAreWrittenInTheFixedLayout) {
  // Pins the field order, the two-space indent, null for every unset optional and the single
  // trailing newline.
  EXPECT_EQ(encode(DesktopConfig{}), kDefaultFile);
}

TEST(DesktopConfig, TheInteractiveSwitchIsWrittenOnlyWhenOn) {
  DesktopConfig on;
  on.tui_interactive = true;
  std::string expected(kDefaultFile);
  // The expected text differs from the defaults in exactly one line. eco_mode gains a comma and
  // tui_interactive follows it, which shows the key is written last and only when on.
  expected.replace(expected.find("  \"eco_mode\": false\n"),
                   std::string_view("  \"eco_mode\": false\n").size(),
                   "  \"eco_mode\": false,\n  \"tui_interactive\": true\n");
  EXPECT_EQ(encode(on), expected);
  // Decoding that text gives back the same record, so the extra key survives a round trip.
  auto decoded = decode(expected);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, on);
  // Written as false by hand, it reads as off and is left out of the next save.
  auto off = decode(R"({"tui_interactive": false})");
  ASSERT_TRUE(off.has_value());
  EXPECT_EQ(encode(*off), kDefaultFile);
  // A non-boolean value is refused rather than being read as on.
  EXPECT_FALSE(decode(R"({"tui_interactive": "yes"})").has_value());
}

TEST(DesktopConfig, SaveThenLoadKeepsEveryFieldAndEscapesStrings) {
  TempDir dir;
  DesktopConfig c;
  // The quote, backslash and newline must be escaped on save and restored on load. The profile
  // carries a two-byte UTF-8 letter that must be written raw, not escaped.
  c.base_url = "https://example.org/a \"b\"\\\n";
  c.profile = "kid\xC3\xA9";
  c.tv_mode = true;
  // The aggregate order is width, height, x, y, maximized. The negative x shows that positions are
  // signed.
  c.window = {1600, 900, -20, 4000, true};
  c.preferred_browser = "/opt/browser";
  c.eco_mode = true;
  c.tui_interactive = true;
  // Both parent folders are missing, so the save must create them.
  const auto path = dir / "nested" / "deeper" / "desktop.json";
  ASSERT_TRUE(c.save_to(path).has_value());
  const std::string text = read_file(path);
  // Each special character becomes a two-character escape: quote as \", backslash as \\, newline
  // as \n.
  EXPECT_NE(text.find("\"base_url\": \"https://example.org/a \\\"b\\\"\\\\\\n\""),
            std::string::npos);
  EXPECT_NE(text.find("\"profile\": \"kid\xC3\xA9\""), std::string::npos);
  EXPECT_TRUE(text.ends_with("}\n") && !text.ends_with("\n\n"));
  auto loaded = DesktopConfig::load_from(path);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
  EXPECT_EQ(*loaded, c);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(DesktopConfig, MissingOrBlankFileGivesDefaultsAndCreatesNothing) {
  TempDir dir;
  const auto missing = dir / "sub" / "desktop.json";
  // A missing file is not an error, and loading creates nothing on disk, not even the parent
  // folder.
  auto loaded = DesktopConfig::load_from(missing);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, DesktopConfig{});
  EXPECT_FALSE(std::filesystem::exists(dir / "sub"));
  // Empty text, whitespace alone and an empty object all read as the defaults.
  for (std::string_view blank : {"", "  \n\n \t", "{}", " {} \n"}) {
    write_file(dir / "blank.json", blank);
    auto b = DesktopConfig::load_from(dir / "blank.json");
    ASSERT_TRUE(b.has_value()) << blank;
    EXPECT_EQ(*b, DesktopConfig{});
  }
}

TEST(DesktopConfig, ReadingRules) {
  TempDir dir;
  const auto path = dir / "desktop.json";
  auto load = [&](std::string_view text) {
    write_file(path, text);
    return DesktopConfig::load_from(path);
  };

  // Fields that are not given keep their defaults, so height stays 800 while width becomes 1600.
  // Unknown keys are skipped whatever their value, nested arrays and objects included.
  auto partial = load(R"({"window": {"width": 1600}, "profile": null, "other": {"a": [1, {}]}})");
  ASSERT_TRUE(partial.has_value()) << partial.error().message();
  DesktopConfig expected;
  expected.window.width = 1600;
  EXPECT_EQ(*partial, expected);

  // Empty strings are kept as read rather than being replaced by defaults, and a width of 0 does
  // not fail the load.
  auto loose = load(R"({"base_url": "", "profile": "", "window": {"width": 0}})");
  ASSERT_TRUE(loose.has_value());
  EXPECT_EQ(loose->base_url, "");
  EXPECT_EQ(loose->profile, "");

  // Nested arrays under an unknown key: the root object is the first level.
  auto deep = [](std::size_t levels) {
    // Levels count the root object as level 1. For example, deep(3) is {"x":[[]]}, which has two
    // arrays.
    return "{\"x\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
  };
  auto deepest = load(deep(1024));
  EXPECT_TRUE(deepest.has_value()) << deepest.error().message();
  // deep(1025) opens 1024 arrays. The prefix {"x": fills columns 1 to 5, so the 1024th bracket
  // (level 1025) sits at column 1029. far_too_deep fails at that same column, so parsing stops
  // there.
  const std::string too_deep = deep(1025);
  const std::string far_too_deep = deep(50001);

  struct Bad {
    std::string_view text;
    std::string_view cause;
  };
  // Positions point just past the offending token. In {"a": 1, "a": 2}, the value 2 after the
  // repeated key sits at column 15.
  const Bad bad[] = {
      // No key twice in one object, known or not, at either level.
      {R"({"a": 1, "a": 2})", "duplicate field `a` at line 1 column 15"},
      {R"({"window": {"z": [], "z": {}}})", "duplicate field `z` at line 1 column 27"},
      {too_deep, "recursion limit exceeded at line 1 column 1029"},
      {far_too_deep, "recursion limit exceeded at line 1 column 1029"},
      {R"({"tv_mode": "yes"})", "invalid type: string, expected a boolean at line 1 column 13"},
      {R"({"base_url": null})", "invalid type: null, expected a string at line 1 column 14"},
      {R"({"window": {"width": -5}})",
       "invalid value: -5, expected an unsigned 32-bit integer at line 1 column 22"},
      {R"({"window": {"x": 2147483648}})",
       "invalid value: 2147483648, expected a 32-bit integer at line 1 column 18"},
      {"{\"eco_mode\": true,\n \"eco_mode\": false}",
       "duplicate field `eco_mode` at line 2 column 14"},
      {"{} {}", "trailing characters at line 1 column 4"},
      {"{\n  \"profile\": \"a\",\n  \"tv_mode\": \n}", "expected value at line 4 column 1"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
  };
  // Every case is a Parse error whose cause appears both at the end of the message and as the only
  // entry of causes().
  for (const auto& b : bad) {
    auto r = load(b.text);
    ASSERT_FALSE(r.has_value()) << b.text.substr(0, 80);
    EXPECT_EQ(r.error().kind, ConfigError::Kind::Parse);
    EXPECT_EQ(r.error().message(),
              "failed to parse config at " + path.string() + ": " + std::string(b.cause));
    EXPECT_EQ(r.error().causes(), std::vector<std::string>{std::string(b.cause)});
  }

  // Bad UTF-8 is reported as a read failure, not a parse failure, so the bytes are rejected before
  // any JSON is examined.
  auto invalid_utf8 = load("{\"profile\": \"\xFF\"}");
  ASSERT_FALSE(invalid_utf8.has_value());
  EXPECT_EQ(invalid_utf8.error().message(),
            "failed to read config at " + path.string() + ": stream did not contain valid UTF-8");
}

// A profile that no request may carry (one an earlier version took from a site's list,
// say) is no profile: the file still loads, so every job still starts.
TEST(DesktopConfig, AProfileThatCannotBeSentLoadsAsNone) {
  TempDir dir;
  const auto path = dir / "desktop.json";
  // The JSON escapes decode to a newline and to the DEL control character. Each of these profiles
  // loads as nullopt while the rest of the file still applies, as tv_mode shows.
  const std::string unusable[] = {"kid; admin=1", "kid\\nx", "a\\u007f", "kid 1",
                                  std::string(300, 'p')};
  for (const auto& profile : unusable) {
    write_file(path, R"({"profile": ")" + profile + R"(", "tv_mode": true})");
    auto loaded = DesktopConfig::load_from(path);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
    EXPECT_EQ(loaded->profile, std::nullopt) << profile;
    EXPECT_TRUE(loaded->tv_mode);
  }
  // Blank ones are loaded as they stand (blank means none), usable ones too, untrimmed.
  for (const std::string profile : {"", "  ", " kids "}) {
    write_file(path, R"({"profile": ")" + profile + R"("})");
    auto loaded = DesktopConfig::load_from(path);
    ASSERT_TRUE(loaded.has_value());
    // Kept byte for byte, leading and trailing spaces included.
    EXPECT_EQ(loaded->profile, profile);
  }
}

// What the reader would refuse is never written: a record whose file would pass 1 MiB
// (controls are written as six-byte escapes) fails, and the file keeps its old text.
TEST(DesktopConfig, ASaveTheReaderWouldRefuseIsNotWritten) {
  TempDir dir;
  const auto path = dir / "desktop.json";
  write_file(path, "{}");
  DesktopConfig c;
  // Each \x01 is written as a six-byte escape, so 200 KiB of them encodes to 1,228,800 bytes. That
  // is over the 1,048,576-byte limit even though the string itself is smaller.
  c.base_url = std::string(200 << 10, '\x01');
  auto saved = c.save_to(path);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().kind, ConfigError::Kind::Write);
  EXPECT_EQ(saved.error().message(),
            "failed to write config at " + path.string() + ": file is larger than 1 MiB");
  // The failed save leaves the old text in place, and the next check shows no temporary file is
  // left in the folder.
  EXPECT_EQ(read_file(path), "{}");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
  // Up to the limit it is written, and read back.
  c.base_url.clear();
  // encode(c) with an empty base_url is the fixed overhead. Filling the rest with one-byte 'a's
  // makes the file exactly kMaxSmallFileBytes long, the largest size that still saves and loads.
  c.base_url.assign(core::kMaxSmallFileBytes - encode(c).size(), 'a');
  ASSERT_TRUE(c.save_to(path).has_value());
  EXPECT_EQ(read_file(path).size(), core::kMaxSmallFileBytes);
  auto loaded = DesktopConfig::load_from(path);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
  EXPECT_EQ(*loaded, c);
}

TEST(DesktopConfig, UnknownKeysAreDroppedBySave) {
  TempDir dir;
  const auto path = dir / "desktop.json";
  write_file(path, R"({"future": 1, "eco_mode": true})");
  auto loaded = DesktopConfig::load_from(path);
  ASSERT_TRUE(loaded.has_value());
  // Saving writes only the known fields, so an unknown key read from the file is lost.
  ASSERT_TRUE(loaded->save_to(path).has_value());
  EXPECT_EQ(read_file(path).find("future"), std::string::npos);
}

TEST(DesktopConfig, BareFileNameSavesIntoTheCurrentFolder) {
  TempDir dir;
  auto saved = [&] {
    // The relative name is saved while in_dir is alive, and the check below finds the file in dir,
    // which shows a name with an empty parent path is written there.
    const testing::InFolder in_dir(dir.path());
    return DesktopConfig{}.save_to("desktop.json");
  }();
  ASSERT_TRUE(saved.has_value()) << saved.error().message();
  EXPECT_EQ(read_file(dir / "desktop.json"), kDefaultFile);
}

TEST(DesktopConfig, ClampWindowSizeRaisesEachSideOnItsOwn) {
  const struct {
    WindowSize in;
    WindowSize out;
  } cases[] = {
      {{0, 0}, {480, 360}},      {{479, 359}, {480, 360}},
      {{480, 360}, {480, 360}},  {{100, 1000}, {480, 1000}},
      {{2560, 10}, {2560, 360}}, {{UINT32_MAX, UINT32_MAX}, {UINT32_MAX, UINT32_MAX}},
  };
  // Each side is raised to its minimum of 480 by 360 independently, and values at or above the
  // minimum, even UINT32_MAX, come back unchanged.
  for (const auto& c : cases) {
    EXPECT_EQ(clamp_window_size(c.in), c.out) << c.in.width << "x" << c.in.height;
  }
}

}  // namespace
}  // namespace omb_desktop::config
