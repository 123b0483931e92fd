#pragma once
// What the default browser was asked to open, on Windows under Wine: Wine hands such
// addresses to the Linux xdg-open, and the test run puts a recording stand-in
// (fake_xdg_open/xdg-open) first on the Linux PATH, which appends every address to
// C:\omb-fake-xdg-open.log. Tests running at the same time share that file, so each test
// puts its own token into its addresses and sees only the addresses that hold it.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace omb_desktop::testing {

class DefaultBrowserLog {
 public:
  DefaultBrowserLog();

  // False when not running under Wine (no Linux side to record on).
  [[nodiscard]] bool available() const { return available_; }
  // Text unique to this log, to be put into the addresses.
  [[nodiscard]] const std::string& token() const { return token_; }
  // The recorded addresses that hold the token, oldest first.
  [[nodiscard]] std::vector<std::string> addresses() const;
  // Waits until `count` of them are recorded; returns them, or what there is after
  // `timeout`.
  [[nodiscard]] std::vector<std::string> wait_for(std::size_t count,
                                                  std::chrono::milliseconds timeout) const;

 private:
  bool available_ = false;
  std::string token_;
};

}  // namespace omb_desktop::testing
