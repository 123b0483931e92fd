#pragma once
// A Windows pseudo console (Windows 10's, and Wine's): a console of a given size with no
// window, whose screen arrives on a pipe as the console draws it and whose keyboard is a
// pipe that tests type into. Programs started on it see a console as they would in a
// console window.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace omb_desktop::tui::testing {

class PseudoConsole {
 public:
  PseudoConsole(short columns, short rows);
  ~PseudoConsole();
  PseudoConsole(const PseudoConsole&) = delete;
  PseudoConsole& operator=(const PseudoConsole&) = delete;

  // Starts `command_line` on this console; false if it could not be started.
  [[nodiscard]] bool start(const std::wstring& command_line);

  // Types `keys` (for example "q\r": the key, then Enter).
  void type(std::string_view keys);

  // Everything the console has drawn so far, as it sends it (text and escape sequences).
  [[nodiscard]] std::string drawn() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace omb_desktop::tui::testing
