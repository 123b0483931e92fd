#pragma once
// Finding the option a mistyped word was meant to be.
#include <optional>
#include <span>
#include <string_view>

namespace omb_desktop::cli {

// Jaro similarity of two texts, from 0 (nothing in common) to 1 (equal).
[[nodiscard]] double jaro(std::string_view a, std::string_view b) noexcept;

// The candidate most similar to `word`, when one is similar enough to be a likely typo.
[[nodiscard]] std::optional<std::string_view> most_similar(
    std::string_view word, std::span<const std::string_view> candidates);

}  // namespace omb_desktop::cli
