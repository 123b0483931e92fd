#pragma once
// Fake programs for a private PATH: small shell scripts in a folder of their own that
// stand in for browsers, media players and openers. A recorder notes every run (its
// arguments, its process id, where its standard streams lead, which descriptors it was
// started with) in a log folder, then does
// whatever the test asks of it (exit, or stay until released).
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <thread>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace omb_desktop::testing {

struct FakeRun {
  long pid = 0;
  std::vector<std::string> args;     // without the program name
  std::vector<std::string> streams;  // targets of standard input, output, error ("/dev/null")
  std::vector<std::string> descriptors;  // every open descriptor's number, in order ("0", "1", "2")
};

class FakePrograms {
 public:
  FakePrograms();

  // The folder to put on PATH.
  [[nodiscard]] const std::filesystem::path& bin() const { return bin_; }
  [[nodiscard]] const std::filesystem::path& log() const { return log_; }

  // An executable /bin/sh script `name` in bin(); `body` runs with a system PATH.
  void add_script(std::string_view name, std::string_view body);
  // A recorder named `name`, running `then` (shell text) after it has recorded the run.
  void add_recorder(std::string_view name, std::string_view then = "");
  // Shell text that waits until release() is called.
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
