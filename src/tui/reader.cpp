/*
 * Supports the book reader. It turns HTML into plain text, works out how far a page moves, applies
 * reader keys to the scroll position and view mode in TuiState, and loads an item's text into a
 * fresh ReaderState. Scrolling is clamped only downward here; the frame renderer pulls a position
 * past the end back to the last page.
 */
#include "tui/reader.h"

#include <cstdint>
#include <limits>
#include <utility>

#include <fmt/format.h>

namespace omb_desktop::tui {

namespace {

// The character references decoded, in the order they are replaced.
struct Entity {
  std::string_view name;
  std::string_view text;
};

constexpr Entity kEntities[] = {
    {"&nbsp;", " "}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
};

// Replaces every non-overlapping match, left to right. Searching resumes after each match in the
// original text, so replaced text is never scanned again. For example, "aa" in "aaa" is replaced
// once. With no match, the text is returned as it is.
std::string replace_all(const std::string& text, std::string_view from, std::string_view to) {
  std::size_t found = text.find(from);
  if (found == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (found != std::string::npos) {
    // The text between the previous match and this one is appended.
    out.append(text, pos, found - pos);
    out.append(to);
    pos = found + from.size();
    found = text.find(from, pos);
  }
  // The tail after the last match is appended.
  out.append(text, pos, std::string::npos);
  return out;
}

enum class ReaderAction : std::uint8_t {
  LineUp,
  LineDown,
  PageUp,
  PageDown,
  Top,
  Bottom,
  Quit,
  Back
};

// Home and End come only from the interactive mode's keys.
constexpr KeyBinding<ReaderAction> kReaderKeys[] = {
    {Key{KeyCode::Up}, ReaderAction::LineUp},      {Key::character('k'), ReaderAction::LineUp},
    {Key{KeyCode::Down}, ReaderAction::LineDown},  {Key::character('j'), ReaderAction::LineDown},
    {Key{KeyCode::PageUp}, ReaderAction::PageUp},  {Key{KeyCode::PageDown}, ReaderAction::PageDown},
    {Key::character(' '), ReaderAction::PageDown}, {Key::character('g'), ReaderAction::Top},
    {Key::character('G'), ReaderAction::Bottom},   {Key::character('q'), ReaderAction::Quit},
    {Key{KeyCode::Esc}, ReaderAction::Back},       {Key::character('b'), ReaderAction::Back},
    {Key{KeyCode::Home}, ReaderAction::Top},       {Key{KeyCode::End}, ReaderAction::Bottom},
};

// The status line shown on entering the reader.
constexpr std::string_view kReaderStatus =
    "Book reader: Up/Down or PgUp/PgDn scroll, Esc/b back, q quit.";

// Clamps at the largest uint64 value instead of wrapping. For example, max - 1 plus 5 gives max.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

}  // namespace

std::string strip_html_for_reader(std::string_view text) {
  // "<" and ">" are ASCII, so walking bytes walks characters: no byte of a multi-byte
  // UTF-8 sequence can be mistaken for them.
  std::string out;
  out.reserve(text.size());
  // A ">" outside any tag still becomes a space, because it is matched before the flag is checked.
  bool inside_tag = false;
  for (const char c : text) {
    if (c == '<') {
      inside_tag = true;
    } else if (c == '>') {
      out.push_back(' ');
      inside_tag = false;
    } else if (!inside_tag) {
      out.push_back(c);
    }
  }
  // Entities are decoded after tags are removed, so "&lt;b&gt;" survives as the literal text "<b>"
  // and is not stripped.
  for (const auto& entity : kEntities) out = replace_all(out, entity.name, entity.text);
  return out;
}

std::size_t reader_page_step(std::size_t height) noexcept {
  // For example, height 24 gives 18, height 11 gives 5, and height 10 gives 4.
  return height >= 11 ? height - 6 : 4;
}

SideEffect handle_reader_key(TuiState& state, Key key, std::size_t height) {
  // A key the table does not bind changes nothing and gives no effect.
  const auto action = find_action<ReaderAction>(kReaderKeys, key);
  if (!action) return effect::None{};
  std::uint64_t& scroll = state.reader.scroll;
  const std::uint64_t page = reader_page_step(height);
  switch (*action) {
    case ReaderAction::LineUp:
      if (scroll > 0) --scroll;
      break;
    case ReaderAction::LineDown:
      scroll = saturating_add(scroll, 1);
      break;
    case ReaderAction::PageUp:
      // The position is clamped at the top. For example, scroll 3 with a page of 18 gives 0.
      scroll = scroll > page ? scroll - page : 0;
      break;
    case ReaderAction::PageDown:
      scroll = saturating_add(scroll, page);
      break;
    case ReaderAction::Top:
      scroll = 0;
      break;
    case ReaderAction::Bottom:
      // Set to the largest int64 value, not the uint64 maximum. The next frame clamps it to the
      // last page.
      scroll = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      break;
    case ReaderAction::Quit:
      // Quit is the only action that returns an effect other than None.
      state.quit = true;
      return effect::Quit{};
    case ReaderAction::Back:
      // The reader state is kept as it is. Only the mode and the status change.
      state.mode = ViewMode::Catalogue;
      state.status = "Returned to catalogue.";
      break;
  }
  return effect::None{};
}

SideEffect open_in_reader(TuiState& state, const CatalogueBackend& backend,
                          const client::CatalogItem& item, const client::ReadText& text) {
  // The activation's html flag decides whether markup is stripped.
  auto loaded = backend.load_book_text(text.url, text.html);
  if (!loaded) {
    state.status =
        fmt::format("Could not load book text ({}); opening site page.", loaded.error().message());
    return effect::OpenBrowser{item.page};
  }
  // Replaces any previous reader state with the new title and text.
  state.reader = ReaderState(item.title, std::move(*loaded));
  state.mode = ViewMode::Reader;
  state.status = kReaderStatus;
  return effect::None{};
}

}  // namespace omb_desktop::tui
