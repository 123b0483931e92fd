#pragma once
// Answers made of many tiny items, the costliest shapes for the memory the program takes
// per byte of answer: for every section, every detail kind and the profile list, an
// answer of a given size made of one item written again and again, and the way the
// program reads that answer. Shared by the memory tests and the catalogue benchmark.
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace omb_desktop::testing {

struct TinyAnswer {
  std::string_view name;
  // The answer: `head`, then `item` again and again (separated by commas), then `tail`.
  // A '#' in the item stands for the item's number, so that no two items are alike.
  std::string_view head;
  std::string_view item;
  std::string_view tail;
  // Reads the answer as the program does; gives the number of entries it keeps (list
  // items or profiles), or none for a detail, which keeps only what it resolves to.
  std::expected<std::optional<std::size_t>, std::string> (*read)(const std::string& text);
};

// Every shape, each section's lists first, then the details and the profiles.
[[nodiscard]] std::span<const TinyAnswer> tiny_answers();

// The answer of `shape` with at least `bytes` bytes, with room after it to be read in
// place; `items` is set to the number of items written.
[[nodiscard]] std::string make_tiny_answer(const TinyAnswer& shape, std::size_t bytes,
                                           std::size_t& items);

// One reading of the answer, in a child process of its own so that nothing else is
// counted (POSIX; on Linux the figures come from /proc).
struct TinyAnswerFigures {
  std::size_t answer_bytes = 0;
  // The resident memory at the peak, above what the process held before the answer was
  // made (so the answer itself is counted), over the answer's size.
  double peak_per_byte = 0;
  double seconds = 0;  // the reading alone, in processor time
  bool read = false;   // the answer was read, and every item kept
};

// None when the system does not say how much memory a process holds.
[[nodiscard]] std::optional<TinyAnswerFigures> measure_tiny_answer(const TinyAnswer& shape,
                                                                   std::size_t bytes);

}  // namespace omb_desktop::testing
