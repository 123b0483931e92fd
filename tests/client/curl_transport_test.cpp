/*
 * Runs CurlTransport against local servers: RecordingServer, which records requests and can reply,
 * redirect, pause or stream chunked bodies, and InterimAnswerServer over a bare socket. The tests
 * cover status and body, connection reuse, the cookie value check, certificate checks, redirect
 * count and schemes, separate time limits for answer and body, and a cap on body size. Each
 * transport comes from make_transport, and failure renders either outcome as text, so one string
 * comparison checks an error message.
 */
#include "client/curl_transport.h"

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

// When create fails, the test is marked failed before value() is reached, so the reason is shown.
CurlTransport make_transport(TransportOptions options = {}) {
  options.user_agent = "omb-desktop/0.14.0";
  auto transport = CurlTransport::create(std::move(options));
  EXPECT_TRUE(transport.has_value()) << (transport ? "" : transport.error().message);
  return std::move(transport).value();
}

// A success is turned into text too, so a check that expects an error message shows what happened
// instead.
std::string failure(const std::expected<HttpResponse, core::Cause>& r) {
  if (r) return "succeeded with HTTP " + std::to_string(r->status);
  return r.error().message;
}

TEST(CurlTransport, ReturnsStatusAndBodyAndReusesTheConnection) {
  RecordingServer server;
  server.reply("/a", 200, "alpha", "text/plain");
  server.reply("/teapot", 418, "short and stout", "text/plain");
  auto http = make_transport();

  auto a = http.get(server.url() + "/a", std::nullopt);
  ASSERT_TRUE(a.has_value()) << failure(a);
  EXPECT_EQ(a->status, 200);
  EXPECT_EQ(a->body, "alpha");
  // The body string must keep at least kBodySlack bytes of spare capacity beyond its contents.
  EXPECT_GE(a->body.capacity() - a->body.size(), kBodySlack);

  // The second argument is the cookie value; with nullopt no cookie header is sent, as the first
  // recorded request shows.
  auto t = http.get(server.url() + "/teapot", std::string("omb_profile=x"));
  ASSERT_TRUE(t.has_value()) << failure(t);
  EXPECT_EQ(t->status, 418);
  EXPECT_EQ(t->body, "short and stout");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  // The same client port on both requests means one connection served both.
  EXPECT_EQ(requests[0].remote_port, requests[1].remote_port) << "the connection was not reused";
  EXPECT_FALSE(requests[0].header("cookie").has_value());
  EXPECT_EQ(requests[1].header("cookie"), "omb_profile=x");
}

// A value containing CR, LF or NUL is refused before anything is sent, since the server records no
// request. A tab is allowed.
TEST(CurlTransport, RefusesAHeaderValueThatWouldSplitTheRequest) {
  RecordingServer server;
  auto http = make_transport();
  // The length argument keeps the embedded NUL, which the const char* constructor would stop at.
  const std::vector<std::string> bad_values = {"omb_profile=a\r\nx-evil: 1", "omb_profile=a\nb",
                                               std::string("a\0b", 3)};
  for (const auto& bad : bad_values) {
    auto r = http.get(server.url() + "/", bad);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message, "invalid header value for `cookie`");
  }
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(http.get(server.url() + "/", std::string("omb_profile=tab\tok")).has_value());
}

TEST(CurlTransport, VerifiesCertificates) {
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
  // No request is recorded because the refusal happens before any HTTP request is sent.
  EXPECT_TRUE(server.requests().empty());
}

