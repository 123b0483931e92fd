#include "tui/interactive.h"

#include "core/environment.h"
#include "tui/announcing_backend.h"
#include "tui/input.h"
#include "tui/render.h"
#include "tui/screen.h"
#include "tui/screen_rows.h"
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
  explicit Painter(const Session& session)
      : session_(session), reverse_selection_(reverse_selection()) {}

  // The screen must be drawn whole next time (a resize, a return from a stop).
  void invalidate() { whole_ = true; }

  // The screen's size now: the terminal's, or the full frame when it does not say.
  [[nodiscard]] static TerminalSize size() {
    const std::optional<TerminalSize> size = terminal_size();
    if (!size || size->columns == 0 || size->rows == 0) return {kFrameWidth, kFrameHeight};
    return *size;
  }

  [[nodiscard]] std::expected<void, std::error_code> paint(TuiState& state) {
    const TerminalSize size = this->size();
    // A terminal made lower keeps the selection on the list's rows.
    if (!below_smallest_frame(size.columns, size.rows))
      keep_selection_in_view(state, list_rows(size.rows));
    ScreenRows rows = render_rows(state, size.columns, size.rows, session_.profile(),
                                  session_.energy_line(), reverse_selection_);
    const std::string bytes = whole_ ? draw_rows(rows) : update_rows(shown_, rows);
    whole_ = false;
    shown_ = std::move(rows);
    if (bytes.empty()) return {};
    return write_output(bytes);
  }

 private:
  const Session& session_;
  bool reverse_selection_;
  bool whole_ = true;
  ScreenRows shown_;
};

}  // namespace

std::expected<void, TuiError> run_interactive(InteractiveTerminal& terminal, Session& session) {
  TuiState& state = session.state();
  Painter painter(session);
  // Before a request blocks, the status line says what is loading. A failure to draw it
  // shows again at the next frame, which ends the browser.
  AnnouncingBackend announcing(session.backend(), [&](std::string status) {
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
      const TerminalSize size = painter.size();
      const auto frame_height =
          below_smallest_frame(size.columns, size.rows) ? std::nullopt : std::optional(size.rows);
      if (!session.act_on_key(key, announcing, frame_height)) return {};
    }
    if (events->ended) break;
  }
  return {};
}

}  // namespace omb_desktop::tui
