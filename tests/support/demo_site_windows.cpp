/*
 * Starts the demo catalogue with CreateProcessW, without a window, with its standard output on an
 * anonymous pipe and its input and errors on NUL, then takes the URL from its first line. A pipe
 * read cannot time out, so a reader thread collects that line while the constructor waits up to
 * ten seconds. stop has no signal to send: it terminates the process with 128 plus the signal as
 * its exit code, drains what is left in the pipe and closes both handles.
 */
#include "support/demo_site.h"
#include "support/locations.h"

#include "core/utf16.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace omb_desktop::testing {

struct DemoSite::Running {
  HANDLE process = nullptr;
  HANDLE out = nullptr;
};

namespace {

// Reads what is available; false at the end of the output.
bool read_some(HANDLE from, std::string& out) {
  char buffer[4096];
  DWORD got = 0;
  // A failed read, which includes the pipe breaking once the writer is gone, ends the output like
  // a zero-byte read.
  if (!::ReadFile(from, buffer, sizeof buffer, &got, nullptr) || got == 0) return false;
  out.append(buffer, got);
  return true;
}

}  // namespace

DemoSite::DemoSite(std::vector<std::string> extra_args, std::string program)
    : running_(std::make_unique<Running>()) {
  if (program.empty()) program = OMB_DEMO_SITE_EXE;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE write_end = nullptr;
  // The pipe is created inheritable, and the read end is then made non-inheritable, so only the
  // write end reaches the demo.
  if (!::CreatePipe(&running_->out, &write_end, &inherit, 0))
    throw std::runtime_error("pipe failed");
  ::SetHandleInformation(running_->out, HANDLE_FLAG_INHERIT, 0);
  HANDLE null_device =
      ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);

  // The program path is quoted and converted from WTF-8 to UTF-16; the extra arguments are widened
  // character by character.
  std::wstring command_line = L"\"";
  const std::u16string units = core::utf16_from_wtf8(program);
  command_line.append(units.begin(), units.end());
  command_line += L"\" --port 0";
  for (const auto& a : extra_args) {
    // The demo's own options: plain words.
    command_line += L' ';
    command_line.append(a.begin(), a.end());
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_device;
  startup.hStdOutput = write_end;
  startup.hStdError = null_device;
  PROCESS_INFORMATION process{};
  // Handles are inherited; afterwards the parent closes its write end, so reads end when the demo
  // exits.
  const BOOL started = ::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  ::CloseHandle(write_end);
  if (null_device != INVALID_HANDLE_VALUE) ::CloseHandle(null_device);
  if (!started) {
    ::CloseHandle(running_->out);
    throw std::runtime_error("cannot start " + program);
  }
  ::CloseHandle(process.hThread);
  running_->process = process.hProcess;

  // The first line says where it listens; a reader thread keeps the wait bounded.
  std::string text;
  // The text is shared by reference with the thread and read here only after join.
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (text.find('\n') == std::string::npos && read_some(running_->out, text)) {
    }
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Checks every 20 ms until the reader finishes or ten seconds pass.
  while (!done && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Ending the program ends the reader's wait too.
  if (!done) ::TerminateProcess(running_->process, 1);
  // Joined before text is used, so there is no concurrent access.
  reader.join();
  const std::string prefix = "omb-demo-site listening on ";
  const auto line_end = text.find('\n');
  if (line_end == std::string::npos || text.rfind(prefix, 0) != 0) {
    // Terminates the process with 128 + SIGTERM and closes both handles before throwing, since the
    // destructor will not run.
    stop(SIGTERM);
    throw std::runtime_error("omb-demo-site did not start: " + text);
  }
  // The demo's standard output is in text mode: its line ends with a carriage return.
  const std::size_t url_end = line_end > 0 && text[line_end - 1] == '\r' ? line_end - 1 : line_end;
  url_ = text.substr(prefix.size(), url_end - prefix.size());
}

DemoSite::~DemoSite() {
  if (running_->process != nullptr) stop(SIGTERM);
}

DemoSite::Ending DemoSite::stop(int signal) {
  Ending ending;
  // The process is terminated with 128 + signal as its exit code and waited for; SIGTERM gives
  // 143.
  if (running_->process == nullptr) return ending;
  ::TerminateProcess(running_->process, static_cast<UINT>(128 + signal));
  ::WaitForSingleObject(running_->process, INFINITE);
  // The process has ended and its write end is gone, so this drains what remains and then stops.
  while (read_some(running_->out, ending.output)) {
  }
  ::CloseHandle(running_->out);
  DWORD status = 0;
  ::GetExitCodeProcess(running_->process, &status);
  ::CloseHandle(running_->process);
  // Cleared so the destructor does not stop the program a second time.
  running_->process = nullptr;
  ending.status = static_cast<int>(status);
  return ending;
}

}  // namespace omb_desktop::testing
