// URL parsing speed: site addresses with queries, API paths against a base, IDNA hosts and
// IPv6 literals, the mix the program parses. Reported per URL.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "url/url.h"

namespace {

using omb_desktop::url::Url;

// Besides plain site addresses, the list covers a loopback host with a port, a mixed-case host
// with an explicit port and doubled slashes, and a percent-escaped path with a query.
constexpr std::array<std::string_view, 8> kSiteUrls = {
    "https://ombrevale.org/?app=desktop",
    "https://ombrevale.org/api/v1/titles?q=the+sea&profile=kids",
    "https://media.ombrevale.org/live/channel-4/index.m3u8",
    "https://www.gutenberg.org/cache/epub/1342/pg1342.txt",
    "https://standardebooks.org/ebooks/jane-austen/pride-and-prejudice/text/single-page",
    "http://localhost:8080/live.m3u8",
    "https://Example.ORG:443/app//",
    "https://cdn.example.net/audio/chapter%2001.mp3?token=ab12cd34&exp=1700000000",
};

// These are resolved against a base in BM_ParseApiPathsAgainstBase. All but the last begin with a
// slash; "shows" is a relative path with no leading slash.
constexpr std::array<std::string_view, 6> kApiPaths = {
    "/api/v1/home", "/api/v1/titles?q=the+sea", "/api/v1/titles/tt0042", "/api/v1/music/albums/77",
    "/api/v1/search?q=moby%20dick&profile=kids", "shows",
};

constexpr std::array<std::string_view, 4> kUnusualHosts = {
    "https://b\xC3\xBC" "cher.example/katalog",
    "https://\xE2\x98\x83.example/",
    "http://[2001:db8::1]:8080/stream",
    "http://[::ffff:192.168.0.1]/",
};

// Parses every input once per benchmark iteration. N comes from the array type, so the item count
// always matches the array's length.
template <std::size_t N>
void parse_all(benchmark::State& state, const std::array<std::string_view, N>& inputs) {
  for (auto _ : state) {
    for (std::string_view input : inputs) {
      auto url = omb_desktop::url::parse(input);
      // DoNotOptimize keeps the parsed result observable, so the compiler cannot drop the parse as
      // dead code.
      benchmark::DoNotOptimize(url);
    }
  }
  // Items are counted as iterations times N, so rates are reported per URL rather than per pass
  // over the array.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * N));
  // kIsRate divides the count by elapsed time and kInvert takes the reciprocal, giving time per
  // URL. For example, 8000 URLs in 0.004 s is 2e6 per second, inverted to 5e-7 s, or 500 ns.
  state.counters["ns_per_url"] = benchmark::Counter(static_cast<double>(state.iterations() * N),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ParseSiteUrls(benchmark::State& state) { parse_all(state, kSiteUrls); }

void BM_ParseApiPathsAgainstBase(benchmark::State& state) {
  // The base is parsed once before the timed loop, so only the relative resolution is measured.
  const Url base = *omb_desktop::url::parse("https://ombrevale.org/app");
  for (auto _ : state) {
    for (std::string_view path : kApiPaths) {
      auto url = omb_desktop::url::parse(path, base);
      benchmark::DoNotOptimize(url);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kApiPaths.size()));
  state.counters["ns_per_url"] = benchmark::Counter(static_cast<double>(state.iterations() * kApiPaths.size()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ParseIdnaAndIpv6Hosts(benchmark::State& state) { parse_all(state, kUnusualHosts); }

// Each iteration times one parse and one serialization of the same fixed query string. No item
// count is set, so the figure is per round trip.
void BM_FormUrlencodedRoundTrip(benchmark::State& state) {
  for (auto _ : state) {
    auto pairs = omb_desktop::url::parse_form_urlencoded("lang=fr&q=a%20b&tv=0&profile=kid+1");
    auto text = omb_desktop::url::serialize_form_urlencoded(pairs);
    benchmark::DoNotOptimize(text);
  }
}

}  // namespace

BENCHMARK(BM_ParseSiteUrls);
BENCHMARK(BM_ParseApiPathsAgainstBase);
BENCHMARK(BM_ParseIdnaAndIpv6Hosts);
BENCHMARK(BM_FormUrlencodedRoundTrip);
BENCHMARK_MAIN();
