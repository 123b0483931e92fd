#pragma once
// Power-cap trees made of real files in a temporary folder, and a small runner for the
// child processes that the permission and end-to-end tests start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace omb_desktop::energy::testing {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "omb-energy-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    // Readable by the unprivileged user of the permission tests.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  }
  ~TempDir() {
    std::error_code ec;
    // Give back what the permission tests took away, so that everything can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void write_file(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  ASSERT_TRUE(out.good()) << path;
}

// A zone directory under `dir` with the files given (an absent file is not written).
inline fs::path make_zone(const fs::path& dir, std::string_view id, std::optional<std::string_view> energy_uj,
                          std::optional<std::string_view> max_range = std::nullopt,
                          std::optional<std::string_view> name = std::nullopt) {
  fs::path zone = dir / id;
  fs::create_directories(zone);
  if (energy_uj) write_file(zone / "energy_uj", *energy_uj);
  if (max_range) write_file(zone / "max_energy_range_uj", *max_range);
  if (name) write_file(zone / "name", *name);
  return zone;
}

// `text` as one word for sh.
inline std::string shell_quote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += "'";
  return out;
}

struct RunResult {
  int exit_status = -1;  // -1 when the command did not exit normally
  std::string out;       // its standard output
};

// Runs a shell command line and collects its standard output.
inline RunResult run_shell(const std::string& command) {
  RunResult result;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
  int status = ::pclose(pipe);
  if (status != -1 && WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  return result;
}

inline bool have_program(std::string_view name) {
  return run_shell("command -v " + shell_quote(name) + " >/dev/null 2>&1").exit_status == 0;
}

inline bool is_root() { return ::geteuid() == 0; }

// Whether this process may mount in a private mount namespace of its own.
inline bool can_use_private_mounts() {
  return is_root() && have_program("unshare") &&
         run_shell("unshare -m --propagation private true 2>/dev/null").exit_status == 0;
}

}  // namespace omb_desktop::energy::testing
