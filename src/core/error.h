#pragma once
// The error chain shared by every module. Each module has its own error type, built one
// way: a `Kind` enumeration, one named static constructor per kind, `message()` (one
// fixed message per kind) and `causes()`. What caused it travels along as a `Cause`, a
// flattened chain of messages, so that `main` can print the whole story in one report.
//
// A message already names its direct cause: it ends with ": " and that cause's message.
// `causes()` still lists the direct cause first, then whatever caused it in turn, so the
// report shows the direct cause twice: at the end of the "Error: " line and as the first
// line under "Caused by:".
#include <concepts>
#include <string>
#include <system_error>
#include <vector>

namespace omb_desktop::core {

// What lies underneath an error: its own message, then the messages of whatever
// caused it in turn, outermost first.
struct Cause {
  std::string message;
  std::vector<std::string> causes;

  // The chain as seen from the error that wraps this cause: this message first.
  [[nodiscard]] std::vector<std::string> chain() const;
};

// An operating-system error, shown with the system's own message.
[[nodiscard]] Cause os_cause(std::error_code code);
[[nodiscard]] Cause os_cause_from_errno(int err);
[[nodiscard]] std::string os_message(std::error_code code);
// The error of the last failed system call (errno).
[[nodiscard]] std::error_code last_os_error();

// Every module error offers its message and the chain of causes below it.
template <class E>
concept ChainedError = requires(const E& e) {
  { e.message() } -> std::convertible_to<std::string>;
  { e.causes() } -> std::same_as<std::vector<std::string>>;
};

// The program's general error: what `main` reports.
struct Error {
  std::string message;
  std::vector<std::string> causes;
};

template <ChainedError E>
[[nodiscard]] Error to_error(const E& e) {
  return Error{e.message(), e.causes()};
}

// A module error wrapped as the cause of another one.
template <ChainedError E>
[[nodiscard]] Cause to_cause(const E& e) {
  return Cause{e.message(), e.causes()};
}

// The report printed for a failed job: "Error: " and the message, then, when there are
// causes, an empty line, "Caused by:" and one line per cause (indented by four blanks
// when there is one, numbered when there are several); ends with a line feed. Every line
// is written as core/terminal_text.h writes text to a terminal.
[[nodiscard]] std::string format_report(const Error& error);

}  // namespace omb_desktop::core
