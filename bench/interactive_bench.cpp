// The interactive browser's figures: the bytes one selection move writes against a whole
// frame (goal: at most a quarter), and the work from a key to its frame on the screen
// against the line mode's (goal: at most 1.2 times). No network: the keys only move the
// selection. bench/key_to_frame.sh counts the instructions of the two key-to-frame
// functions below under callgrind.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tui/backend.h"
#include "tui/input.h"
#include "tui/render.h"
#include "tui/screen_rows.h"
#include "tui/state.h"

namespace {

namespace tui = omb_desktop::tui;
namespace client = omb_desktop::client;

constexpr std::string_view kEnergy = "intel-rapl: 12.3457 J (4.12 W avg over 3s)";

// Movement keys never reach the catalogue.
class NoCatalogue final : public tui::CatalogueBackend {
 public:
  void set_profile(std::optional<std::string>) override {}
  std::expected<client::ProfileList, client::ClientError> load_profiles() const override {
    return {};
  }
  std::expected<std::string, client::ClientError> load_book_text(std::string_view,
                                                                 bool) const override {
    return {};
  }
  std::expected<client::Activation, client::ClientError> resolve_activation(
      const client::CatalogItem&) const override {
    return client::OpenInBrowser{};
  }
  std::expected<client::CatalogList, client::ClientError> load_tab(
      tui::TabKind, std::string_view) const override {
    return client::CatalogList{};
  }
};

tui::TuiState list_state() {
  tui::TuiState state;
  state.tab = tui::TabKind::Films;
  for (int i = 0; i < 40; ++i) {
    client::CatalogItem item;
    item.section = "Films \u00b7 Stummfilme und Kl\u00e4ssiker";
    item.kind = "film";
    item.id = std::to_string(i);
    item.title =
        "Die B\u00fcchse der Pandora \u2014 \u300c\u30eb\u30eb\u300d Teil " + std::to_string(i);
    item.subtitle = "G. W. Pabst \u00b7 1929 \u00b7 \u65e5\u672c\u8a9e\u5b57\u5e55";
    item.page = "https://ombrevale.org/watch/" + item.id;
    item.in_app.plays = i % 2 == 0;
    state.items.push_back(std::move(item));
  }
  state.selected = 5;
  return state;
}

// Down, then Up: the selection moves back and forth between two rows.
tui::Key next_key(std::size_t& count) {
  return ++count % 2 == 0 ? tui::Key{tui::KeyCode::Up} : tui::Key{tui::KeyCode::Down};
}

// The bytes of a frame go to the null device, as to a terminal that takes them at once.
int null_output() {
  static const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

}  // namespace

// One key to its frame in the line mode: applied, the whole frame rendered and written.
extern "C" __attribute__((noinline)) std::size_t omb_line_key_to_frame(
    tui::TuiState& state, tui::CatalogueBackend& backend, tui::Key key) {
  (void)tui::apply_key(state, backend, key);
  const auto lines = tui::render_lines(state, tui::kFrameWidth, tui::kFrameHeight, "kids", kEnergy);
  const std::string bytes = tui::present_frame(lines);
  (void)!::write(null_output(), bytes.data(), bytes.size());
  return bytes.size();
}

// One key to its frame in the interactive mode: applied, rendered in columns, and only the
// changed rows written.
extern "C" __attribute__((noinline)) std::size_t omb_interactive_key_to_frame(
    tui::TuiState& state, tui::CatalogueBackend& backend, tui::Key key, tui::ScreenRows& shown) {
  (void)tui::apply_key(state, backend, key);
  tui::ScreenRows rows =
      tui::render_rows(state, tui::kFrameWidth, tui::kFrameHeight, "kids", kEnergy, true);
  const std::string bytes = tui::update_rows(shown, rows);
  shown = std::move(rows);
  (void)!::write(null_output(), bytes.data(), bytes.size());
  return bytes.size();
}

namespace {

void BM_SelectionMoveBytes(benchmark::State& state) {
  tui::TuiState tui_state = list_state();
  NoCatalogue backend;
  tui::ScreenRows shown =
      tui::render_rows(tui_state, tui::kFrameWidth, tui::kFrameHeight, "kids", kEnergy, true);
  const std::size_t whole = tui::draw_rows(shown).size();
  std::size_t count = 0;
  std::size_t moved = 0;
  for (auto _ : state)
    moved = omb_interactive_key_to_frame(tui_state, backend, next_key(count), shown);
  state.counters["whole_frame_bytes"] = static_cast<double>(whole);
  state.counters["move_bytes"] = static_cast<double>(moved);
  state.counters["move_over_whole"] = static_cast<double>(moved) / static_cast<double>(whole);
}

void BM_KeyToFrameLine(benchmark::State& state) {
  tui::TuiState tui_state = list_state();
  NoCatalogue backend;
  std::size_t count = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(omb_line_key_to_frame(tui_state, backend, next_key(count)));
}

void BM_KeyToFrameInteractive(benchmark::State& state) {
  tui::TuiState tui_state = list_state();
  NoCatalogue backend;
  tui::ScreenRows shown =
      tui::render_rows(tui_state, tui::kFrameWidth, tui::kFrameHeight, "kids", kEnergy, true);
  std::size_t count = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        omb_interactive_key_to_frame(tui_state, backend, next_key(count), shown));
  }
}

}  // namespace

BENCHMARK(BM_SelectionMoveBytes);
// A fixed number of keys, so that bench/key_to_frame.sh compares like with like.
BENCHMARK(BM_KeyToFrameLine)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyToFrameInteractive)->Iterations(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
