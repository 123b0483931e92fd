/*
 * Turns the Enter and "o" key presses into a SideEffect value plus a status message, then carries
 * out the outside work. open_selected_item reads the item's rights, asks the backend how to open
 * it only when it plays in-app, and maps each activation kind to an effect or to the reader.
 * perform_effect then runs Play and OpenBrowser through an Openers object and rewrites the status
 * line with the outcome.
 */
#include "tui/opening.h"

#include "client/activation.h"
#include "config/default_site.h"
#include "process/openers.h"
#include "tui/reader.h"

#include <string>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

namespace omb_desktop::tui {

SideEffect open_selected_page(TuiState& state) {
  // A selection past the list, as with an empty list, gives no effect and leaves the status
  // untouched.
  if (state.selected >= state.items.size()) return effect::None{};
  const auto& item = state.items[state.selected];
  state.status = fmt::format("Opening site page: {}", item.page);
  return effect::OpenBrowser{item.page};
}

SideEffect open_on_site(TuiState& state, const client::CatalogItem& item) {
  // The item's own note wins; without one, the note names the default site host.
  const std::string note = item.in_app.text.empty()
                               ? fmt::format("Plays on {} in the browser.", config::kDefaultSiteHost)
                               : item.in_app.text;
  state.status = fmt::format("in_app=false: opening {} ({})", item.page, note);
  return effect::OpenBrowser{item.page};
}

SideEffect open_selected_item(TuiState& state, const CatalogueBackend& backend) {
  if (state.selected >= state.items.size()) return effect::None{};
  // A copy, so the item stays valid whatever the calls below do to state.
  const client::CatalogItem item = state.items[state.selected];
  if (!item.in_app.plays) return open_on_site(state, item);
  auto activation = backend.resolve_activation(item);
  // On a resolve failure the status shows the error and nothing is opened.
  if (!activation) {
    state.status = fmt::format("Failed to resolve item: {}", activation.error().message());
    return effect::None{};
  }
  // The static_assert in the last branch makes any activation kind not handled here fail to
  // compile.
  return std::visit(
      [&](const auto& how) -> SideEffect {
        using How = std::decay_t<decltype(how)>;
        if constexpr (std::is_same_v<How, client::PlayStream>) {
          state.status = fmt::format("Playing stream: {}", how.url);
          return effect::Play{how.url, how.page};
        } else if constexpr (std::is_same_v<How, client::OpenInBrowser>) {
          state.status = fmt::format("Opening in browser: {} ({})", how.page, how.note);
          return effect::OpenBrowser{how.page};
        } else {
          static_assert(std::is_same_v<How, client::ReadText>);
          return open_in_reader(state, backend, item, how);
        }
      },
      *activation);
}

void perform_effect(TuiState& state, const SideEffect& effect, Openers& openers) {
  if (const auto* play = std::get_if<effect::Play>(&effect)) {
    // Three outcomes: an error launching, true when a player started, false when none is
    // installed.
    auto started = openers.spawn_local_media_player(play->stream_url);
    if (!started) {
      state.status = fmt::format("Player launch error: {}", started.error().message());
    } else if (*started) {
      state.status = fmt::format("Launched local player for {}", play->stream_url);
    } else {
      // No player installed: the page instead; the message is the same either way.
      (void)openers.open_in_browser(play->page_url);
      state.status = fmt::format("No {} found; opened {} in browser.", process::media_player_names(), play->page_url);
    }
  } else if (const auto* open = std::get_if<effect::OpenBrowser>(&effect)) {
    // Only a failure rewrites the status; on success the message set when the effect was chosen
    // stays.
    auto opened = openers.open_in_browser(open->url);
    if (!opened) state.status = fmt::format("Could not open browser: {}", opened.error().message());
  }
}

}  // namespace omb_desktop::tui
