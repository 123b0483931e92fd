#include "energy/reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/file.h"
#include "core/path.h"
#include "core/utf8.h"

namespace omb_desktop::energy {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kZonePrefix = "intel-rapl:";

bool is_denied(std::error_code ec) {
  return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted;
}

// A counter file's text, read to its end whatever the file is (the kernel's files are
// small, and no size is known for them in advance).
std::expected<std::string, std::error_code> read_text(const fs::path& path) {
  return core::read_text_file(path, core::ReadRules{});
}

std::optional<std::uint64_t> read_number(const fs::path& path) {
  auto text = read_text(path);
  if (!text) return std::nullopt;
  return parse_counter(*text);
}

Unavailable rapl_unavailable(std::string reason) {
  return Unavailable{std::move(reason), std::string(kRaplSource)};
}

}  // namespace

EnergyAvailability unsupported_platform_reading() {
  return Unavailable{"Hardware energy counters are not exposed on this platform.", std::string(kNoSource)};
}

bool is_top_level_rapl_domain(std::string_view name) noexcept {
  if (name.size() <= kZonePrefix.size() || !name.starts_with(kZonePrefix)) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kZonePrefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint64_t> parse_counter(std::string_view text) noexcept {
  std::string_view digits = core::trim(text);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  constexpr std::uint64_t kMax = UINT64_MAX;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

EnergyAvailability read_rapl_from_dir(const fs::path& dir) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory) {
      return rapl_unavailable(
          fmt::format("{} not found (VM, container, or non-RAPL CPU).", core::display_path(dir)));
    }
    if (is_denied(ec)) {
      return rapl_unavailable(
          fmt::format("Permission denied reading {} (kernel restricts powercap access).",
                      core::display_path(dir)));
    }
    return rapl_unavailable(
        fmt::format("Failed to inspect {}: {}", core::display_path(dir), core::os_message(ec)));
  }

  // The package zones, by name. Listing looks at names only, never at an entry's status,
  // so a link to nothing or a zone this user may not enter is listed like any other and
  // fails, if at all, when its counter is read. Only a failure of the directory read
  // itself ends the listing: the zones listed so far are kept, and nothing can be listed
  // past it.
  std::vector<std::pair<std::string, fs::path>> zones;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    auto name = core::path_text(it->path().filename());
    if (!name || !is_top_level_rapl_domain(*name)) continue;
    zones.emplace_back(std::move(*name), it->path());
  }
  // Byte order, so "intel-rapl:10" comes before "intel-rapl:2".
  std::sort(zones.begin(), zones.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });

  if (zones.empty()) return rapl_unavailable("No intel-rapl package domains exposed under powercap.");

  std::vector<EnergyDomainReading> readings;
  bool denied = false;
  std::optional<std::string> latest_failure;  // only the latest one is reported
  for (const auto& [id, zone] : zones) {
    fs::path counter = zone / "energy_uj";
    auto text = read_text(counter);
    if (!text) {
      if (is_denied(text.error())) {
        denied = true;
      } else {
        latest_failure = fmt::format("Failed reading {}: {}", core::display_path(counter),
                                     core::os_message(text.error()));
      }
      continue;
    }
    auto energy = parse_counter(*text);
    if (!energy) {
      latest_failure = fmt::format("Non-numeric energy_uj in {}", core::display_path(counter));
      continue;
    }
    std::uint64_t range = read_number(zone / "max_energy_range_uj").value_or(0);
    std::string name = id;
    if (auto name_text = read_text(zone / "name")) {
      std::string_view trimmed = core::trim(*name_text);
      if (!trimmed.empty()) name = std::string(trimmed);
    }
    readings.push_back(EnergyDomainReading{id, std::move(name), *energy, range, std::nullopt});
  }

  if (!readings.empty()) {
    std::uint64_t total_uj = 0;  // wraps around like the counters themselves
    for (const auto& r : readings) total_uj += r.energy_uj;
    double total_joules = static_cast<double>(total_uj) / 1'000'000.0;
    return Available{EnergySnapshot{std::move(readings), std::string(kRaplSource), total_joules}};
  }
  if (denied) {
    // The standard directory is named whatever directory was read: the sentence tells
    // the user about the kernel's rule, not about this path.
    return rapl_unavailable(
        "Permission denied reading /sys/class/powercap/intel-rapl*/energy_uj "
        "(Linux >= 5.10 restricts RAPL counters to root).");
  }
  if (latest_failure) return rapl_unavailable(std::move(*latest_failure));
  return rapl_unavailable("No readable intel-rapl energy counters found.");
}

}  // namespace omb_desktop::energy
