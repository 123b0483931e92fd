#pragma once
// Running a real program from a test: arguments, extra environment, standard input,
// and everything it wrote to standard output and standard error.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace omb_desktop::testing {

struct ProcessResult {
  int status = -1;  // exit status, or 128 + signal number when killed by a signal
  std::string out;
  std::string err;
  bool timed_out = false;
};

struct ProcessOptions {
  // Variables set (or, with std::nullopt, removed) on top of this process's environment.
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  std::string input;  // written to standard input, which is then closed
  std::filesystem::path cwd;
  std::chrono::milliseconds timeout{30000};  // the child is killed after this
  // Standard output is a pipe whose reading end is closed before the child starts, as
  // when the reader of a shell pipeline has already gone: every write to it fails.
  bool output_reader_gone = false;
};

[[nodiscard]] ProcessResult run_process(const std::vector<std::string>& argv,
                                        const ProcessOptions& options = {});

// The environment of this process with `changes` applied, as NAME=VALUE strings.
[[nodiscard]] std::vector<std::string> environment_with(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& changes);

}  // namespace omb_desktop::testing
