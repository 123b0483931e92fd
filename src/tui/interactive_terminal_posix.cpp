#include "tui/interactive_terminal.h"

#include "tui/key_decoder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

namespace omb_desktop::tui {

namespace {

// Entering: the alternate screen, the cursor hidden. Leaving: the cursor shown, the main
// screen back (with the cursor where it was before).
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?25l";
constexpr std::string_view kLeaveScreen = "\x1b[?25h\x1b[?1049l";

// Signals that end the program: the terminal is given back, then the program dies of the
// same signal.
constexpr std::array kFatalSignals = {SIGTERM, SIGHUP,  SIGQUIT, SIGINT,
                                      SIGSEGV, SIGABRT, SIGBUS,  SIGFPE};
// Signals the loop hears about through the self-pipe, each as one byte.
struct Notice {
  int signal;
  char byte;
};
constexpr std::array kNotices = {Notice{SIGWINCH, 'w'}, Notice{SIGTSTP, 'z'}, Notice{SIGCONT, 'c'}};

// What a signal handler needs; set while the terminal is taken over. Only plain data,
// read by async-signal-safe calls.
termios g_saved_mode{};
volatile sig_atomic_t g_taken = 0;
int g_notice_pipe[2] = {-1, -1};
struct sigaction g_previous_fatal[kFatalSignals.size()];
struct sigaction g_previous_notice[kNotices.size()];
KeyDecoder g_decoder;

std::error_code last_error() {
  return std::error_code(errno, std::system_category());
}

void write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Async-signal-safe: the terminal's modes and screen as they were.
void give_back() {
  if (g_taken == 0) return;
  g_taken = 0;
  const int saved_errno = errno;
  (void)::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
  write_all(kLeaveScreen);
  errno = saved_errno;
}

void on_fatal_signal(int signal) {
  give_back();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  (void)::sigaction(signal, &fallback, nullptr);
  // Delivered when this handler returns (the signal is blocked until then); a fault
  // happens again on return and is fatal now.
  (void)::raise(signal);
}

void on_notice(int signal) {
  const int saved_errno = errno;
  for (const auto& notice : kNotices) {
    if (notice.signal == signal) (void)::write(g_notice_pipe[1], &notice.byte, 1);
  }
  errno = saved_errno;
}

std::expected<void, std::error_code> take() {
  termios raw = g_saved_mode;
  // Every key at once, nothing echoed, Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q as keys, Enter
  // as the carriage return it sends.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return std::unexpected(last_error());
  g_taken = 1;
  write_all(kEnterScreen);
  return {};
}

void install(int signal, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  (void)::sigaction(signal, &action, previous);
}

}  // namespace

bool interactive_terminal_available() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

std::expected<InteractiveTerminal, std::error_code> InteractiveTerminal::open() {
  if (::tcgetattr(STDIN_FILENO, &g_saved_mode) != 0) return std::unexpected(last_error());
  if (::pipe2(g_notice_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return std::unexpected(last_error());
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    install(kFatalSignals[i], on_fatal_signal, 0, &g_previous_fatal[i]);
  for (std::size_t i = 0; i < kNotices.size(); ++i)
    install(kNotices[i].signal, on_notice, SA_RESTART, &g_previous_notice[i]);
  g_decoder = KeyDecoder{};
  InteractiveTerminal terminal;
  if (auto taken = take(); !taken) return std::unexpected(taken.error());
  return terminal;
}

InteractiveTerminal::~InteractiveTerminal() {
  if (!owner_) return;
  give_back();
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    (void)::sigaction(kFatalSignals[i], &g_previous_fatal[i], nullptr);
  for (std::size_t i = 0; i < kNotices.size(); ++i)
    (void)::sigaction(kNotices[i].signal, &g_previous_notice[i], nullptr);
  ::close(g_notice_pipe[0]);
  ::close(g_notice_pipe[1]);
  g_notice_pipe[0] = g_notice_pipe[1] = -1;
}

std::expected<TerminalEvents, std::error_code> InteractiveTerminal::wait() {
  TerminalEvents events;
  while (events.keys.empty() && !events.redraw && !events.ended) {
    std::array<pollfd, 2> fds{{{STDIN_FILENO, POLLIN, 0}, {g_notice_pipe[0], POLLIN, 0}}};
    const int timeout = g_decoder.pending() ? static_cast<int>(kEscapeWait.count()) : -1;
    const int ready = ::poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(last_error());
    }
    if (ready == 0) {
      g_decoder.expire(events.keys);
      continue;
    }
    if ((fds[1].revents & POLLIN) != 0) {
      std::array<char, 64> notices{};
      ssize_t n = 0;
      while ((n = ::read(g_notice_pipe[0], notices.data(), notices.size())) > 0) {
        for (const char byte : std::string_view(notices.data(), static_cast<std::size_t>(n))) {
          if (byte == 'w') events.redraw = true;
          if (byte == 'z') events.keys.push_back(Key{KeyCode::Suspend});
          // Continued after a stop that did not pass through suspend(): the shell may
          // have changed the modes meanwhile.
          if (byte == 'c' && g_taken != 0) {
            if (auto taken = take(); !taken) return std::unexpected(taken.error());
            events.redraw = true;
          }
        }
      }
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      std::array<char, 4096> bytes{};
      const ssize_t n = ::read(STDIN_FILENO, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        // The terminal has gone (its other side closed): the input has ended.
        if (errno == EIO) {
          events.ended = true;
          continue;
        }
        return std::unexpected(last_error());
      }
      if (n == 0) {
        events.ended = true;
        continue;
      }
      g_decoder.feed(std::string_view(bytes.data(), static_cast<std::size_t>(n)), events.keys);
    }
  }
  return events;
}

std::expected<void, std::error_code> InteractiveTerminal::suspend() {
  give_back();
  // Stop as the terminal's own Ctrl-Z would: the whole job, by the default action.
  struct sigaction ours {};
  install(SIGTSTP, SIG_DFL, 0, &ours);
  (void)::kill(0, SIGTSTP);
  // Continued: the modes saved at the start are the ones to give back at the end.
  (void)::sigaction(SIGTSTP, &ours, nullptr);
  return take();
}

}  // namespace omb_desktop::tui
