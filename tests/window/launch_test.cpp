/*
 * Tests three launch steps: how command-line overrides change the stored settings, whether Linux
 * has a display server to open a window on, and how the window process's end becomes success or an
 * error. Each test builds its inputs inline and checks the result or the error's kind, message and
 * causes. The first test also checks which platforms take the single-instance lock.
 */
#include "window/launch.h"

#include "window/launcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace omb_desktop::window {
namespace {

// One settings object goes through three calls, so each step starts from what the step before it
// left.
TEST(ApplyLaunchOverrides, SizesAreRaisedTvIsKeptAndNothingElseChanges) {
  config::DesktopConfig settings;
  settings.window.width = 300;  // a stored small size stays as it is without overrides
  settings.tv_mode = true;
  const auto before = settings;
  apply_launch_overrides(settings, LaunchOptions{});
  EXPECT_EQ(settings, before);

  LaunchOptions options;
  options.width = 100;
  options.height = 0;
  settings.tv_mode = false;
  options.tv = true;
  apply_launch_overrides(settings, options);
  // Overrides are raised to a floor: width 100 becomes 480 and height 0 becomes 360. The stored
  // 300 in the first step was not raised because no override was given.
  EXPECT_EQ(settings.window.width, 480u);
  EXPECT_EQ(settings.window.height, 360u);
  EXPECT_TRUE(settings.tv_mode);

  options = LaunchOptions{};
  options.width = 2560;
  apply_launch_overrides(settings, options);
  EXPECT_EQ(settings.window.width, 2560u);
  // This call gives no height, so the 360 written by the previous call stays.
  EXPECT_EQ(settings.window.height, 360u);
  EXPECT_TRUE(settings.tv_mode);  // a run without --tv leaves TV mode on
  // Linux takes the single-instance lock and Windows does not.
  EXPECT_TRUE(uses_single_instance_lock(core::Platform::Linux));
  EXPECT_FALSE(uses_single_instance_lock(core::Platform::Windows));
}

TEST(CheckGraphicalSession, LinuxNeedsADisplayServerOthersAlwaysHaveOne) {
  using core::Platform;
  using Env = std::optional<std::string>;
  struct Case {
    Platform platform;
    Env display;
    Env wayland;
    bool ok;
  };
  const Case cases[] = {
      {Platform::Linux, ":0", std::nullopt, true},
      {Platform::Linux, std::nullopt, "wayland-0", true},
      {Platform::Linux, "", "wayland-0", true},
      {Platform::Linux, std::nullopt, std::nullopt, false},
      {Platform::Linux, "", "", false},  // set but empty is unset
      {Platform::MacOS, std::nullopt, std::nullopt, true},
      {Platform::Windows, "", std::nullopt, true},
  };
  for (const Case& c : cases) {
    // Labels a failing case with both variables, showing "(unset)" for a missing one.
    SCOPED_TRACE(c.display.value_or("(unset)") + " " + c.wayland.value_or("(unset)"));
    const auto checked = check_graphical_session(c.platform, c.display, c.wayland);
    // ASSERT stops the iteration on a mismatch, so error() below is read only when a failure is
    // expected.
    ASSERT_EQ(checked.has_value(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(checked.error().kind, WindowError::Kind::NoGraphicalSession);
      EXPECT_EQ(checked.error().message(),
                "no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set");
      EXPECT_TRUE(checked.error().causes().empty());
    }
  }
}

TEST(JudgeWindowEnd, OnlyAClean0ExitOrAnUnknownEndIsSuccess) {
  struct Case {
    std::optional<process::ChildEnd> end;
    std::string error;  // empty: success
  };
  const Case cases[] = {
      {process::ChildEnd{.signalled = false, .code = 0}, ""},
      {std::nullopt, ""},  // the wait failed: nothing is known against the window
      {process::ChildEnd{.signalled = false, .code = 1}, "'chromium' exited with status 1"},
      {process::ChildEnd{.signalled = false, .code = 255}, "'chromium' exited with status 255"},
      {process::ChildEnd{.signalled = true, .code = 6}, "'chromium' was ended by signal 6"},
  };
  for (const Case& c : cases) {
    const auto judged = judge_window_end("chromium", c.end);
    // A success maps to the empty string, so one comparison checks both outcomes.
    EXPECT_EQ(judged ? "" : judged.error().message(), c.error);
    if (!judged) {
      EXPECT_TRUE(judged.error().causes().empty());
    }
  }
}

}  // namespace
}  // namespace omb_desktop::window
