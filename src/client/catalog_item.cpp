#include "client/catalog_item.h"

#include "config/default_site.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace omb_desktop::client {

namespace {

// Separator between the parts of a subtitle: a middle dot with a blank on each side.
constexpr std::string_view kDot = " \u00B7 ";

struct DetailRoute {
  std::string_view kind;
  std::string_view prefix;
};

// Card kinds whose stream is looked up through a detail request (compared exactly).
constexpr std::array<DetailRoute, 3> kDetailRoutes{{
    {"film", "/api/v1/titles/"},
    {"album", "/api/v1/music/albums/"},
    {"audiobook", "/api/v1/audiobooks/"},
}};

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append(separator);
    out.append(parts[i]);
  }
  return out;
}

// Builds one item per row straight into the list, moving the row's texts.
template <class Row, class Fill>
void append_rows(std::vector<CatalogItem>& out, std::vector<Row>& rows, Fill fill) {
  for (auto& row : rows) fill(out.emplace_back(), row);
}

// The items of an answer with one list of records: one item per record, in order.
template <class Row, class Fill>
std::vector<CatalogItem> rows_from(std::vector<Row>& rows, Fill fill) {
  std::vector<CatalogItem> out;
  out.reserve(rows.size());
  append_rows(out, rows, fill);
  return out;
}

void fill_from_card(CatalogItem& item, std::string section, Card& card) {
  for (const auto& route : kDetailRoutes) {
    if (card.kind == route.kind) {
      item.detail_path = fmt::format("{}{}", route.prefix, card.id);
      break;
    }
  }
  item.section = std::move(section);
  item.kind = std::move(card.kind);
  item.id = std::move(card.id);
  item.title = std::move(card.title);
  if (card.subtitle) item.subtitle = std::move(*card.subtitle);
  item.page = std::move(card.page);
  item.in_app = std::move(card.in_app);
}

// Rails of the home page and sections of a search answer: every card, in order, labelled
// with the title of the group it stands in.
template <class Group>
std::vector<CatalogItem> items_from_titled_groups(std::vector<Group>& groups) {
  std::vector<CatalogItem> out;
  std::size_t count = 0;
  for (const auto& group : groups) count += group.cards.size();
  out.reserve(count);
  for (auto& group : groups) {
    for (auto& card : group.cards) fill_from_card(out.emplace_back(), group.title, card);
  }
  return out;
}

}  // namespace

std::string gutenberg_fallback_text_url(std::uint64_t id) {
  return fmt::format("{}/api/books/gutenberg/{}/text", config::kDefaultSiteUrl, id);
}

CatalogItem from_card(std::string section, Card card) {
  CatalogItem item;
  fill_from_card(item, std::move(section), card);
  return item;
}

std::vector<CatalogItem> items_from_home(HomeResponse response) {
  return items_from_titled_groups(response.rails);
}

std::vector<CatalogItem> items_from_search(SearchResponse response) {
  return items_from_titled_groups(response.sections);
}

std::vector<CatalogItem> items_from_titles(TitlesResponse response) {
  return rows_from(response.titles,
                   [](CatalogItem& item, Card& card) { fill_from_card(item, "Films", card); });
}

std::vector<CatalogItem> items_from_objects(ObjectsResponse response) {
  return rows_from(response.objects, [](CatalogItem& item, ObjectItem& o) {
    item.section = "3D Objects";
    item.kind = "object";
    item.subtitle = fmt::format("{}{}{}", o.holder, kDot, o.licence.name);
    item.id = std::move(o.id);
    item.title = std::move(o.title);
    item.page = std::move(o.url);
    item.in_app = std::move(o.in_app);
  });
}

std::vector<CatalogItem> items_from_music(MusicResponse response) {
  return rows_from(response.releases, [](CatalogItem& item, MusicRelease& r) {
    item.section = "Free Music";
    item.kind = "album";
    if (!r.year) {
      item.subtitle = std::move(r.artist);
    } else if (r.artist.empty()) {
      item.subtitle = fmt::format("{}", *r.year);
    } else {
      item.subtitle = fmt::format("{}{}{}", r.artist, kDot, *r.year);
    }
    item.detail_path = fmt::format("/api/v1/music/albums/{}", r.id);
    item.id = std::move(r.id);
    item.title = std::move(r.title);
    item.page = std::move(r.url);
    item.in_app = std::move(r.in_app);
  });
}

std::vector<CatalogItem> items_from_audiobooks(AudiobooksResponse response) {
  return rows_from(response.audiobooks, [](CatalogItem& item, AudiobookItem& a) {
    item.section = "Audiobooks";
    item.kind = "audiobook";
    item.id = fmt::format("{}", a.id);
    item.detail_path = fmt::format("/api/v1/audiobooks/{}", a.id);
    item.title = std::move(a.title);
    item.subtitle = std::move(a.author);
    item.page = std::move(a.url);
    item.in_app = std::move(a.in_app);
  });
}

