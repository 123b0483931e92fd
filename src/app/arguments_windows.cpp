#include "app/arguments.h"

#include "core/utf16.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace omb_desktop::app {

// The narrow `argv` holds the arguments in the ANSI code page, where characters outside it
// are lost; the wide command line holds them as typed. It is split by the rules of
// CommandLineToArgvW, the rules the program's own child processes are quoted for.
std::vector<std::string> program_arguments(int argc, char** argv) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) {
    // Only when memory has run out: the narrow arguments are the best left.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
  }
  for (int i = 1; i < count; ++i) {
    const std::wstring_view arg(wide[i]);
    args.push_back(core::wtf8_from_utf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(arg.data()), arg.size())));
  }
  ::LocalFree(wide);
  return args;
}

}  // namespace omb_desktop::app
