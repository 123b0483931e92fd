#include "support/descendants.h"

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <thread>

namespace omb_desktop::testing {

namespace {

// Whether a process that this one created is still running: programs are started with
// CreateProcessW directly, detached ones too, so they all name this process as parent.
bool any_child_runs() {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return true;
  const DWORD self = ::GetCurrentProcessId();
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !found;
       more = ::Process32NextW(snapshot, &entry)) {
    found = entry.th32ParentProcessID == self && entry.th32ProcessID != self;
  }
  ::CloseHandle(snapshot);
  return found;
}

}  // namespace

Descendants::Descendants() = default;
Descendants::~Descendants() = default;

bool Descendants::wait_until_all_ended(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (any_child_runs()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace omb_desktop::testing
