#pragma once
// The catalogue sections as the terminal browser names them: a tab is a section, and
// everything about it (label, endpoint, how it loads) is in its row in client/section.h.
#include "client/section.h"

#include <cstddef>

namespace omb_desktop::tui {

using TabKind = client::Section;

inline constexpr std::size_t kTabCount = client::kSectionCount;
// The sections in tab-bar order.
inline constexpr const auto& kAllTabs = client::kAllSections;

using client::endpoint;
using client::label;
using client::next;
using client::prev;

}  // namespace omb_desktop::tui
