/*
 * Runs a test's child process on Windows and collects its output. The WTF-8 arguments become one
 * quoted UTF-16 command line, and the environment block is this process's environment with the
 * requested changes applied. Three anonymous pipes serve as the child's standard handles. Once the
 * child starts, this process closes the child's ends, so each reader sees end of file when the
 * child exits. Input is fed and both outputs drained on separate threads while the calling thread
 * waits with a timeout, and a child that runs over is terminated with status 137.
 */
#include "support/process.h"

#include "core/utf16.h"

#include <windows.h>

#include <stdexcept>
#include <thread>

namespace omb_desktop::testing {

namespace {

std::wstring wide(std::string_view wtf8) {
  const std::u16string units = core::utf16_from_wtf8(wtf8);
  return std::wstring(units.begin(), units.end());
}

std::string narrow(std::wstring_view units) {
  return core::wtf8_from_utf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(units.data()), units.size()));
}

// One argument quoted so that CommandLineToArgvW (and the C runtime) read it back as it is.
void append_quoted(std::wstring& line, const std::wstring& arg) {
  // A non-empty argument with no whitespace or quote goes in bare; an empty one is quoted, or it
  // would vanish from the child's argv.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  // Before the closing quote, too.
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

std::runtime_error failure(const std::string& what) {
  return std::runtime_error(what + " failed: error " + std::to_string(::GetLastError()));
}

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

// A pipe whose `child_end` (the reading or writing one) the child inherits.
Pipe make_pipe(bool child_reads) {
  // Both ends start out inheritable; the next call clears the flag on the end this process keeps,
  // so the child does not hold it open and block end of file on it.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Pipe p;
  if (!::CreatePipe(&p.read, &p.write, &inherit, 0)) throw failure("CreatePipe");
  ::SetHandleInformation(child_reads ? p.write : p.read, HANDLE_FLAG_INHERIT, 0);
  return p;
}

// Takes the handle by reference and nulls it, so closing twice is harmless; run_process relies on
// this for handles it may close early and again at the end.
void close(HANDLE& h) {
  if (h != nullptr) ::CloseHandle(h);
  h = nullptr;
}

void drain(HANDLE from, std::string& into) {
  char buffer[65536];
  DWORD got = 0;
  // Stops on a failed read (a broken pipe once every write end is closed) or on a zero-byte read.
  while (::ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0)
    into.append(buffer, got);
}

}  // namespace

std::vector<std::string> environment_with(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& changes) {
  std::vector<std::string> env;
  wchar_t* block = ::GetEnvironmentStringsW();
  // The block is a run of NUL-terminated strings ended by an empty one.
  for (const wchar_t* e = block; e != nullptr && *e != L'\0'; e += std::wcslen(e) + 1) {
    const std::string entry = narrow(e);
    // Names are compared without case, as Windows does; "=C:" entries have no name.
    const std::string_view name = std::string_view(entry).substr(0, entry.find('=', 1));
    bool replaced = false;
    for (const auto& [n, v] : changes) {
      // An entry is dropped if any change names it, whether the change sets it or removes it.
      replaced = replaced || ::lstrcmpiW(wide(n).c_str(), wide(name).c_str()) == 0;
    }
    if (!replaced) env.push_back(entry);
  }
  if (block != nullptr) ::FreeEnvironmentStringsW(block);
  for (const auto& [n, v] : changes) {
    // Changes without a value only remove, so nothing is added for them.
    if (v) env.push_back(n + "=" + *v);
  }
  return env;
}

ProcessResult run_process(const std::vector<std::string>& argv, const ProcessOptions& options) {
  std::wstring command_line;
  for (const auto& a : argv) {
    if (!command_line.empty()) command_line += L' ';
    append_quoted(command_line, wide(a));
  }
  std::wstring env_block;
  for (const auto& e : environment_with(options.env)) {
    env_block += wide(e);
    env_block += L'\0';
  }
  // The second NUL after the last entry ends the block.
  env_block += L'\0';

  Pipe in = make_pipe(true), out = make_pipe(false), err = make_pipe(false);
  // With the read end closed before the start, the child's writes to standard output fail as if
  // nobody were reading; out_reader skips the null handle.
  if (options.output_reader_gone) close(out.read);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.read;
  startup.hStdOutput = out.write;
  startup.hStdError = err.write;
  PROCESS_INFORMATION process{};
  const std::wstring cwd = options.cwd.native();
  const BOOL started =
      ::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, env_block.data(),
                       cwd.empty() ? nullptr : cwd.c_str(), &startup, &process);
  // Saved at once, since the close calls below may change the last error.
  const DWORD start_error = ::GetLastError();
  // These are the child's ends; if this process kept out.write or err.write open, drain would
  // never see end of file.
  close(in.read);
  close(out.write);
  close(err.write);
  if (!started) {
    close(in.write);
    close(out.read);
    close(err.read);
    throw std::runtime_error("cannot start " + argv.at(0) + ": error " +
                             std::to_string(start_error));
  }
  ::CloseHandle(process.hThread);

  // Feed standard input and drain both outputs together so that no pipe fills up.
  ProcessResult result;
  // All three threads capture locals by reference and are joined before result is returned.
  std::thread feeder([&] {
    std::string_view input = options.input;
    DWORD written = 0;
    // Partial writes advance the view; a failed write (the child closed its input) ends the loop,
    // and closing in.write then gives the child end of file.
    while (!input.empty() && ::WriteFile(in.write, input.data(), static_cast<DWORD>(input.size()),
                                         &written, nullptr)) {
      input.remove_prefix(written);
    }
    close(in.write);
  });
  std::thread out_reader([&] {
    if (out.read != nullptr) drain(out.read, result.out);
  });
  std::thread err_reader([&] { drain(err.read, result.err); });

  // WaitForSingleObject takes milliseconds, so the count is passed as milliseconds.
  const auto timeout = static_cast<DWORD>(options.timeout.count());
  if (::WaitForSingleObject(process.hProcess, timeout) == WAIT_TIMEOUT) {
    result.timed_out = true;
    ::TerminateProcess(process.hProcess, 137);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  }
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  // After a timeout this is the 137 given to TerminateProcess.
  result.status = static_cast<int>(status);
  ::CloseHandle(process.hProcess);
  // Joined after the child has exited, when its ends of the pipes are closed and the readers reach
  // end of file.
  feeder.join();
  out_reader.join();
  err_reader.join();
  close(out.read);
  close(err.read);
  return result;
}

}  // namespace omb_desktop::testing
