#pragma once
// The ten catalogue sections, in the order of the tab bar.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace omb_desktop::tui {

enum class TabKind : std::uint8_t {
  Home,
  Films,
  Channels,
  Books,
  Audiobooks,
  RadioDrama,
  Music,
  Art,
  Objects,
  Search,
};

inline constexpr std::size_t kTabCount = 10;

// The sections in tab-bar order.
inline constexpr TabKind kAllTabs[kTabCount] = {
    TabKind::Home,       TabKind::Films, TabKind::Channels, TabKind::Books,   TabKind::Audiobooks,
    TabKind::RadioDrama, TabKind::Music, TabKind::Art,      TabKind::Objects, TabKind::Search,
};

// The name in the tab bar ("Radio Drama").
[[nodiscard]] std::string_view label(TabKind tab) noexcept;
// The API path the section loads from ("/api/v1/radio-drama"), shown in the header and
// in the loading messages.
[[nodiscard]] std::string_view endpoint(TabKind tab) noexcept;
// The following section; Search wraps round to Home.
[[nodiscard]] TabKind next(TabKind tab) noexcept;
// The preceding section; Home wraps round to Search.
[[nodiscard]] TabKind prev(TabKind tab) noexcept;

}  // namespace omb_desktop::tui
