// The transport over WinHTTP, for Windows; the one file that knows WinHTTP. WinHTTP is
// part of the system, so it is linked, and its TLS is the system's (Schannel, with the
// system's trust store): there is nothing to set up once per process.
//
// WinHTTP is used synchronously and follows no redirect itself: the loop below follows
// them, so that the limits, the allowed schemes and the cookie rule are the same as with
// libcurl. Time-outs are WinHTTP's, set before every step to what is left of the step's
// allowance, so that one allowance covers the answer across redirects and one the body.
#include "client/transport.h"

#include "url/url.h"

#include <fmt/format.h>

// clang-format off
#include <windows.h>
#include <winhttp.h>
// clang-format on

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>
#include <new>
#include <utility>

namespace omb_desktop::client {

namespace {

using Clock = std::chrono::steady_clock;

// Move-only owner of one HINTERNET. A moved-from object holds null, so each handle is closed
// exactly once: by reset, by assignment over it, or by the destructor.
struct InternetHandle {
  HINTERNET handle = nullptr;

  InternetHandle() = default;
  explicit InternetHandle(HINTERNET h) : handle(h) {}
  InternetHandle(InternetHandle&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
  InternetHandle& operator=(InternetHandle&& other) noexcept {
    // The self-move guard matters: without it, reset would close the handle and then take back the
    // null it had just stored, losing the handle.
    if (this != &other) {
      reset();
      handle = std::exchange(other.handle, nullptr);
    }
    return *this;
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  ~InternetHandle() { reset(); }

  void reset() {
    if (handle != nullptr) ::WinHttpCloseHandle(handle);
    handle = nullptr;
  }
  explicit operator bool() const { return handle != nullptr; }
};

// Rejects every control byte except tab, and DEL, so CR or LF can never end the cookie line and
// start another header. For example, "a=1\r\nX: y" is refused, while "a=1; b=2" passes.
bool is_usable_header_value(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t') || b == 0x7F;
  });
}

// UTF-8 text as UTF-16 (an invalid sequence becomes U+FFFD). The addresses handed over
// are ASCII after URL parsing.
std::wstring widen(std::string_view text) {
  // Uses two passes: the first call only measures, and the second fills a buffer of that size.
  // Input is capped at INT_MAX bytes, and a failed measure (n of 0) yields an empty string.
  if (text.empty()) return {};
  const int size = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
  return wide;
}

// The reverse of widen, with the same measure-then-fill passes, the same INT_MAX cap and the same
// empty result when the measure fails.
std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
  if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

// Checked both for the first address and for every redirect target, so no hop can leave http or
// https.
bool is_http(const url::Url& address) {
  return address.scheme() == "http" || address.scheme() == "https";
}

// What the cookie is bound to: scheme, host and port.
bool same_origin(const url::Url& a, const url::Url& b) {
  return a.scheme() == b.scheme() && a.hostname() == b.hostname() &&
         a.effective_port() == b.effective_port();
}

// Why WinHTTP gave up, in this program's words where the case is a common one.
std::string describe(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return "could not connect to the server";
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return "the connection to the server was reset or closed";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return "could not resolve the server's name";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      return "the server's answer is not valid HTTP";
    case ERROR_WINHTTP_INVALID_URL:
      return "the address is not valid for WinHTTP";
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
      return "the server's certificate has expired or is not yet valid";
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
      return "the server's certificate is for another name";
    case ERROR_WINHTTP_SECURE_INVALID_CA:
      return "the server's certificate is not signed by a trusted authority";
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
      return "the server's certificate has been revoked";
    case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
      return "the server's certificate could not be checked for revocation";
    case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
      return "the server's certificate is not meant for a web server";
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_FAILURE:
      return "the server's certificate was not accepted";
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
      return "the TLS handshake with the server failed";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "out of memory";
    default:
      break;
  }
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the call allocate the text and store its pointer through
  // the cast, which is why it is released with LocalFree. WinHTTP's own message table is searched
  // first, then the system's.
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE |
                                       FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   ::GetModuleHandleW(L"winhttp.dll"), error, 0,
                                   reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (n > 0 && text != nullptr) {
    message = narrow(std::wstring_view(text, n));
    // Trailing CR, LF, spaces and full stops are cut so the text reads well before "(WinHTTP error
    // N)". For example, "The operation timed out.\r\n" becomes "The operation timed out".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
      message.pop_back();
    }
  }
  if (text != nullptr) ::LocalFree(text);
  if (message.empty()) return fmt::format("WinHTTP error {}", error);
  return fmt::format("{} (WinHTTP error {})", message, error);
}

