/*
 * Checks that environment_path yields a value only when the variable holds an absolute path for
 * the running platform, while environment_variable returns the raw value or nullopt unchanged.
 */
#include "core/environment.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace omb_desktop::core {
namespace {

using testing::ScopedEnv;

TEST(Environment, PathsCountOnlyWhenTheyAreFullPaths) {
  const std::string full = current_platform() == Platform::Windows ? R"(C:\Data)" : "/data";
  const char* name = "OMB_TEST_FOLDER";
  // Unset, empty, "." and relative values all give nullopt from environment_path, yet the set ones
  // still come back from environment_variable.
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("."), std::optional<std::string>("data"),
        std::optional<std::string>("./data")}) {
    const ScopedEnv env(name, value);
    EXPECT_EQ(environment_path(name), std::nullopt) << value.value_or("unset");
    EXPECT_EQ(environment_variable(name), value);
  }
  const ScopedEnv env(name, full);
  EXPECT_EQ(environment_path(name), full);
  EXPECT_EQ(absolute_path_value(Platform::Linux, "/data"), "/data");
  // Under Windows rules "/data" has no drive or server, so it is not absolute.
  EXPECT_EQ(absolute_path_value(Platform::Windows, "/data"), std::nullopt);
  EXPECT_EQ(absolute_path_value(Platform::Windows, R"(D:\x)"), R"(D:\x)");
}

}  // namespace
}  // namespace omb_desktop::core
