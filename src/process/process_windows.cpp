#include "process/process.h"

#include "core/environment.h"
#include "core/path.h"
#include "core/platform.h"
#include "core/utf16.h"
#include "process/find_in_path.h"
#include "process/windows_command.h"

#include <windows.h>

#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace omb_desktop::process {

namespace {

std::error_code win32_error(DWORD code) {
  return {static_cast<int>(code), std::system_category()};
}

std::error_code last_win32_error() {
  return win32_error(::GetLastError());
}

std::error_code invalid_argument() {
  return {EINVAL, std::generic_category()};
}

// Text as UTF-16: UTF-8, or WTF-8 for a native string that is not valid UTF-16 (a path
// from the environment, say), which comes back exactly. Nothing for any other bytes, which
// would reach the child changed.
std::optional<std::wstring> to_wide(const std::string& text) {
  const std::u16string wide = core::utf16_from_wtf8(text);
  if (core::wtf8_from_utf16(wide) != text) return std::nullopt;
  return std::wstring(wide.begin(), wide.end());
}

// The folder of the system's own programs (System32).
std::string system_folder() {
  std::array<wchar_t, MAX_PATH + 1> buffer{};
  const UINT length = ::GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return R"(C:\Windows\System32)";
  return core::wtf8_from_utf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()), length));
}

// The file that runs for `command`: the interpreter's own file, or the one the executable
// search finds (never a file in the current folder that the system's own search would
// prefer). A batch file is refused: the system would run it through the interpreter with
// the whole command line as its input.
std::expected<std::wstring, ProcessError> executable_file(const Command& command) {
  const std::string file =
      command.interpreter
          ? interpreter_path(core::environment_variable("ComSpec"), system_folder())
          : core::native_bytes(find_in_path(command.program).value_or(std::filesystem::path()));
  if (file.empty())
    return std::unexpected(ProcessError::spawn(command.program, win32_error(ERROR_FILE_NOT_FOUND)));
  if (is_batch_file(core::Platform::Windows, file))
    return std::unexpected(ProcessError::batch_file(command.program));
  auto wide = to_wide(file);
  if (!wide) return std::unexpected(ProcessError::spawn(command.program, invalid_argument()));
  return std::move(*wide);
}

class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = nullptr) : handle_(handle) {}
  ~OwnedHandle() {
    if (valid()) ::CloseHandle(handle_);
  }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&&) = delete;
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  [[nodiscard]] bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  [[nodiscard]] HANDLE get() const { return handle_; }
  HANDLE release() { return std::exchange(handle_, nullptr); }

 private:
  HANDLE handle_;
};

// The null device, opened once for each standard stream of the child and inheritable,
// so that the handle list below can hand them on.
std::expected<OwnedHandle, std::error_code> open_null(DWORD access) {
  SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                  .lpSecurityDescriptor = nullptr,
                                  .bInheritHandle = TRUE};
  HANDLE handle = ::CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::unexpected(last_win32_error());
  return OwnedHandle(handle);
}

struct AttributeListDeleter {
  void operator()(LPPROC_THREAD_ATTRIBUTE_LIST list) const {
    ::DeleteProcThreadAttributeList(list);
  }
};

// Starts `file` with the command line `line` and its standard streams on the null device,
// nothing else inherited; returns the process handle (the thread handle is closed at once).
std::expected<HANDLE, std::error_code> create_process(const std::wstring& file, std::wstring line,
                                                      DWORD flags) {
  auto input = open_null(GENERIC_READ);
  if (!input) return std::unexpected(input.error());
  auto output = open_null(GENERIC_WRITE);
  if (!output) return std::unexpected(output.error());
  auto error = open_null(GENERIC_WRITE);
  if (!error) return std::unexpected(error.error());
  std::array<HANDLE, 3> inherited = {input->get(), output->get(), error->get()};

  // Only the three handles above reach the child, whatever else this program holds
  // open as inheritable.
  SIZE_T size = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<unsigned char> storage(size);
  auto* raw_list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (!::InitializeProcThreadAttributeList(raw_list, 1, 0, &size))
    return std::unexpected(last_win32_error());
  const std::unique_ptr<std::remove_pointer_t<LPPROC_THREAD_ATTRIBUTE_LIST>, AttributeListDeleter>
      list(raw_list);
  if (!::UpdateProcThreadAttribute(list.get(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                   inherited.data(), sizeof(HANDLE) * inherited.size(), nullptr,
                                   nullptr)) {
    return std::unexpected(last_win32_error());
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = inherited[0];
  startup.StartupInfo.hStdOutput = inherited[1];
  startup.StartupInfo.hStdError = inherited[2];
  startup.lpAttributeList = list.get();

  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(file.c_str(), line.data(), nullptr, nullptr, TRUE,
                        flags | EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT, nullptr,
                        nullptr, &startup.StartupInfo, &info)) {
    return std::unexpected(last_win32_error());
  }
  ::CloseHandle(info.hThread);
  return info.hProcess;
}

// The command line is checked before the file is looked for: text that no command line
// carries is refused as such, whatever the program's name finds.
std::expected<HANDLE, ProcessError> start_process(const Command& command, DWORD flags) {
  const auto refused = [&command](std::error_code error) {
    return std::unexpected(ProcessError::spawn(command.program, error));
  };
  const std::optional<std::string> line = windows_command_line(command);
  std::optional<std::wstring> wide_line = line ? to_wide(*line) : std::nullopt;
  if (!wide_line || !to_wide(command.program)) return refused(invalid_argument());
  auto file = executable_file(command);
  if (!file) return std::unexpected(std::move(file.error()));
  auto process = create_process(*file, std::move(*wide_line), flags);
  if (!process) return refused(process.error());
  return *process;
}

}  // namespace

std::expected<Child, ProcessError> start_child(const Command& command) {
  auto process = start_process(command, 0);
  if (!process) return std::unexpected(std::move(process.error()));
  return Child{reinterpret_cast<std::intptr_t>(*process)};
}

std::optional<ChildEnd> wait_for_child(Child child) {
  if (child.id == -1 || child.id == 0) return std::nullopt;
  const OwnedHandle process(reinterpret_cast<HANDLE>(child.id));
  if (::WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  if (!::GetExitCodeProcess(process.get(), &code)) return std::nullopt;
  return ChildEnd{.signalled = false, .code = static_cast<int>(code)};
}

std::expected<void, ProcessError> start_detached(const Command& command) {
  // No console of this program (so Ctrl+C there does not reach it) and a process group
  // of its own; the handle is let go at once, the program runs on.
  auto process = start_process(command, DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP);
  if (!process) return std::unexpected(std::move(process.error()));
  ::CloseHandle(*process);
  return {};
}

}  // namespace omb_desktop::process
