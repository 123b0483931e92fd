#pragma once
// Opening the selected item: playing its stream, reading its text or showing its page,
// as its rights allow; and performing the outside work that a key press asks for.
#include "client/activation.h"
#include "config/default_site.h"
#include "process/openers.h"
#include "tui/backend.h"
#include "tui/reader.h"
#include "tui/state.h"

#include <string_view>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

namespace omb_desktop::tui {

// The programs that take over from the browser: the default web browser and a local
// media player. Both start the program and return at once; the player's result is
// false when none is installed.
template <class O>
concept Openers = requires(O& openers, std::string_view address) {
  { openers.open_in_browser(address).has_value() } -> std::convertible_to<bool>;
  { openers.open_in_browser(address).error().message() } -> std::convertible_to<std::string>;
  { *openers.spawn_local_media_player(address) } -> std::convertible_to<bool>;
  { openers.spawn_local_media_player(address).error().message() } -> std::convertible_to<std::string>;
};

// "o": the selected item's page in the browser, whatever its rights say.
[[nodiscard]] SideEffect open_selected_page(TuiState& state);

// The status and effect for an item whose rights keep it out of the program.
[[nodiscard]] SideEffect open_on_site(TuiState& state, const client::CatalogItem& item);

// Enter: the selected item, opened the way the site allows. Asks the catalogue only
// when the item may be played or read here.
template <CatalogueBackend Backend>
[[nodiscard]] SideEffect open_selected_item(TuiState& state, const Backend& backend) {
  if (state.selected >= state.items.size()) return effect::None{};
  const client::CatalogItem item = state.items[state.selected];
  if (!item.in_app.plays) return open_on_site(state, item);
  auto activation = backend.resolve_activation(item);
  if (!activation) {
    state.status = fmt::format("Failed to resolve item: {}", activation.error().message());
    return effect::None{};
  }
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

// Carries out a Play or OpenBrowser effect and reports it in the status line; other
// effects need nothing here.
template <Openers O>
void perform_effect(TuiState& state, const SideEffect& effect, O& openers) {
  if (const auto* play = std::get_if<effect::Play>(&effect)) {
    auto started = openers.spawn_local_media_player(play->stream_url);
    if (!started) {
      state.status = fmt::format("Player launch error: {}", started.error().message());
    } else if (*started) {
      state.status = fmt::format("Launched local player for {}", play->stream_url);
    } else {
      // No player installed: the page instead; the message is the same either way.
      (void)openers.open_in_browser(play->page_url);
      state.status = fmt::format("No {} found; opened {} in browser.", process::media_player_names(),
                                 play->page_url);
    }
  } else if (const auto* open = std::get_if<effect::OpenBrowser>(&effect)) {
    auto opened = openers.open_in_browser(open->url);
    if (!opened) state.status = fmt::format("Could not open browser: {}", opened.error().message());
  }
}

}  // namespace omb_desktop::tui
