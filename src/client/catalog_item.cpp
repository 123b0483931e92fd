/*
 * Turns decoded catalogue answers, or their raw JSON text, into a packed CatalogList of uniform
 * rows. Each record kind has an adder that maps its fields onto a CatalogRow and appends it to a
 * Builder's list, and add_all runs one adder over a list of records and then labels the new run
 * with a section title. The JSON path reuses the same adders: shape structs mirror each answer's
 * keys but replace record lists with sinks that turn each record into its row as soon as the
 * decoder has filled it, so no record tree is kept. Texts an item composes, such as decimal
 * numbers and joined languages, sit in the Builder's scratch space, which the next item
 * overwrites; each row is finished by its own append, which copies every text into the list.
 */
#include "client/catalog_item.h"

#include "client/decode_in_place.h"
#include "config/default_site.h"
#include "json/stream.h"

#include <fmt/format.h>

#include <charconv>
#include <type_traits>
#include <utility>

namespace omb_desktop::client {

namespace {

// The labels of the lists in the sections' answers (rails and search sections bring their
// own), the same whichever way the items are built.
constexpr std::string_view kFilms = "Films";
constexpr std::string_view kObjects = "3D Objects";
constexpr std::string_view kMusic = "Free Music";
constexpr std::string_view kAudiobooks = "Audiobooks";
constexpr std::string_view kArt = "Museum Art";
constexpr std::string_view kGutenberg = "Project Gutenberg";
constexpr std::string_view kStandardEbooks = "Standard Ebooks";
constexpr std::string_view kLiveChannels = "Live Channels";
constexpr std::string_view kScheduledChannels = "Scheduled Channels";
constexpr std::string_view kRadioDramaSeries = "Radio Drama Series";
constexpr std::string_view kRadioDramaEpisodes = "Radio Drama Episodes";

// A list being built, and room for the texts an item makes of several fields or numbers.
struct Builder {
  // Rows appended so far; append copies each text into the list, so views handed to it need only
  // outlive the call.
  CatalogList list;
  // Scratch for a subtitle joined from several fields, cleared and rewritten per item, so a view
  // of it holds only until the next adder runs.
  std::string text;
  // 24 bytes hold any std::uint64_t in decimal, which takes at most 20 digits.
  char number[24];

