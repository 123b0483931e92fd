#pragma once
// How an item opens: read its text in the program, play its stream in a local player, or
// open its page on the site in the browser. The decision rests on the item's rights block,
// on which stream a detail offers and on an address test. Everything here is pure except
// the last resolve_activation, which asks the site for the detail that some items need
// first and then decides with the pure ones.
#include "client/catalog_item.h"
#include "client/client_error.h"
#include "client/detail.h"
#include "client/records.h"

#include <expected>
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

// The address that passed that test as the URL parser wrote it out (its href), or nothing.
// Only this text may leave the program: the raw one can read differently to another
// parser ("http://host:1\@evil.example/" is host:1 here, evil.example to some players).
[[nodiscard]] std::optional<std::string> safe_media_address(std::string_view address,
                                                            std::string_view base);

// The decision: only items whose rights say `plays` are read or played, and only from
// addresses that pass the test (and then from their safe_media_address); a text wins
// over a stream; everything else opens in the browser with the rights text or a fixed
// note naming the default site.
[[nodiscard]] Activation enforce_in_app(const InApp& rights, std::string_view page,
                                        const std::optional<std::string>& stream,
                                        const std::optional<ReadText>& text, std::string_view base);

// The decision from the item's own fields, without any request.
[[nodiscard]] Activation resolve_activation(const CatalogItem& item, std::string_view base);

// The detail to ask for before deciding: set for items that may play but carry neither a
// stream nor a text address of their own, and whose kind has a detail request.
[[nodiscard]] std::optional<DetailKind> detail_to_look_up(const CatalogItem& item);

// The decision from a detail answer: its own rights and page and its chosen stream; never
// a text.
[[nodiscard]] Activation resolve_activation(const Detail& detail, std::string_view base);

class ApiClient;  // api_client.h

// The whole decision, with the client's base address as the safety reference: one detail
// request when detail_to_look_up names one (its failure is the error), else none.
[[nodiscard]] std::expected<Activation, ClientError> resolve_activation(const ApiClient& client,
                                                                        const CatalogItem& item);

// The fixed notes for items that open on the site.
[[nodiscard]] std::string opens_on_note();
[[nodiscard]] std::string left_to_note();

}  // namespace omb_desktop::client
