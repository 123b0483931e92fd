// Terminal browser frames: a full section list of long Unicode titles, and the book reader
// paging through 1 MiB and 5 MiB documents (word wrap, frame, presentation written to a
// pipe), plus the one-off wrap of a whole book when it is opened, and the peak memory of
// opening a book made of nothing but line feeds (the most wrapped lines per byte).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <thread>

#include "support/memory_use.h"
#include "tui/input.h"
#include "tui/reader.h"
#include "tui/render.h"
#include "tui/state.h"
#include "tui/text_layout.h"

namespace {

namespace tui = omb_desktop::tui;
namespace client = omb_desktop::client;
namespace testing = omb_desktop::testing;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::string_view kEnergy = "intel-rapl: 12.3457 J (4.12 W avg over 3s)";

// A pipe whose far end is drained by a thread, so frames are written as to a terminal.
class DrainedPipe {
 public:
  DrainedPipe() {
    if (::pipe(fds_) != 0) std::abort();
    drain_ = std::thread([fd = fds_[0]] {
      char buffer[65536];
      while (::read(fd, buffer, sizeof buffer) > 0) {
      }
    });
  }
  ~DrainedPipe() {
    ::close(fds_[1]);
    drain_.join();
    ::close(fds_[0]);
  }
  void write_all(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fds_[1], bytes.data(), bytes.size());
      if (n <= 0) std::abort();
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

 private:
  int fds_[2]{};
  std::thread drain_;
};

// Book-like text: paragraphs of lines near 70 characters, some words outside ASCII.
std::string book_text(std::size_t bytes) {
  static constexpr std::string_view kWords[] = {
      "whale", "the", "sea", "Ishmael", "caf\u00e9", "\u00fcber", "harpoon", "and", "of", "deck", "na\u00efve",
      "\u201cAhoy!\u201d", "captain", "\u00e9t\u00e9", "voyage", "\u041c\u043e\u0440\u0435", "wind", "a", "to", "ship",
  };
  std::string text;
  text.reserve(bytes + 128);
  std::size_t word = 0, line = 0, lines = 0;
  while (text.size() < bytes) {
    const std::string_view w = kWords[(word * 7 + word / 3) % std::size(kWords)];
    ++word;
    if (line + w.size() + 1 > 70) {
      text += '\n';
      line = 0;
      if (++lines % 12 == 0) text += '\n';
    } else if (line > 0) {
      text += ' ';
      ++line;
    }
    text += w;
    line += w.size();
  }
  return text;
}

long peak_rss_kib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_RenderList(benchmark::State& state) {
  tui::TuiState tui_state;
  tui_state.tab = tui::TabKind::Films;
  for (int i = 0; i < 40; ++i) {
    client::CatalogItem item;
    item.section = "Films \u00b7 Stummfilme und Kl\u00e4ssiker";
    item.kind = "film";
    item.id = std::to_string(i);
    item.title = "Die B\u00fcchse der Pandora \u2014 \u300c\u30eb\u30eb\u300d \u00e9dition restaur\u00e9e, "
                 "Fassung f\u00fcr das Kino, Teil " + std::to_string(i);
    item.subtitle = "G. W. Pabst \u00b7 1929 \u00b7 \u0421\u0442\u0443\u0434\u0438\u044f \u00b7 "
                    "\u65e5\u672c\u8a9e\u5b57\u5e55";
    item.page = "https://ombrevale.org/watch/" + item.id;
    item.in_app.plays = i % 2 == 0;
    tui_state.items.push_back(std::move(item));
  }
  tui_state.selected = 5;
  const DrainedPipe pipe;
  for (auto _ : state) {
    auto lines = tui::render_lines(tui_state, tui::kFrameWidth, tui::kFrameHeight, "kids", kEnergy);
    pipe.write_all(tui::present_frame(lines));
    benchmark::DoNotOptimize(lines);
  }
}

// Paging through an open book: every frame is the one after a PageDown.
void BM_ReaderFrame(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * kMiB;
  tui::TuiState tui_state;
  tui_state.mode = tui::ViewMode::Reader;
  tui_state.reader = tui::ReaderState("Moby Dick", book_text(bytes));
  (void)tui::render_lines(tui_state, tui::kFrameWidth, tui::kFrameHeight, std::nullopt, kEnergy);
  const DrainedPipe pipe;
  for (auto _ : state) {
    (void)tui::handle_reader_key(tui_state, tui::Key{tui::KeyCode::PageDown}, tui::kFrameHeight);
    if (tui_state.reader.scroll > 1'000'000'000) tui_state.reader.scroll = 0;
    auto lines = tui::render_lines(tui_state, tui::kFrameWidth, tui::kFrameHeight, std::nullopt, kEnergy);
    pipe.write_all(tui::present_frame(lines));
    benchmark::DoNotOptimize(lines);
  }
  state.counters["wrapped_lines"] = static_cast<double>(tui_state.reader.wrapped(tui::kFrameWidth - 2).size());
  state.counters["peak_rss_MiB"] = static_cast<double>(peak_rss_kib()) / 1024.0;
}

// The first frame after a book is opened: the whole document is wrapped once.
void BM_ReaderOpen(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * kMiB;
  const std::string text = book_text(bytes);
  for (auto _ : state) {
    tui::TuiState tui_state;
    tui_state.mode = tui::ViewMode::Reader;
    tui_state.reader = tui::ReaderState("Moby Dick", text);
    auto lines = tui::render_lines(tui_state, tui::kFrameWidth, tui::kFrameHeight, std::nullopt, kEnergy);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// A book of nothing but line feeds, opened and drawn once: every byte is a wrapped line.
// Reports the peak resident size over the book's size (the budget is 6).
void BM_ReaderLineFeedBook(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * kMiB;
  double ratio = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::reset_peak_resident();
    const auto before = static_cast<double>(testing::peak_resident_bytes().value_or(0));
    state.ResumeTiming();
    tui::TuiState tui_state;
    tui_state.mode = tui::ViewMode::Reader;
    tui_state.reader = tui::ReaderState("Line feeds", std::string(bytes, '\n'));
    tui_state.reader.scroll = bytes / 2;
    auto lines =
        tui::render_lines(tui_state, tui::kFrameWidth, tui::kFrameHeight, std::nullopt, kEnergy);
    benchmark::DoNotOptimize(lines);
    ratio = (static_cast<double>(testing::peak_resident_bytes().value_or(0)) - before) /
            static_cast<double>(bytes);
  }
  state.counters["peak_over_book"] = ratio;
}

// Markup stripping of a Standard Ebooks page of that size.
void BM_StripHtml(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * kMiB;
  std::string html;
  const std::string text = book_text(bytes);
  for (std::size_t pos = 0; pos < text.size(); pos += 800) {
    html += "<p class=\"body\">" + text.substr(pos, 800) + "&amp;&nbsp;</p>\n";
  }
  for (auto _ : state) {
    auto stripped = tui::strip_html_for_reader(html);
    benchmark::DoNotOptimize(stripped);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}

}  // namespace

BENCHMARK(BM_RenderList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReaderFrame)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReaderOpen)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderLineFeedBook)->Arg(64)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripHtml)->Arg(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
