/*
 * Implements the recording test server on top of cpp-httplib. The constructors make the server and
 * call start, which binds a free loopback port and runs the listener on its own thread. Every
 * request goes through a pre-routing handler, dispatch, which records it under the mutex and picks
 * the newest matching route, so no routes are registered with the library itself. The mutex guards
 * the recorded requests, the routes and the stopping flag; the destructor sets the flag and wakes
 * pause before stopping the server, so handlers waiting there return early.
 */
#include "support/recording_server.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace omb_desktop::testing {

namespace {

// ASCII comparison without case; the cast to unsigned char keeps tolower from seeing negative
// values.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// `text` matches `pattern` in full, each "*" of the pattern standing for any run of
// characters.
bool matches(std::string_view pattern, std::string_view text) {
  const auto star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == text;
  if (text.substr(0, star) != pattern.substr(0, star)) return false;
  const std::string_view rest = pattern.substr(star + 1);
  // skip runs up to text.size(), so a star may also stand for an empty run at the end.
  for (std::size_t skip = star; skip <= text.size(); ++skip) {
    if (matches(rest, text.substr(skip))) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (same_name(key, name)) return value;
  }
  return std::nullopt;
}

std::size_t RecordedRequest::header_count(std::string_view name) const {
  return static_cast<std::size_t>(std::count_if(
      headers.begin(), headers.end(), [&](const auto& h) { return same_name(h.first, name); }));
}

std::string RecordedRequest::target() const { return query ? path + "?" + *query : path; }

RecordingServer::RecordingServer() {
  server_ = std::make_unique<httplib::Server>();
  start(false);
}

void RecordingServer::start(bool tls) {
  tls_ = tls;
  server_->set_tcp_nodelay(true);  // answers go out at once, not after a delayed ACK
  // dispatch always answers, so the library's own routing never runs.
  server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    return dispatch(request, response) ? httplib::Server::HandlerResponse::Handled
                                       : httplib::Server::HandlerResponse::Unhandled;
  });
  // The system picks the port; a value of zero or below means binding failed.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind the test server");
  // The constructor returns only once the listening thread reports running, so a test can send
  // requests at once.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RecordingServer::~RecordingServer() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that the predicate in pause sees it.
    stopping_ = true;
  }
  stopping_cv_.notify_all();
  // Makes listen_after_bind return, so the join below can finish.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

RecordingServer& RecordingServer::on(const std::string& pattern, Handler handler) {
  std::lock_guard lock(mutex_);
  std::string wildcard = pattern;
  for (auto at = wildcard.find(".*"); at != std::string::npos; at = wildcard.find(".*", at)) {
    wildcard.erase(at, 1);
  }
  // Appended at the end; dispatch scans from the back, so the newest route wins.
  routes_.emplace_back(std::move(wildcard), std::move(handler));
  return *this;
}

RecordingServer& RecordingServer::reply(const std::string& pattern, int status, std::string body,
                                        std::string content_type) {
  return on(pattern, [status, body = std::move(body), content_type = std::move(content_type)](
                         const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, content_type.c_str());
  });
}

std::string RecordingServer::url() const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::vector<RecordedRequest> RecordingServer::requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can inspect it without holding the lock.
  return requests_;
}

RecordedRequest RecordingServer::last_request() const {
  std::lock_guard lock(mutex_);
  if (requests_.empty()) throw std::runtime_error("the test server received no request");
  return requests_.back();
}

void RecordingServer::clear_requests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void RecordingServer::pause(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  // The predicate makes the wait end early once the server is stopping, and it guards against
  // spurious wake-ups.
  stopping_cv_.wait_for(lock, duration, [this] { return stopping_; });
}

bool RecordingServer::dispatch(const httplib::Request& request, httplib::Response& response) {
  RecordedRequest recorded;
  recorded.method = request.method;
  // Splits at the first '?'; with none, substr takes the whole target and query stays empty.
  const auto question = request.target.find('?');
  recorded.path = request.target.substr(0, question);
  if (question != std::string::npos) recorded.query = request.target.substr(question + 1);
  for (const auto& [key, value] : request.headers) {
    // The server library files the connection's addresses among the headers.
    if (key == "REMOTE_ADDR" || key == "REMOTE_PORT" || key == "LOCAL_ADDR" || key == "LOCAL_PORT") {
      continue;
    }
    recorded.headers.emplace_back(key, value);
  }
  recorded.remote_port = request.remote_port;

  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // Recorded before any handler runs, so unmatched requests answered with 404 are recorded too.
    requests_.push_back(recorded);
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
      if (matches(it->first, recorded.path)) {
        // The handler is copied out and run after the lock is released, since a handler that calls
        // pause or on would otherwise wait on the mutex it already holds.
        handler = it->second;
        break;
      }
    }
  }
  if (handler) {
    handler(request, response);
  } else {
    response.status = 404;
    response.set_content("not found", "text/plain");
  }
  return true;
}

}  // namespace omb_desktop::testing
