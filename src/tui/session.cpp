/*
 * Carries one browser run: act_on_key hands the key to apply_key, or to apply_key_too_small when
 * no frame is drawn. It then saves the profile if the key changed it and performs the resulting
 * side effect.
 */
#include "tui/session.h"

#include "tui/input.h"

#include <utility>
#include <variant>

namespace omb_desktop::tui {

Session::Session(config::DesktopConfig& settings, std::filesystem::path config_path,
                 LiveCatalogueBackend& backend, Openers& openers)
    : settings_(settings),
      config_path_(std::move(config_path)),
      backend_(backend),
      openers_(openers),
      sampler_(energy::EnergySampler::start()) {}

std::optional<std::string_view> Session::profile() const {
  const auto& profile = backend_.client().profile();
  return profile ? std::optional<std::string_view>(*profile) : std::nullopt;
}

std::string Session::energy_line() const {
  return state_.show_energy ? sampler_.status_line() : std::string();
}

bool Session::act_on_key(Key key, CatalogueBackend& asked,
                         std::optional<std::size_t> frame_height) {
  // Read before the key, so a profile switch made through `asked` shows up as a difference
  // afterwards; the result of the save is discarded.
  const std::optional<std::string> profile_before = backend_.client().profile();
  const SideEffect effect = frame_height ? apply_key(state_, asked, key, *frame_height)
                                         : apply_key_too_small(state_, key);
  if (backend_.client().profile() != profile_before) {
    settings_.profile = backend_.client().profile();
    (void)settings_.save_to(config_path_);
  }
  // Quit is never passed to perform_effect; it only ends the loop.
  if (std::holds_alternative<effect::Quit>(effect)) return false;
  perform_effect(state_, effect, openers_);
  return true;
}

}  // namespace omb_desktop::tui
