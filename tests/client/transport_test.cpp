// The contract of the HTTP transport, held by whichever one the platform builds.
#include "client/transport.h"

#include "support/recording_server.h"

#include <gtest/gtest.h>

#include <thread>

namespace omb_desktop::client {
namespace {

using testing::RecordingServer;

// Creates a transport with a fixed user agent that every request below is checked for. A failed
// create is recorded as a test failure with its message.
Transport make_transport(TransportOptions options = {}) {
  options.user_agent = "omb-desktop/0.14.0";
  auto transport = Transport::create(std::move(options));
  EXPECT_TRUE(transport.has_value()) << (transport ? "" : transport.error().message);
  return std::move(transport).value();
}

// Gives the error message of a failed result, or "succeeded with HTTP <status>" when the request
// did not fail as expected.
std::string failure(const std::expected<HttpResponse, core::Cause>& r) {
  if (r) return "succeeded with HTTP " + std::to_string(r->status);
  return r.error().message;
}

// One transport makes three requests in turn. The recording server then shows what went over the
// wire: one connection for the first two, a cookie only where one was passed, the user agent on
// each request, and no Accept-Encoding.
TEST(Transport, ReturnsStatusAndBodyAndReusesTheConnection) {
  RecordingServer server;
  server.reply("/a", 200, "alpha", "text/plain");
  server.reply("/teapot", 418, "short and stout", "text/plain");
  // Compressed bytes stay as they came: the transport asks for no compression and
  // undoes none.
  const std::string gzipped(
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x4b\x04\x00\x43\xbe\xb7\xe8\x01\x00\x00\x00", 21);
  server.on("/gz", [gzipped](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(gzipped, "text/plain");
  });
  auto http = make_transport();

  auto a = http.get(server.url() + "/a", std::nullopt);
  ASSERT_TRUE(a.has_value()) << failure(a);
  EXPECT_EQ(a->status, 200);
  EXPECT_EQ(a->body, "alpha");
  // The body comes back with at least kBodySlack bytes of spare capacity beyond its size.
  EXPECT_GE(a->body.capacity() - a->body.size(), kBodySlack);

  // A 418 still counts as a successful transfer, because statuses outside 2xx come back as
  // responses rather than errors.
  auto t = http.get(server.url() + "/teapot", std::string("omb_profile=x"));
  ASSERT_TRUE(t.has_value()) << failure(t);
  EXPECT_EQ(t->status, 418);
  EXPECT_EQ(t->body, "short and stout");

  auto gz = http.get(server.url() + "/gz", std::nullopt);
  ASSERT_TRUE(gz.has_value()) << failure(gz);
  // The body equals the raw bytes that were sent, so nothing was decompressed.
  EXPECT_EQ(gz->body, gzipped);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  // Equal client ports mean both requests shared one TCP connection.
  EXPECT_EQ(requests[0].remote_port, requests[1].remote_port) << "the connection was not reused";
  EXPECT_FALSE(requests[0].header("cookie").has_value());
  EXPECT_EQ(requests[1].header("cookie"), "omb_profile=x");
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("user-agent"), "omb-desktop/0.14.0");
    // Exactly one cookie header appears on the request that carried one, so the value was never
    // duplicated.
    EXPECT_EQ(request.header_count("cookie"), request.path == "/teapot" ? 1u : 0u);
    EXPECT_FALSE(request.header("accept-encoding").has_value()) << request.path;
  }
}

// Each value holds a CR, an LF or a NUL, any of which could end the header early. Each get must
// fail with the fixed message.
TEST(Transport, RefusesAHeaderValueThatWouldSplitTheRequest) {
  RecordingServer server;
  auto http = make_transport();
  const std::vector<std::string> bad_values = {"omb_profile=a\r\nx-evil: 1", "omb_profile=a\nb",
                                               std::string("a\0b", 3)};
  for (const auto& bad : bad_values) {
    auto r = http.get(server.url() + "/", bad);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message, "invalid header value for `cookie`");
  }
  // No request was recorded, so the value is checked before anything is written to a connection.
  EXPECT_TRUE(server.requests().empty());
  // A tab inside the value is allowed through.
  EXPECT_TRUE(http.get(server.url() + "/", std::string("omb_profile=tab\tok")).has_value());
  // Bytes beyond ASCII go out as they are.
  const std::string utf8 = "omb_profile=Zo\u00EB\U0001F600";
  EXPECT_TRUE(http.get(server.url() + "/", utf8).has_value());
  // The header arrives byte for byte, with no escaping or re-encoding.
  EXPECT_EQ(server.last_request().header("cookie"), utf8);
}

