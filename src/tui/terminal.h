#pragma once
// The terminal as the browser uses it: standard input read as the terminal delivers it
// (no raw mode), standard output written whole.
#include <cstddef>
#include <expected>
#include <span>
#include <string_view>
#include <system_error>

namespace omb_desktop::tui {

// One read of standard input into `buffer`, waiting until something arrives; 0 means
// the input has ended.
[[nodiscard]] std::expected<std::size_t, std::error_code> read_input(std::span<char> buffer);

// Writes all of `bytes` to standard output.
[[nodiscard]] std::expected<void, std::error_code> write_output(std::string_view bytes);

}  // namespace omb_desktop::tui
