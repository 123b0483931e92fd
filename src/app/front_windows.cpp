#include "app/front.h"

#include "core/utf16.h"

#include <windows.h>

#include <string>

namespace omb_desktop::app {

namespace {

// Read from the executable's own header: omb-desktopw.exe is linked for the GUI subsystem,
// omb-desktop.exe for the console one, from the same code.
Subsystem this_subsystem() noexcept {
  const auto* image = reinterpret_cast<const unsigned char*>(::GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI ? Subsystem::Windowed
                                                                     : Subsystem::Console;
}

Subsystem subsystem() noexcept {
  static const Subsystem kind = this_subsystem();
  return kind;
}

StreamKind stream_kind(DWORD which) noexcept {
  const HANDLE handle = ::GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return StreamKind::None;
  switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
    case FILE_TYPE_PIPE:
      return StreamKind::FileOrPipe;
    case FILE_TYPE_CHAR:
      return StreamKind::Device;
    default:
      // A handle the program was given that leads nowhere.
      return StreamKind::None;
  }
}

std::wstring wide(std::string_view wtf8) {
  const std::u16string units = core::utf16_from_wtf8(wtf8);
  return std::wstring(units.begin(), units.end());
}

// Waits until the user closes the box.
std::expected<void, std::error_code> show(const MessageBoxContent& content) {
  const UINT icon = content.icon == MessageIcon::Error ? MB_ICONERROR : MB_ICONINFORMATION;
  if (::MessageBoxW(nullptr, wide(content.text).c_str(), wide(content.title).c_str(),
                    MB_OK | icon) == 0) {
    return std::unexpected(
        std::error_code(static_cast<int>(::GetLastError()), std::system_category()));
  }
  return {};
}

}  // namespace

std::expected<void, std::error_code> deliver(Channel channel, std::string_view text) {
  const bool output = channel == Channel::Output;
  const StreamKind stream = stream_kind(output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (destination(subsystem(), stream) == Destination::Stream) {
    return write_stream(channel, text);
  }
  return show(message_box_content(channel, text));
}

void prepare_terminal() noexcept {
  if (needs_own_console(subsystem(), stream_kind(STD_INPUT_HANDLE),
                        stream_kind(STD_OUTPUT_HANDLE))) {
    // Sets the three standard handles to the new console, which the terminal reads and
    // writes through them. Without one, the browser finds its input ended and stops.
    ::AllocConsole();
  }
}

}  // namespace omb_desktop::app
