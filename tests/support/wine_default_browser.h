#pragma once
// What the default browser was asked to open, on Windows under Wine: Wine hands such
// addresses to the Linux xdg-open, and the test run puts a recording stand-in
// (fake_xdg_open/xdg-open) first on the Linux PATH. The stand-in appends each address to
// the file named by OMB_FAKE_XDG_OPEN_LOG, which this sets for its lifetime.
#include "support/fake_programs.h"
#include "support/temp_dir.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace omb_desktop::testing {

class DefaultBrowserLog {
 public:
  DefaultBrowserLog();

  // False when not running under Wine (no Linux side to record on).
  [[nodiscard]] bool available() const { return env_ != nullptr; }
  // The addresses recorded so far, oldest first.
  [[nodiscard]] std::vector<std::string> addresses() const;
  // Waits until `count` addresses are recorded; returns them, or what there is after
  // `timeout`.
  [[nodiscard]] std::vector<std::string> wait_for(std::size_t count,
                                                  std::chrono::milliseconds timeout) const;

 private:
  TempDir dir_;
  std::filesystem::path log_;
  std::unique_ptr<ScopedEnv> env_;
};

}  // namespace omb_desktop::testing
