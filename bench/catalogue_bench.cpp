// Catalogue answers end to end: synthetic answers of several shapes (a home answer of a
// million tiny cards, 10 MB titles, art, books and channels answers), turned into list
// items straight from the JSON as the terminal browser does after each request. Reported
// in MB/s of JSON; the peak resident memory of one pass is measured in a child process
// and printed first, as a multiple of the answer's size (the budget is 6x).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#include <fstream>
#include <iterator>
#include <string>

#include "client/catalog_item.h"
#include "client/records.h"
#include "support/memory_use.h"

namespace {

using namespace omb_desktop::client;
namespace testing = omb_desktop::testing;

constexpr std::size_t kAnswerBytes = 10u << 20;

// A titles answer much like the site's: cards with every field, a few keys the program
// does not know, escapes and non-ASCII text here and there.
std::string titles_answer() {
  std::string out;
  out.reserve(kAnswerBytes + 4096 + kDecodeSlack);
  out += R"({"returned": 0, "titles": [)";
  for (std::size_t i = 0; out.size() < kAnswerBytes; ++i) {
    fmt::format_to(std::back_inserter(out),
                   R"({}{{"kind":"film","id":"t{:06}","title":"The Quiet Harbour {}",)"
                   R"("subtitle":"{} \u00B7 Drama","image":"https://img.example.org/t/t{:06}.jpg",)"
                   R"("page":"https://ombrevale.org/titles/t{:06}","seconds":{},)"
                   R"("in_app":{{"plays":{},"basis":"public-domain","reason":null,"text":""}})",
                   i > 0 ? "," : "", i, i, 1920 + i % 80, i, i, 3600 + i % 4000, i % 5 ? "true" : "false");
    if (i % 7 == 0) out += R"(,"rating":"PG","badges":["hd","cc"],"meta":{"source":"archive \"reel\""})";
    out += '}';
  }
  out += "]}";
  return out;
}

// The densest answer the site gives: a home page of a million tiny cards in 1,000 rails.
std::string dense_home_answer() {
  constexpr std::size_t kCards = 1'000'000;
  constexpr std::size_t kPerRail = 1'000;
  std::string out;
  out.reserve(kCards * 48 + 4096 + kDecodeSlack);
  out += R"({"profile":"","rails":[)";
  for (std::size_t rail = 0; rail < kCards / kPerRail; ++rail) {
    fmt::format_to(std::back_inserter(out), R"({}{{"id":"r{}","title":"Rail {}","cards":[)",
                   rail > 0 ? "," : "", rail, rail);
    for (std::size_t i = 0; i < kPerRail; ++i) {
      const std::size_t n = rail * kPerRail + i;
      fmt::format_to(std::back_inserter(out), R"({}{{"kind":"film","id":"c{:07}","title":"T{}"}})",
                     i > 0 ? "," : "", n, n % 1000);
    }
    out += "]}";
  }
  out += "]}";
  return out;
}

std::string art_answer() {
  std::string out;
  out.reserve(kAnswerBytes + 4096 + kDecodeSlack);
  out += R"({"total": 100000, "page": 1, "per_page": 100000, "works": [)";
  for (std::size_t i = 0; out.size() < kAnswerBytes; ++i) {
    fmt::format_to(std::back_inserter(out),
                   R"({}{{"id":"w{:06}","museum":"City Museum of Art","title":"Harbour at Dusk No. {}",)"
                   R"("artist":"N. Vale","date":"{}","medium":"Oil on canvas","movement":"Impressionism",)"
                   R"("url":"https://ombrevale.org/art/w{:06}","rights":"Public domain",)"
                   R"("rights_url":"https://creativecommons.org/publicdomain/mark/1.0/",)"
                   R"("image":"https://img.example.org/art/w{:06}.jpg",)"
                   R"("large":"https://img.example.org/art/w{:06}-large.jpg",)"
                   R"("in_app":{{"plays":false,"basis":"museum-licence","reason":"image only",)"
                   R"("text":"View it on the museum\u2019s site."}}}})",
                   i > 0 ? "," : "", i, i, 1850 + i % 100, i, i, i);
  }
  out += "]}";
  return out;
}

std::string books_answer() {
  std::string out;
  out.reserve(kAnswerBytes + 4096 + kDecodeSlack);
  out += R"({"query": "", "returned": 0, "books": [)";
  for (std::size_t i = 0; out.size() < kAnswerBytes * 4 / 5; ++i) {
    fmt::format_to(std::back_inserter(out),
                   R"({}{{"id":{},"title":"Book {}","author":"{}","languages":["en","fr"],)"
                   R"("url":"https://ombrevale.org/books/{}","text_url":"",)"
                   R"("in_app":{{"plays":true,"basis":"public-domain"}}}})",
                   i > 0 ? "," : "", i, i, i % 3 ? "M. Shelley" : "", i);
  }
  out += R"(], "standard_ebooks": [)";
  for (std::size_t i = 0; out.size() < kAnswerBytes; ++i) {
    fmt::format_to(std::back_inserter(out),
                   R"({}{{"slug":"a/b{}","title":"Ebook {}","author":"A. Author","summary":"S.",)"
                   R"("url":"https://standardebooks.org/e/{}","html_url":"https://se.example/{}.html",)"
                   R"("in_app":{{"plays":true}}}})",
                   i > 0 ? "," : "", i, i, i, i);
  }
  out += "]}";
  return out;
}

