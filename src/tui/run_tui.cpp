#include "tui/run_tui.h"

#include "process/openers.h"
#include "tui/input.h"
#include "tui/interactive.h"
#include "tui/interactive_terminal.h"
#include "tui/keys.h"
#include "tui/live_backend.h"
#include "tui/opening.h"
#include "tui/render.h"
#include "tui/screen.h"
#include "tui/session.h"
#include "tui/state.h"
#include "tui/terminal.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace omb_desktop::tui {

namespace {

// The outside programs, as the process module starts them.
class SystemOpeners final : public Openers {
 public:
  std::expected<void, OpenerError> open_in_browser(std::string_view address) override {
    return process::open_in_browser(address);
  }
  std::expected<bool, OpenerError> spawn_local_media_player(std::string_view address) override {
    return process::spawn_local_media_player(address);
  }
};

constexpr std::size_t kInputBufferSize = 32;

// Puts back what was set on the terminal for the frames, however the browser ends.
class OutputGuard {
 public:
  OutputGuard() : output_(begin_output()) {}
  ~OutputGuard() { end_output(); }
  OutputGuard(const OutputGuard&) = delete;
  OutputGuard& operator=(const OutputGuard&) = delete;

  [[nodiscard]] TerminalOutput output() const { return output_; }

 private:
  TerminalOutput output_;
};

}  // namespace

std::expected<void, TuiError> run_tui(config::DesktopConfig& settings,
                                      std::filesystem::path config_path, bool interactive) {
  auto client = client::ApiClient::create(settings.base_url, settings.profile);
  if (!client) return std::unexpected(TuiError::from_client(std::move(client.error())));

  LiveCatalogueBackend backend(std::move(*client));
  SystemOpeners openers;
  Session session(settings, std::move(config_path), backend, openers);
  if (interactive && interactive_terminal_available()) {
    // A terminal that cannot be taken over is read line by line instead.
    if (auto terminal = InteractiveTerminal::open()) return run_interactive(*terminal, session);
  }
  TuiState& state = session.state();
  state.refresh(backend);

  const OutputGuard guard;
  std::array<char, kInputBufferSize> buffer{};
  while (!state.quit) {
    // The terminal is asked for its size before every frame, so a frame follows it
    // from one key to the next.
    const Screen screen = screen_for(terminal_size(), guard.output());
    std::vector<std::string> lines;
    if (screen.too_small) {
      lines = render_too_small(screen.width, screen.height);
    } else {
      keep_selection_in_view(state, list_rows(screen.height));
      lines = render_lines(state, screen.width, screen.height, session.profile(),
                           session.energy_line());
    }
    if (auto written = write_output(present_frame(lines, guard.output().style)); !written) {
      return std::unexpected(TuiError::terminal_output(written.error()));
    }

    auto read = read_input(buffer);
    if (!read) return std::unexpected(TuiError::terminal_input(read.error()));
    if (*read == 0) break;  // the input has ended
    const auto key = parse_key_sequence(std::string_view(buffer.data(), *read));
    if (!key) continue;

    const auto frame_height = screen.too_small ? std::nullopt : std::optional(screen.height);
    if (!session.act_on_key(*key, backend, frame_height)) break;
  }
  return {};
}

}  // namespace omb_desktop::tui