TEST(Transport, FollowsAtMostTenRedirectsOverHttpOnly) {
  RecordingServer server;
  // /hop/N redirects to /hop/N-1; /hop/0 answers.
  server.on("/hop/*", [](const httplib::Request& req, httplib::Response& res) {
    // The path "/hop/N" has five characters before N, so substr(5) yields N. For example, /hop/10
    // gives 10.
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

  // /hop/10 needs ten redirects to reach /hop/0 and succeeds. /hop/11 needs eleven and fails with
  // a message that mentions redirects.
  auto ten = http.get(server.url() + "/hop/10", std::nullopt);
  ASSERT_TRUE(ten.has_value()) << failure(ten);
  EXPECT_EQ(ten->body, "arrived");
  auto eleven = http.get(server.url() + "/hop/11", std::nullopt);
  EXPECT_FALSE(eleven.has_value());
  EXPECT_NE(failure(eleven).find("redirect"), std::string::npos) << failure(eleven);

  // Redirects to file: and ftp: are refused, and so is an ftp: address asked for directly.
  EXPECT_FALSE(http.get(server.url() + "/to-file", std::nullopt).has_value());
  EXPECT_FALSE(http.get(server.url() + "/to-ftp", std::nullopt).has_value());
  EXPECT_FALSE(
      http.get("ftp://127.0.0.1:" + std::to_string(server.port()) + "/", std::nullopt).has_value());
}

// The cookie belongs to the scheme, host and port of the address asked for: a redirect to
// another port or another host name goes on without it.
TEST(Transport, SendsTheCookieOnlyToTheOriginAskedFor) {
  RecordingServer site;
  RecordingServer other;
  // Both servers answer /final with different bodies, so the response shows which server the
  // redirect reached.
  site.reply("/final", 200, "here", "text/plain");
  other.reply("/final", 200, "there", "text/plain");
  site.on("/same",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/final"); });
  site.on("/other-port", [&other](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(other.url() + "/final");
  });
  site.on("/other-host", [&site](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("http://localhost:" + std::to_string(site.port()) + "/final");
  });
  auto http = make_transport();
  const std::string cookie = "omb_profile=kids";

  auto same = http.get(site.url() + "/same", cookie);
  ASSERT_TRUE(same.has_value()) << failure(same);
  EXPECT_EQ(same->body, "here");
  EXPECT_EQ(site.last_request().target(), "/final");
  // A redirect to a path on the same origin keeps the cookie.
  EXPECT_EQ(site.last_request().header("cookie"), cookie);

  auto port = http.get(site.url() + "/other-port", cookie);
  ASSERT_TRUE(port.has_value()) << failure(port);
  EXPECT_EQ(port->body, "there");
  EXPECT_EQ(other.last_request().target(), "/final");
  // The other server sees the redirected request, but without the cookie, because its port
  // differs.
  EXPECT_FALSE(other.last_request().header("cookie").has_value());

  // Clearing the log leaves only the two requests of the next redirect in requests().
  site.clear_requests();
  auto host = http.get(site.url() + "/other-host", cookie);
  ASSERT_TRUE(host.has_value()) << failure(host);
  EXPECT_EQ(host->body, "here");
  const auto requests = site.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("cookie"), cookie);
  EXPECT_EQ(requests[1].target(), "/final");
  // localhost reaches the same server, so the site sees both hops. Only the Host header shows that
  // the second hop went to another host name, and that is enough to drop the cookie.
  EXPECT_EQ(requests[1].header("host"), "localhost:" + std::to_string(site.port()));
  EXPECT_FALSE(requests[1].header("cookie").has_value());
  EXPECT_EQ(requests[1].header("user-agent"), "omb-desktop/0.14.0");
}

TEST(Transport, WaitingForTheAnswerAndReadingTheBodyAreEachTimed) {
  RecordingServer server;
  server.on("/slow-answer", [&server](const httplib::Request&, httplib::Response& res) {
    // A 10 s pause before any header makes the 400 ms answer allowance run out first. The elapsed
    // check bounds how long the transport takes to give up.
    server.pause(std::chrono::seconds(10));
    res.set_content("late", "text/plain");
  });
  server.on("/slow-body", [&server](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&server](size_t, httplib::DataSink& sink) {
      // One byte is sent at once so that the headers and the start of the body arrive. The stall
      // that follows then falls under the 1500 ms body allowance.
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
      // offset counts the bytes already sent. Six calls each send one byte after 100 ms, giving
      // "xxxxxx" in about 0.6 s, and the seventh call ends the body.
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

// The allowance for the answer runs from the start of the request to the final answer's
// headers: followed redirects do not start it again.
TEST(Transport, RedirectsShareTheAllowanceForTheAnswer) {
  RecordingServer server;
  server.on("/hop/*", [&server](const httplib::Request& req, httplib::Response& res) {
    const int n = std::stoi(req.path.substr(5));
    // Each hop costs 250 ms before its answer, so the allowance is spent by the number of hops.
    server.pause(std::chrono::milliseconds(250));
    if (n == 0) {
      res.set_content("arrived", "text/plain");
    } else {
      res.set_redirect("/hop/" + std::to_string(n - 1));
    }
  });
  TransportOptions options;
  options.answer_timeout = std::chrono::milliseconds(900);
  options.body_timeout = std::chrono::milliseconds(5000);
  auto http = make_transport(options);

  const auto started = std::chrono::steady_clock::now();
  // /hop/6 needs seven answers of 250 ms each, 1750 ms in all. The 900 ms allowance runs out
  // during the fourth answer, far below the 2.5 s bound.
  auto hops = http.get(server.url() + "/hop/6", std::nullopt);
  EXPECT_EQ(failure(hops), "timed out after 900 ms waiting for the answer");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
  // Two answers of 250 ms each fit.
  auto one = http.get(server.url() + "/hop/1", std::nullopt);
  ASSERT_TRUE(one.has_value()) << failure(one);
  EXPECT_EQ(one->body, "arrived");
}

TEST(Transport, CutsOffAnOversizedBody) {
  RecordingServer server;
  // 1 << 20 is 1048576 bytes, the 1 MiB named in the error message.
  const std::size_t limit = std::size_t{1} << 20;
  // /announced sends one byte over the limit with a declared length, and /exact sends exactly the
  // limit. /streamed sends 4 MiB in 64 KiB chunks with no length up front, so the body must be cut
  // off while it is being counted.
  server.reply("/announced", 200, std::string(limit + 1, 'a'), "text/plain");
  server.reply("/exact", 200, std::string(limit, 'b'), "text/plain");
  server.on("/streamed", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      if (offset >= (std::size_t{4} << 20)) {
        sink.done();
        return true;
      }
      const std::string chunk(64 * 1024, 'c');
      // Returning the write result lets the stream stop once write reports false after the client
      // has closed the connection.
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
  // A body of exactly max_body_bytes is accepted, so the limit is inclusive.
  EXPECT_EQ(exact->body.size(), limit);
  // The handle is still good after a cut-off transfer.
  EXPECT_TRUE(http.get(server.url() + "/exact", std::nullopt).has_value());
}

}  // namespace
}  // namespace omb_desktop::client
