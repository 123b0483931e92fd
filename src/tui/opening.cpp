#include "tui/opening.h"

namespace omb_desktop::tui {

SideEffect open_selected_page(TuiState& state) {
  if (state.selected >= state.items.size()) return effect::None{};
  const auto& item = state.items[state.selected];
  state.status = fmt::format("Opening site page: {}", item.page);
  return effect::OpenBrowser{item.page};
}

SideEffect open_on_site(TuiState& state, const client::CatalogItem& item) {
  const std::string note = item.in_app.text.empty()
                               ? fmt::format("Plays on {} in the browser.", config::kDefaultSiteHost)
                               : item.in_app.text;
  state.status = fmt::format("in_app=false: opening {} ({})", item.page, note);
  return effect::OpenBrowser{item.page};
}

}  // namespace omb_desktop::tui
