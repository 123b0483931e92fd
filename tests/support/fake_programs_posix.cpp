#include "support/fake_programs.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>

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

FakePrograms::FakePrograms() : bin_(dir_ / "bin"), log_(dir_ / "log") {
  std::filesystem::create_directories(bin_);
  std::filesystem::create_directories(log_);
}

void FakePrograms::add_script(std::string_view name, std::string_view body) {
  const std::filesystem::path path = bin_ / name;
  write_file(path, "#!/bin/sh\nPATH=/usr/bin:/bin\nexport PATH\n" + std::string(body) + "\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec);
}

void FakePrograms::add_recorder(std::string_view name, std::string_view then) {
  // Each run writes its files under temporary names and renames them, the arguments
  // last, so a test that sees the arguments sees a complete record.
  const std::string record = shell_quote((log_ / name).string()) + ".$$";
  add_script(name, "record=" + record +
                       "\n"
                       "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                       "printf '%s\\n' \"$streams\" > \"$record.streams.tmp\"\n"
                       "mv \"$record.streams.tmp\" \"$record.streams\"\n"
                       // What a program started here inherits (ls lists its own, less the
                       // folder it reads).
                       "ls -l /proc/self/fd/ | grep -v ' -> /proc/[0-9]*/fd$' |"
                       " sed -n 's/.* \\([0-9][0-9]*\\) -> .*/\\1/p' | sort -n > \"$record.fds.tmp\"\n"
                       "mv \"$record.fds.tmp\" \"$record.fds\"\n"
                       "if [ $# -gt 0 ]; then printf '%s\\0' \"$@\"; fi > \"$record.args.tmp\"\n"
                       "mv \"$record.args.tmp\" \"$record.args\"\n" +
                       std::string(then));
}

std::string FakePrograms::wait_for_release() const {
  // Also ends when the folder is gone, so a failed test leaves nothing running.
  return "while [ ! -e " + shell_quote((log_ / "release").string()) + " ] && [ -d " + shell_quote(log_.string()) +
         " ]; do sleep 0.02; done";
}

void FakePrograms::release() const { write_file(log_ / "release", ""); }

std::vector<FakeRun> FakePrograms::runs(std::string_view name) const {
  std::vector<FakeRun> out;
  const std::string prefix = std::string(name) + ".";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(log_, ec)) {
    const std::string file = entry.path().filename().string();
    if (!file.starts_with(prefix) || !file.ends_with(".args")) continue;
    const std::string pid = file.substr(prefix.size(), file.size() - prefix.size() - 5);
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    FakeRun run;
    run.pid = std::stol(pid);
    run.args = split(read_file(entry.path()), '\0');
    std::string streams = read_file(log_ / (prefix + pid + ".streams"));
    run.streams = split(streams, '\n');
    run.descriptors = split(read_file(log_ / (prefix + pid + ".fds")), '\n');
    out.push_back(std::move(run));
  }
  std::sort(out.begin(), out.end(), [&](const FakeRun& a, const FakeRun& b) {
    return std::filesystem::last_write_time(log_ / (prefix + std::to_string(a.pid) + ".args"), ec) <
           std::filesystem::last_write_time(log_ / (prefix + std::to_string(b.pid) + ".args"), ec);
  });
  return out;
}

std::vector<FakeRun> FakePrograms::wait_for_runs(std::string_view name, std::size_t count,
                                                 std::chrono::milliseconds timeout) const {
  std::vector<FakeRun> found;
  wait_until([&] { return (found = runs(name)).size() >= count; }, timeout);
  return found;
}

}  // namespace omb_desktop::testing
