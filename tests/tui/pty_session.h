#pragma once
// A real program on a pseudo-terminal, as a user runs it: the terminal stays in its
// ordinary line mode, keys are typed one line at a time, and the frames the program
// draws are read back from the terminal's output.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace omb_desktop::tui::testing {

using Lines = std::vector<std::string>;

class PtySession {
 public:
  // Starts `argv` with exactly the environment `env` on a new terminal in canonical
  // mode; `echo` says whether the terminal echoes what is typed.
  PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             bool echo = true);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types `text` (for example "j\n": the key, then the Enter key that delivers it).
  void type(std::string_view text);

  // Gives the terminal a new size, as a person resizing its window does.
  void resize(unsigned short columns, unsigned short rows);

  // Waits for a frame, drawn after the last one this returned, that satisfies `accept`,
  // reading the terminal for at most `timeout`. None when no such frame came.
  [[nodiscard]] std::optional<Lines> next_frame(
      const std::function<bool(const Lines&)>& accept,
      std::chrono::milliseconds timeout = std::chrono::seconds(20));

  // Waits for the program to end; its exit status (128 + signal when killed), or none
  // after `timeout`.
  [[nodiscard]] std::optional<int> wait_exit(
      std::chrono::milliseconds timeout = std::chrono::seconds(20));

  // Every byte the program wrote to the terminal so far.
  [[nodiscard]] const std::string& output() const { return output_; }

 private:
  // Reads what is there within `timeout`; false when the terminal has closed.
  bool read_some(std::chrono::milliseconds timeout);

  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string output_;
  std::size_t consumed_ = 0;  // frames before this offset have been looked at
};

struct DrawnFrame {
  Lines lines;      // without the escape sequences and carriage returns
  std::size_t end;  // offset just after the frame in the bytes it was found in
};

// The complete frames in `bytes`, each from a cursor-home to the end of its reversed
// footer.
[[nodiscard]] std::vector<DrawnFrame> frames_in(std::string_view bytes);

}  // namespace omb_desktop::tui::testing
