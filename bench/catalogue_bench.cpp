// Catalogue answers end to end: synthetic answers of several shapes (a home answer of a
// million tiny cards, 10 MB titles, art, books and channels answers), turned into list
// items straight from the JSON as the terminal browser does after each request.
//
// Printed first, each against its budget:
//   - the instructions of decoding and converting the titles, home and art answers, as a
//     multiple of a plain simdjson On-Demand pass over the same text that visits every
//     key and value (counted by callgrind, each pass in a child process of its own; the
//     budget is 1.6x). Left out when valgrind is not installed.
//   - the peak resident memory of one pass, measured in a child process, as a multiple of
//     the answer's size (the budget is 3x), and what stays held once the items are gone;
//   - the fastest of several passes in MB/s, and its time against the plain pass.
// Then the Google Benchmark figures, among them BM_TinyAnswer/<shape>: a 64 MiB answer of
// one tiny item written again and again, for every section, detail kind and the profile
// list (tests/support/tiny_answers.h), read once in a child process of its own; its
// counter peak_per_byte is the resident memory at the peak (the answer included) over the
// answer's size, whose budget is 6, and its time is the reading's processor time.
// OMB_BENCH_TINY_MIB sets another size for these answers.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/catalog_item.h"
#include "client/records.h"
#include "support/memory_use.h"
#include "support/tiny_answers.h"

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
                   i > 0 ? "," : "", i, i, 1920 + i % 80, i, i, 3600 + i % 4000,
                   i % 5 ? "true" : "false");
    if (i % 7 == 0)
      out += R"(,"rating":"PG","badges":["hd","cc"],"meta":{"source":"archive \"reel\""})";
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
    fmt::format_to(
        std::back_inserter(out),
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
    fmt::format_to(
        std::back_inserter(out),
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
    fmt::format_to(
        std::back_inserter(out),
        R"({}{{"kind":"scheduled","id":"s{}","name":"Sched {}","medium":"tv",)"
        R"("page":"https://ombrevale.org/s/{}","now_url":"/now",)"
        R"("now":{{"key":"k","name":"On air {}","stream_url":"https://s.example/{}.m3u8",)"
        R"("in_app":{{"plays":true}}}},"next":null}})",
        i > 0 ? "," : "", i, i, i, i, i);
  }
  out += R"(], "channels": [)";
  for (std::size_t i = 0; out.size() < kAnswerBytes; ++i) {
    fmt::format_to(
        std::back_inserter(out),
        R"({}{{"kind":"tv","id":"c{}","name":"Channel {}","broadcaster":"B","page":"p{}",)"
        R"("stream_url":"https://s.example/c{}.m3u8","in_app":{{"plays":true,"text":""}}}})",
        i > 0 ? "," : "", i, i, i, i);
  }
  out += "]}";
  return out;
}

// ---- The floor: a plain On-Demand pass ----
//
// Two of them: keys taken as they stand in the text, as simdjson's own lookup of a field
// compares them (the stricter floor), and keys unescaped as a plain reader of every key
// would have them.

namespace od = simdjson::ondemand;

template <bool kUnescapeKeys>
bool visit(od::value v);

template <bool kUnescapeKeys>
bool visit_object(od::object object) {
  for (auto member : object) {
    od::field f;
    if (std::move(member).get(f)) return false;
    if constexpr (kUnescapeKeys) {
      std::string_view key;
      if (f.unescaped_key().get(key)) return false;
      benchmark::DoNotOptimize(key);
    } else {
      const char* key = f.key().raw();
      benchmark::DoNotOptimize(key);
    }
    if (!visit<kUnescapeKeys>(f.value())) return false;
  }
  return true;
}

template <bool kUnescapeKeys>
bool visit_array(od::array array) {
  for (auto element : array) {
    od::value item;
    if (element.get(item) || !visit<kUnescapeKeys>(item)) return false;
  }
  return true;
}

// Every key and every value of the document, each read as its type: the least any strict
// reader of the whole answer does.
template <bool kUnescapeKeys>
bool visit(od::value v) {
  od::json_type type;
  if (v.type().get(type)) return false;
  switch (type) {
    case od::json_type::object: {
      od::object object;
      return !v.get_object().get(object) && visit_object<kUnescapeKeys>(object);
    }
    case od::json_type::array: {
      od::array array;
      return !v.get_array().get(array) && visit_array<kUnescapeKeys>(array);
    }
    case od::json_type::string: {
      std::string_view s;
      if (v.get_string().get(s)) return false;
      benchmark::DoNotOptimize(s);
      return true;
    }
    case od::json_type::number: {
      od::number n;
      if (v.get_number().get(n)) return false;
      benchmark::DoNotOptimize(n);
      return true;
    }
    case od::json_type::boolean: {
      bool b = false;
      if (v.get_bool().get(b)) return false;
      benchmark::DoNotOptimize(b);
      return true;
    }
    case od::json_type::null: {
      bool null = false;
      return !v.is_null().get(null) && null;
    }
  }
  return false;
}

