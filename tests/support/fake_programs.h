#pragma once
// Fake programs for a private PATH, in a folder of their own, that stand in for browsers,
// media players and openers: small shell scripts on Linux and macOS, copies of a small
// recording program on Windows (named like the program they stand for, with ".exe"). A
// recorder notes every run (its arguments, its process id, where its standard streams
// lead, what it inherited) in a log folder, then does whatever the test asks of it (exit,
// or stay until released).
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace omb_desktop::testing {

struct FakeRun {
  long pid = 0;
  long turn = 0;  // its place among all runs recorded in the folder, 0 for the first
  std::vector<std::string> args;  // without the program name
  // Targets of standard input, output, error: "/dev/null"; on Windows "NUL" (a character
  // device that is no console), "console", "pipe", "file" or "none".
  std::vector<std::string> streams;
  // Every open descriptor's number, in order ("0", "1", "2"); on Windows "probe" when
  // it inherited the handle named by OMB_FAKE_PROBE_HANDLE (see fake_recorder_windows).
  std::vector<std::string> descriptors;
  std::string first_word;  // Windows: the first word of the command line, as written
};

class FakePrograms {
 public:
  FakePrograms();
  // Fake programs in the folder `folder` (relative, such as "VideoLAN/VLC") under a
  // temporary folder, root(), as an installer would put them there; their log lies
  // beside that folder.
  explicit FakePrograms(const std::filesystem::path& folder);

  // The temporary folder that holds the others: what a test names as Program Files.
  [[nodiscard]] const std::filesystem::path& root() const { return dir_.path(); }

  // The folder to put on PATH.
  [[nodiscard]] const std::filesystem::path& bin() const { return bin_; }
  [[nodiscard]] const std::filesystem::path& log() const { return log_; }

  // Linux and macOS: an executable /bin/sh script `name` in bin(); `body` runs with a
  // system PATH.
  void add_script(std::string_view name, std::string_view body);
  // A recorder named `name` (on Windows the file is `name`.exe), doing `then` after it
  // has recorded the run: shell text, or on Windows wait_for_release() or nothing.
  void add_recorder(std::string_view name, std::string_view then = "");
  // What a recorder does to wait until release() is called.
  [[nodiscard]] std::string wait_for_release() const;
  void release() const;

  // The runs of `name` recorded so far, oldest first.
  [[nodiscard]] std::vector<FakeRun> runs(std::string_view name) const;
  // Waits until `count` runs of `name` are recorded; returns them, or what there is after
  // `timeout`.
  [[nodiscard]] std::vector<FakeRun> wait_for_runs(std::string_view name, std::size_t count,
                                                   std::chrono::milliseconds timeout) const;

 private:
  TempDir dir_;
  std::filesystem::path bin_;
  std::filesystem::path log_;
};

// `text` in single quotes for /bin/sh.
[[nodiscard]] std::string shell_quote(std::string_view text);

// Polls `done` every few milliseconds until it holds or `timeout` passes.
template <class Predicate>
bool wait_until(Predicate done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace omb_desktop::testing