  // Writes value into number and returns a view of the digits, e.g. 1342 gives "1342"; the next
  // call overwrites them, so each adder calls it at most once per item.
  std::string_view decimal(std::uint64_t value) {
    const auto end = std::to_chars(number, number + sizeof number, value).ptr;
    return {number, static_cast<std::size_t>(end - number)};
  }
};

// Turns an owned or a viewed optional text into an optional view, so the adders serve both record
// forms alike.
template <class Text>
std::optional<std::string_view> view(const std::optional<Text>& text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

// The record's rights as views: plays and the note pass as they are, while basis and reason stay
// absent when absent.
template <class Text>
BasicInApp<std::string_view> view(const BasicInApp<Text>& in_app) {
  return {in_app.plays, view(in_app.basis), view(in_app.reason), in_app.text};
}

// Card kinds whose stream is looked up through a detail request (compared exactly).
std::optional<DetailKind> detail_of(std::string_view kind) {
  if (kind == "film") return DetailKind::Title;
  if (kind == "album") return DetailKind::Album;
  if (kind == "audiobook") return DetailKind::Audiobook;
  // Any other kind gets no detail request.
  return std::nullopt;
}

// One adder per kind of record: appends the record's item to the list (without its
// section label, which the caller closes). Each works on owned and on viewed records.
struct AddCard {
  template <class Text>
  void operator()(Builder& to, const BasicCard<Text>& card) const {
    // A missing subtitle becomes an empty one; the detail follows the card's kind, so a "film"
    // card gets DetailKind::Title.
    to.list.append(
        {.kind = card.kind,
         .id = card.id,
         .title = card.title,
         .subtitle = card.subtitle ? std::string_view(*card.subtitle) : std::string_view(),
         .page = card.page,
         .in_app = view(card.in_app),
         .detail = detail_of(card.kind)});
  }
};

struct AddObject {
  template <class Text>
  void operator()(Builder& to, const BasicObjectItem<Text>& o) const {
    // The subtitle renders as holder and licence name joined by a middle dot; objects get no
    // detail request.
    to.list.append({.kind = "object",
                    .id = o.id,
                    .title = o.title,
                    .subtitle = {SubtitleForm::Dot, o.holder, o.licence.name},
                    .page = o.url,
                    .in_app = view(o.in_app)});
  }
};

struct AddRelease {
  template <class Text>
  void operator()(Builder& to, const BasicMusicRelease<Text>& r) const {
    // Artist alone when there is no year; with one, artist "A" and year 1999 render as "A · 1999",
    // and a blank artist gives just "1999".
    Subtitle subtitle(r.artist);
    if (r.year) subtitle = {SubtitleForm::ArtistYear, r.artist, to.decimal(*r.year)};
    to.list.append({.kind = "album",
                    .id = r.id,
                    .title = r.title,
                    .subtitle = subtitle,
                    .page = r.url,
                    .in_app = view(r.in_app),
                    .detail = DetailKind::Album});
  }
};

struct AddAudiobook {
  template <class Text>
  void operator()(Builder& to, const BasicAudiobookItem<Text>& a) const {
    // The numeric identifier becomes its decimal text, taken from Builder::number before anything
    // else can overwrite it.
    to.list.append({.kind = "audiobook",
                    .id = to.decimal(a.id),
                    .title = a.title,
                    .subtitle = std::string_view(a.author),
                    .page = a.url,
                    .in_app = view(a.in_app),
                    .detail = DetailKind::Audiobook});
  }
};

struct AddArtWork {
  template <class Text>
  void operator()(Builder& to, const BasicArtWork<Text>& w) const {
    // Renders as artist · museum (date).
    to.list.append({.kind = "art",
                    .id = w.id,
                    .title = w.title,
                    .subtitle = {SubtitleForm::Art, w.artist, w.museum, w.date},
                    .page = w.url,
                    .in_app = view(w.in_app)});
  }
};

struct AddGutenberg {
  template <class Text>
  void operator()(Builder& to, const BasicGutenbergBook<Text>& b) const {
    Subtitle subtitle(b.author);
    // With a blank author the subtitle lists the languages instead, e.g. {"en", "fr"} gives "en,
    // fr"; no languages give an empty subtitle.
    if (std::string_view(b.author).empty()) {
      to.text.clear();
      for (std::size_t i = 0; i < b.languages.size(); ++i) {
        if (i > 0) to.text.append(", ");
        to.text.append(b.languages[i]);
      }
      subtitle = std::string_view(to.text);
    }
    // A book without its own text address gets the gutenberg_text mark; reading the item back then
    // derives the address from its id through gutenberg_fallback_text_url.
    const bool own_text = !std::string_view(b.text_url).empty();
    to.list.append(
        {.kind = "book",
         .id = to.decimal(b.id),
         .title = b.title,
         .subtitle = subtitle,
         .page = b.url,
         .in_app = view(b.in_app),
         .text_url = own_text ? std::optional<std::string_view>(b.text_url) : std::nullopt,
         .gutenberg_text = !own_text});
  }
};

struct AddStandardEbook {
  template <class Text>
  void operator()(Builder& to, const BasicStandardEbook<Text>& b) const {
    // Standard Ebooks books are marked HTML even when no text address comes with them.
    const bool has_text = !std::string_view(b.html_url).empty();
    to.list.append(
        {.kind = "book",
         .id = b.slug,
         .title = b.title,
         .subtitle = std::string_view(b.author),
         .page = b.url,
         .in_app = view(b.in_app),
         .text_url = has_text ? std::optional<std::string_view>(b.html_url) : std::nullopt,
         .text_is_html = true});
  }
};

struct AddChannel {
  template <class Text>
  void operator()(Builder& to, const BasicChannelItem<Text>& c) const {
    // The first candidate that is present wins, even when it is empty.
    std::string_view subtitle;
    if (c.now_playing) {
      subtitle = *c.now_playing;
    } else if (c.broadcaster) {
      subtitle = *c.broadcaster;
    } else if (c.category) {
      subtitle = *c.category;
    }
    to.list.append({.kind = c.kind,
                    .id = c.id,
                    .title = c.name,
                    .subtitle = subtitle,
                    .page = c.page,
                    .in_app = view(c.in_app),
                    .stream_url = view(c.stream_url)});
  }
};

struct AddSchedule {
  template <class Text>
  void operator()(Builder& to, const BasicScheduleChannel<Text>& c) const {
    // Fields both branches share; with neither a current programme nor a description, the row
    // keeps its defaults for subtitle, rights and stream.
    CatalogRow row{.kind = c.kind, .id = c.id, .title = c.name, .page = c.page};
    if (c.now) {
      // What is on air now makes the item: its name, its rights and its stream.
      row.subtitle = std::string_view(c.now->name);
      row.in_app = view(c.now->in_app);
      row.stream_url = view(c.now->stream_url);
    } else if (c.description) {
      // Nothing on air: the item can only open on the site.
      row.subtitle = std::string_view(*c.description);
    }
    to.list.append(row);
  }
};

struct AddSeries {
  template <class Text>
  void operator()(Builder& to, const BasicRadioDramaSeries<Text>& s) const {
    // "episodes" stays plural whatever the count.
    const std::string_view count = to.decimal(s.episodes);
    // With years "1950-1955" and 12 episodes the subtitle renders as "1950-1955 · 12 episodes";
    // without years, just "12 episodes".
    to.list.append({.kind = "radio-drama",
                    .id = s.id,
                    .title = s.name,
                    .subtitle = s.years ? Subtitle(SubtitleForm::YearsEpisodes, *s.years, count)
                                        : Subtitle(SubtitleForm::Episodes, count),
                    .page = s.url,
                    .in_app = view(s.in_app)});
  }
};

struct AddEpisode {
  template <class Text>
  void operator()(Builder& to, const BasicRadioDramaEpisode<Text>& e) const {
    // An episode without an id takes its title as its id.
    to.list.append({.kind = "radio-drama-episode",
                    .id = e.id ? std::string_view(*e.id) : std::string_view(e.title),
                    .title = e.title,
                    .subtitle = e.series ? std::string_view(*e.series) : std::string_view(),
                    .page = e.url,
                    .in_app = view(e.in_app),
                    .stream_url = view(e.audio)});
  }
};

// Adds every record of `records` to `to` and labels them all `section`.
template <class Add, class Record>
void add_all(Builder& to, const std::vector<Record>& records, std::string_view section) {
  // Each record appends one row; the label then covers every row added since the last closed run,
  // and an empty list adds neither rows nor a run.
  for (const auto& record : records) Add{}(to, record);
  to.list.close_section(section);
}

// Rails of the home page and sections of a search answer: every card, in order, labelled
// with the title of the group it stands in.
template <class Group>
CatalogList items_from_titled_groups(const std::vector<Group>& groups) {
  Builder to;
  // Groups follow in their order; an empty group leaves no run, and consecutive groups with the
  // same title join one run.
  for (const auto& group : groups) add_all<AddCard>(to, group.cards, group.title);
  return std::move(to.list);
}

}  // namespace

std::string gutenberg_fallback_text_url(std::string_view id) {
  // Always the default site, whatever the client's base address; e.g. id "1342" gives the default
  // site followed by /api/books/gutenberg/1342/text.
  return fmt::format("{}/api/books/gutenberg/{}/text", config::kDefaultSiteUrl, id);
}

CatalogItem from_card(std::string section, Card card) {
  // Packs the card through the same adder and reads it back, so the result has the given label,
  // the rendered subtitle and the detail derived from its kind.
  Builder to;
  AddCard{}(to, card);
  to.list.close_section(section);
  return to.list[0];
}

CatalogList items_from_home(const HomeResponse& response) {
  return items_from_titled_groups(response.rails);
}

CatalogList items_from_search(const SearchResponse& response) {
  return items_from_titled_groups(response.sections);
}

CatalogList items_from_titles(const TitlesResponse& response) {
  Builder to;
  add_all<AddCard>(to, response.titles, kFilms);
  return std::move(to.list);
}

CatalogList items_from_objects(const ObjectsResponse& response) {
  Builder to;
  add_all<AddObject>(to, response.objects, kObjects);
  return std::move(to.list);
}

CatalogList items_from_music(const MusicResponse& response) {
  Builder to;
  add_all<AddRelease>(to, response.releases, kMusic);
  return std::move(to.list);
}

CatalogList items_from_audiobooks(const AudiobooksResponse& response) {
  Builder to;
  add_all<AddAudiobook>(to, response.audiobooks, kAudiobooks);
  return std::move(to.list);
}

CatalogList items_from_art(const ArtResponse& response) {
  Builder to;
  add_all<AddArtWork>(to, response.works, kArt);
  return std::move(to.list);
}

CatalogList items_from_books(const BooksResponse& response) {
  Builder to;
  add_all<AddGutenberg>(to, response.books, kGutenberg);
  // Gutenberg books first, then Standard Ebooks, each list under its own label.
  add_all<AddStandardEbook>(to, response.standard_ebooks, kStandardEbooks);
  return std::move(to.list);
}

CatalogList items_from_channels(const ChannelsResponse& response) {
  Builder to;
  add_all<AddChannel>(to, response.channels, kLiveChannels);
  // Live channels first, then scheduled ones, each under its own label.
  add_all<AddSchedule>(to, response.schedules, kScheduledChannels);
  return std::move(to.list);
}

CatalogList items_from_radio_drama(const RadioDramaResponse& response) {
  Builder to;
  add_all<AddSeries>(to, response.series, kRadioDramaSeries);
  add_all<AddEpisode>(to, response.episodes, kRadioDramaEpisodes);
  return std::move(to.list);
}

// ---- Straight from the JSON text ----
//
// The answers' shapes once more, with every list of records replaced by a sink that
// turns each record into its item as soon as it is read. The records themselves are
// read by their own field tables, with texts viewed rather than copied. Each shape
// carries its table (the keys of its answer's record in records.h) and is followed by the
// overload of `items_of` that reads its answer.

namespace {

template <class Shape>
std::expected<void, std::string> decode_shape(const std::string& text, Shape& shape) {
  // decode_in_place hands the decoder a padded view of text, read in place when text has the spare
  // capacity; the shape's sinks build the rows during this call.
  return decode_in_place(
      text, [&](simdjson::padded_string_view padded) { return json::decode_into(padded, shape); });
}

using Items = std::expected<CatalogList, std::string>;

// The items of an answer whose list `list` labels its own items (rails, search sections).
template <class Shape, class Sink>
Items groups(const std::string& text, json::Each<Sink> Shape::*list) {
  // The chosen list's sink points at this local builder, so rows land in to.list while the decoder
  // runs; on failure the rows built so far are dropped and only the message is returned.
  Builder to;
  Shape shape{};
  (shape.*list).sink.to = &to;
  if (auto decoded = decode_shape(text, shape); !decoded)
    return std::unexpected(std::move(decoded.error()));
  return std::move(to.list);
}

// An answer with one list of records, all under one label.
template <class Shape, class Sink>
Items one_list(const std::string& text, json::Each<Sink> Shape::*list, std::string_view section) {
  // The record sinks close no sections, so groups leaves these rows unlabelled and one label then
  // covers the whole list; an empty list gets no run.
  auto items = groups(text, list);
  if (items) items->close_section(section);
  return items;
}

// An answer with two lists: the items of the first come first, whichever list the text
// gives first.
template <class Shape, class FirstSink, class SecondSink>
Items two_lists(const std::string& text, json::Each<FirstSink> Shape::*first,
                std::string_view first_section, json::Each<SecondSink> Shape::*second,
                std::string_view second_section) {
  // Separate builders keep the two lists apart while decoding, so the key order in the text cannot
  // interleave their rows.
  Builder head;
  Builder tail;
  Shape shape{};
  (shape.*first).sink.to = &head;
  (shape.*second).sink.to = &tail;
  if (auto decoded = decode_shape(text, shape); !decoded)
    return std::unexpected(std::move(decoded.error()));
  head.list.close_section(first_section);
  tail.list.close_section(second_section);
  // Both parts are labelled by now, so append keeps the head's runs and shifts the tail's runs
  // after them.
  head.list.append(std::move(tail.list));
  return std::move(head.list);
}

namespace streamed {

using json::field;

template <class Record, class Add>
struct Into {
  // The builder every record of this list goes into; set before decoding starts.
  Builder* to;
  // A fresh empty record for the decoder to fill; take turns it into a row at once, so its texts,
  // viewed in the answer, are used only while the decoder runs.
  [[nodiscard]] Record element() const { return {}; }
  void take(const Record& record) const { Add{}(*to, record); }
};

// A list whose records hold views into the answer text and are added through Add.
template <template <class> class Record, class Add>
using IntoViews = json::Each<Into<Record<std::string_view>, Add>>;

struct Group;

struct GroupsInto {
  Builder* to;
  [[nodiscard]] Group element() const;
  void take(const Group& group) const;
};

// A rail of the home page or a section of a search answer.
struct Group {
  std::string_view id;
  std::string_view title;
  IntoViews<BasicCard, AddCard> cards;
  static constexpr auto fields = std::tuple{field("id", &Group::id), field("title", &Group::title),
                                            field("cards", &Group::cards)};
};

// Each new group's card sink shares this builder, so its cards are appended as they are read,
// before the group's take labels them.
Group GroupsInto::element() const {
  return {{}, {}, {{to}}};
}
// The title may come after the cards in the group's object: the label is given at the end.
void GroupsInto::take(const Group& group) const {
  // The label covers the cards appended since the previous group closed; a group without cards
  // adds no run.
  to->list.close_section(group.title);
}

struct Home {
  std::string_view profile;
  json::Each<GroupsInto> rails;
  static constexpr auto fields =
      std::tuple{field("profile", &Home::profile), field("rails", &Home::rails)};
};
// The rails label their own cards, so no fixed label follows.
Items items_of(std::type_identity<HomeResponse>, const std::string& text) {
  return groups(text, &Home::rails);
}

struct Search {
  std::string_view query;
  json::Each<GroupsInto> sections;
  std::optional<std::string_view> note;
  static constexpr auto fields =
      std::tuple{field("query", &Search::query), field("sections", &Search::sections),
                 field("note", &Search::note)};
};
Items items_of(std::type_identity<SearchResponse>, const std::string& text) {
  return groups(text, &Search::sections);
}

struct Titles {
  std::uint64_t returned = 0;
  IntoViews<BasicCard, AddCard> titles;
  static constexpr auto fields =
      std::tuple{field("returned", &Titles::returned), field("titles", &Titles::titles)};
};
Items items_of(std::type_identity<TitlesResponse>, const std::string& text) {
  // Every film card is labelled kFilms, whatever its kind.
  return one_list(text, &Titles::titles, kFilms);
}

struct Channels {
  IntoViews<BasicChannelItem, AddChannel> channels;
  IntoViews<BasicScheduleChannel, AddSchedule> schedules;
  static constexpr auto fields =
      std::tuple{field("channels", &Channels::channels), field("schedules", &Channels::schedules)};
};
// Live channels come before scheduled ones whatever order the text gives.
Items items_of(std::type_identity<ChannelsResponse>, const std::string& text) {
  return two_lists(text, &Channels::channels, kLiveChannels, &Channels::schedules,
                   kScheduledChannels);
}

struct Books {
  std::string_view query;
  std::uint64_t returned = 0;
  IntoViews<BasicGutenbergBook, AddGutenberg> books;
  IntoViews<BasicStandardEbook, AddStandardEbook> standard_ebooks;
  static constexpr auto fields =
      std::tuple{field("query", &Books::query), field("returned", &Books::returned),
                 field("books", &Books::books), field("standard_ebooks", &Books::standard_ebooks)};
};
Items items_of(std::type_identity<BooksResponse>, const std::string& text) {
  // Gutenberg books come before Standard Ebooks, matching items_from_books.
  return two_lists(text, &Books::books, kGutenberg, &Books::standard_ebooks, kStandardEbooks);
}

struct Audiobooks {
  std::string_view query;
  std::uint64_t returned = 0;
  IntoViews<BasicAudiobookItem, AddAudiobook> audiobooks;
  static constexpr auto fields =
      std::tuple{field("query", &Audiobooks::query), field("returned", &Audiobooks::returned),
                 field("audiobooks", &Audiobooks::audiobooks)};
};
Items items_of(std::type_identity<AudiobooksResponse>, const std::string& text) {
  return one_list(text, &Audiobooks::audiobooks, kAudiobooks);
}

struct RadioDrama {
  std::string_view query;
  std::uint64_t returned = 0;
  IntoViews<BasicRadioDramaSeries, AddSeries> series;
  IntoViews<BasicRadioDramaEpisode, AddEpisode> episodes;
  static constexpr auto fields =
      std::tuple{field("query", &RadioDrama::query), field("returned", &RadioDrama::returned),
                 field("series", &RadioDrama::series), field("episodes", &RadioDrama::episodes)};
};
Items items_of(std::type_identity<RadioDramaResponse>, const std::string& text) {
  // Series before episodes, matching items_from_radio_drama.
  return two_lists(text, &RadioDrama::series, kRadioDramaSeries, &RadioDrama::episodes,
                   kRadioDramaEpisodes);
}

struct Music {
  IntoViews<BasicMusicRelease, AddRelease> releases;
  static constexpr auto fields = std::tuple{field("releases", &Music::releases)};
};
Items items_of(std::type_identity<MusicResponse>, const std::string& text) {
  return one_list(text, &Music::releases, kMusic);
}

struct Art {
  std::uint64_t total = 0;
  std::uint64_t page = 0;
  std::uint64_t per_page = 0;
  IntoViews<BasicArtWork, AddArtWork> works;
  static constexpr auto fields =
      std::tuple{field("total", &Art::total), field("page", &Art::page),
                 field("per_page", &Art::per_page), field("works", &Art::works)};
};
Items items_of(std::type_identity<ArtResponse>, const std::string& text) {
  return one_list(text, &Art::works, kArt);
}

struct Objects {
  std::uint64_t total = 0;
  std::uint64_t page = 0;
  std::uint64_t per_page = 0;
  IntoViews<BasicObjectItem, AddObject> objects;
  static constexpr auto fields =
      std::tuple{field("total", &Objects::total), field("page", &Objects::page),
                 field("per_page", &Objects::per_page), field("objects", &Objects::objects)};
};
Items items_of(std::type_identity<ObjectsResponse>, const std::string& text) {
  return one_list(text, &Objects::objects, kObjects);
}

}  // namespace streamed

}  // namespace

template <class Response>
std::expected<CatalogList, std::string> items_from_json(const std::string& text) {
  // Picks the items_of overload for Response by its tag type.
  return streamed::items_of(std::type_identity<Response>{}, text);
}

// The ten answer types that items_from_json is instantiated for; any other Response fails to link.
template std::expected<CatalogList, std::string> items_from_json<HomeResponse>(const std::string&);
template std::expected<CatalogList, std::string> items_from_json<SearchResponse>(
    const std::string&);
template std::expected<CatalogList, std::string> items_from_json<TitlesResponse>(
    const std::string&);
template std::expected<CatalogList, std::string> items_from_json<ObjectsResponse>(
    const std::string&);
template std::expected<CatalogList, std::string> items_from_json<MusicResponse>(const std::string&);
template std::expected<CatalogList, std::string> items_from_json<AudiobooksResponse>(
    const std::string&);
template std::expected<CatalogList, std::string> items_from_json<ArtResponse>(const std::string&);
template std::expected<CatalogList, std::string> items_from_json<BooksResponse>(const std::string&);
template std::expected<CatalogList, std::string> items_from_json<ChannelsResponse>(
    const std::string&);
template std::expected<CatalogList, std::string> items_from_json<RadioDramaResponse>(
    const std::string&);

}  // namespace omb_desktop::client
