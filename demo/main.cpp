// omb-demo-site: a local stand-in for the site's catalogue interface, serving the demo
// catalogue on loopback so that omb-desktop's terminal browser has something real to
// browse (and its end-to-end tests something real to talk to).
//
//   omb-demo-site [--port N] [--bind ADDRESS]
//
// Prints "omb-demo-site listening on http://ADDRESS:PORT" once it accepts connections,
// logs one line per request on standard error (and, before the first request of each
// connection, "connection N from ADDRESS:PORT"), keeps connections open for as many
// requests as the client sends, and stops on Ctrl-C or SIGTERM (on Windows: Ctrl-C,
// Ctrl-Break or the console closing).
#include "catalogue.h"
#include "stop.h"

#include <httplib.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace {

constexpr std::string_view kUsage =
    "Usage: omb-demo-site [--port N] [--bind ADDRESS]\n"
    "\n"
    "Serves the omb-desktop demo catalogue: the /api/v1 interface, book texts, test tones.\n"
    "\n"
    "Options:\n"
    "  --port N          port to listen on; 0 (the default) picks a free one\n"
    "  --bind ADDRESS    address to listen on (default 127.0.0.1, loopback only)\n"
    "  -h, --help        print this help\n";

struct Options {
  int port = 0;
  std::string bind = "127.0.0.1";
};

int usage_error(std::string_view message) {
  std::fprintf(stderr, "omb-demo-site: %.*s\n\n%.*s", static_cast<int>(message.size()), message.data(),
               static_cast<int>(kUsage.size()), kUsage.data());
  return 2;
}

// The host the client used, when it is a plain host name or address with a port; the
// answers' absolute addresses are built on it so that they share the client's origin.
std::optional<std::string> usable_host(std::string_view host) {
  if (host.empty() || host.size() > 255) return std::nullopt;
  const bool plain = std::all_of(host.begin(), host.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' ||
           c == ']';
  });
  if (!plain) return std::nullopt;
  return std::string(host);
}

std::string cookie_value(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const std::size_t end = std::min(header.find(';'), header.size());
    std::string_view pair = header.substr(0, end);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=') {
      return std::string(pair.substr(name.size() + 1));
    }
    header.remove_prefix(std::min(end + 1, header.size()));
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::optional<std::string_view> value;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    if (arg == "-h" || arg == "--help") {
      std::fputs(std::string(kUsage).c_str(), stdout);
      return 0;
    }
    if (arg != "--port" && arg != "--bind") return usage_error(fmt::format("unknown option '{}'", arg));
    if (!value) {
      if (i + 1 >= argc) return usage_error(fmt::format("{} needs a value", arg));
      value = argv[++i];
    }
    if (arg == "--port") {
      int port = -1;
      const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), port);
      if (ec != std::errc() || end != value->data() + value->size() || port < 0 || port > 65535) {
        return usage_error(fmt::format("invalid port '{}'", *value));
      }
      options.port = port;
    } else {
      if (value->empty()) return usage_error("--bind needs an address");
      options.bind = std::string(*value);
    }
  }

  omb_demo::prepare_stop_requests();

  httplib::Server server;
  server.set_tcp_nodelay(true);
  // A client keeps its connection for its whole session: no cap on the requests it carries.
  // An idle connection is still closed after httplib's keep-alive timeout, which also
  // bounds how long stopping waits for a client that stays connected.
  server.set_keep_alive_max_count(std::numeric_limits<std::size_t>::max());
  server.set_socket_options(omb_demo::set_listening_socket_options);
  const std::string bind_host =
      options.bind.find(':') != std::string::npos ? "[" + options.bind + "]" : options.bind;

  server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    omb_demo::Request request;
    request.path = req.path;
    request.query = req.get_param_value("q");
    request.profile = req.has_param("profile")
                          ? req.get_param_value("profile")
                          : cookie_value(req.get_header_value("Cookie"), "omb_profile");
    const auto host = usable_host(req.get_header_value("Host"));
    request.origin = "http://" + (host ? *host : fmt::format("{}:{}", bind_host, options.port));
    const omb_demo::Answer answer = omb_demo::respond(request);
    res.status = answer.status;
    res.set_content(answer.body, answer.content_type.c_str());
  });
  // The connections seen so far, by the client's address and port.
  std::mutex log_mutex;
  std::set<std::pair<std::string, int>> connections;
  server.set_logger([&](const httplib::Request& req, const httplib::Response& res) {
    const std::lock_guard lock(log_mutex);
    if (connections.emplace(req.remote_addr, req.remote_port).second) {
      std::fprintf(stderr, "connection %zu from %s:%d\n", connections.size(),
                   req.remote_addr.c_str(), req.remote_port);
    }
    std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.target.c_str(), res.status);
  });

  const int port = options.port == 0 ? server.bind_to_any_port(options.bind)
                                     : (server.bind_to_port(options.bind, options.port) ? options.port : -1);
  if (port <= 0) {
    std::fprintf(stderr, "omb-demo-site: cannot listen on %s port %d\n", options.bind.c_str(), options.port);
    return 1;
  }
  options.port = port;
  std::printf("omb-demo-site listening on http://%s:%d\n", bind_host.c_str(), port);
  std::fflush(stdout);

  std::atomic<bool> listen_returned{false};
  std::thread stopper([&] {
    omb_demo::wait_for_stop_request();
    // A stop asked for before the server has entered its accept loop would be lost, so
    // wait until it runs (or has already ended).
    while (!server.is_running() && !listen_returned) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server.stop();
  });
  const bool served = server.listen_after_bind();
  listen_returned = true;
  // Wake the stopper if the server ended by itself.
  omb_demo::wake_stop_wait(stopper);
  stopper.join();
  std::printf("omb-demo-site stopped\n");
  return served ? 0 : 1;
}
