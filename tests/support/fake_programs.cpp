#include "support/fake_programs.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace omb_desktop::testing {

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// A file of a finished record, read whole. Such a file can refuse to be opened for a
// moment after it appears: on Windows the recorder's rename holds it open (for deletion)
// until the rename returns, and an open that does not share deletion fails until then.
// A refused open is tried again; a file that is not there (a record without it) or
// still cannot be opened after a few seconds counts as empty.
std::string read_record_file(const std::filesystem::path& path) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    std::ifstream in(path, std::ios::binary);
    if (in.is_open()) {
      std::ostringstream text;
      text << in.rdbuf();
      return text.str();
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

}  // namespace

std::string shell_quote(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  out.push_back('\'');
  return out;
}

FakePrograms::FakePrograms() : FakePrograms("bin") {}

FakePrograms::FakePrograms(const std::filesystem::path& folder)
    : bin_(dir_.path() / folder), log_(bin_.parent_path() / "log") {
  std::filesystem::create_directories(bin_);
  std::filesystem::create_directories(log_);
}

void FakePrograms::release() const {
  write_file(log_ / "release", "");
}

std::vector<FakeRun> FakePrograms::runs(std::string_view name) const {
  // Ordered by the turn each run claimed as it started: file times are too coarse for
  // that where runs follow each other within a tick (a second, with some C runtimes).
  std::vector<FakeRun> out;
  const std::string prefix = std::string(name) + ".";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(log_, ec)) {
    const std::string file = entry.path().filename().string();
    if (!file.starts_with(prefix) || !file.ends_with(".args")) continue;
    const std::string pid = file.substr(prefix.size(), file.size() - prefix.size() - 5);
    if (pid.empty() ||
        !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    FakeRun run;
    run.pid = std::stol(pid);
    run.args = split(read_record_file(entry.path()), '\0');
    run.streams = split(read_record_file(log_ / (prefix + pid + ".streams")), '\n');
    run.descriptors = split(read_record_file(log_ / (prefix + pid + ".fds")), '\n');
    run.first_word = read_record_file(log_ / (prefix + pid + ".first"));
    run.turn = std::stol(read_record_file(log_ / (prefix + pid + ".turn")));
    out.push_back(std::move(run));
  }
  std::sort(out.begin(), out.end(),
            [](const FakeRun& a, const FakeRun& b) { return a.turn < b.turn; });
  return out;
}

std::vector<FakeRun> FakePrograms::wait_for_runs(std::string_view name, std::size_t count,
                                                 std::chrono::milliseconds timeout) const {
  std::vector<FakeRun> found;
  wait_until([&] { return (found = runs(name)).size() >= count; }, timeout);
  return found;
}

}  // namespace omb_desktop::testing
