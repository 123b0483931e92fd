/*
 * Tests apply_overrides, which edits a DesktopConfig in place from a SettingsOverrides. Only the
 * fields that are given are replaced. base_url is taken as typed, profile is trimmed and a blank
 * profile removes it, tv can only turn the mode on, and each window side is raised on its own to
 * at least 480 by 360.
 */
#include "config/overrides.h"

#include <gtest/gtest.h>

namespace omb_desktop::config {
namespace {

TEST(Overrides, EachGivenOverrideReplacesItsFieldAndNothingElseChanges) {
  DesktopConfig stored;
  stored.base_url = "https://stored.example";
  stored.profile = "kid";
  stored.window.width = 300;  // a stored small size stays as it is unless overridden
  stored.window.height = 200;
  stored.eco_mode = true;

  struct Case {
    const char* name;
    SettingsOverrides overrides;
    DesktopConfig want;
  };
  // with() copies stored and applies one edit, so each expected value differs from stored only in
  // the field that case overrides.
  auto with = [&](auto change) {
    DesktopConfig c = stored;
    change(c);
    return c;
  };
  const Case cases[] = {
      {"none", {}, stored},
      {"url as typed", {.base_url = "  https://other.example/ "}, with([](DesktopConfig& c) {
         c.base_url = "  https://other.example/ ";
       })},
      {"profile trimmed", {.profile = "  adult "}, with([](DesktopConfig& c) {
         c.profile = "adult";
       })},
      {"blank profile removes it", {.profile = " \t "}, with([](DesktopConfig& c) {
         c.profile.reset();
       })},
      {"tv", {.tv = true}, with([](DesktopConfig& c) { c.tv_mode = true; })},
      {"width raised", {.width = 100}, with([](DesktopConfig& c) { c.window.width = 480; })},
      {"height raised", {.height = 0}, with([](DesktopConfig& c) { c.window.height = 360; })},
      {"both kept", {.width = 2560, .height = 1440}, with([](DesktopConfig& c) {
         c.window = {2560, 1440, std::nullopt, std::nullopt, false};
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopConfig settings = stored;
    // apply_overrides changes settings in place. The comparison covers the whole record, so any
    // stray change to another field would fail the case.
    apply_overrides(settings, c.overrides);
    EXPECT_EQ(settings, c.want);
  }
  // Without --tv a stored TV mode stays on.
  DesktopConfig tv = stored;
  tv.tv_mode = true;
  apply_overrides(tv, SettingsOverrides{});
  // An unset tv leaves the stored value alone, so the override can switch TV mode on but never
  // off.
  EXPECT_TRUE(tv.tv_mode);
}

}  // namespace
}  // namespace omb_desktop::config
