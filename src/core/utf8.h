#pragma once
// Small UTF-8 helpers shared by the modules: validation, lossy decoding, counting and
// cutting by characters (Unicode scalar values).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::core {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF).
[[nodiscard]] bool is_valid_utf8(std::string_view text) noexcept;

// `bytes` as UTF-8 text, every ill-formed sequence replaced by U+FFFD (one replacement
// per maximal ill-formed subpart, as the Unicode Standard recommends).
[[nodiscard]] std::string decode_utf8_lossy(std::string_view bytes);

// Appends `bytes` to `out` decoded the same way.
void append_utf8_lossy(std::string& out, std::string_view bytes);

// Decodes the character starting at `pos` of well-formed UTF-8 text and advances `pos`.
[[nodiscard]] char32_t next_code_point(std::string_view text, std::size_t& pos) noexcept;

// Decodes the character starting at `pos` of any bytes and advances `pos`: an ill-formed
// sequence is U+FFFD and is passed over as `decode_utf8_lossy` passes it over.
[[nodiscard]] char32_t next_code_point_lossy(std::string_view bytes, std::size_t& pos) noexcept;

// Appends the UTF-8 form of `cp`.
void append_utf8(std::string& out, char32_t cp);

// Number of characters of well-formed UTF-8 text.
[[nodiscard]] std::size_t count_code_points(std::string_view text) noexcept;

// The first `n` characters of well-formed UTF-8 text (all of it when shorter).
[[nodiscard]] std::string_view first_code_points(std::string_view text, std::size_t n) noexcept;

// Unicode White_Space.
[[nodiscard]] bool is_white_space(char32_t cp) noexcept;

// `text` without Unicode white space at either end.
[[nodiscard]] std::string_view trim(std::string_view text) noexcept;

// True when `text` is empty or only white space.
[[nodiscard]] bool is_blank(std::string_view text) noexcept;

// `text` trimmed, or none when nothing is left or there was no text ("blank means none").
[[nodiscard]] std::optional<std::string> trimmed_or_none(std::optional<std::string_view> text);

}  // namespace omb_desktop::core
