// The version macros unlock the pseudo console's declarations (Windows 10 1809 and later).
#define NTDDI_VERSION 0x0A000006
// The pipes and the pseudo console are made here in order: the console gets the keyboard's read
// end and the screen's write end, and a thread starts reading the screen.
#define _WIN32_WINNT 0x0A00
#include "tui/pseudo_console.h"

#include <windows.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace omb_desktop::tui::testing {

// Holds the kept pipe ends, the console, the started processes and the text drawn so far. It sits
// behind a pointer so the reader thread can hold a reference to it for the object's whole life.
struct PseudoConsole::State {
  HANDLE keyboard_read = nullptr;
  HANDLE keyboard = nullptr;
  HANDLE screen = nullptr;
  HANDLE screen_write = nullptr;
  HPCON console = nullptr;
  std::vector<HANDLE> processes;
  // Mutable so that drawn(), a const method, can lock it; it guards drawn, which the reader thread
  // appends to while tests read it.
  mutable std::mutex mutex;
  std::string drawn;
  std::thread reader;
};

PseudoConsole::PseudoConsole(short columns, short rows) : state_(std::make_unique<State>()) {
  State& s = *state_;
  if (!::CreatePipe(&s.keyboard_read, &s.keyboard, nullptr, 0) ||
      !::CreatePipe(&s.screen, &s.screen_write, nullptr, 0)) {
    throw std::runtime_error("cannot make the pseudo console's pipes");
  }
  if (FAILED(::CreatePseudoConsole(COORD{columns, rows}, s.keyboard_read, s.screen_write, 0,
                                   &s.console))) {
    throw std::runtime_error("cannot make a pseudo console");
  }
  // The console keeps its own copies of its ends.
  ::CloseHandle(s.keyboard_read);
  ::CloseHandle(s.screen_write);
  s.keyboard_read = s.screen_write = nullptr;
  // The screen is read all the time, so that the console never waits to draw.
  s.reader = std::thread([&s] {
    char buffer[4096];
    DWORD got = 0;
    // ReadFile fails or returns nothing once the console's end of the screen pipe is gone, which
    // ends the loop and the thread.
    while (::ReadFile(s.screen, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      const std::lock_guard lock(s.mutex);
      s.drawn.append(buffer, got);
    }
  });
}

PseudoConsole::~PseudoConsole() {
  State& s = *state_;
  // A process still running is killed first, so that the infinite wait below cannot block; each
  // handle is then closed.
  for (HANDLE process : s.processes) {
    if (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT) ::TerminateProcess(process, 1);
    ::WaitForSingleObject(process, INFINITE);
    ::CloseHandle(process);
  }
  ::ClosePseudoConsole(s.console);  // ends the screen pipe, and with it the reader
  // The join comes only after ClosePseudoConsole: before it, the reader could stay blocked in
  // ReadFile for good.
  s.reader.join();
  ::CloseHandle(s.screen);
  ::CloseHandle(s.keyboard);
}

bool PseudoConsole::start(const std::wstring& command_line) {
  // The first call only reports how many bytes the attribute list needs; its failure is expected
  // and its result is ignored.
  SIZE_T size = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> list(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
  if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &size) ||
      !::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE,
                                   state_->console, sizeof(HPCON), nullptr, nullptr)) {
    return false;
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.lpAttributeList = attributes;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command-line buffer, so it gets a modifiable copy.
  std::wstring line = command_line;
  const BOOL started =
      ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, EXTENDED_STARTUPINFO_PRESENT,
                       nullptr, nullptr, &startup.StartupInfo, &process);
  ::DeleteProcThreadAttributeList(attributes);
  if (!started) return false;
  ::CloseHandle(process.hThread);
  state_->processes.push_back(process.hProcess);
  return true;
}

void PseudoConsole::type(std::string_view keys) {
  while (!keys.empty()) {
    DWORD written = 0;
    // WriteFile can take fewer bytes than offered; the loop sends the rest until nothing is left.
    if (!::WriteFile(state_->keyboard, keys.data(), static_cast<DWORD>(keys.size()), &written,
                     nullptr)) {
      throw std::runtime_error("cannot type into the pseudo console");
    }
    keys.remove_prefix(written);
  }
}

std::string PseudoConsole::drawn() const {
  const std::lock_guard lock(state_->mutex);
  return state_->drawn;
}

}  // namespace omb_desktop::tui::testing
