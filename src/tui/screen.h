#pragma once
// What the terminal has room for: the size the browser draws its frame at, given the
// terminal's own size, and how the terminal shows what is written to it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace omb_desktop::tui {

// The full frame: drawn at this size whenever the terminal has room for it or does not
// say how large it is.
inline constexpr std::size_t kFrameWidth = 100;
inline constexpr std::size_t kFrameHeight = 30;

// The smallest frame that still holds every row; a smaller terminal gets a short screen
// asking for more room instead.
inline constexpr std::size_t kSmallestFrameWidth = 40;
inline constexpr std::size_t kSmallestFrameHeight = 12;

// Whether a screen of `columns` x `rows` is smaller than the smallest frame: it shows the
// short screen asking for more room instead.
[[nodiscard]] constexpr bool below_smallest_frame(std::size_t columns, std::size_t rows) noexcept {
  return columns < kSmallestFrameWidth || rows < kSmallestFrameHeight;
}

// A terminal's size in character cells, as the system reports it.
struct TerminalSize {
  std::size_t columns = 0;
  std::size_t rows = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// How frames reach the screen.
enum class FrameStyle : std::uint8_t {
  Escapes,  // cursor home and reverse video by escape sequences; each frame overwrites the last
  Plain,    // no escape sequences at all: each frame is written below the last one
};

// What the terminal does with the browser's output.
struct TerminalOutput {
  FrameStyle style = FrameStyle::Escapes;
  // Writing into the last column moves the cursor to the next row at once (a Windows
  // console that does not wait for the next character), so a full-width row followed
  // by a line feed would leave an empty row behind it.
  bool wraps_at_last_column = false;
  friend bool operator==(const TerminalOutput&, const TerminalOutput&) = default;
};

// What one frame is drawn at: the browser's frame, or the too-small screen, of
// `width` x `height` characters.
struct Screen {
  std::size_t width = kFrameWidth;
  std::size_t height = kFrameHeight;
  bool too_small = false;
  friend bool operator==(const Screen&, const Screen&) = default;
};

// The screen for a terminal of `terminal` size: the full frame when the size is not known
// (not a terminal, or one that reports 0 columns or rows), else at most the full frame
// and at most what the terminal has room for; the too-small screen below the smallest
// frame.
[[nodiscard]] Screen screen_for(std::optional<TerminalSize> terminal, TerminalOutput output);

// The section list's rows in a frame `height` rows high, which is also how far the list
// pages.
[[nodiscard]] constexpr std::size_t list_rows(std::size_t height) noexcept {
  return std::max(height, kSmallestFrameHeight) - 8;
}

}  // namespace omb_desktop::tui
