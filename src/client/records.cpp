#include "client/records.h"

#include "client/decode_in_place.h"
#include "json/decode.h"

#include <array>

namespace omb_desktop::client {

namespace {

template <class T>
std::expected<void, std::string> decode_one(const std::string& text, void* record) {
  auto decoded = decode_in_place(
      text, [](simdjson::padded_string_view padded) { return json::decode_padded<T>(padded); });
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  *static_cast<T*>(record) = std::move(*decoded);
  return {};
}

using Decoder = std::expected<void, std::string> (*)(const std::string&, void*);

// One decoder per record of the list, in its order: the reader is compiled here once for
// every record, and nowhere else.
template <class... Records>
constexpr std::array<Decoder, sizeof...(Records)> decoders(RecordList<Records...>) {
  return {&decode_one<Records>...};
}

constexpr auto kDecoders = decoders(AllRecords{});

}  // namespace

std::expected<void, std::string> detail::decode_listed(std::size_t index, const std::string& text,
                                                       void* record) {
  return kDecoders[index](text, record);
}

}  // namespace omb_desktop::client
