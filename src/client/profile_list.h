#pragma once
// The profiles of the chooser, held compactly: the site may list any number of them, so
// each is kept as a packed record (packed_records.h) of what the chooser shows and selects
// by, its id, name and tier label, and nothing else of the answer.
#include "client/packed_records.h"
#include "client/records.h"

#include <cstddef>
#include <expected>
#include <initializer_list>
#include <string>
#include <string_view>

namespace omb_desktop::client {

class ProfileList {
 public:
  ProfileList() = default;
  ProfileList(std::initializer_list<Profile> profiles);

  [[nodiscard]] std::size_t size() const noexcept { return records_.size(); }
  [[nodiscard]] bool empty() const noexcept { return records_.empty(); }
  // The profile at `index` (< size()) with its id, name and tier label; its other fields
  // keep their empty values.
  [[nodiscard]] const Profile operator[](std::size_t index) const;

  template <class Text>
  void push_back(const BasicProfile<Text>& profile) {
    append(profile.id, profile.name, profile.tier_label);
  }

  friend bool operator==(const ProfileList& a, const ProfileList& b);

 private:
  void append(std::string_view id, std::string_view name, std::string_view tier_label);

  PackedRecords records_;
};

// The profiles of a `/api/v1/profiles` answer, in its order.
[[nodiscard]] ProfileList profiles_of(const ProfilesResponse& response);

// The same list straight from the JSON text of the answer, or the error that
// decode_record<ProfilesResponse> gives, without building the records: each profile is
// read, packed and forgotten. Reads `text` in place when it has kDecodeSlack bytes of
// spare capacity.
[[nodiscard]] std::expected<ProfileList, std::string> profiles_from_json(const std::string& text);

}  // namespace omb_desktop::client
