// The memory that reading a catalogue answer takes, measured in a child process (Linux:
// the resident-memory figures come from /proc).
#include "client/catalog_item.h"

#include "support/memory_use.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>

namespace omb_desktop::client {
namespace {

// A home answer of a million tiny cards (46 MB) is read into items within six times its
// size, counting the answer itself and everything else the process holds; once the answer
// and the items are dropped, the reader holds nothing of it. Measured in a child process,
// whose memory is its own.
TEST(CatalogItems, ADenseHomeAnswerPeaksWithinSixTimesItsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own memory would be counted";
#endif
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::size_t at_start = testing::resident_bytes().value_or(0);
    std::string text;
    text.reserve(std::size_t{48} << 20);
    text += R"({"profile":"","rails":[)";
    for (int rail = 0; rail < 1000; ++rail) {
      fmt::format_to(std::back_inserter(text), R"({}{{"id":"r{}","title":"Rail {}","cards":[)",
                     rail > 0 ? "," : "", rail, rail);
      for (int i = 0; i < 1000; ++i) {
        fmt::format_to(std::back_inserter(text),
                       R"({}{{"kind":"film","id":"c{:07}","title":"T{}"}})", i > 0 ? "," : "",
                       rail * 1000 + i, i);
      }
      text += "]}";
    }
    text += "]}";
    if (!testing::reset_peak_resident()) _exit(2);
    auto items = items_from_json<HomeResponse>(text);
    const double peak = static_cast<double>(testing::peak_resident_bytes().value_or(0));
    const double size = static_cast<double>(text.size());
    const bool read =
        items && items->size() == 1'000'000 && (*items)[999'999].section == "Rail 999";
    items = CatalogList();
    std::string().swap(text);
    const double held =
        static_cast<double>(testing::resident_bytes().value_or(0)) - static_cast<double>(at_start);
    std::printf("answer %.1f MB: peak %.2fx its size, held afterwards %.2fx\n", size / 1e6,
                peak / size, held / size);
    std::fflush(stdout);
    _exit(read && peak > 0 && peak <= 6 * size && held <= 0.2 * size ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace omb_desktop::client
