// The transport of Linux and macOS (libcurl), with test servers that only exist there: a
// TLS server and a bare socket that sends interim answers.
#include "client/api_client.h"
#include "client/transport.h"

#include "support/process.h"
#include "support/recording_server.h"
#include "support/temp_dir.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace omb_desktop::client {
namespace {

using testing::RecordingServer;

// Builds a transport with a fixed user agent. A failed create is recorded as a test failure that
// carries its error message before the value is taken.
Transport make_transport(TransportOptions options = {}) {
  options.user_agent = "omb-desktop/0.14.0";
  auto transport = Transport::create(std::move(options));
  EXPECT_TRUE(transport.has_value()) << (transport ? "" : transport.error().message);
  return std::move(transport).value();
}

// Turns a result into one string for assertions. On failure it gives the error text; on an
// unexpected success it gives "succeeded with HTTP <status>", so a comparison still prints
// something readable.
std::string failure(const std::expected<HttpResponse, core::Cause>& r) {
  if (r) return "succeeded with HTTP " + std::to_string(r->status);
  return r.error().message;
}

TEST(Transport, VerifiesCertificates) {
  testing::TempDir dir;
  const auto cert = dir / "cert.pem";
  const auto key = dir / "key.pem";
  const auto made = testing::run_process(
      {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
       "-nodes", "-keyout", key.string(), "-out", cert.string(), "-days", "2", "-subj",
       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
  ASSERT_EQ(made.status, 0) << made.err;

  RecordingServer server(cert, key);
  server.reply("/", 200, "secret", "text/plain");
  auto http = make_transport();
  auto r = http.get(server.url() + "/", std::nullopt);
  ASSERT_FALSE(r.has_value()) << "a self-signed certificate was accepted";
  EXPECT_NE(r.error().message.find("certificate"), std::string::npos) << r.error().message;
  // The server recorded no request, so the refusal came during the TLS handshake, before any path
  // was asked for.
  EXPECT_TRUE(server.requests().empty());
}

// A server that answers one connection with interim "102 Processing" answers every
// `interval` for `total`, and then with a final answer (a bare socket: the HTTP server of
// the other tests cannot send interim answers).
class InterimAnswerServer {
 public:
  InterimAnswerServer(std::chrono::milliseconds interval, std::chrono::milliseconds total) {
    // The listener binds to port 0 on loopback so that the system picks a free port, and
    // getsockname then writes the chosen port back into address.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      // On failure no thread is started and port_ stays 0, so url() names port 0.
      ADD_FAILURE() << "cannot listen on loopback";
      return;
    }
    port_ = ntohs(address.sin_port);
    // The thread serves a single connection. It reads the request once without parsing it, then
    // sends interim answers until total has passed or stop_ is set, then sends the final 200 with
    // body "late" and closes.
    thread_ = std::thread([this, interval, total] {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) return;
      char request[4096];
      (void)::recv(connection, request, sizeof request, 0);
      const auto end = std::chrono::steady_clock::now() + total;
      constexpr std::string_view interim = "HTTP/1.1 102 Processing\r\n\r\n";
      while (std::chrono::steady_clock::now() < end && !stop_) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. A failed send, for example after
        // the client has given up, ends the interim answers early.
        if (::send(connection, interim.data(), interim.size(), MSG_NOSIGNAL) < 0) break;
        std::this_thread::sleep_for(interval);
      }
      constexpr std::string_view answer =
          "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nlate";
      (void)::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(connection);
    });
  }
  ~InterimAnswerServer() {
    // stop_ ends the send loop at its next check, after at most one interval of sleep. Shutting
    // down the listener lets an accept that no client reached return, so the join can finish.
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }
  InterimAnswerServer(const InterimAnswerServer&) = delete;
  InterimAnswerServer& operator=(const InterimAnswerServer&) = delete;

  [[nodiscard]] std::string url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
  }

 private:
  int listener_ = -1;
  int port_ = 0;
  // This is atomic because the destructor writes it while the serving thread reads it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The allowance for the answer runs from the start of the request to the final answer's
// headers: interim answers do not start it again.
TEST(Transport, InterimAnswersShareTheAllowanceForTheAnswer) {
  TransportOptions options;
  // The answer allowance is short and the body allowance long, so any time-out here comes from
  // waiting for the final headers.
  options.answer_timeout = std::chrono::milliseconds(600);
  options.body_timeout = std::chrono::milliseconds(5000);
  auto http = make_transport(options);

  {
    // One interim answer every 150 ms for 4 s would keep a timer alive forever if each interim
    // answer restarted it. A shared 600 ms allowance has to fail well inside the 2.5 s bound.
    InterimAnswerServer interim(std::chrono::milliseconds(150), std::chrono::seconds(4));
    const auto started = std::chrono::steady_clock::now();
    auto r = http.get(interim.url(), std::nullopt);
    EXPECT_EQ(failure(r), "timed out after 600 ms waiting for the answer");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
  }
  {
    // Interim answers inside the allowance are fine.
    InterimAnswerServer interim(std::chrono::milliseconds(100), std::chrono::milliseconds(300));
    // Interim answers go out at about 0, 100 and 200 ms, and the final answer follows near 300 ms,
    // which is within 600 ms.
    auto r = http.get(interim.url(), std::nullopt);
    ASSERT_TRUE(r.has_value()) << failure(r);
    EXPECT_EQ(r->body, "late");
  }
}

// Pointing options.library at a file that cannot be loaded makes ApiClient::create fail with an
// Http error. The error carries the base URL and names the library.
TEST(Transport, MissingLibcurlIsAnHttpErrorNamingIt) {
  TransportOptions options;
  options.library = "libcurl-not-installed.so.99";
  auto client = ApiClient::create("https://example.org", std::nullopt, options);
  ASSERT_FALSE(client.has_value());
  EXPECT_EQ(client.error().kind, ClientError::Kind::Http);
  EXPECT_EQ(client.error().url, "https://example.org");
  EXPECT_NE(client.error().message().find("libcurl-not-installed.so.99"), std::string::npos)
      << client.error().message();
}

}  // namespace
}  // namespace omb_desktop::client