// Milliseconds left until `deadline`, at least 1 (WinHTTP reads 0 as "no time-out"),
// or 0 when it has passed.
int left_until(Clock::time_point deadline) {
  // Rounding up means 0.3 ms left becomes 1 ms rather than 0, which would read as an expiry. The
  // cap at INT_MAX keeps a very long allowance within int.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<long long>(left, INT_MAX));
}

// The same figure bounds resolving, connecting, sending and receiving, and also the wait for the
// response headers.
bool set_timeouts(HINTERNET request, int ms) {
  DWORD value = static_cast<DWORD>(ms);
  return ::WinHttpSetTimeouts(request, ms, ms, ms, ms) &&
         ::WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &value, sizeof value);
}

// The first call passes no buffer to learn the size in bytes. Anything other than
// ERROR_INSUFFICIENT_BUFFER means the header is absent or unreadable. One spare wchar_t is
// allocated, and after the second call the text is cut to the bytes actually returned.
std::optional<std::wstring> query_text(HINTERNET request, DWORD what) {
  DWORD size = 0;
  (void)::WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                              &size, WINHTTP_NO_HEADER_INDEX);
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (!::WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                             WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  text.resize(size / sizeof(wchar_t));
  return text;
}

// The announced length of the body, when there is one that reads as a number.
std::optional<std::uint64_t> content_length(HINTERNET request) {
  // from_chars with the whole-string check rejects signs, spaces, trailing text and values beyond
  // 64 bits. For example, "1024" gives 1024, while "1024 " or "-1" give no length.
  const auto text = query_text(request, WINHTTP_QUERY_CONTENT_LENGTH);
  if (!text) return std::nullopt;
  const std::string digits = narrow(*text);
  std::uint64_t length = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return length;
}

// WinHTTP says ERROR_WINHTTP_TIMEOUT; Wine's passes on the socket's WSAETIMEDOUT.
bool is_timeout(DWORD error) {
  return error == ERROR_WINHTTP_TIMEOUT || error == WSAETIMEDOUT;
}

