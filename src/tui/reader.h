#pragma once
// The book reader: a book's text, stripped of markup where needed, word-wrapped to the
// screen and scrolled by keys.
#include "client/activation.h"
#include "client/catalog_item.h"
#include "tui/backend.h"
#include "tui/keys.h"
#include "tui/state.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace omb_desktop::tui {

// Plain text from HTML, the simple way: every tag becomes one space (so does a stray
// ">"), a "<" that is never closed drops the rest, and only &nbsp; &amp; &lt; &gt; and
// &quot; are decoded, in that order (so an escaped "&amp;lt;" ends up as "<"). Line
// breaks of the source stay; runs of white space are left to the word wrap.
[[nodiscard]] std::string strip_html_for_reader(std::string_view text);

// Lines moved by PageUp and PageDown for a frame `height` rows high: two less than the
// text rows (height - 6), or 4 on a frame too low for that to be at least 5.
[[nodiscard]] std::size_t reader_page_step(std::size_t height) noexcept;

// Applies a key in the reader. The scroll position may run past the end of the
// document; the next frame brings it back to the last page.
[[nodiscard]] SideEffect handle_reader_key(TuiState& state, Key key, std::size_t height);

// Loads the text of `item` and shows it in the reader; when it cannot be loaded, the
// item's page is opened in the browser instead.
[[nodiscard]] SideEffect open_in_reader(TuiState& state, const CatalogueBackend& backend,
                                        const client::CatalogItem& item, const client::ReadText& text);

}  // namespace omb_desktop::tui
