// The memory that reading the client's answers takes, measured in child processes (Linux:
// the resident-memory figures come from /proc).
#include "support/tiny_answers.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace omb_desktop::client {
namespace {

// Every answer the client reads (each section's lists, the three detail kinds and the
// profile list), in the shapes that cost most per byte of answer: one tiny item again and
// again, empty or numbered (tests/support/tiny_answers.h). Each peaks within six times its
// size, the answer itself counted. The answers are larger than the JSON reader keeps its
// buffers for between answers, so its buffers are counted too; the figures stay the same
// for larger answers (the catalogue benchmark reads 64 MiB ones).
TEST(ApiClientMemory, EveryAnswerOfTinyItemsPeaksWithinSixTimesItsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own memory would be counted";
#endif
  constexpr std::size_t kBytes = std::size_t{8} << 20;
  for (const testing::TinyAnswer& shape : testing::tiny_answers()) {
    const auto figures = testing::measure_tiny_answer(shape, kBytes);
    ASSERT_TRUE(figures) << "the resident memory is not measured here";
    EXPECT_TRUE(figures->read) << shape.name;
    EXPECT_LE(figures->peak_per_byte, 6.0) << shape.name;
    std::printf("%-26s %.2fx\n", std::string(shape.name).c_str(), figures->peak_per_byte);
  }
}

}  // namespace
}  // namespace omb_desktop::client
