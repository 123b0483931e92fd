#pragma once
// Opening the selected item: playing its stream, reading its text or showing its page,
// as its rights allow; and performing the outside work that a key press asks for.
#include "client/catalog_item.h"
#include "process/process_error.h"
#include "tui/backend.h"
#include "tui/state.h"

#include <expected>
#include <string_view>

namespace omb_desktop::tui {

// Why an outside program could not be started.
using OpenerError = process::ProcessError;

// The programs that take over from the browser: the default web browser and a local
// media player. Both start the program and return at once. The program uses the
// system's openers, tests a recording stand-in.
class Openers {
 public:
  virtual ~Openers() = default;

  // Shows `address` in the default browser.
  [[nodiscard]] virtual std::expected<void, OpenerError> open_in_browser(std::string_view address) = 0;
  // Plays `address` in the first installed player: false when none is installed.
  [[nodiscard]] virtual std::expected<bool, OpenerError> spawn_local_media_player(std::string_view address) = 0;

 protected:
  Openers() = default;
  Openers(const Openers&) = default;
  Openers(Openers&&) = default;
  Openers& operator=(const Openers&) = default;
  Openers& operator=(Openers&&) = default;
};

// "o": the selected item's page in the browser, whatever its rights say.
[[nodiscard]] SideEffect open_selected_page(TuiState& state);

// The status and effect for an item whose rights keep it out of the program.
[[nodiscard]] SideEffect open_on_site(TuiState& state, const client::CatalogItem& item);

// Enter: the selected item, opened the way the site allows. Asks the catalogue only
// when the item may be played or read here.
[[nodiscard]] SideEffect open_selected_item(TuiState& state, const CatalogueBackend& backend);

// Carries out a Play or OpenBrowser effect and reports it in the status line; other
// effects need nothing here.
void perform_effect(TuiState& state, const SideEffect& effect, Openers& openers);

}  // namespace omb_desktop::tui