TEST(CurlTransport, FollowsAtMostTenRedirectsOverHttpOnly) {
  RecordingServer server;
  // /hop/N redirects to /hop/N-1; /hop/0 answers.
  server.on("/hop/*", [](const httplib::Request& req, httplib::Response& res) {
    // substr(5) skips "/hop/" to read N.
    const int n = std::stoi(req.path.substr(5));
    if (n == 0) {
      res.set_content("arrived", "text/plain");
    } else {
      res.set_redirect("/hop/" + std::to_string(n - 1));
    }
  });
  server.on("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/hostname");
  });
  server.on("/to-ftp", [&server](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://127.0.0.1:" + std::to_string(server.port()) + "/x");
  });
  auto http = make_transport();

  // /hop/10 needs ten redirects and succeeds, while /hop/11 needs eleven and fails with a message
  // that mentions the redirect.
  auto ten = http.get(server.url() + "/hop/10", std::nullopt);
  ASSERT_TRUE(ten.has_value()) << failure(ten);
  EXPECT_EQ(ten->body, "arrived");
  auto eleven = http.get(server.url() + "/hop/11", std::nullopt);
  EXPECT_FALSE(eleven.has_value());
  EXPECT_NE(failure(eleven).find("redirect"), std::string::npos) << failure(eleven);

  // Redirects to file: and ftp: addresses, and a direct ftp: request, are all refused.
  EXPECT_FALSE(http.get(server.url() + "/to-file", std::nullopt).has_value());
  EXPECT_FALSE(http.get(server.url() + "/to-ftp", std::nullopt).has_value());
  EXPECT_FALSE(
      http.get("ftp://127.0.0.1:" + std::to_string(server.port()) + "/", std::nullopt).has_value());
}

TEST(CurlTransport, WaitingForTheAnswerAndReadingTheBodyAreEachTimed) {
  RecordingServer server;
  server.on("/slow-answer", [&server](const httplib::Request&, httplib::Response& res) {
    // Pauses for 10 s before any headers, far beyond the 400 ms allowed for the answer.
    server.pause(std::chrono::seconds(10));
    res.set_content("late", "text/plain");
  });
  server.on("/slow-body", [&server](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&server](size_t, httplib::DataSink& sink) {
      // Sends one byte, so the headers have arrived, and then stalls; only the body limit can end
      // this request.
      sink.write("{", 1);
      server.pause(std::chrono::seconds(10));
      sink.done();
      return true;
    });
  });
  // Each phase has its own allowance: a body that starts at once and takes 0.6 s in all
  // is fine with 0.4 s for the answer and 1.5 s for the body.
  server.on("/steady-body", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      // offset counts the bytes sent so far: six bytes, each after 100 ms, then done.
      if (offset >= 6) {
        sink.done();
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      sink.write("x", 1);
      return true;
    });
  });
  TransportOptions options;
  options.answer_timeout = std::chrono::milliseconds(400);
  options.body_timeout = std::chrono::milliseconds(1500);
  auto http = make_transport(options);

  auto started = std::chrono::steady_clock::now();
  auto answer = http.get(server.url() + "/slow-answer", std::nullopt);
  EXPECT_EQ(failure(answer), "timed out after 400 ms waiting for the answer");
  // The request must end long before the server's 10 s pause would.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));

  started = std::chrono::steady_clock::now();
  auto body = http.get(server.url() + "/slow-body", std::nullopt);
  EXPECT_EQ(failure(body), "timed out reading the body after 1500 ms");
  // Time-outs are checked about once a second while the connection is idle.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));

  auto steady = http.get(server.url() + "/steady-body", std::nullopt);
  ASSERT_TRUE(steady.has_value()) << failure(steady);
  EXPECT_EQ(steady->body, "xxxxxx");
}

// A server that answers one connection with interim "102 Processing" answers every
// `interval` for `total`, and then with a final answer (a bare socket: the HTTP server of
// the other tests cannot send interim answers).
class InterimAnswerServer {
 public:
  // The zeroed address has port 0, so the system picks a free port, which getsockname then reads
  // back. If setup fails, no thread starts and port_ stays 0.
  InterimAnswerServer(std::chrono::milliseconds interval, std::chrono::milliseconds total) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot listen on loopback";
      return;
    }
    port_ = ntohs(address.sin_port);
    // Serves one connection: reads one request of at most 4096 bytes and ignores it, sends interim
    // answers until total has passed or stop_ is set, then the final answer, and closes.
    thread_ = std::thread([this, interval, total] {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) return;
      char request[4096];
      (void)::recv(connection, request, sizeof request, 0);
      const auto end = std::chrono::steady_clock::now() + total;
      constexpr std::string_view interim = "HTTP/1.1 102 Processing\r\n\r\n";
      while (std::chrono::steady_clock::now() < end && !stop_) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE, and that error
        // ends the loop.
        if (::send(connection, interim.data(), interim.size(), MSG_NOSIGNAL) < 0) break;
        std::this_thread::sleep_for(interval);
      }
      constexpr std::string_view answer =
          "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nlate";
      (void)::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(connection);
    });
  }
  // Shutting the listener down lets a thread still waiting in accept4 return. The listener is
  // closed only after the join, because the thread uses it until then.
  ~InterimAnswerServer() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }
  // Not copyable, because it owns a socket and a running thread.
  InterimAnswerServer(const InterimAnswerServer&) = delete;
  InterimAnswerServer& operator=(const InterimAnswerServer&) = delete;

  [[nodiscard]] std::string url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
  }

 private:
  int listener_ = -1;
  int port_ = 0;
  // Atomic, because the destructor writes it while the server thread reads it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The allowance for the answer runs from the start of the request to the final answer's
