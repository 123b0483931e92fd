#pragma once
// A real HTTP (or HTTPS) server on 127.0.0.1 with a free port, serving on its own threads
// for the length of a test. It records every request as it arrived (method, path and
// query exactly as sent, headers) and answers from handlers the test adds; requests
// nobody handles get 404.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace omb_desktop::testing {

struct RecordedRequest {
  std::string method;
  std::string path;   // as sent, still percent-encoded
  std::optional<std::string> query;  // as sent, without the "?"; none when there was no "?"
  std::vector<std::pair<std::string, std::string>> headers;  // as the client sent them
  int remote_port = 0;  // the client's side of the connection

  // The first header of that name (compared without regard to case).
  [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
  // How many headers of that name arrived.
  [[nodiscard]] std::size_t header_count(std::string_view name) const;
  // Path and query as sent.
  [[nodiscard]] std::string target() const;
};

class RecordingServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  // Plain HTTP.
  RecordingServer();
  // HTTPS with a certificate and its key (PEM files); Linux and macOS only.
  RecordingServer(const std::filesystem::path& certificate, const std::filesystem::path& key);
  ~RecordingServer();
  RecordingServer(const RecordingServer&) = delete;
  RecordingServer& operator=(const RecordingServer&) = delete;

  // Answers requests whose path (as sent, without the query) matches `pattern` in full;
  // a "*" in the pattern (or ".*", as a regular expression would say it) stands for any
  // run of characters. Later handlers are tried first, so a test can override a general
  // one. May be called while the server runs.
  RecordingServer& on(const std::string& pattern, Handler handler);
  // Shorthand: answer `pattern` with `status`, `body` and the content type.
  RecordingServer& reply(const std::string& pattern, int status, std::string body,
                         std::string content_type = "application/json");

  [[nodiscard]] int port() const noexcept { return port_; }
  // "http://127.0.0.1:PORT" (https for the TLS server), without a trailing slash.
  [[nodiscard]] std::string url() const;
  [[nodiscard]] std::vector<RecordedRequest> requests() const;
  [[nodiscard]] RecordedRequest last_request() const;
  void clear_requests();

  // For handlers that must hold an answer back: waits `duration`, or less when the
  // server stops, so that slow handlers never hold up the end of a test.
  void pause(std::chrono::milliseconds duration);

 private:
  void start(bool tls);
  bool dispatch(const httplib::Request& request, httplib::Response& response);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  bool tls_ = false;

  mutable std::mutex mutex_;
  std::condition_variable stopping_cv_;
  bool stopping_ = false;
  std::vector<RecordedRequest> requests_;
  std::vector<std::pair<std::string, Handler>> routes_;
};

}  // namespace omb_desktop::testing
