/*
 * Maps each section code to its label and endpoint by table lookup, and steps through kAllTabs
 * cyclically for next and prev.
 */
#include "tui/tab_kind.h"

namespace omb_desktop::tui {

namespace {

struct TabInfo {
  std::string_view label;
  std::string_view endpoint;
};

// Indexed by the section's code.
constexpr TabInfo kTabs[kTabCount] = {
    {"Home", "/api/v1/home"},
    {"Films", "/api/v1/titles"},
    {"Channels", "/api/v1/channels"},
    {"Books", "/api/v1/books"},
    {"Audiobooks", "/api/v1/audiobooks"},
    {"Radio Drama", "/api/v1/radio-drama"},
    {"Music", "/api/v1/music"},
    {"Art", "/api/v1/art"},
    {"Objects", "/api/v1/objects"},
    {"Search", "/api/v1/search"},
};

constexpr std::size_t code(TabKind tab) noexcept { return static_cast<std::size_t>(tab); }

}  // namespace

std::string_view label(TabKind tab) noexcept { return kTabs[code(tab)].label; }

std::string_view endpoint(TabKind tab) noexcept { return kTabs[code(tab)].endpoint; }

TabKind next(TabKind tab) noexcept { return kAllTabs[(code(tab) + 1) % kTabCount]; }

// Adding kTabCount before subtracting 1 keeps code 0 from wrapping the unsigned value, so prev of
// code 0 gives kAllTabs[kTabCount - 1].
TabKind prev(TabKind tab) noexcept { return kAllTabs[(code(tab) + kTabCount - 1) % kTabCount]; }

}  // namespace omb_desktop::tui
