#pragma once
// How an item opens: read its text in the program, play its stream in a local player, or
// open its page on the site in the browser. The decision rests on the item's rights block
// and on an address test; everything here is pure (the network lookups that some items
// need first are ApiClient::resolve_media_stream).
#include "client/catalog_item.h"
#include "client/records.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace omb_desktop::client {

// Fetch the text at `url` and show it in the reader; `html` texts are cleaned first.
struct ReadText {
  std::string source;  // "gutenberg" or "standard-ebooks"
  std::string id;
  std::string url;
  bool html = false;
  bool operator==(const ReadText&) const = default;
};

// Play `url` in a local media player; `page` is the item's page.
struct PlayStream {
  std::string url;
  std::string page;
  bool operator==(const PlayStream&) const = default;
};

// Open `page` in the default browser and tell the user `note`.
struct OpenInBrowser {
  std::string page;
  std::string note;
  bool operator==(const OpenInBrowser&) const = default;
};

using Activation = std::variant<ReadText, PlayStream, OpenInBrowser>;

// True for any absolute https address, and for other absolute addresses only on the base
// address's own origin (same scheme, host and effective port).
[[nodiscard]] bool is_safe_media_url(std::string_view address, std::string_view base);

// The decision: only items whose rights say `plays` are read or played, and only from
// addresses that pass the test; a text wins over a stream; everything else opens in the
// browser with the rights text or a fixed note naming the default site.
[[nodiscard]] Activation enforce_in_app(const InApp& rights, std::string_view page,
                                        const std::optional<std::string>& stream,
                                        const std::optional<ReadText>& text, std::string_view base);

// The decision from the item's own fields, without any request.
[[nodiscard]] Activation activation(const CatalogItem& item, std::string_view base);

// The fixed notes for items that open on the site.
[[nodiscard]] std::string opens_on_note();
[[nodiscard]] std::string left_to_note();

}  // namespace omb_desktop::client
