// The transport over libcurl, for Linux and macOS; the one file that knows libcurl.
// libcurl is loaded at run time, so only its header is used here: its types and
// constants, and its function signatures to type the pointers.
#include "client/transport.h"

#include "core/shared_library.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#ifndef OMB_CURL_LIBRARY
#error "OMB_CURL_LIBRARY names the libcurl to load; the build sets it"
#endif

namespace omb_desktop::client {

namespace {

// The few libcurl functions the transport calls.
struct CurlApi {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

template <class Fn>
bool resolve(void* library, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(core::find_symbol(library, name));
  return out != nullptr;
}

std::expected<CurlApi, core::Cause> load_api(const std::string& name) {
  auto library = core::open_shared_library(name);
  if (!library) {
    return std::unexpected(
        core::Cause{fmt::format("cannot load {}: {}", name, library.error()), {}});
  }
  void* lib = *library;
  CurlApi api;
  const char* missing = nullptr;
  if (!resolve(lib, "curl_global_init", api.global_init)) missing = "curl_global_init";
  if (!resolve(lib, "curl_easy_init", api.easy_init)) missing = "curl_easy_init";
  if (!resolve(lib, "curl_easy_cleanup", api.easy_cleanup)) missing = "curl_easy_cleanup";
  if (!resolve(lib, "curl_easy_setopt", api.easy_setopt)) missing = "curl_easy_setopt";
  if (!resolve(lib, "curl_easy_perform", api.easy_perform)) missing = "curl_easy_perform";
  if (!resolve(lib, "curl_easy_getinfo", api.easy_getinfo)) missing = "curl_easy_getinfo";
  if (!resolve(lib, "curl_easy_strerror", api.easy_strerror)) missing = "curl_easy_strerror";
  if (!resolve(lib, "curl_slist_append", api.slist_append)) missing = "curl_slist_append";
  if (!resolve(lib, "curl_slist_free_all", api.slist_free_all)) missing = "curl_slist_free_all";
  if (missing != nullptr) {
    return std::unexpected(
        core::Cause{fmt::format("cannot load {}: it lacks {}", name, missing), {}});
  }
  return api;
}

// Libraries loaded so far, by name; they stay loaded for the life of the process.
const CurlApi* loaded_api(const std::string& name, core::Cause& error) {
  static std::mutex mutex;
  static std::map<std::string, CurlApi> loaded;
  std::lock_guard lock(mutex);
  if (auto it = loaded.find(name); it != loaded.end()) return &it->second;
  auto api = load_api(name);
  if (!api) {
    error = std::move(api.error());
    return nullptr;
  }
  return &loaded.emplace(name, *api).first->second;
}

// The process-wide TLS set-up: libcurl's global initialisation, which sets up the TLS
// library and its cryptographic provider. Runs once whatever the number of clients or
// threads; its result is ignored, as every request reports its own failure.
std::once_flag CRYPTO_INIT;

constexpr const char* kProtocols = "http,https";

bool is_usable_header_value(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t') || b == 0x7F;
  });
}

// The status code of a status line such as "HTTP/1.1 102 Processing" or "HTTP/2 200";
// 0 when the line holds none.
int status_of(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos || line.size() < space + 4) return 0;
  int status = 0;
  for (std::size_t i = space + 1; i < space + 4; ++i) {
    const char c = line[i];
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status;
}

bool starts_with_ignoring_case(std::string_view line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = line[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Whether a header block with this status ends the wait for the answer: not an interim
// answer, and not a redirect that libcurl follows.
bool is_final_answer(int status, bool has_location) {
  if (status >= 100 && status <= 199) return false;
  const bool followed =
      status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
  return !(followed && has_location);
}

}  // namespace

struct Transport::Handle {
  const CurlApi* api = nullptr;
  CURL* curl = nullptr;
  TransportOptions options;

  // State of the request under way.
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline;
  bool reading_body = false;
  bool timed_out = false;
  // The header block being received: its status and whether it names a new location.
  int block_status = 0;
  bool block_has_location = false;
  bool too_large = false;
  bool out_of_memory = false;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};

  ~Handle() {
    if (curl != nullptr) api->easy_cleanup(curl);
  }

  template <class T>
  bool set(CURLoption option, T value) {
    return api->easy_setopt(curl, option, value) == CURLE_OK;
  }

  static size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Handle*>(user);
    const size_t n = size * count;
    std::string& body = self->body;
    if (n > self->options.max_body_bytes - std::min(body.size(), self->options.max_body_bytes)) {
      self->too_large = true;
      return 0;  // stops the transfer
    }
    // Nothing may be thrown through libcurl: a failed allocation stops the transfer.
    try {
      if (body.capacity() < body.size() + n + kBodySlack) {
        body.reserve(std::max(body.capacity() * 2, body.size() + n + kBodySlack));
      }
      body.append(data, n);
    } catch (const std::bad_alloc&) {
      self->out_of_memory = true;
      return 0;
    }
    return n;
  }

  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Handle*>(user);
    const size_t n = size * count;
    const std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
      self->block_status = status_of(line);
      self->block_has_location = false;
      return n;
    }
    if (starts_with_ignoring_case(line, "location:")) {
      self->block_has_location = true;
      return n;
    }
    if (line == "\r\n" || line == "\n") {
      // Interim answers (1xx) and redirects that will be followed are not the answer:
      // the one allowance for the answer runs on across them.
      if (!is_final_answer(self->block_status, self->block_has_location)) return n;
      // The end of the final answer's header block: from here on the body has its own time.
      self->reading_body = true;
      self->deadline = Clock::now() + self->options.body_timeout;
      // A body of announced length is received into one buffer of its final size.
      curl_off_t length = -1;
      if (self->api->easy_getinfo(self->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
              CURLE_OK &&
          length > 0 && static_cast<std::uint64_t>(length) <= self->options.max_body_bytes) {
        try {
          self->body.reserve(static_cast<std::size_t>(length) + kBodySlack);
        } catch (const std::bad_alloc&) {
          self->out_of_memory = true;
          return 0;  // stops the transfer
        }
      }
    }
    return n;
  }

  static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* self = static_cast<Handle*>(user);
    if (Clock::now() >= self->deadline) {
      self->timed_out = true;
      return 1;  // stops the transfer
    }
    return 0;
  }

  // Options that hold for every request of this handle.
  bool configure() {
    return set(CURLOPT_USERAGENT, options.user_agent.c_str()) && set(CURLOPT_NOSIGNAL, 1L) &&
           set(CURLOPT_ERRORBUFFER, error) && set(CURLOPT_FOLLOWLOCATION, 1L) &&
           set(CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects)) &&
           set(CURLOPT_PROTOCOLS_STR, kProtocols) && set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) &&
           set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.answer_timeout.count())) &&
           set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes)) &&
           set(CURLOPT_WRITEFUNCTION, &Handle::on_body) && set(CURLOPT_WRITEDATA, this) &&
           set(CURLOPT_HEADERFUNCTION, &Handle::on_header) && set(CURLOPT_HEADERDATA, this) &&
           set(CURLOPT_NOPROGRESS, 0L) && set(CURLOPT_XFERINFOFUNCTION, &Handle::on_progress) &&
           set(CURLOPT_XFERINFODATA, this);
  }
};