// The answer as the transport leaves it: with the padding after the text that the reader
// needs, so that neither pass copies it.
template <bool kUnescapeKeys = false>
void plain_pass(const std::string& text) {
  static od::parser parser;
  od::document doc;
  od::value root;
  if (parser.iterate(simdjson::padded_string_view(text)).get(doc) || doc.get_value().get(root) ||
      !visit<kUnescapeKeys>(root)) {
    std::fprintf(stderr, "the plain pass failed\n");
    std::exit(1);
  }
}

template <class Response>
void items_pass(const std::string& text) {
  auto items = items_from_json<Response>(text);
  if (!items) {
    std::fprintf(stderr, "%s\n", items.error().c_str());
    std::exit(1);
  }
  benchmark::DoNotOptimize(items);
}

struct Shape {
  const char* name;
  std::string (*make)();
  void (*items)(const std::string&);
};

const Shape kShapes[] = {
    {"titles", titles_answer, items_pass<TitlesResponse>},
    {"home", dense_home_answer, items_pass<HomeResponse>},
    {"art", art_answer, items_pass<ArtResponse>},
    {"books", books_answer, items_pass<BooksResponse>},
    {"channels", channels_answer, items_pass<ChannelsResponse>},
};

}  // namespace

// The one pass whose instructions callgrind collects (--toggle-collect names it). Not
// inlined, and not left by a jump, so that callgrind sees the pass inside it.
extern "C" [[gnu::noinline]] void omb_bench_measured_pass(void (*pass)(const std::string&),
                                                          const std::string& text) {
  pass(text);
  asm volatile("" ::: "memory");
}

namespace {

// `--pass=<shape>:<plain|plain-unescaped|items>`: one warm-up pass, then the measured one;
// run by report_instructions under callgrind.
int run_one_pass(std::string_view spec) {
  const auto colon = spec.find(':');
  const std::string_view name = spec.substr(0, colon);
  const std::string_view kind = colon == std::string_view::npos ? "" : spec.substr(colon + 1);
  for (const Shape& shape : kShapes) {
    if (name != shape.name) continue;
    const std::string text = shape.make();
    auto* pass = kind == "plain"             ? &plain_pass<false>
                 : kind == "plain-unescaped" ? &plain_pass<true>
                                             : shape.items;
    pass(text);
    omb_bench_measured_pass(pass, text);
    return 0;
  }
  std::fprintf(stderr, "no answer shape %.*s\n", static_cast<int>(name.size()), name.data());
  return 2;
}

// The instructions of one pass of `kind` over the `shape` answer, counted by callgrind in
// a child process; none when valgrind cannot run.
std::optional<double> count_instructions(const char* shape, const char* kind) {
  const std::string command = fmt::format(
      "valgrind --tool=callgrind --callgrind-out-file=/dev/null "
      "--toggle-collect=omb_bench_measured_pass /proc/{}/exe --pass={}:{} 2>&1",
      ::getpid(), shape, kind);
  FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) return std::nullopt;
  std::optional<double> collected;
  char line[512];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    // "==1234== Collected : 123456789"
    if (const char* at = std::strstr(line, "Collected :")) {
      collected = std::strtod(at + std::strlen("Collected :"), nullptr);
    }
  }
  if (::pclose(out) != 0) return std::nullopt;
  return collected;
}

void report_instructions(const char* shape) {
  std::fflush(stdout);
  const auto plain = count_instructions(shape, "plain");
  const auto unescaped = plain ? count_instructions(shape, "plain-unescaped") : std::nullopt;
  const auto items = unescaped ? count_instructions(shape, "items") : std::nullopt;
  if (!plain || !unescaped || !items) {
    std::printf("%-16s instructions: not counted (valgrind is not installed or failed)\n", shape);
    return;
  }
  std::printf(
      "%-16s instructions: decode + convert %.0f M = %.2fx the plain On-Demand pass with keys "
      "as written (%.0f M), %.2fx the pass with keys unescaped (%.0f M); budget 1.6x\n",
      shape, *items / 1e6, *items / *plain, *plain / 1e6, *items / *unescaped, *unescaped / 1e6);
  std::fflush(stdout);
}

