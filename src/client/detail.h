#pragma once
// The detail requests through which the stream of a listed item is looked up (films,
// albums and audiobooks carry none of their own in lists), and their answers.
#include "client/records.h"

#include <cstdint>
#include <variant>

namespace omb_desktop::client {

enum class DetailKind : std::uint8_t { Title, Album, Audiobook };

// A detail answer; the alternative's index is its kind's code.
using Detail = std::variant<TitleDetail, AlbumDetail, AudiobookDetail>;

}  // namespace omb_desktop::client