std::vector<CatalogItem> items_from_art(ArtResponse response) {
  return rows_from(response.works, [](CatalogItem& item, ArtWork& w) {
    item.section = "Museum Art";
    item.kind = "art";
    item.subtitle = fmt::format("{}{}{} ({})", w.artist, kDot, w.museum, w.date);
    item.id = std::move(w.id);
    item.title = std::move(w.title);
    item.page = std::move(w.url);
    item.in_app = std::move(w.in_app);
  });
}

std::vector<CatalogItem> items_from_books(BooksResponse response) {
  std::vector<CatalogItem> out;
  out.reserve(response.books.size() + response.standard_ebooks.size());
  append_rows(out, response.books, [](CatalogItem& item, GutenbergBook& b) {
    item.section = "Project Gutenberg";
    item.kind = "book";
    item.id = fmt::format("{}", b.id);
    item.subtitle = b.author.empty() ? join(b.languages, ", ") : std::move(b.author);
    item.text_url = b.text_url.empty() ? gutenberg_fallback_text_url(b.id) : std::move(b.text_url);
    item.title = std::move(b.title);
    item.page = std::move(b.url);
    item.in_app = std::move(b.in_app);
  });
  append_rows(out, response.standard_ebooks, [](CatalogItem& item, StandardEbook& b) {
    item.section = "Standard Ebooks";
    item.kind = "book";
    item.id = std::move(b.slug);
    item.title = std::move(b.title);
    item.subtitle = std::move(b.author);
    item.page = std::move(b.url);
    if (!b.html_url.empty()) item.text_url = std::move(b.html_url);
    item.text_is_html = true;
    item.in_app = std::move(b.in_app);
  });
  return out;
}

std::vector<CatalogItem> items_from_channels(ChannelsResponse response) {
  std::vector<CatalogItem> out;
  out.reserve(response.channels.size() + response.schedules.size());
  append_rows(out, response.channels, [](CatalogItem& item, ChannelItem& c) {
    item.section = "Live Channels";
    // The first candidate that is present wins, even when it is empty.
    if (c.now_playing) {
      item.subtitle = std::move(*c.now_playing);
    } else if (c.broadcaster) {
      item.subtitle = std::move(*c.broadcaster);
    } else if (c.category) {
      item.subtitle = std::move(*c.category);
    }
    item.kind = std::move(c.kind);
    item.id = std::move(c.id);
    item.title = std::move(c.name);
    item.page = std::move(c.page);
    item.stream_url = std::move(c.stream_url);
    item.in_app = std::move(c.in_app);
  });
  append_rows(out, response.schedules, [](CatalogItem& item, ScheduleChannel& c) {
    item.section = "Scheduled Channels";
    item.kind = std::move(c.kind);
    item.id = std::move(c.id);
    item.title = std::move(c.name);
    item.page = std::move(c.page);
    if (c.now) {
      // What is on air now makes the item: its name, its rights and its stream.
      item.subtitle = std::move(c.now->name);
      item.in_app = std::move(c.now->in_app);
      item.stream_url = std::move(c.now->stream_url);
    } else {
      // Nothing on air: the item can only open on the site.
      item.subtitle = std::move(c.description).value_or(std::string());
    }
  });
  return out;
}

std::vector<CatalogItem> items_from_radio_drama(RadioDramaResponse response) {
  std::vector<CatalogItem> out;
  out.reserve(response.series.size() + response.episodes.size());
  append_rows(out, response.series, [](CatalogItem& item, RadioDramaSeries& s) {
    item.section = "Radio Drama Series";
    item.kind = "radio-drama";
    // "episodes" stays plural whatever the count.
    item.subtitle = s.years ? fmt::format("{}{}{} episodes", *s.years, kDot, s.episodes)
                            : fmt::format("{} episodes", s.episodes);
    item.id = std::move(s.id);
    item.title = std::move(s.name);
    item.page = std::move(s.url);
    item.in_app = std::move(s.in_app);
  });
  append_rows(out, response.episodes, [](CatalogItem& item, RadioDramaEpisode& e) {
    item.section = "Radio Drama Episodes";
    item.kind = "radio-drama-episode";
    item.id = e.id ? std::move(*e.id) : e.title;
    item.title = std::move(e.title);
    item.subtitle = std::move(e.series).value_or(std::string());
    item.page = std::move(e.url);
    item.stream_url = std::move(e.audio);
    item.in_app = std::move(e.in_app);
  });
  return out;
}

}  // namespace omb_desktop::client