// Only these five statuses are followed, and only when they carry a Location header. Others, such
// as 300 or 304, are returned as the answer.
bool is_followed_redirect(DWORD status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

// Holds what lives across requests: the options, the session and the cached connections. Each
// request's state stays in local variables of get and read_body.
struct Transport::Handle {
  TransportOptions options;
  InternetHandle session;
  // One connection handle per server, kept for the life of the transport.
  std::map<std::pair<std::wstring, INTERNET_PORT>, InternetHandle> connections;

  // The returned handle is borrowed; the map owns it until the transport is destroyed. A failed
  // WinHttpConnect is not cached, so the caller reads its error from GetLastError right away.
  HINTERNET connection(const std::wstring& host, INTERNET_PORT port) {
    auto key = std::make_pair(host, port);
    if (auto it = connections.find(key); it != connections.end()) return it->second.handle;
    InternetHandle opened(::WinHttpConnect(session.handle, host.c_str(), port, 0));
    if (!opened) return nullptr;
    return connections.emplace(std::move(key), std::move(opened)).first->second.handle;
  }

  std::expected<HttpResponse, core::Cause> get(const std::string& address,
                                               const std::optional<std::string>& cookie);
  std::expected<std::string, core::Cause> read_body(HINTERNET request);
};

std::expected<Transport, core::Cause> Transport::create(TransportOptions options) {
  auto handle = std::make_unique<Handle>();
  // The agent is widened before options is moved into the handle, since the move may leave
  // options.user_agent empty.
  const std::wstring agent = widen(options.user_agent);
  handle->options = std::move(options);
  // The system's proxy settings, the user's included (Windows 8.1 and later); before
  // that, WinHTTP's own.
  handle->session =
      InternetHandle(::WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                   WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!handle->session && ::GetLastError() == ERROR_INVALID_PARAMETER) {
    handle->session =
        InternetHandle(::WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  }
  // GetLastError here reports the most recent WinHttpOpen, which is the fallback call when the
  // first one was rejected.
  if (!handle->session) {
    return std::unexpected(core::Cause{
        fmt::format("cannot open a WinHTTP session: {}", describe(::GetLastError())), {}});
  }
  // The result is ignored because every request also disables redirects with its own feature flag.
  DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  (void)::WinHttpSetOption(handle->session.handle, WINHTTP_OPTION_REDIRECT_POLICY, &never,
                           sizeof never);
  return Transport(std::move(handle));
}

Transport::Transport(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
Transport::Transport(Transport&&) noexcept = default;
Transport& Transport::operator=(Transport&&) noexcept = default;
Transport::~Transport() = default;

// The cookie is checked before any network work. Allocation failures from the strings, URLs and
// the connection map inside Handle::get come back as an "out of memory" cause instead of escaping.
std::expected<HttpResponse, core::Cause> Transport::get(const std::string& url,
                                                        const std::optional<std::string>& cookie) {
  if (cookie && !is_usable_header_value(*cookie)) {
    return std::unexpected(core::Cause{"invalid header value for `cookie`", {}});
  }
  try {
    return handle_->get(url, cookie);
  } catch (const std::bad_alloc&) {
    return std::unexpected(core::Cause{"out of memory", {}});
  }
}

std::expected<HttpResponse, core::Cause> Transport::Handle::get(
    const std::string& address, const std::optional<std::string>& cookie) {
  const auto fail = [](std::string why) {
    return std::unexpected(core::Cause{std::move(why), {}});
  };
  // Shared by every hop, because they all spend the single answer allowance.
  const auto timed_out = [&] {
    return std::unexpected(core::Cause{
        fmt::format("timed out after {} ms waiting for the answer", options.answer_timeout.count()),
        {}});
  };

  // first stays fixed for the whole loop; it is the origin that the cookie rule compares against.
  auto first = url::parse(address);
  if (!first) return fail(fmt::format("the address does not parse: {}", address));
  if (!is_http(*first)) {
    return fail(fmt::format("the protocol of {} is neither http nor https", address));
  }
  // WinHTTP takes header text in UTF-16 and sends it as UTF-8 (which a real Windows
  // should be checked for once: a profile name beyond ASCII is the only case).
  const std::wstring cookie_header = cookie ? L"cookie: " + widen(*cookie) : std::wstring();

  // Set once, before the loop, so redirects share it. For example, with a 10000 ms allowance and a
  // first hop taking 7000 ms, the second hop gets at most 3000 ms.
  const Clock::time_point deadline = Clock::now() + options.answer_timeout;
  url::Url current = *first;
  // redirects counts hops already followed. With a limit of 5, redirects 0 to 4 are followed, and
  // a sixth redirect fails at the check below.
  for (int redirects = 0;; ++redirects) {
    const std::wstring host = [&] {
      std::string_view name = current.hostname();
      // An IPv6 address goes to WinHTTP without its brackets.
      if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2);
      }
      return widen(name);
    }();
    const auto port = static_cast<INTERNET_PORT>(current.effective_port().value_or(0));
    // The request target is the path, plus "?" and the query when there is one; the fragment is
    // never sent.
    std::string target(current.pathname());
    if (const auto query = current.query()) {
      target += '?';
      target += *query;
    }
    const bool secure = current.scheme() == "https";

    // The connection is borrowed from the cache and must not be closed here.
    HINTERNET server = connection(host, port);
    if (server == nullptr) return fail(describe(::GetLastError()));
    // The address is already in its canonical, escaped form: WinHTTP sends it as it is.
    InternetHandle request(::WinHttpOpenRequest(server, L"GET", widen(target).c_str(), nullptr,
                                                WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                (secure ? WINHTTP_FLAG_SECURE : 0) |
                                                    WINHTTP_FLAG_ESCAPE_DISABLE |
                                                    WINHTTP_FLAG_ESCAPE_DISABLE_QUERY));
    // The request is closed when this iteration ends, whether by return or by moving to the next
    // hop.
    if (!request) return fail(describe(::GetLastError()));

    // Redirects are followed here, and no cookie store keeps what servers set.
    DWORD features = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES;
    if (!::WinHttpSetOption(request.handle, WINHTTP_OPTION_DISABLE_FEATURE, &features,
                            sizeof features)) {
      return fail(describe(::GetLastError()));
    }
    // Measured before each send, so the time spent on earlier hops is already deducted.
    const int left = left_until(deadline);
    if (left == 0) return timed_out();
    if (!set_timeouts(request.handle, left)) return fail(describe(::GetLastError()));
    // The cookie goes only to the first address's scheme, host and port. A redirect elsewhere
    // loses it, and a later redirect back to that origin sends it again.
    if (cookie && same_origin(current, *first) &&
        !::WinHttpAddRequestHeaders(request.handle, cookie_header.c_str(),
                                    static_cast<DWORD>(cookie_header.size()),
                                    WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
      return fail(describe(::GetLastError()));
    }

    // Both calls block. A time-out in either one is reported as a wait for the answer, not as a
    // generic WinHTTP failure.
    if (!::WinHttpSendRequest(request.handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                              WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !::WinHttpReceiveResponse(request.handle, nullptr)) {
      const DWORD error = ::GetLastError();
      if (is_timeout(error)) return timed_out();
      return fail(describe(error));
    }

    DWORD status = 0;
    DWORD size = sizeof status;
    if (!::WinHttpQueryHeaders(
            request.handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
            WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
      return fail(describe(::GetLastError()));
    }
    // A redirect status without a Location header has no location here, so it is returned as the
    // final answer, body included.
    const auto location = is_followed_redirect(status)
                              ? query_text(request.handle, WINHTTP_QUERY_LOCATION)
                              : std::nullopt;
    if (!location) {
      auto body = read_body(request.handle);
      if (!body) return std::unexpected(std::move(body.error()));
      HttpResponse response;
      // Capped so a value beyond 16 bits cannot wrap when stored.
      response.status = static_cast<std::uint16_t>(std::min<DWORD>(status, 65535));
      response.body = std::move(*body);
      return response;
    }

    if (redirects == kMaxRedirects) {
      return fail(fmt::format("stopped after {} redirects", kMaxRedirects));
    }
    const std::string next_text = narrow(*location);
    // Resolved against the current address, so a relative "/next" keeps the current scheme, host
    // and port.
    auto next = url::parse(next_text, current);
    if (!next) return fail(fmt::format("the redirect address does not parse: {}", next_text));
    if (!is_http(*next)) {
      return fail(fmt::format("refused a redirect to {}: neither http nor https", next->href()));
    }
    // Only current moves on; first keeps the origin for the cookie check.
    current = std::move(*next);
  }
}

std::expected<std::string, core::Cause> Transport::Handle::read_body(HINTERNET request) {
  const auto too_large = [&] {
    return std::unexpected(
        core::Cause{fmt::format("response body exceeds {} MiB", options.max_body_bytes >> 20), {}});
  };
  const auto timed_out = [&] {
    return std::unexpected(core::Cause{
        fmt::format("timed out reading the body after {} ms", options.body_timeout.count()), {}});
  };
  // The body's own allowance starts here, after the headers have arrived, independent of the
  // answer's deadline.
  const Clock::time_point deadline = Clock::now() + options.body_timeout;

  std::string body;
  // An announced length over the limit fails before any byte is read. Otherwise it only sizes the
  // buffer, and the check inside the loop still enforces the limit.
  if (const auto length = content_length(request)) {
    if (*length > options.max_body_bytes) return too_large();
    body.reserve(static_cast<std::size_t>(*length) + kBodySlack);
  } else {
    body.reserve(kBodySlack);
  }
  // Each step gets only what is left of the body allowance. Zero bytes available marks the end of
  // the body.
  for (;;) {
    const int left = left_until(deadline);
    if (left == 0) return timed_out();
    if (!set_timeouts(request, left)) {
      return std::unexpected(core::Cause{describe(::GetLastError()), {}});
    }
    DWORD available = 0;
    if (!::WinHttpQueryDataAvailable(request, &available)) {
      const DWORD error = ::GetLastError();
      if (is_timeout(error)) return timed_out();
      return std::unexpected(core::Cause{describe(error), {}});
    }
    if (available == 0) break;
    // Written as a subtraction so the sum cannot overflow; body.size() never exceeds the limit
    // because every accepted chunk fits. For example, with a 1048576 limit, 1048000 bytes held and
    // 1000 more available, 1000 > 576 fails.
    if (available > options.max_body_bytes - body.size()) return too_large();
    const std::size_t at = body.size();
    // Capacity at least doubles, so a long run of small chunks does not reallocate on every read,
    // and kBodySlack spare bytes stay available.
    if (body.capacity() < at + available + kBodySlack) {
      body.reserve(std::max(body.capacity() * 2, at + available + kBodySlack));
    }
    // The string is grown first so WinHttpReadData can write straight into it. It is then cut back
    // to the bytes actually read, which may be fewer than announced.
    body.resize(at + available);
    DWORD read = 0;
    if (!::WinHttpReadData(request, body.data() + at, available, &read)) {
      const DWORD error = ::GetLastError();
      if (is_timeout(error)) return timed_out();
      return std::unexpected(core::Cause{describe(error), {}});
    }
    body.resize(at + read);
  }
  return body;
}

}  // namespace omb_desktop::client