std::string channels_answer() {
  std::string out;
  out.reserve(kAnswerBytes + 4096 + kDecodeSlack);
  out += R"({"schedules": [)";
  for (std::size_t i = 0; out.size() < kAnswerBytes / 2; ++i) {
    fmt::format_to(std::back_inserter(out),
                   R"({}{{"kind":"scheduled","id":"s{}","name":"Sched {}","medium":"tv",)"
                   R"("page":"https://ombrevale.org/s/{}","now_url":"/now",)"
                   R"("now":{{"key":"k","name":"On air {}","stream_url":"https://s.example/{}.m3u8",)"
                   R"("in_app":{{"plays":true}}}},"next":null}})",
                   i > 0 ? "," : "", i, i, i, i, i);
  }
  out += R"(], "channels": [)";
  for (std::size_t i = 0; out.size() < kAnswerBytes; ++i) {
    fmt::format_to(std::back_inserter(out),
                   R"({}{{"kind":"tv","id":"c{}","name":"Channel {}","broadcaster":"B","page":"p{}",)"
                   R"("stream_url":"https://s.example/c{}.m3u8","in_app":{{"plays":true,"text":""}}}})",
                   i > 0 ? "," : "", i, i, i, i);
  }
  out += "]}";
  return out;
}

double thread_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The memory figure, measured in a fresh child process so that nothing of an earlier run
// is counted or reused: resident size before (the program and the answer text) and the
// peak during one decode + conversion, over the answer's size. The time of that first
// pass is what one section load costs (all of its memory is touched for the first time).
template <class Response>
void report_memory(const char* name, std::string (*make)()) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string text = make();
    if (!testing::reset_peak_resident()) _exit(2);
    const double before = static_cast<double>(testing::resident_bytes().value_or(0));
    const double start = thread_seconds();
    double seconds = 0;
    {
      auto items = items_from_json<Response>(text).value();
      benchmark::DoNotOptimize(items);
      seconds = thread_seconds() - start;
    }
    const double peak = static_cast<double>(testing::peak_resident_bytes().value_or(0));
    const double size = static_cast<double>(text.size());
    std::printf(
        "%-16s answer %.1f MB; resident before %.1f MB, peak %.1f MB = %.2fx the answer "
        "(%.2fx above the resident size before); this first pass %.0f ms = %.0f MB/s\n",
        name, size / 1e6, before / 1e6, peak / 1e6, peak / size, (peak - before) / size,
        seconds * 1e3, size / seconds / 1e6);
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

// The fastest of several passes in processor time of this thread: the code's own speed
// even on a machine busy with other work (the medians below include that work's effects).
template <class Response>
void report_fastest(const char* name, const std::string& text, int passes) {
  double best = 1e9;
  for (int i = 0; i < passes; ++i) {
    const double start = thread_seconds();
    {
      auto items = items_from_json<Response>(text).value();
      benchmark::DoNotOptimize(items);
      best = std::min(best, thread_seconds() - start);
    }
  }
  std::printf("%-16s fastest of %d passes: %.1f ms = %.0f MB/s\n", name, passes, best * 1e3,
              static_cast<double>(text.size()) / best / 1e6);
}

template <class Response>
void run(benchmark::State& state, const std::string& text) {
  std::size_t items = 0;
  for (auto _ : state) {
    auto rows = items_from_json<Response>(text);
    if (!rows) {
      state.SkipWithError(rows.error().c_str());
      break;
    }
    items = rows->size();
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["items"] = static_cast<double>(items);
}

void BM_TitlesToItems(benchmark::State& state) {
  static const std::string text = titles_answer();
  run<TitlesResponse>(state, text);
}

void BM_ArtToItems(benchmark::State& state) {
  static const std::string text = art_answer();
  run<ArtResponse>(state, text);
}

void BM_DenseHomeToItems(benchmark::State& state) {
  static const std::string text = dense_home_answer();
  run<HomeResponse>(state, text);
}

// The records alone, for comparison: what the items cost on top of a strict decode.
void BM_TitlesDecodeOnly(benchmark::State& state) {
  static const std::string text = titles_answer();
  for (auto _ : state) {
    auto decoded = decode_record<TitlesResponse>(text);
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_TitlesToItems)->Apply(configure);
BENCHMARK(BM_ArtToItems)->Apply(configure);
BENCHMARK(BM_DenseHomeToItems)->Apply(configure);
BENCHMARK(BM_TitlesDecodeOnly)->Apply(configure);

}  // namespace

int main(int argc, char** argv) {
  // On-Demand's own navigation is compiled into the program for the "builtin" kernel of
  // the build flags; finding the structure and unescaping strings run in libsimdjson's
  // kernel for this CPU, chosen at run time.
  std::printf("simdjson kernels: builtin %s, chosen at run time %s\n",
              simdjson::builtin_implementation()->name().c_str(),
              simdjson::get_active_implementation()->name().c_str());
  report_memory<HomeResponse>("dense home", dense_home_answer);
  report_memory<TitlesResponse>("titles -> items", titles_answer);
  report_memory<ArtResponse>("art -> items", art_answer);
  report_memory<BooksResponse>("books -> items", books_answer);
  report_memory<ChannelsResponse>("channels", channels_answer);
  report_fastest<HomeResponse>("dense home", dense_home_answer(), 5);
  report_fastest<TitlesResponse>("titles -> items", titles_answer(), 20);
  report_fastest<ArtResponse>("art -> items", art_answer(), 20);
  report_fastest<BooksResponse>("books -> items", books_answer(), 20);
  report_fastest<ChannelsResponse>("channels", channels_answer(), 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