double thread_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The memory figure, measured in a fresh child process so that nothing of an earlier run
// is counted or reused: resident size before (the program and the answer text), the peak
// during one decode + conversion, and what is still held once the items are dropped (the
// reader's buffers, blocks the allocator kept), over the answer's size. The time of that
// first pass is what one section load costs (all of its memory is touched for the first
// time).
void report_memory(const Shape& shape) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string text = shape.make();
    if (!testing::reset_peak_resident()) _exit(2);
    const double before = static_cast<double>(testing::resident_bytes().value_or(0));
    const double start = thread_seconds();
    shape.items(text);
    const double seconds = thread_seconds() - start;
    const double peak = static_cast<double>(testing::peak_resident_bytes().value_or(0));
    const double held = static_cast<double>(testing::resident_bytes().value_or(0)) - before;
    const double size = static_cast<double>(text.size());
    std::printf(
        "%-16s answer %.1f MB; resident before %.1f MB, peak %.1f MB = %.2fx the answer "
        "(budget 3x; %.2fx above the resident size before), held afterwards %.2fx; "
        "this first pass %.0f ms = %.0f MB/s\n",
        shape.name, size / 1e6, before / 1e6, peak / 1e6, peak / size, (peak - before) / size,
        held / size, seconds * 1e3, size / seconds / 1e6);
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

// The fastest of several passes in processor time of this thread: the code's own speed
// even on a machine busy with other work (the medians below include that work's effects).
double fastest(void (*pass)(const std::string&), const std::string& text, int passes) {
  double best = 1e9;
  for (int i = 0; i < passes; ++i) {
    const double start = thread_seconds();
    pass(text);
    best = std::min(best, thread_seconds() - start);
  }
  return best;
}

void report_fastest(const Shape& shape, int passes) {
  const std::string text = shape.make();
  const double plain = fastest(&plain_pass<false>, text, passes);
  const double items = fastest(shape.items, text, passes);
  const double size = static_cast<double>(text.size());
  std::printf(
      "%-16s fastest of %d passes: %.1f ms = %.0f MB/s; plain On-Demand pass %.1f ms = %.0f "
      "MB/s; time %.2fx the plain pass\n",
      shape.name, passes, items * 1e3, size / items / 1e6, plain * 1e3, size / plain / 1e6,
      items / plain);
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

// One tiny-item answer, measured once: its time is the reading's alone.
void BM_TinyAnswer(benchmark::State& state, const testing::TinyAnswer* shape, std::size_t bytes) {
  std::optional<testing::TinyAnswerFigures> figures;
  for (auto _ : state) {
    figures = testing::measure_tiny_answer(*shape, bytes);
    state.SetIterationTime(figures ? figures->seconds : 0);
  }
  if (!figures || !figures->read) {
    state.SkipWithError("the answer was not read");
    return;
  }
  state.counters["peak_per_byte"] = figures->peak_per_byte;
  state.counters["answer_MiB"] = static_cast<double>(figures->answer_bytes) / (1 << 20);
}

void register_tiny_answers() {
  std::size_t mib = 64;
  if (const char* text = std::getenv("OMB_BENCH_TINY_MIB")) mib = std::strtoul(text, nullptr, 10);
  for (const testing::TinyAnswer& shape : testing::tiny_answers()) {
    std::string name = fmt::format("BM_TinyAnswer/{}", shape.name);
    std::replace(name.begin(), name.end(), ' ', '_');
    benchmark::RegisterBenchmark(name.c_str(), BM_TinyAnswer, &shape, mib << 20)
        ->Iterations(1)
        ->Repetitions(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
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
  if (argc == 2 && std::string_view(argv[1]).starts_with("--pass=")) {
    return run_one_pass(std::string_view(argv[1]).substr(std::strlen("--pass=")));
  }
  // On-Demand's own navigation is compiled into the program for the "builtin" kernel of
  // the build flags; finding the structure and unescaping strings run in libsimdjson's
  // kernel for this CPU, chosen at run time.
  std::printf("simdjson kernels: builtin %s, chosen at run time %s\n",
              simdjson::builtin_implementation()->name().c_str(),
              simdjson::get_active_implementation()->name().c_str());
  // OMB_BENCH_INSTRUCTIONS=0 leaves out the callgrind runs (a minute or two).
  if (const char* count = std::getenv("OMB_BENCH_INSTRUCTIONS");
      !count || std::string_view(count) != "0") {
    for (const char* shape : {"titles", "home", "art"}) report_instructions(shape);
  }
  for (const Shape& shape : kShapes) report_memory(shape);
  for (const Shape& shape : kShapes)
    report_fastest(shape, shape.make == dense_home_answer ? 5 : 20);
  register_tiny_answers();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
