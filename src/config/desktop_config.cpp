#include "config/desktop_config.h"

#include "config/file_io.h"
#include "config/profile_id.h"
#include "core/path.h"
#include "core/utf8.h"
#include "json/decode.h"
#include "json/emit.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace omb_desktop::json {

template <>
struct Schema<config::WindowGeometry> {
  using W = config::WindowGeometry;
  static constexpr auto fields =
      std::tuple{field("width", &W::width), field("height", &W::height), field("x", &W::x),
                 field("y", &W::y), field("maximized", &W::maximized)};
};

template <>
struct Schema<config::DesktopConfig> {
  using C = config::DesktopConfig;
  static constexpr auto fields = std::tuple{field("base_url", &C::base_url),
                                            field("profile", &C::profile),
                                            field("tv_mode", &C::tv_mode),
                                            field("window", &C::window),
                                            field("preferred_browser", &C::preferred_browser),
                                            field("eco_mode", &C::eco_mode),
                                            field("tui_interactive", &C::tui_interactive)};
};

}  // namespace omb_desktop::json

namespace omb_desktop::config {

namespace {

std::string optional_string(const std::optional<std::string>& s) {
  return s ? json::quoted(*s) : std::string("null");
}

template <class Int>
std::string optional_int(const std::optional<Int>& v) {
  return v ? fmt::format("{}", *v) : std::string("null");
}

// A save tries a few fresh names for its temporary file before giving up.
constexpr int kTempAttempts = 8;
constexpr std::size_t kTempSuffixBytes = 8;  // 16 hex digits
constexpr unsigned kNewFileMode = 0600;

}  // namespace

WindowSize clamp_window_size(WindowSize size) noexcept {
  return WindowSize{std::max(size.width, kMinWindowSize.width),
                    std::max(size.height, kMinWindowSize.height)};
}

std::string encode(const DesktopConfig& c) {
  return fmt::format(
      "{{\n"
      "  \"base_url\": {},\n"
      "  \"profile\": {},\n"
      "  \"tv_mode\": {},\n"
      "  \"window\": {{\n"
      "    \"width\": {},\n"
      "    \"height\": {},\n"
      "    \"x\": {},\n"
      "    \"y\": {},\n"
      "    \"maximized\": {}\n"
      "  }},\n"
      "  \"preferred_browser\": {},\n"
      "  \"eco_mode\": {}{}\n"
      "}}\n",
      json::quoted(c.base_url), optional_string(c.profile), c.tv_mode, c.window.width,
      c.window.height, optional_int(c.window.x), optional_int(c.window.y), c.window.maximized,
      optional_string(c.preferred_browser), c.eco_mode,
      // Keys beyond the usual ones are written only when they are not their defaults.
      c.tui_interactive ? ",\n  \"tui_interactive\": true" : "");
}

std::expected<DesktopConfig, core::Cause> decode(std::string_view text) {
  // A byte-order mark is not JSON (the JSON reader would otherwise skip it silently).
  if (text.starts_with("\xEF\xBB\xBF")) {
    return std::unexpected(
        core::to_cause(json::DecodeError::expected_value({.line = 1, .column = 1})));
  }
  // Unlike the catalogue's answers, the settings file may not name any key twice.
  auto decoded = json::decode<DesktopConfig>(text, json::DecodeOptions{.unique_keys = true});
  if (!decoded) return std::unexpected(core::to_cause(decoded.error()));
  // A profile that no request may carry is no profile (as a blank one is): every request
  // would fail with it, or carry cookies of its own. Refusing the whole file instead
  // would stop every job until the file is mended by hand, and an earlier version may
  // have saved such an identifier from a site's profile list.
  if (decoded->profile && !core::is_blank(*decoded->profile) &&
      profile_id_problem(core::trim(*decoded->profile))) {
    decoded->profile.reset();
  }
  return std::move(*decoded);
}

std::expected<DesktopConfig, ConfigError> DesktopConfig::load_from(
    const std::filesystem::path& path) {
  auto text = core::read_text_file(path, kSettingsFileRules);
  if (!text) {
    if (text.error() == std::errc::no_such_file_or_directory) return DesktopConfig{};
    return std::unexpected(ConfigError::read(path, core::os_cause(text.error())));
  }
  if (core::is_blank(*text)) return DesktopConfig{};
  auto config = decode(*text);
  if (!config) return std::unexpected(ConfigError::parse(path, std::move(config.error())));
  return std::move(*config);
}

std::expected<void, ConfigError> DesktopConfig::save_to(const std::filesystem::path& path) const {
  auto write_error = [](const std::filesystem::path& p, std::error_code ec) {
    return std::unexpected(ConfigError::write(p, core::os_cause(ec)));
  };
  const std::filesystem::path parent = path.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) return write_error(path, ec);
  }
  const std::string text = encode(*this);
  // Never a file that the next start would refuse to read.
  if (text.size() > core::kMaxSmallFileBytes) {
    return write_error(path, make_error_code(core::FileError::TooLarge));
  }

  // A settings path that is a link (as dotfile managers make) is written through: the
  // file at the end of the links is replaced and the links stay.
  auto target = resolve_links(path);
  if (!target) return write_error(path, target.error());
  // The file keeps its permissions; a new one is private, as it names the profile.
  auto mode = file_permissions(*target);
  if (!mode) return write_error(path, mode.error());

  std::string name = core::path_text(target->filename()).value_or("");
  if (name.empty()) name = "desktop.json";
  const std::filesystem::path folder = target->parent_path();
  std::filesystem::path temp;
  std::error_code created;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    std::array<unsigned char, kTempSuffixBytes> random{};
    if (auto filled = random_bytes(random); !filled) return write_error(path, filled.error());
    temp = folder / fmt::format(".{}.tmp.{:02x}", name, fmt::join(random, ""));
    auto written = write_new_file(temp, text, mode->value_or(kNewFileMode));
    if (written) {
      created = {};
      break;
    }
    created = written.error();
    if (created != std::errc::file_exists) break;
  }
  if (created) return write_error(temp, created);
  if (auto renamed = rename_file(temp, *target); !renamed) {
    remove_file(temp);
    return write_error(path, renamed.error());
  }
  if (auto synced = sync_folder(folder); !synced) return write_error(path, synced.error());
  return {};
}

}  // namespace omb_desktop::config
