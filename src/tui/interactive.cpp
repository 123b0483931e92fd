#include "tui/interactive.h"

#include "core/environment.h"
#include "energy/sampler.h"
#include "tui/announcing_backend.h"
#include "tui/input.h"
#include "tui/render.h"
#include "tui/screen.h"
#include "tui/screen_rows.h"
#include "tui/state.h"
#include "tui/terminal.h"

#include <optional>
#include <string>

namespace omb_desktop::tui {

namespace {

// The selected row is shown in reverse video unless the user has asked for no colour
// (NO_COLOR set and not empty).
bool reverse_selection() {
  const auto no_color = core::environment_variable("NO_COLOR");
  return !no_color || no_color->empty();
}

// What is on the terminal, and how to bring it up to date with the state.
class Painter {
 public:
  Painter(InteractiveTerminal& terminal, const LiveCatalogueBackend& backend,
          const energy::EnergySampler& sampler)
      : terminal_(terminal),
        backend_(backend),
        sampler_(sampler),
        reverse_selection_(reverse_selection()) {}

  // The screen must be drawn whole next time (a resize, a return from a stop).
  void invalidate() { whole_ = true; }

  // The screen's size now: the terminal's, or the full frame when it does not say.
  [[nodiscard]] TerminalSize size() const {
    const TerminalSize size = terminal_.size();
    if (size.columns == 0 || size.rows == 0) return TerminalSize{kFrameWidth, kFrameHeight};
    return size;
  }

  [[nodiscard]] static bool too_small(TerminalSize size) {
    return size.columns < kSmallestFrameWidth || size.rows < kSmallestFrameHeight;
  }

  [[nodiscard]] std::expected<void, std::error_code> paint(TuiState& state) {
    const TerminalSize size = this->size();
    // A terminal made lower keeps the selection on the list's rows.
    if (!too_small(size)) keep_selection_in_view(state, list_rows(size.rows));
    const std::string energy_line = state.show_energy ? sampler_.status_line() : std::string();
    const auto& profile = backend_.client().profile();
    ScreenRows rows =
        render_rows(state, size.columns, size.rows,
                    profile ? std::optional<std::string_view>(*profile) : std::nullopt, energy_line,
                    reverse_selection_);
    const std::string bytes = whole_ ? draw_rows(rows) : update_rows(shown_, rows);
    whole_ = false;
    shown_ = std::move(rows);
    if (bytes.empty()) return {};
    return write_output(bytes);
  }

 private:
  InteractiveTerminal& terminal_;
  const LiveCatalogueBackend& backend_;
  const energy::EnergySampler& sampler_;
  bool reverse_selection_;
  bool whole_ = true;
  ScreenRows shown_;
};

}  // namespace

std::expected<void, TuiError> run_interactive(InteractiveTerminal& terminal,
                                              config::DesktopConfig& settings,
                                              const std::filesystem::path& config_path,
                                              LiveCatalogueBackend& backend, Openers& openers) {
  TuiState state;
  const energy::EnergySampler sampler = energy::EnergySampler::start();
  Painter painter(terminal, backend, sampler);
  // Before a request blocks, the status line says what is loading. A failure to draw it
  // shows again at the next frame, which ends the browser.
  AnnouncingBackend announcing(backend, [&](std::string status) {
    state.status = std::move(status);
    (void)painter.paint(state);
  });
  state.refresh(announcing);

  while (!state.quit) {
    if (auto painted = painter.paint(state); !painted) {
      return std::unexpected(TuiError::terminal_output(painted.error()));
    }
    auto events = terminal.wait();
    if (!events) return std::unexpected(TuiError::terminal_input(events.error()));
    if (events->redraw) painter.invalidate();
    for (const Key key : events->keys) {
      if (key.code == KeyCode::Suspend) {
        if (auto resumed = terminal.suspend(); !resumed) {
          return std::unexpected(TuiError::terminal_output(resumed.error()));
        }
        painter.invalidate();
        continue;
      }
      const std::optional<std::string> profile_before = backend.client().profile();
      const TerminalSize size = painter.size();
      const SideEffect effect = Painter::too_small(size)
                                    ? apply_key_too_small(state, key)
                                    : apply_key(state, announcing, key, size.rows);
      // A new profile choice is remembered for the next start; failing to save it does
      // not stop the browser.
      if (backend.client().profile() != profile_before) {
        settings.profile = backend.client().profile();
        (void)settings.save_to(config_path);
      }
      if (std::holds_alternative<effect::Quit>(effect)) return {};
      perform_effect(state, effect, openers);
    }
    if (events->ended) break;
  }
  return {};
}

}  // namespace omb_desktop::tui
