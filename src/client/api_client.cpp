#include "client/api_client.h"

#include "config/launch_url.h"
#include "core/utf8.h"

#include <fmt/format.h>

namespace omb_desktop::client {

namespace {

// The part of a failed answer's body kept for the message, in characters.
constexpr std::size_t kStatusBodyChars = 240;

core::Cause cause_of(const url::ParseError& e) { return core::to_cause(e); }

bool is_blank(std::string_view text) { return core::trim(text).empty(); }

std::vector<QueryPair> query_pairs(std::optional<std::string_view> query) {
  return {{"q", query.value_or(std::string_view())}};
}

}  // namespace

static_assert(kBodySlack >= kDecodeSlack, "answers are decoded in place");

std::expected<ApiClient, ClientError> ApiClient::create(std::string_view base_url,
                                                        std::optional<std::string_view> profile) {
  return create(base_url, profile, TransportOptions{});
}

std::expected<ApiClient, ClientError> ApiClient::create(std::string_view base_url,
                                                        std::optional<std::string_view> profile,
                                                        TransportOptions options) {
  auto normalised = config::normalize_base_url(base_url);
  if (!normalised) {
    return std::unexpected(ClientError::invalid_url(std::move(normalised.error().url),
                                                    std::move(normalised.error().source)));
  }

  options.user_agent = std::string(kUserAgent);
  auto http = CurlTransport::create(std::move(options));
  if (!http) {
    return std::unexpected(ClientError::http(std::string(config::base_url_or_default(base_url)),
                                             std::move(http.error())));
  }
  return ApiClient(std::move(*normalised), core::trimmed_or_none(profile),
                   std::make_unique<CurlTransport>(std::move(*http)));
}

ApiClient::ApiClient(std::string base_url, std::optional<std::string> profile,
                     std::unique_ptr<CurlTransport> http)
    : base_url_(std::move(base_url)), profile_(std::move(profile)), http_(std::move(http)) {}

void ApiClient::set_profile(std::optional<std::string_view> profile) {
  profile_ = core::trimmed_or_none(profile);
}

std::expected<url::Url, ClientError> ApiClient::build_url(std::string_view path,
                                                          const std::vector<QueryPair>& pairs) const {
  auto base = url::parse(base_url_);
  if (!base) return std::unexpected(ClientError::invalid_url(base_url_, cause_of(base.error())));
  auto resolved = url::parse(path, *base);
  if (!resolved) {
    return std::unexpected(ClientError::invalid_url(std::string(path), cause_of(resolved.error())));
  }

  std::string query(resolved->query().value_or(std::string_view()));
  auto append_pair = [&query](std::string_view key, std::string_view value) {
    if (!query.empty()) query.push_back('&');
    url::append_form_urlencoded(query, key);
    query.push_back('=');
    url::append_form_urlencoded(query, value);
  };
  for (const auto& [key, value] : pairs) {
    if (!is_blank(value)) append_pair(key, value);  // kept values are sent untrimmed
  }
  if (profile_) append_pair("profile", *profile_);
  if (query.empty()) {
    resolved->set_query(std::nullopt);
  } else {
    resolved->set_query(query);
  }
  return std::move(*resolved);
}

std::expected<std::string, ClientError> ApiClient::get_text_at(const url::Url& url) const {
  std::string address(url.href());
  std::optional<std::string> cookie;
  if (profile_) cookie = fmt::format("omb_profile={}", *profile_);

  auto response = http_->get(address, cookie);
  if (!response) return std::unexpected(ClientError::http(std::move(address), std::move(response.error())));

  std::string text = std::move(response->body);
  if (!core::is_valid_utf8(text)) {
    text = core::decode_utf8_lossy(text);
    text.reserve(text.size() + kDecodeSlack);
  }
  if (response->status < 200 || response->status > 299) {
    return std::unexpected(ClientError::api_status(
        std::move(address), response->status,
        std::string(core::first_code_points(text, kStatusBodyChars))));
  }
  return text;
}

std::expected<std::string, ClientError> ApiClient::fetch_text_url(std::string_view address) const {
  if (address.starts_with("http://") || address.starts_with("https://")) {
    auto parsed = url::parse(address);
    if (!parsed) {
      return std::unexpected(ClientError::invalid_url(std::string(address), cause_of(parsed.error())));
    }
    return get_text_at(*parsed);
  }
  auto built = build_url(address, {});
  if (!built) return std::unexpected(std::move(built.error()));
  return get_text_at(*built);
}

template <class Decoded>
std::expected<Decoded, ClientError> ApiClient::get_decoded(
    std::string_view path, const std::vector<QueryPair>& pairs,
    std::expected<Decoded, std::string> (*decode)(const std::string&)) const {
  auto built = build_url(path, pairs);
  if (!built) return std::unexpected(std::move(built.error()));
  auto text = get_text_at(*built);
  if (!text) return std::unexpected(std::move(text.error()));
  auto decoded = decode(*text);
  if (!decoded) {
    return std::unexpected(ClientError::decode(std::string(built->href()),
                                               core::Cause{std::move(decoded.error()), {}}));
  }
  return std::move(*decoded);
}

template <class T>
std::expected<T, ClientError> ApiClient::get_json(std::string_view path,
                                                  const std::vector<QueryPair>& pairs) const {
  return get_decoded(path, pairs, &decode_record<T>);
}

template <class Response>
std::expected<CatalogList, ClientError> ApiClient::get_items(std::string_view path,
                                                             const std::vector<QueryPair>& pairs) const {
  return get_decoded(path, pairs, &items_from_json<Response>);
}

std::expected<HomeResponse, ClientError> ApiClient::home() const {
  return get_json<HomeResponse>("/api/v1/home", {});
}
std::expected<TitlesResponse, ClientError> ApiClient::titles(std::optional<std::string_view> query) const {
  return get_json<TitlesResponse>("/api/v1/titles", query_pairs(query));
}
std::expected<ChannelsResponse, ClientError> ApiClient::channels() const {
  return get_json<ChannelsResponse>("/api/v1/channels", {});
}
std::expected<BooksResponse, ClientError> ApiClient::books(std::optional<std::string_view> query) const {
  return get_json<BooksResponse>("/api/v1/books", query_pairs(query));
}
std::expected<AudiobooksResponse, ClientError> ApiClient::audiobooks(
    std::optional<std::string_view> query) const {
  return get_json<AudiobooksResponse>("/api/v1/audiobooks", query_pairs(query));
}
std::expected<RadioDramaResponse, ClientError> ApiClient::radio_drama(
    std::optional<std::string_view> query) const {
  return get_json<RadioDramaResponse>("/api/v1/radio-drama", query_pairs(query));
}
std::expected<MusicResponse, ClientError> ApiClient::music(std::optional<std::string_view> query) const {
  return get_json<MusicResponse>("/api/v1/music", query_pairs(query));
}
std::expected<ArtResponse, ClientError> ApiClient::art(std::optional<std::string_view> query) const {
  return get_json<ArtResponse>("/api/v1/art", query_pairs(query));
}
std::expected<ObjectsResponse, ClientError> ApiClient::objects(
    std::optional<std::string_view> query) const {
  return get_json<ObjectsResponse>("/api/v1/objects", query_pairs(query));
}
std::expected<SearchResponse, ClientError> ApiClient::search(std::string_view query) const {
  return get_json<SearchResponse>("/api/v1/search", query_pairs(query));
}
std::expected<ProfilesResponse, ClientError> ApiClient::profiles() const {
  return get_json<ProfilesResponse>("/api/v1/profiles", {});
}
std::expected<AlbumDetail, ClientError> ApiClient::album_detail(std::string_view id) const {
  return get_json<AlbumDetail>(fmt::format("/api/v1/music/albums/{}", id), {});
}
std::expected<TitleDetail, ClientError> ApiClient::title_detail(std::string_view id) const {
  return get_json<TitleDetail>(fmt::format("/api/v1/titles/{}", id), {});
}
std::expected<AudiobookDetail, ClientError> ApiClient::audiobook_detail(std::string_view id) const {
  return get_json<AudiobookDetail>(fmt::format("/api/v1/audiobooks/{}", id), {});
}

std::expected<CatalogList, ClientError> ApiClient::home_items() const {
  return get_items<HomeResponse>("/api/v1/home", {});
}
std::expected<CatalogList, ClientError> ApiClient::titles_items(std::optional<std::string_view> query) const {
  return get_items<TitlesResponse>("/api/v1/titles", query_pairs(query));
}
std::expected<CatalogList, ClientError> ApiClient::channels_items() const {
  return get_items<ChannelsResponse>("/api/v1/channels", {});
}
std::expected<CatalogList, ClientError> ApiClient::books_items(std::optional<std::string_view> query) const {
  return get_items<BooksResponse>("/api/v1/books", query_pairs(query));
}
std::expected<CatalogList, ClientError> ApiClient::audiobooks_items(std::optional<std::string_view> query) const {
  return get_items<AudiobooksResponse>("/api/v1/audiobooks", query_pairs(query));
}
std::expected<CatalogList, ClientError> ApiClient::radio_drama_items(std::optional<std::string_view> query) const {
  return get_items<RadioDramaResponse>("/api/v1/radio-drama", query_pairs(query));
}
std::expected<CatalogList, ClientError> ApiClient::music_items(std::optional<std::string_view> query) const {
  return get_items<MusicResponse>("/api/v1/music", query_pairs(query));
}
std::expected<CatalogList, ClientError> ApiClient::art_items(std::optional<std::string_view> query) const {
  return get_items<ArtResponse>("/api/v1/art", query_pairs(query));
}
std::expected<CatalogList, ClientError> ApiClient::objects_items(std::optional<std::string_view> query) const {
  return get_items<ObjectsResponse>("/api/v1/objects", query_pairs(query));
}
std::expected<CatalogList, ClientError> ApiClient::search_items(std::string_view query) const {
  return get_items<SearchResponse>("/api/v1/search", query_pairs(query));
}

std::expected<Activation, ClientError> ApiClient::resolve_media_stream(const CatalogItem& item) const {
  const bool needs_lookup =
      item.in_app.plays && !item.stream_url && !item.text_url && item.detail_path.has_value();
  if (!needs_lookup) return activation(item, base_url_);
  const std::string_view path = *item.detail_path;

  if (path.starts_with("/api/v1/titles/")) {
    auto detail = title_detail(item.id);
    if (!detail) return std::unexpected(std::move(detail.error()));
    std::optional<std::string> stream;
    if (detail->play) stream = detail->play->hls;
    return enforce_in_app(detail->in_app, detail->page, stream, std::nullopt, base_url_);
  }
  if (path.starts_with("/api/v1/audiobooks/")) {
    auto detail = audiobook_detail(item.id);
    if (!detail) return std::unexpected(std::move(detail.error()));
    std::optional<std::string> stream;
    for (const auto& chapter : detail->chapters) {
      if (chapter.listen_url) {
        stream = chapter.listen_url;
      } else if (chapter.mp3) {
        stream = chapter.mp3;
      } else if (chapter.url) {
        stream = chapter.url;
      } else {
        continue;
      }
      break;
    }
    return enforce_in_app(detail->in_app, detail->url, stream, std::nullopt, base_url_);
  }
  if (path.starts_with("/api/v1/music/albums/")) {
    auto detail = album_detail(item.id);
    if (!detail) return std::unexpected(std::move(detail.error()));
    std::optional<std::string> stream;
    for (const auto& track : detail->tracks) {
      if (!track.in_app.plays) continue;
      if (track.stream_url) {
        stream = track.stream_url;
      } else if (track.audio) {
        stream = track.audio;
      } else if (track.url) {
        stream = track.url;
      } else {
        continue;
      }
      break;
    }
    return enforce_in_app(detail->in_app, detail->url, stream, std::nullopt, base_url_);
  }
  return activation(item, base_url_);
}

}  // namespace omb_desktop::client
