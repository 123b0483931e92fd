#pragma once
// The programs a test starts, directly or through a program that ends at once (as a
// detached start does), watched until they have ended. A test that checks that a refused
// start ran nothing waits for this rather than for a fixed time: once every program
// started since the watch began has ended, whatever a wrongly started one would have
// recorded is there to see.
#include <chrono>

namespace omb_desktop::testing {

class Descendants {
 public:
  // Linux: this process adopts the orphans of the programs it starts from now on, as
  // their reaper. Windows: watches the processes this one creates.
  Descendants();
  ~Descendants();
  Descendants(const Descendants&) = delete;
  Descendants& operator=(const Descendants&) = delete;

  // Waits until none of them runs (reaping them on POSIX); false if some still run after
  // `timeout`.
  [[nodiscard]] bool wait_until_all_ended(std::chrono::milliseconds timeout) const;

 private:
  int previous_ = 0;
};

}  // namespace omb_desktop::testing
