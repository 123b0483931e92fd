#include "process/registry.h"

#include "support/private_registry.h"

#include <gtest/gtest.h>

namespace omb_desktop::process {
namespace {

using testing::PrivateRegistry;

TEST(RegistryWindows, TheDefaultTextOfTheUsersAndTheMachinesKeyAsStored) {
  PrivateRegistry registry;
  ASSERT_TRUE(registry.valid());
  const std::string key = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\omb-probe.exe)";
  const std::string user = "C:\\Gr\u00fc\u00dfe \u6771\u4eac\\probe.exe";
  ASSERT_TRUE(registry.set_default(RegistryRoot::CurrentUser, key, user));
  ASSERT_TRUE(registry.set_default(RegistryRoot::LocalMachine, key,
                                   R"(%ProgramFiles%\Probe\probe.exe)", true));
  EXPECT_EQ(registry_default_value(RegistryRoot::CurrentUser, key),
            (RegistryText{.text = user, .expandable = false}));
  // Not expanded here: the caller expands from the environment it is given.
  EXPECT_EQ(registry_default_value(RegistryRoot::LocalMachine, key),
            (RegistryText{.text = R"(%ProgramFiles%\Probe\probe.exe)", .expandable = true}));

  // A missing key, a key without a text as its default value, a NUL in the key's name.
  EXPECT_EQ(registry_default_value(RegistryRoot::CurrentUser, key + "-missing"), std::nullopt);
  ASSERT_TRUE(registry.set_default_number(RegistryRoot::CurrentUser, key + "-number", 7));
  EXPECT_EQ(registry_default_value(RegistryRoot::CurrentUser, key + "-number"), std::nullopt);
  EXPECT_EQ(registry_default_value(RegistryRoot::CurrentUser, key + std::string(1, '\0') + "x"),
            std::nullopt);
  ASSERT_TRUE(registry.set_default(RegistryRoot::CurrentUser, key + "-empty", ""));
  EXPECT_EQ(registry_default_value(RegistryRoot::CurrentUser, key + "-empty"),
            (RegistryText{.text = "", .expandable = false}));
}

}  // namespace
}  // namespace omb_desktop::process