// headers: interim answers and redirects do not start it again.
TEST(CurlTransport, InterimAnswersAndRedirectsShareTheAllowanceForTheAnswer) {
  RecordingServer server;
  TransportOptions options;
  options.answer_timeout = std::chrono::milliseconds(600);
  options.body_timeout = std::chrono::milliseconds(5000);
  auto http = make_transport(options);

  {
    // Interim answers every 150 ms for 4 s keep the final answer away; the request must still fail
    // at 600 ms, well under 2.5 s.
    InterimAnswerServer interim(std::chrono::milliseconds(150), std::chrono::seconds(4));
    const auto started = std::chrono::steady_clock::now();
    auto r = http.get(interim.url(), std::nullopt);
    EXPECT_EQ(failure(r), "timed out after 600 ms waiting for the answer");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
  }
  {
    // Interim answers inside the allowance are fine.
    InterimAnswerServer interim(std::chrono::milliseconds(100), std::chrono::milliseconds(300));
    auto r = http.get(interim.url(), std::nullopt);
    ASSERT_TRUE(r.has_value()) << failure(r);
    EXPECT_EQ(r->body, "late");
  }

  // Each hop waits 250 ms. /hop/6 takes seven requests, about 1.75 s, beyond 600 ms even though
  // each single hop fits within it. /hop/1 takes two requests, about 500 ms, and succeeds.
  server.on("/hop/*", [&server](const httplib::Request& req, httplib::Response& res) {
    const int n = std::stoi(req.path.substr(5));
    server.pause(std::chrono::milliseconds(250));
    if (n == 0) {
      res.set_content("arrived", "text/plain");
    } else {
      res.set_redirect("/hop/" + std::to_string(n - 1));
    }
  });
  const auto started = std::chrono::steady_clock::now();
  auto hops = http.get(server.url() + "/hop/6", std::nullopt);
  EXPECT_EQ(failure(hops), "timed out after 600 ms waiting for the answer");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
  auto one = http.get(server.url() + "/hop/1", std::nullopt);
  ASSERT_TRUE(one.has_value()) << failure(one);
  EXPECT_EQ(one->body, "arrived");
}

TEST(CurlTransport, CutsOffAnOversizedBody) {
  RecordingServer server;
  // The limit is 1 MiB. The announced body is one byte over it, and the exact body matches it,
  // which shows the limit itself is allowed.
  const std::size_t limit = std::size_t{1} << 20;
  server.reply("/announced", 200, std::string(limit + 1, 'a'), "text/plain");
  server.reply("/exact", 200, std::string(limit, 'b'), "text/plain");
  server.on("/streamed", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      // Streams 64 KiB chunks up to 4 MiB, so the size is only found out while reading, and the
      // cut-off must happen mid-transfer.
      if (offset >= (std::size_t{4} << 20)) {
        sink.done();
        return true;
      }
      const std::string chunk(64 * 1024, 'c');
      return sink.write(chunk.data(), chunk.size());
    });
  });
  TransportOptions options;
  options.max_body_bytes = limit;
  auto http = make_transport(options);

  EXPECT_EQ(failure(http.get(server.url() + "/announced", std::nullopt)),
            "response body exceeds 1 MiB");
  EXPECT_EQ(failure(http.get(server.url() + "/streamed", std::nullopt)),
            "response body exceeds 1 MiB");
  auto exact = http.get(server.url() + "/exact", std::nullopt);
  ASSERT_TRUE(exact.has_value()) << failure(exact);
  EXPECT_EQ(exact->body.size(), limit);
  // The handle is still good after a cut-off transfer.
  EXPECT_TRUE(http.get(server.url() + "/exact", std::nullopt).has_value());
}

}  // namespace
}  // namespace omb_desktop::client
