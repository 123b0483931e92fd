/*
 * Packs each profile's id, name and tier label into one record of a PackedRecords buffer, and
 * rebuilds a Profile from that record on indexing. The three texts are written in one order and
 * must be read back in the same order. profiles_from_json fills the list while the JSON is being
 * read. Into receives each profile with string_view texts that point into the answer and packs it
 * at once, so no view outlives the decode.
 */
#include "client/profile_list.h"

#include "client/decode_in_place.h"
#include "json/stream.h"

#include <tuple>
#include <utility>

namespace omb_desktop::client {

// A packed profile: its id, name and tier label, each as its length and its bytes.
void ProfileList::append(std::string_view id, std::string_view name, std::string_view tier_label) {
  using packed::kMaxLengthBytes;
  // Reserves the most a record can need: at most kMaxLengthBytes of length before each of the
  // three texts, plus the text bytes themselves.
  char* const start =
      records_.reserve(3 * kMaxLengthBytes + id.size() + name.size() + tier_label.size());
  char* out = packed::put_text(start, id);
  out = packed::put_text(out, name);
  out = packed::put_text(out, tier_label);
  // Commits only the bytes actually written, which is fewer than reserved when the lengths need
  // fewer bytes.
  records_.commit(static_cast<std::size_t>(out - start));
}

ProfileList::ProfileList(std::initializer_list<Profile> profiles) {
  for (const auto& profile : profiles) push_back(profile);
}

const Profile ProfileList::operator[](std::size_t index) const {
  const char* in = records_[index].data();
  Profile profile;
  // Reads in the order append wrote, id then name then tier label; changing one order without the
  // other mixes up the fields.
  profile.id = packed::take_text(in);
  profile.name = packed::take_text(in);
  profile.tier_label = packed::take_text(in);
  return profile;
}

bool operator==(const ProfileList& a, const ProfileList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Profiles are compared as rebuilt, so only id, name and tier label count, and the other
    // fields are empty on both sides.
    if (a[i] != b[i]) return false;
  }
  return true;
}

ProfileList profiles_of(const ProfilesResponse& response) {
  ProfileList list;
  for (const auto& profile : response.profiles) list.push_back(profile);
  return list;
}

namespace {

struct Into {
  ProfileList* list;
  [[nodiscard]] BasicProfile<std::string_view> element() const { return {}; }
  void take(const BasicProfile<std::string_view>& profile) const { list->push_back(profile); }
};

// The answer's shape (the keys of ProfilesResponse), with the profiles packed as they are
// read.
struct Profiles {
  json::Each<Into> profiles;
  std::string_view without_profile;
  std::string_view pin_note;
  static constexpr auto fields =
      std::tuple{json::field("profiles", &Profiles::profiles),
                 json::field("without_profile", &Profiles::without_profile),
                 json::field("pin_note", &Profiles::pin_note)};
};

}  // namespace

std::expected<ProfileList, std::string> profiles_from_json(const std::string& text) {
  ProfileList list;
  Profiles shape{{{&list}}, {}, {}};
  auto decoded = decode_in_place(
      text, [&](simdjson::padded_string_view padded) { return json::decode_into(padded, shape); });
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  return list;
}

}  // namespace omb_desktop::client
