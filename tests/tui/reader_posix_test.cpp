#include "tui/reader.h"

#include "support/memory_use.h"
#include "tui/render.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace omb_desktop::tui {
namespace {

TuiState reading(std::uint64_t scroll) {
  TuiState state;
  state.mode = ViewMode::Reader;
  state.reader = ReaderState("Book", "text");
  state.reader.scroll = scroll;
  return state;
}

// A book of nothing but line feeds wraps to one line per byte: the most lines a book of
// its size can have. Drawing it must not hold anything per line.
TEST(ReaderFrame, ABookOfLineFeedsTakesAtMostSixTimesItsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own memory would be counted";
#endif
  if (!omb_desktop::testing::peak_resident_bytes())
    GTEST_SKIP() << "the system does not tell the peak resident size";
  constexpr std::size_t kBook = std::size_t{64} << 20;
  struct Result {
    std::size_t growth;
    bool frame_ok;
  };
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // In a child, so that nothing the other tests left behind is counted.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    omb_desktop::testing::reset_peak_resident();  // the peak starts again from here
    const std::size_t before = omb_desktop::testing::peak_resident_bytes().value_or(0);
    Result result{};
    {
      TuiState state = reading(kBook / 2);
      state.reader.set_text(std::string(kBook, '\n'));
      const auto frame = render_lines(state, 100, 30, std::nullopt, "");
      result.frame_ok = frame.size() == 30 &&
                        frame[1].starts_with(" Reader: Book (line 33554433/67108864) ") &&
                        frame[2] == std::string(100, ' ');
    }
    result.growth = omb_desktop::testing::peak_resident_bytes().value_or(0) - before;
    const bool sent =
        ::write(fds[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  Result result{};
  const ssize_t got = ::read(fds[0], &result, sizeof result);
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof result));
  EXPECT_TRUE(result.frame_ok);
  EXPECT_LE(result.growth, 6 * kBook)
      << "peak " << (result.growth >> 20) << " MiB for a 64 MiB book";
}

}  // namespace
}  // namespace omb_desktop::tui
