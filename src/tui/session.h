#pragma once
// One run of the terminal browser, whichever way its terminal is read (line by line, or
// key by key): its state, what it draws besides the state (the profile in use, the energy
// line), and acting on a key, including remembering a profile chosen for the next start.
#include "config/desktop_config.h"
#include "energy/sampler.h"
#include "tui/backend.h"
#include "tui/keys.h"
#include "tui/live_backend.h"
#include "tui/opening.h"
#include "tui/state.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::tui {

class Session {
 public:
  // Starts the energy sampler; the first section is loaded by the caller.
  Session(config::DesktopConfig& settings, std::filesystem::path config_path,
          LiveCatalogueBackend& backend, Openers& openers);

  [[nodiscard]] TuiState& state() { return state_; }
  [[nodiscard]] LiveCatalogueBackend& backend() { return backend_; }

  // The profile in use, as the header shows it.
  [[nodiscard]] std::optional<std::string_view> profile() const;
  // The footer's energy line when it is shown, else empty.
  [[nodiscard]] std::string energy_line() const;

  // Acts on `key`, asking the catalogue through `asked` (the backend, or one wrapped
  // around it), on a frame `frame_height` rows high, or on the too-small screen when there
  // is no frame; starts what the key opens. A profile newly chosen is written to the
  // settings and saved; failing to save it does not stop the browser. False when the key
  // ends the browser.
  [[nodiscard]] bool act_on_key(Key key, CatalogueBackend& asked,
                                std::optional<std::size_t> frame_height);

 private:
  config::DesktopConfig& settings_;
  std::filesystem::path config_path_;
  LiveCatalogueBackend& backend_;
  Openers& openers_;
  energy::EnergySampler sampler_;
  TuiState state_;
};

}  // namespace omb_desktop::tui