std::expected<Transport, core::Cause> Transport::create(TransportOptions options) {
  core::Cause load_error;
  if (options.library.empty()) options.library = OMB_CURL_LIBRARY;
  const CurlApi* api = loaded_api(options.library, load_error);
  if (api == nullptr) return std::unexpected(std::move(load_error));
  std::call_once(CRYPTO_INIT, [api] { (void)api->global_init(CURL_GLOBAL_DEFAULT); });

  auto handle = std::make_unique<Handle>();
  handle->api = api;
  handle->options = std::move(options);
  handle->curl = api->easy_init();
  if (handle->curl == nullptr) {
    return std::unexpected(core::Cause{"cannot create a libcurl handle", {}});
  }
  if (!handle->configure()) {
    return std::unexpected(
        core::Cause{"the loaded libcurl lacks a required option (7.85 or later is needed)", {}});
  }
  return Transport(std::move(handle));
}

Transport::Transport(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
Transport::Transport(Transport&&) noexcept = default;
Transport& Transport::operator=(Transport&&) noexcept = default;
Transport::~Transport() = default;

std::expected<HttpResponse, core::Cause> Transport::get(const std::string& url,
                                                        const std::optional<std::string>& cookie) {
  Handle& h = *handle_;
  const CurlApi& api = *h.api;

  curl_slist* headers = nullptr;
  if (cookie) {
    if (!is_usable_header_value(*cookie)) {
      return std::unexpected(core::Cause{"invalid header value for `cookie`", {}});
    }
    headers = api.slist_append(nullptr, fmt::format("cookie: {}", *cookie).c_str());
    if (headers == nullptr) return std::unexpected(core::Cause{"out of memory", {}});
  }

  h.body = std::string();
  h.body.reserve(kBodySlack);
  h.error[0] = '\0';
  h.reading_body = false;
  h.timed_out = false;
  h.block_status = 0;
  h.block_has_location = false;
  h.too_large = false;
  h.out_of_memory = false;
  h.deadline = Handle::Clock::now() + h.options.answer_timeout;

  CURLcode code = CURLE_OK;
  if (!h.set(CURLOPT_URL, url.c_str()) || !h.set(CURLOPT_HTTPHEADER, headers) ||
      !h.set(CURLOPT_HTTPGET, 1L)) {
    code = CURLE_BAD_FUNCTION_ARGUMENT;
  } else {
    code = api.easy_perform(h.curl);
  }
  (void)h.set(CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  api.slist_free_all(headers);

  if (code != CURLE_OK) {
    std::string why;
    if (h.timed_out) {
      why = h.reading_body ? fmt::format("timed out reading the body after {} ms",
                                         h.options.body_timeout.count())
                           : fmt::format("timed out after {} ms waiting for the answer",
                                         h.options.answer_timeout.count());
    } else if (h.out_of_memory) {
      why = "out of memory";
    } else if (h.too_large || code == CURLE_FILESIZE_EXCEEDED) {
      why = fmt::format("response body exceeds {} MiB", h.options.max_body_bytes >> 20);
    } else if (h.error[0] != '\0') {
      why = h.error;
    } else {
      why = api.easy_strerror(code);
    }
    h.body = std::string();
    return std::unexpected(core::Cause{std::move(why), {}});
  }

  long status = 0;
  (void)api.easy_getinfo(h.curl, CURLINFO_RESPONSE_CODE, &status);
  HttpResponse response;
  response.status = static_cast<std::uint16_t>(std::clamp(status, 0L, 65535L));
  response.body = std::move(h.body);
  h.body = std::string();
  return response;
}

}  // namespace omb_desktop::client
