#pragma once
// Everything the terminal browser knows between two key presses.
#include "client/catalog_item.h"
#include "client/profile_list.h"
#include "client/records.h"
#include "tui/tab_kind.h"
#include "tui/text_layout.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace omb_desktop::tui {

class CatalogueBackend;

// Which screen is up.
enum class ViewMode : std::uint8_t {
  Catalogue,      // the section list
  SearchInput,    // the list, with the search prompt in place of the status line
  ProfileSelect,  // the profile chooser
  Reader,         // the book reader
};

// What a key press asks the input loop to do outside the state.
namespace effect {
struct None {
  friend bool operator==(const None&, const None&) = default;
};
struct Quit {
  friend bool operator==(const Quit&, const Quit&) = default;
};
// Start a local media player on `stream_url`; without one, open `page_url` instead.
struct Play {
  std::string stream_url;
  std::string page_url;
  friend bool operator==(const Play&, const Play&) = default;
};
// Open `url` in the default browser.
struct OpenBrowser {
  std::string url;
  friend bool operator==(const OpenBrowser&, const OpenBrowser&) = default;
};
}  // namespace effect

using SideEffect = std::variant<effect::None, effect::Quit, effect::Play, effect::OpenBrowser>;

// The text open in the book reader. The document is wrapped once per screen width and
// kept, so that paging through a long book does not wrap it again for every frame.
class ReaderState {
 public:
  std::string title;
  std::uint64_t scroll = 0;  // first visible wrapped line

  ReaderState() = default;
  ReaderState(std::string title_, std::string text)
      : title(std::move(title_)), text_(std::move(text)) {}

  [[nodiscard]] const std::string& text() const { return text_; }
  void set_text(std::string text) {
    text_ = std::move(text);
    wrapped_.reset();
  }

  // The document wrapped at `width` (characters, or columns as `measure` says). Wrapped
  // anew at another width, the first visible line becomes the one that holds the text the
  // old first visible line began with, so the reader keeps its place.
  [[nodiscard]] const WrappedText& wrapped(std::size_t width,
                                           TextMeasure measure = TextMeasure::Characters);

 private:
  std::string text_;
  std::shared_ptr<const WrappedText> wrapped_;  // shared by copies, never changed
  std::size_t wrapped_width_ = 0;
  TextMeasure wrapped_measure_ = TextMeasure::Characters;
};

inline constexpr std::string_view kReadyStatus =
    "Ready. Arrows/jk move, Tab switches section, / searches, Enter opens, p profiles, q quits.";

struct TuiState {
  client::CatalogList items;     // the current section, in the order loaded
  std::string search_input;      // typed at the search prompt; kept across prompts
  std::string search_query;      // the last submitted query (Search section only)
  client::ProfileList profiles;  // the chooser's list
  ReaderState reader;
  std::string status{kReadyStatus};
  std::size_t selected = 0;        // index into items
  std::size_t scroll = 0;          // first visible row of items
  std::size_t profile_cursor = 0;  // 0: no profile; n: profiles[n - 1]
  bool show_energy = true;
  bool quit = false;
  ViewMode mode = ViewMode::Catalogue;
  TabKind tab = TabKind::Home;

  // Reloads the current section and says how it went in the status line.
  void refresh(const CatalogueBackend& backend);

  // Replaces the items and puts the selection back on the first one.
  void replace_items(client::CatalogList loaded);
};

}  // namespace omb_desktop::tui
