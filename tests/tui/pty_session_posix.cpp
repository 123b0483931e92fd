/*
 * Runs a program on a pseudo-terminal and reads its screen back. The constructor forks the program
 * onto a new terminal with a fixed line mode and a 120 by 40 size, and type and resize act on the
 * master side. read_some appends whatever the terminal has sent to output_. next_frame and
 * wait_exit are the callers that pull bytes, polling in short slices until their deadlines.
 * frames_in cuts the output into frames by the escape sequences a frame is drawn with, and
 * consumed_ keeps next_frame from returning the same frame twice.
 */
#include "tui/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace omb_desktop::tui::testing {

namespace {

constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kReverse = "\x1b[7m";
constexpr std::string_view kNormal = "\x1b[0m";

// Drops the three sequences and every carriage return, then splits on line feeds. A trailing line
// feed yields a final empty line, and empty input yields one empty line. Example:
// "\x1b[H\x1b[7mhead\x1b[0m\r\nbody" gives {"head", "body"}.
Lines split_frame(std::string_view chunk) {
  std::string text;
  for (std::size_t i = 0; i < chunk.size();) {
    if (chunk.substr(i).starts_with(kHome)) {
      i += kHome.size();
    } else if (chunk.substr(i).starts_with(kReverse) || chunk.substr(i).starts_with(kNormal)) {
      // The reverse and normal sequences are both four bytes long, so one skip length serves both.
      i += kReverse.size();
    } else {
      if (chunk[i] != '\r') text.push_back(chunk[i]);
      ++i;
    }
  }
  Lines lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace

// A frame runs from a cursor-home to just after the second return to normal video that follows it.
// A frame whose footer has not fully arrived is not returned, so next_frame waits for more bytes.
// Each end is an offset into bytes, not into the whole output.
std::vector<DrawnFrame> frames_in(std::string_view bytes) {
  std::vector<DrawnFrame> frames;
  std::size_t pos = 0;
  while (true) {
    const std::size_t start = bytes.find(kHome, pos);
    if (start == std::string_view::npos) break;
    // The header and the footer are each closed by a return to normal video.
    const std::size_t first_close = bytes.find(kNormal, start);
    if (first_close == std::string_view::npos) break;
    const std::size_t second_close = bytes.find(kNormal, first_close + kNormal.size());
    if (second_close == std::string_view::npos) break;
    const std::size_t stop = second_close + kNormal.size();
    frames.push_back(DrawnFrame{split_frame(bytes.substr(start, stop - start)), stop});
    pos = stop;
  }
  return frames;
}

PtySession::PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       bool echo) {
  // Ordinary line mode, as a terminal starts: input is delivered a line at a time, and
  // line feeds go out as carriage return and line feed.
  termios mode{};
  // The mode starts zeroed, so every flag not set here is off.
  mode.c_iflag = ICRNL | IXON | IUTF8;
  mode.c_oflag = OPOST | ONLCR;
  mode.c_cflag = CS8 | CREAD;
  mode.c_lflag = ICANON | ISIG | IEXTEN | (echo ? (ECHO | ECHOE | ECHOK | ECHOCTL) : 0);
  mode.c_cc[VINTR] = 3;
  mode.c_cc[VQUIT] = 28;
  mode.c_cc[VERASE] = 127;
  mode.c_cc[VKILL] = 21;
  mode.c_cc[VEOF] = 4;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  cfsetispeed(&mode, B38400);
  cfsetospeed(&mode, B38400);
  winsize size{};
  size.ws_row = 40;
  size.ws_col = 120;

  // The argument and environment arrays are built before forking so the child only has to call
  // execve. Their pointers stay valid because argv and env outlive the call.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  pid_ = ::forkpty(&master_, nullptr, &mode, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  // In the child a failed execve ends it with status 127, which wait_exit then reports like any
  // exit status.
  if (pid_ == 0) {
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  // A program whose status was never collected is killed and reaped, retrying waitpid when a
  // signal interrupts it.
  if (!status_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(master_);
}

void PtySession::type(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(master_, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("cannot type into the terminal");
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtySession::resize(unsigned short columns, unsigned short rows) {
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  if (::ioctl(master_, TIOCSWINSZ, &size) != 0)
    throw std::runtime_error("cannot resize the terminal");
}

// A timeout counts as the terminal still being open. Only a read that returns nothing, or fails
// with something other than EINTR, reports it closed.
bool PtySession::read_some(std::chrono::milliseconds timeout) {
  pollfd fd{master_, POLLIN, 0};
  const int ready = ::poll(&fd, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return true;
  char buffer[65536];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n > 0) {
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  // EIO: the program has closed its side of the terminal.
  return n < 0 && errno == EINTR;
}

std::optional<Lines> PtySession::next_frame(const std::function<bool(const Lines&)>& accept,
                                            std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool open = true;
  while (true) {
    // frame.end is relative to the unconsumed tail, so it is added to consumed_. Rejected frames
    // stay unconsumed and are checked again on each pass until an accepted frame's end moves past
    // them.
    for (auto& frame : frames_in(std::string_view(output_).substr(consumed_))) {
      if (accept(frame.lines)) {
        consumed_ += frame.end;
        return std::move(frame.lines);
      }
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline || !open) return std::nullopt;
    // Reads in slices of at most 200 ms so that new frames are checked soon after they arrive.
    // Once the terminal has closed, the frames already read get one last check before giving up.
    open = read_some(std::min(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now),
                              std::chrono::milliseconds(200)));
  }
}

std::optional<int> PtySession::wait_exit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    // Keep draining the terminal so that the program never blocks on writing.
    (void)read_some(std::chrono::milliseconds(20));
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // A program killed by SIGKILL is reported as 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
  }
  // Whatever was still buffered in the terminal.
  while (true) {
    pollfd fd{master_, POLLIN, 0};
    // Drains only what is already there: a zero-timeout poll, stopping when nothing is ready or
    // the terminal has closed.
    if (::poll(&fd, 1, 0) <= 0 || !read_some(std::chrono::milliseconds(0))) break;
  }
  return status_;
}

}  // namespace omb_desktop::tui::testing
