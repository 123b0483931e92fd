/*
 * Checks ProfileList, which keeps only what the chooser needs from each profile: an element read
 * back equals a Profile with just its id, name and tier label set, whatever else the source had.
 * The second test builds the list straight from JSON text and compares it with decoding
 * ProfilesResponse and calling profiles_of. The inputs include a large list, an empty list and
 * faulty answers.
 */
#include "client/profile_list.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace omb_desktop::client {
namespace {

Profile profile(std::string id, std::string name, std::string tier_label) {
  Profile p;
  p.id = std::move(id);
  p.name = std::move(name);
  p.tier_label = std::move(tier_label);
  return p;
}

TEST(ProfileList, KeepsWhatTheChooserShowsAndSelectsBy) {
  Profile full = profile("kids", "Kids \u00B7 small", "Under 12");
  full.avatar = "https://a/k.png";
  full.tier = "junior";
  full.simplified = full.search = full.needs_pin = true;
  // Two default profiles in the middle check that empty entries are kept in their place, neither
  // skipped nor merged.
  const ProfileList list{full, Profile{}, Profile{}, profile("teen", "Teen", "")};
  ASSERT_EQ(list.size(), 4u);
  // The avatar, tier and flags set on full do not come back; only the id, name and tier label
  // survive.
  EXPECT_EQ(list[0], profile("kids", "Kids \u00B7 small", "Under 12"));
  EXPECT_EQ(list[1], Profile{});
  EXPECT_EQ(list[2], Profile{});
  EXPECT_EQ(list[3], profile("teen", "Teen", ""));
}

// Read straight from the text, the profiles are those of the record, or the reading fails
// with the same message.
TEST(ProfileList, StraightFromTheTextAsThroughTheRecord) {
  std::string many = R"({"pin_note": "n", "profiles": [)";
  for (int i = 0; i < 3000; ++i) {
    // Ids repeat: where i % 500 is below 300 the id is "p0", otherwise "p" followed by i, so i =
    // 0..299 and 500..799 all share "p0"; needs_pin alternates with the parity of i.
    fmt::format_to(std::back_inserter(many), R"({}{{"id": "p{}", "name": "N", "needs_pin": {}}})",
                   i > 0 ? "," : "", i % 500 < 300 ? 0 : i, i % 2 ? "true" : "false");
  }
  many += "]}";
  const std::string texts[] = {
      R"({"profiles": [{"id": "kids", "name": "Kids", "avatar": "a", "tier": "t",
          "tier_label": "Under 12", "simplified": true, "search": false, "needs_pin": true},
          {}, {"id": "k\u00e9\\d"}], "without_profile": "w", "pin_note": "p", "other": {"x": [1]}})",
      many,
      R"({"profiles": []})",
      "{}",
      R"({"profiles": [{"id": null}]})",
      R"({"profiles": [{"id": "a"}, {"search": 1}]})",
      R"({"profiles": [{"id": "a", "id": "b"}]})",
      R"({"profiles": {}})",
      R"({"without_profile": 3})",
      R"({"profiles": [{}]}{})",
  };
  for (const auto& text : texts) {
    const auto record = decode_record<ProfilesResponse>(text);
    const auto direct = profiles_from_json(text);
    ASSERT_EQ(record.has_value(), direct.has_value()) << text;
    if (record) {
      EXPECT_EQ(profiles_of(*record), *direct) << text;
      // The sizes must match too, so repeated ids and empty profiles are not collapsed on the
      // direct path.
      EXPECT_EQ(direct->size(), record->profiles.size());
    } else {
      EXPECT_EQ(record.error(), direct.error()) << text;
    }
  }
}

}  // namespace
}  // namespace omb_desktop::client
