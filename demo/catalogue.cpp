/*
 * Serves a fixed, read-only demo catalogue: respond maps a Request path to an Answer holding a
 * status, a content type and a body. Paths under /api/v1/ go to JSON endpoints, and other prefixes
 * go to text files, generated tone audio and playlists, stub HTML pages, or an index page. Each
 * endpoint walks the constant tables, keeps only the items a Filter admits (built from the
 * request's profile and query), and writes JSON through chained JsonText calls. Card is a shared
 * summary shape used by the home and search rails. Every link is built from the request's origin,
 * so the answers point back at the same server, and no state changes between requests.
 */
#include "catalogue.h"

#include "json_text.h"
#include "media.h"
#include "texts.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace omb_demo {

namespace {

// ---- The catalogue, written for the demo ----

struct Rights {
  // rights() writes this under "in_app". title_detail also reads it to set shown_here and to
  // decide whether to add the "unavailable" note.
  bool plays;
  const char* basis;   // null: none
  const char* reason;  // null: none
  // An empty string means no note. It is still written as a JSON string, whereas a null basis or
  // reason becomes JSON null.
  const char* text;
};

// These presets are shared by value across all the tables, so editing one changes every item that
// uses it.
constexpr Rights kFree{true, "public-domain", nullptr, ""};
constexpr Rights kOpenLicence{true, "open-licence", nullptr, ""};
// This is the only preset with both a reason and a text. album_detail also falls back to it for
// any track whose plays flag is false.
constexpr Rights kSiteOnly{false, "licensed", "rights under review",
                           "Shown on the site only while its rights are checked."};
// No note of its own: the program says where the item opens.
constexpr Rights kSiteOnlyQuiet{false, "museum-image", "the image licence covers the site only", ""};
// plays is true here, but the one film using this preset has playable false, so its detail shows
// shown_here false and play null.
constexpr Rights kTrailerOnly{true, "public-domain", nullptr, "Only the trailer is shown, on the site."};

struct Film {
  const char* id;
  const char* title;
  unsigned year;
  const char* genre;
  unsigned minutes;
  const char* rating;
  const char* synopsis;
  // title_detail writes a play object only when this is true. shown_here needs both this flag and
  // rights.plays.
  bool playable;  // the detail carries a stream
  bool kids;
  Rights rights;
};

// Film ids are the keys title_detail looks up, and they also go into page and playlist addresses.
// Only entries with kids true reach the kids profile.
constexpr std::array<Film, 6> kFilms{{
    {"night-harbour", "Night Harbour", 1952, "Drama", 94, "PG",
     "A ferry captain makes one last crossing through a fog that will not lift.", true, false, kFree},
    {"paper-lantern", "The Paper Lantern", 1948, "Family", 71, "U",
     "Two children chase a runaway lantern through a festival town.", true, true, kFree},
    {"glass-orchard", "Glass Orchard", 1961, "Mystery", 102, "12",
     "A botanist inherits a greenhouse that nobody will agree to enter.", true, false, kSiteOnly},
    {"clockmakers-daughter", "The Clockmaker's Daughter", 1939, "Comedy", 83, "U",
     "Every clock in town stops at noon, and only one person knows why.", true, true, kFree},
    {"snowbound-express", "Snowbound Express", 1957, "Adventure", 88, "PG",
     "Passengers on a stranded night train each claim the last sleeper berth.", false, false,
     kTrailerOnly},
    {"river-of-small-lights", "River of Small Lights", 1966, "Documentary", 58, "U",
     "A year on a river, told by the lamps of the boats that work it.", true, true, kFree},
}};

struct Channel {
  // This is either "tv" or "radio" and is also used as the card kind.
  const char* kind;
  const char* id;
  const char* name;
  const char* description;
  const char* broadcaster;  // null: none
  const char* category;     // null: none
  const char* now_playing;  // null: none
  // When false, stream_url is written as null instead of a live playlist address.
  bool stream;
  bool kids;
  Rights rights;
};

// garden-radio's now_playing is "" rather than null, so it is written as an empty string where the
// others with no programme give null.
constexpr std::array<Channel, 4> kChannels{{
    {"tv", "demo-news-loop", "Demo News Loop", "Headlines that repeat every three seconds.",
     "Ombrevale Demo", "News", "The Three-Second Bulletin", true, true, kFree},
    {"radio", "harbour-radio", "Harbour Radio", "Shipping forecasts and slow music.",
     "Harbour Radio Collective", "Music", nullptr, true, false, kFree},
    {"tv", "archive-tv", "Archive TV", "Restored broadcasts from the archive.", nullptr, "Archive",
     nullptr, true, false, kSiteOnly},
    {"radio", "garden-radio", "Garden Radio", "Advice for small gardens, live on the site.", nullptr,
     "Talk", "", false, true, kFree},
}};

struct Slot {
  const char* key;
  const char* name;
  const char* line;
  Rights rights;
};

struct Schedule {
  const char* id;
  const char* name;
  const char* description;
  const char* medium;
  // An empty slot is written as null by the slot lambda in channels. Night Shift has no current
  // slot and Story Time has no next slot.
  std::optional<Slot> now;
  std::optional<Slot> next;
  bool kids;
};

const std::array<Schedule, 3> kSchedules{{
    {"cinema-club", "Cinema Club", "A film a night, introduced.", "tv",
     Slot{"cinema-club-tonight", "Tonight: Night Harbour", "Starts at nine", kFree},
     Slot{"cinema-club-tomorrow", "Tomorrow: Glass Orchard", "Starts at nine", kSiteOnly}, false},
    {"night-shift", "Night Shift", "Off air until midnight.", "radio", std::nullopt,
     Slot{"night-shift-midnight", "The Midnight Hour", "From midnight", kFree}, false},
    {"story-time", "Story Time", "Stories for the very young.", "radio",
     Slot{"story-time-now", "The Lamplighter, read aloud", "Every evening at six", kFree}, std::nullopt,
     true},
}};

struct GutenbergBook {
  // This is turned into decimal text with std::to_string for card ids, page addresses and the
  // gutenberg text route's comparison.
  std::uint64_t id;
  const char* title;
  const char* author;
  // The two slots are fixed; a book with one language leaves the second null.
  std::array<const char*, 2> languages;  // null entries are left out
  // This is a name looked up through text_file(); respond's /api/books/gutenberg/ route also
  // serves it. An empty name leaves text_url as "" and makes that route answer 404.
  const char* text_file;                 // "" for a book without a text address of its own
  bool kids;
  Rights rights;
};

constexpr std::array<GutenbergBook, 4> kGutenbergBooks{{
    {1001, "The Lamplighter of Wren Street", "Hollis Marrow", {"en", nullptr}, "lamplighter.txt", true,
     kFree},
    {1002, "The Cartographer's Last Map", "Ilse Varga", {"en", nullptr}, "cartographer.txt", false, kFree},
    {1003, "Songs for the River Ferry", "", {"en", "fr"}, "river-songs.txt", true, kFree},
    {1004, "A Treatise on Rain", "Tobias Fenn", {"en", nullptr}, "", false, kSiteOnly},
}};

struct StandardEbook {
  const char* slug;
  const char* title;
  const char* author;
  const char* summary;
  const char* html_file;  // "" when the book has no text to read
  bool kids;
  Rights rights;
};

constexpr std::array<StandardEbook, 2> kStandardEbooks{{
    {"orla-penhallow/a-field-guide-to-quiet-places", "A Field Guide to Quiet Places", "Orla Penhallow",
     "Short essays on places where it is easy to hear yourself think.", "field-guide.html", false, kFree},
    {"ned-ashworth/the-tin-orchestra", "The Tin Orchestra", "Ned Ashworth",
     "A clockwork band tours the villages of a valley.", "", true, kFree},
}};

struct Chapter {
  const char* title;  // null: none
  // Each non-zero tone becomes a tone_url address, and zero becomes null. For example, 262 gives
  // "{origin}/media/tone-262.wav".
  unsigned url_tone;  // 0: no such address
  unsigned listen_tone;
  unsigned mp3_tone;
};

struct Audiobook {
  std::uint64_t id;
  const char* title;
  const char* author;
  const char* language;
  std::uint64_t seconds;
  // audiobooks reports only this vector's size, as "sections".
  std::vector<Chapter> chapters;
  bool kids;
  Rights rights;
};

const std::array<Audiobook, 3> kAudiobooks{{
    {2001, "The Lamplighter of Wren Street", "Hollis Marrow", "en", 1260,
     {{"Opening credits", 0, 0, 0}, {"Part One", 0, 262, 262}, {"Part Two", 0, 294, 294}}, true, kFree},
    {2002, "Letters from a Lighthouse", "Maren Holt", "en", 5400,
     {{"Letter the First", 0, 0, 330}, {"Letter the Second", 0, 0, 349}}, false, kFree},
    {2003, "The Long Winter Ledger", "Tobias Fenn", "en", 9000, {{"Chapter 1", 392, 0, 0}}, false,
     kSiteOnly},
}};

struct Series {
  const char* id;
  const char* name;
  const char* years;  // null: none
  const char* genre;
  // This count is written as given and is not derived from kEpisodes.
  std::uint64_t episodes;
  Rights rights;
};

constexpr std::array<Series, 2> kSeries{{
    {"mystery-hour", "The Mystery Hour", "1950-1953", "mystery", 3, kFree},
    {"tin-star-ranch", "Tin Star Ranch", nullptr, "western", 1, kFree},
}};

struct Episode {
  // A null id leaves "id" null, and the page address falls back to the fixed segment
  // "found-recording".
  const char* id;  // null: none
  const char* title;
  const char* series;  // null: none
  const char* aired;   // null: none
  unsigned tone;       // 0: no audio
  bool kids;
  Rights rights;
};

constexpr std::array<Episode, 4> kEpisodes{{
    {"mystery-hour-1", "The Vanishing Ferry", "The Mystery Hour", "1950-10-02", 330, false, kFree},
    {"mystery-hour-2", "The Silent Bell", "The Mystery Hour", "1950-10-09", 349, false, kFree},
    {nullptr, "A Found Recording", nullptr, nullptr, 392, true, kFree},
    {"tin-star-ranch-1", "Dust and Thunder", "Tin Star Ranch", "1952-03-01", 0, false, kSiteOnly},
}};

struct Track {
  const char* title;
  unsigned url_tone;  // 0: no such address
  unsigned stream_tone;
  unsigned audio_tone;
  // album_detail picks kOpenLicence when this is true and kSiteOnly when it is false,
  // independently of the release's own Rights.
  bool plays;
};

struct Release {
  const char* id;
  const char* title;
  const char* artist;
  // A missing year is written as JSON null.
  std::optional<unsigned> year;
  std::vector<Track> tracks;
  bool kids;
  Rights rights;
};

const std::array<Release, 4> kReleases{{
    {"quiet-harbour-suite", "Quiet Harbour Suite", "The Wren Street Quartet", 1999,
     {{"Low Tide", 0, 220, 0, true}, {"Mooring Lines", 0, 247, 0, true}}, true, kOpenLicence},
    {"morning-ferry", "Morning Ferry", "", 2004, {{"Crossing", 262, 0, 0, true}}, false, kOpenLicence},
    {"field-recordings-vol-1", "Field Recordings, Vol. 1", "Ana Lindqvist", std::nullopt,
     {{"Rain on Slate (site only)", 0, 277, 0, false}, {"Sparrows", 0, 0, 294, true}}, true,
     kOpenLicence},
    {"midnight-static", "Midnight Static", "Low Tide Radio", 2011, {{"Static", 0, 311, 0, true}}, false,
     kSiteOnly},
}};

struct Artwork {
  const char* id;
  const char* museum;
  const char* title;
  const char* artist;
  const char* date;
  const char* medium;
  const char* movement;
  bool kids;
  Rights rights;
};

constexpr std::array<Artwork, 5> kArtworks{{
    {"harbour-at-dusk", "City Museum of Art", "Harbour at Dusk", "Nadia Vale", "1891", "Oil on canvas",
     "Impressionism", true, kFree},
    {"the-pear-tree", "City Museum of Art", "The Pear Tree", "Tomas Hale", "1902", "Watercolour",
     "Naturalism", true, kFree},
    {"study-of-gulls", "Coastal Gallery", "Study of Gulls", "Edda Rusk", "1877", "Pencil on paper",
     "Realism", true, kSiteOnlyQuiet},
    {"evening-market", "Coastal Gallery", "Evening Market", "Paolo Brenn", "1888", "Oil on board",
     "Impressionism", false, kSiteOnlyQuiet},
    {"blue-interior", "Museum of the Valley", "Blue Interior", "", "c. 1910", "Gouache", "Modernism", false,
     kFree},
}};

struct Object3d {
  const char* id;
  const char* title;
  const char* holder;
  const char* credit;
  const char* licence_code;
  const char* licence_name;
  std::uint64_t glb_bytes;
  // These are written as real numbers under "size_m".
  double width, height, depth;  // metres
  // When false, objects adds a "not_placeable" note; otherwise that key is null.
  bool placeable;
  bool kids;
  Rights rights;
};

constexpr std::array<Object3d, 3> kObjects{{
    {"brass-astrolabe", "Brass Astrolabe", "Museum of Navigation", "Modelled for the demo", "cc0",
     "CC0 1.0", 2400000, 0.21, 0.24, 0.03, true, true, kFree},
    {"ship-in-a-bottle", "Ship in a Bottle", "Harbour Museum", "Modelled for the demo", "cc-by",
     "CC BY 4.0", 5100000, 0.3, 0.12, 0.12, true, true, kFree},
    {"carved-door", "Carved Door", "Museum of the Valley", "Scanned for the demo", "", "", 9800000, 1.1, 2.4, 0.15, false,
     false, kSiteOnlyQuiet},
}};

struct Profile {
  const char* id;
  const char* name;
  const char* avatar;
  // The tier fields and the three flags below are only echoed by profiles. Kids filtering compares
  // the request's profile id with "kids" and does not read tier.
  const char* tier;
  const char* tier_label;
  bool simplified;
  bool search;
  bool needs_pin;
};

// find_profile matches these ids, and home adds its "picked" rail only for a request whose profile
// is one of them.
constexpr std::array<Profile, 3> kProfiles{{
    {"ana", "Ana", "fox", "adult", "Adult", false, true, true},
    {"leo", "Leo", "heron", "teen", "Teen", false, true, false},
    {"kids", "Kids", "owl", "kids", "Children", true, false, false},
}};

// ---- Helpers ----

std::string lower(std::string_view text) {
  // The cast to unsigned char is needed because std::tolower on a negative char value is
  // undefined. Each byte is lowered on its own.
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// What a request may see: with the kids profile only items marked for children, and with
// a query only items whose texts contain it (letters compared without case).
struct Filter {
  bool kids_only = false;
  // filter_for trims and lowers this; admits compares it against lowered texts.
  std::string query;  // lower case; "" matches everything

  // The kids check comes first, so a kids-only filter rejects unmarked items even with an empty
  // query. With a query, at least one text must contain it: "harbour" matches "Night Harbour" once
  // it is lowered to "night harbour". An empty texts list with a non-empty query admits nothing.
  [[nodiscard]] bool admits(bool kids, std::initializer_list<std::string_view> texts) const {
    if (kids_only && !kids) return false;
    if (query.empty()) return true;
    return std::any_of(texts.begin(), texts.end(), [&](std::string_view t) {
      return lower(t).find(query) != std::string::npos;
    });
  }
};

// home and channels pass use_query false, so their filter has an empty query and admits on the
// kids flag alone. Surrounding whitespace is trimmed before lowering, so "  Sea " becomes "sea"; a
// query of only spaces becomes "" and matches everything.
Filter filter_for(const Request& request, bool use_query = true) {
  Filter f;
  f.kids_only = request.profile == "kids";
  if (use_query) {
    std::string_view q = request.query;
    while (!q.empty() && std::isspace(static_cast<unsigned char>(q.front()))) q.remove_prefix(1);
    while (!q.empty() && std::isspace(static_cast<unsigned char>(q.back()))) q.remove_suffix(1);
    f.query = lower(q);
  }
  return f;
}

// This is a linear search; an unknown or empty id gives null.
const Profile* find_profile(std::string_view id) {
  for (const auto& p : kProfiles) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

std::string page_url(const Request& r, std::string_view kind, std::string_view id) {
  return fmt::format("{}/page/{}/{}", r.origin, kind, id);
}

// media() serves these addresses only for 2 to 4 digits between 20 and 4000, which covers every
// tone in the tables.
std::string tone_url(const Request& r, unsigned hertz) {
  return fmt::format("{}/media/tone-{}.wav", r.origin, hertz);
}

// media() answers any name made of letters, digits and '-', so every playlist built here resolves.
std::string playlist_url(const Request& r, std::string_view name) {
  return fmt::format("{}/media/{}.m3u8", r.origin, name);
}

// A null pointer becomes JSON null, while an empty string stays "".
void optional_text(JsonText& j, std::string_view key, const char* value) {
  j.key(key);
  if (value != nullptr) {
    j.text(value);
  } else {
    j.null();
  }
}

// A tone of zero becomes JSON null; any other value becomes a tone address.
void optional_tone(JsonText& j, const Request& r, std::string_view key, unsigned tone) {
  j.key(key);
  if (tone != 0) {
    j.text(tone_url(r, tone));
  } else {
    j.null();
  }
}

// This writes the "in_app" object with plays, basis, reason and text, in that order, into the
// object j currently has open.
void rights(JsonText& j, const Rights& rights) {
  j.key("in_app").begin_object().member("plays", rights.plays);
  optional_text(j, "basis", rights.basis);
  optional_text(j, "reason", rights.reason);
  j.member("text", rights.text).end_object();
}

// One card of the home page or of a search section.
struct Card {
  std::string kind;
  std::string id;
  std::string title;
  // Every card builder fills this except series_card for a series with no years. An empty artist
  // or author still gives "", not an empty optional.
  std::optional<std::string> subtitle;
  std::string page;
  // Only film and audiobook cards carry a length; the rest are written with null seconds.
  std::optional<std::uint64_t> seconds;
  Rights rights;
};

// Every card is written with a null "image".
void write_card(JsonText& j, const Card& c) {
  j.begin_object().member("kind", c.kind).member("id", c.id).member("title", c.title);
  j.member("subtitle", c.subtitle).key("image").null().member("page", c.page);
  j.key("seconds");
  if (c.seconds) {
    j.number(*c.seconds);
  } else {
    j.null();
  }
  rights(j, c.rights);
  j.end_object();
}

// For example, 1952 and "Drama" give "1952 · Drama".
std::string film_subtitle(const Film& f) { return fmt::format("{} \u00B7 {}", f.year, f.genre); }

Card film_card(const Request& r, const Film& f) {
  // The ull literal widens the product before the optional is built, so 94 minutes gives 5640
  // seconds as a 64-bit value.
  return {"film", f.id, f.title, film_subtitle(f), page_url(r, "film", f.id), f.minutes * 60ull, f.rights};
}

Card album_card(const Request& r, const Release& rel) {
  return {"album", rel.id, rel.title, std::string(rel.artist), page_url(r, "album", rel.id), std::nullopt,
          rel.rights};
}

Card audiobook_card(const Request& r, const Audiobook& a) {
  // The numeric id is rendered twice, once for the card id and once for the page address, so both
  // read e.g. "2001".
  return {"audiobook", std::to_string(a.id), a.title, std::string(a.author),
          page_url(r, "audiobook", std::to_string(a.id)), a.seconds, a.rights};
}

Card book_card(const Request& r, const GutenbergBook& b) {
  return {"book", std::to_string(b.id), b.title, std::string(b.author),
          page_url(r, "book", std::to_string(b.id)), std::nullopt, b.rights};
}

Card ebook_card(const Request& r, const StandardEbook& b) {
  return {"book", b.slug, b.title, std::string(b.author), page_url(r, "book", b.slug), std::nullopt, b.rights};
}

Card channel_card(const Request& r, const Channel& c) {
  return {c.kind, c.id, c.name, std::string(c.description), page_url(r, "channel", c.id), std::nullopt,
          c.rights};
}

Card series_card(const Request& r, const Series& s) {
  // A null years pointer must not be turned into a std::string, so it maps to an empty optional
  // instead.
  return {"radio-drama", s.id, s.name, s.years ? std::optional<std::string>(s.years) : std::nullopt,
          page_url(r, "radio-drama", s.id), std::nullopt, s.rights};
}

Card art_card(const Request& r, const Artwork& a) {
  return {"art", a.id, a.title, std::string(a.artist), page_url(r, "art", a.id), std::nullopt, a.rights};
}

Card object_card(const Request& r, const Object3d& o) {
  return {"object", o.id, o.title, std::string(o.holder), page_url(r, "object", o.id), std::nullopt, o.rights};
}

// The status defaults to 200; only not_found_json passes another status.
Answer json(std::string body, int status = 200) {
  return {status, "application/json", std::move(body)};
}

// For example, what "title" gives {"error":"no such title"} with status 404.
Answer not_found_json(std::string_view what) {
  JsonText j;
  j.begin_object().member("error", fmt::format("no such {}", what)).end_object();
  return json(j.str(), 404);
}

// ---- The endpoints ----

void write_rail(JsonText& j, std::string_view id, std::string_view title, const std::vector<Card>& cards) {
  // A rail is written even when it has no cards; only search skips empty sections.
  j.begin_object().member("id", id).member("title", title).key("cards").begin_array();
  for (const auto& c : cards) write_card(j, c);
  j.end_array().end_object();
}

// The query is ignored here; items are filtered on the kids flag only. "listen" lists every
// release before any audiobook, and "library" lists the Gutenberg books before the Standard
// Ebooks.
Answer home(const Request& r) {
  const Filter f = filter_for(r, false);
  std::vector<Card> films, listen, library, on_air;
  for (const auto& x : kFilms) {
    if (f.admits(x.kids, {})) films.push_back(film_card(r, x));
  }
  for (const auto& x : kReleases) {
    if (f.admits(x.kids, {})) listen.push_back(album_card(r, x));
  }
  for (const auto& x : kAudiobooks) {
    if (f.admits(x.kids, {})) listen.push_back(audiobook_card(r, x));
  }
  for (const auto& x : kGutenbergBooks) {
    if (f.admits(x.kids, {})) library.push_back(book_card(r, x));
  }
  for (const auto& x : kStandardEbooks) {
    if (f.admits(x.kids, {})) library.push_back(ebook_card(r, x));
  }
  for (const auto& x : kChannels) {
    if (f.admits(x.kids, {})) on_air.push_back(channel_card(r, x));
  }

  JsonText j;
  j.begin_object().member("profile", r.profile).member("generated_by", "omb-demo-site");
  j.key("rails").begin_array();
  // The picked rail takes the last film, the first listen card and the first library card. For the
  // kids profile these are River of Small Lights, Quiet Harbour Suite and The Lamplighter of Wren
  // Street. An unknown profile gets no picked rail and no kids filtering.
  if (const Profile* p = find_profile(r.profile)) {
    std::vector<Card> picked;
    if (!films.empty()) picked.push_back(films.back());
    if (!listen.empty()) picked.push_back(listen.front());
    if (!library.empty()) picked.push_back(library.front());
    write_rail(j, "picked", fmt::format("Picked for {}", p->name), picked);
  }
  write_rail(j, "films", "Tonight's Films", films);
  write_rail(j, "listen", "Listen", listen);
  write_rail(j, "library", "From the Library", library);
  write_rail(j, "on-air", "On Air", on_air);
  j.end_array().end_object();
  return json(j.str());
}

// The query is matched against title, genre and synopsis. "returned" counts only the cards
// actually written.
Answer titles(const Request& r) {
  const Filter f = filter_for(r);
  JsonText j;
  j.begin_object().key("titles").begin_array();
  std::uint64_t n = 0;
  for (const auto& x : kFilms) {
    if (!f.admits(x.kids, {x.title, x.genre, x.synopsis})) continue;
    write_card(j, film_card(r, x));
    ++n;
  }
  j.end_array().member("returned", n).end_object();
  return json(j.str());
}

// An unknown id answers 404 with "no such title".
Answer title_detail(const Request& r, std::string_view id) {
  const auto it = std::find_if(kFilms.begin(), kFilms.end(), [&](const Film& x) { return x.id == id; });
  if (it == kFilms.end()) return not_found_json("title");
  const Film& x = *it;
  JsonText j;
  j.begin_object().member("kind", "film").member("id", x.id).member("title", x.title);
  j.member("content_type", "feature").member("synopsis", x.synopsis).member("year", std::uint64_t{x.year});
  j.member("seconds", std::uint64_t{x.minutes} * 60).member("rating", x.rating);
  j.key("genres").begin_array().text(x.genre).end_array();
  j.member("page", page_url(r, "film", x.id)).member("shown_here", x.playable && x.rights.plays);
  optional_text(j, "unavailable", x.rights.plays ? nullptr : "The rights are being checked.");
  j.key("play");
  if (x.playable) {
    // For example, "night-harbour" gives ".../media/film-night-harbour.m3u8", whose name media()
    // accepts.
    j.begin_object().member("hls", playlist_url(r, std::string("film-") + x.id)).member("hdr", false).end_object();
  } else {
    j.null();
  }
  rights(j, x.rights);
  j.end_object();
  return json(j.str());
}

// The query is ignored; channels and schedules are filtered on the kids flag only.
Answer channels(const Request& r) {
  const Filter f = filter_for(r, false);
  JsonText j;
  j.begin_object().key("channels").begin_array();
  for (const auto& c : kChannels) {
    if (!f.admits(c.kids, {})) continue;
    j.begin_object().member("kind", c.kind).member("id", c.id).member("name", c.name);
    j.member("description", c.description);
    optional_text(j, "broadcaster", c.broadcaster);
    optional_text(j, "category", c.category);
    optional_text(j, "now_playing", c.now_playing);
    j.member("page", page_url(r, "channel", c.id)).key("external_url").null();
    j.key("stream_url");
    if (c.stream) {
      j.text(playlist_url(r, std::string("live-") + c.id));
    } else {
      j.null();
    }
    rights(j, c.rights);
    j.end_object();
  }
  j.end_array().key("schedules").begin_array();
  // The lambda writes into the same j and uses r for addresses. An empty slot writes the key with
  // null and no object.
  auto slot = [&](std::string_view key, const std::optional<Slot>& s) {
    j.key(key);
    if (!s) {
      j.null();
      return;
    }
    j.begin_object().member("key", s->key).member("name", s->name).member("line", s->line);
    j.member("page", page_url(r, "slot", s->key));
    // For example, key "cinema-club-tonight" gives ".../media/slot-cinema-club-tonight.m3u8".
    j.member("stream_url", playlist_url(r, std::string("slot-") + s->key));
    rights(j, s->rights);
    j.end_object();
  };
  for (const auto& s : kSchedules) {
    if (!f.admits(s.kids, {})) continue;
    j.begin_object().member("kind", "scheduled").member("id", s.id).member("name", s.name);
    j.member("description", s.description).member("medium", s.medium);
    j.member("page", page_url(r, "channel", s.id));
    j.member("now_url", fmt::format("{}/api/v1/channels/{}/now", r.origin, s.id));
    slot("now", s.now);
    slot("next", s.next);
    j.end_object();
  }
  j.end_array().end_object();
  return json(j.str());
}

// n counts the matches from both arrays together. Standard Ebooks are also matched on their
// summary, which Gutenberg books do not have.
Answer books(const Request& r) {
  const Filter f = filter_for(r);
  JsonText j;
  std::uint64_t n = 0;
  j.begin_object().member("query", r.query).key("books").begin_array();
  for (const auto& b : kGutenbergBooks) {
    if (!f.admits(b.kids, {b.title, b.author})) continue;
    ++n;
    const std::string id = std::to_string(b.id);
    j.begin_object().member("id", b.id).member("title", b.title).key("subtitle").null();
    j.member("author", b.author).key("languages").begin_array();
    for (const char* lang : b.languages) {
      if (lang != nullptr) j.text(lang);
    }
    j.end_array().member("url", page_url(r, "book", id));
    j.member("read_url", page_url(r, "book", id + "/read"));
    // Testing the first character treats "" as no file. Book 1004 therefore gets text_url "", and
    // a request for its gutenberg text route answers 404.
    j.member("text_url", *b.text_file ? fmt::format("{}/texts/{}", r.origin, b.text_file) : std::string());
    // Gutenberg entries always carry an empty html_url and a null cover.
    j.member("html_url", "").key("cover_url").null();
    rights(j, b.rights);
    j.end_object();
  }
  j.end_array().key("standard_ebooks").begin_array();
  for (const auto& b : kStandardEbooks) {
    if (!f.admits(b.kids, {b.title, b.author, b.summary})) continue;
    ++n;
    j.begin_object().member("slug", b.slug).member("title", b.title).member("author", b.author);
    j.member("summary", b.summary).member("url", page_url(r, "book", b.slug));
    j.member("read_url", page_url(r, "book", std::string(b.slug) + "/read"));
    j.member("html_url", *b.html_file ? fmt::format("{}/texts/{}", r.origin, b.html_file) : std::string());
    j.key("cover_url").null();
    rights(j, b.rights);
    j.end_object();
  }
  j.end_array().member("returned", n).end_object();
  return json(j.str());
}

// The query is matched against title and author only.
Answer audiobooks(const Request& r) {
  const Filter f = filter_for(r);
  JsonText j;
  std::uint64_t n = 0;
  j.begin_object().member("query", r.query).key("audiobooks").begin_array();
  for (const auto& a : kAudiobooks) {
    if (!f.admits(a.kids, {a.title, a.author})) continue;
    ++n;
    j.begin_object().member("id", a.id).member("title", a.title).member("author", a.author);
    j.member("language", a.language).member("duration_seconds", a.seconds);
    j.member("sections", std::uint64_t{a.chapters.size()});
    j.member("url", page_url(r, "audiobook", std::to_string(a.id))).key("cover_url").null();
    rights(j, a.rights);
    j.end_object();
  }
  j.end_array().member("returned", n).end_object();
  return json(j.str());
}

// The path segment is compared with the decimal text of the id, so "2001" matches but "02001" does
// not.
Answer audiobook_detail(const Request& r, std::string_view id) {
  const auto it = std::find_if(kAudiobooks.begin(), kAudiobooks.end(),
                               [&](const Audiobook& a) { return std::to_string(a.id) == id; });
  if (it == kAudiobooks.end()) return not_found_json("audiobook");
  const Audiobook& a = *it;
  JsonText j;
  j.begin_object().member("id", a.id).member("title", a.title).member("author", a.author);
  j.member("description", fmt::format("{}, read for the demo.", a.title));
  j.member("url", page_url(r, "audiobook", std::to_string(a.id))).key("chapters").begin_array();
  for (const auto& c : a.chapters) {
    j.begin_object();
    optional_text(j, "title", c.title);
    optional_tone(j, r, "url", c.url_tone);
    optional_tone(j, r, "listen_url", c.listen_tone);
    optional_tone(j, r, "mp3", c.mp3_tone);
    j.end_object();
  }
  j.end_array();
  rights(j, a.rights);
  j.end_object();
  return json(j.str());
}

// Series are always checked as not for children, so the kids profile sees no series. Episodes use
// their own kids flag, and a null series is matched as "". n counts series and episodes together.
Answer radio_drama(const Request& r) {
  const Filter f = filter_for(r);
  JsonText j;
  std::uint64_t n = 0;
  j.begin_object().member("query", r.query).key("series").begin_array();
  for (const auto& s : kSeries) {
    if (!f.admits(false, {s.name, s.genre})) continue;
    ++n;
    j.begin_object().member("id", s.id).member("name", s.name);
    optional_text(j, "years", s.years);
    j.key("genres").begin_array().text(s.genre).end_array();
    j.member("collection", "Demo Radio Archive").member("language", "en").member("episodes", s.episodes);
    j.member("url", page_url(r, "radio-drama", s.id));
    rights(j, s.rights);
    j.end_object();
  }
  j.end_array().key("episodes").begin_array();
  for (const auto& e : kEpisodes) {
    if (!f.admits(e.kids, {e.title, e.series ? e.series : ""})) continue;
    ++n;
    j.begin_object();
    optional_text(j, "id", e.id);
    j.member("title", e.title);
    optional_text(j, "series", e.series);
    optional_text(j, "aired", e.aired);
    optional_tone(j, r, "audio", e.tone);
    j.member("url", page_url(r, "radio-drama", e.id ? e.id : "found-recording"));
    rights(j, e.rights);
    j.end_object();
  }
  j.end_array().member("returned", n).end_object();
  return json(j.str());
}

// This list carries no "returned" count, and every release gets the same fixed licence_url.
Answer music(const Request& r) {
  const Filter f = filter_for(r);
  JsonText j;
  j.begin_object().key("releases").begin_array();
  for (const auto& rel : kReleases) {
    if (!f.admits(rel.kids, {rel.title, rel.artist})) continue;
    j.begin_object().member("id", rel.id).member("title", rel.title).member("artist", rel.artist);
    j.key("year");
    if (rel.year) {
      j.number(*rel.year);
    } else {
      j.null();
    }
    j.member("licence_url", "https://creativecommons.org/licenses/by/4.0/");
    j.member("url", page_url(r, "album", rel.id)).key("artwork").null();
    rights(j, rel.rights);
    j.end_object();
  }
  j.end_array().end_object();
  return json(j.str());
}

// An unknown id answers 404 with "no such album".
Answer album_detail(const Request& r, std::string_view id) {
  const auto it =
      std::find_if(kReleases.begin(), kReleases.end(), [&](const Release& x) { return x.id == id; });
  if (it == kReleases.end()) return not_found_json("album");
  const Release& rel = *it;
  JsonText j;
  j.begin_object().member("id", rel.id).member("title", rel.title).member("artist", rel.artist);
  j.member("url", page_url(r, "album", rel.id)).key("tracks").begin_array();
  for (const auto& t : rel.tracks) {
    j.begin_object().member("title", t.title);
    optional_tone(j, r, "url", t.url_tone);
    optional_tone(j, r, "stream_url", t.stream_tone);
    optional_tone(j, r, "audio", t.audio_tone);
    // Each track's Rights come from its plays flag alone, so "Rain on Slate" is site-only inside
    // an otherwise open-licence release.
    rights(j, t.plays ? kOpenLicence : kSiteOnly);
    j.end_object();
  }
  j.end_array();
  rights(j, rel.rights);
  j.end_object();
  return json(j.str());
}

// The query is matched against title, artist, museum and movement. total equals the number
// written, and page and per_page are fixed because everything fits on one page.
Answer art(const Request& r) {
  const Filter f = filter_for(r);
  JsonText j;
  std::uint64_t n = 0;
  j.begin_object().key("works").begin_array();
  for (const auto& a : kArtworks) {
    if (!f.admits(a.kids, {a.title, a.artist, a.museum, a.movement})) continue;
    ++n;
    j.begin_object().member("id", a.id).member("museum", a.museum).member("title", a.title);
    j.member("artist", a.artist).member("date", a.date).member("medium", a.medium);
    j.member("movement", a.movement).member("url", page_url(r, "art", a.id));
    // These two fields are written the same for every work; the item's own Rights follow under
    // "in_app".
    j.member("rights", "Public domain").member("rights_url", "https://creativecommons.org/publicdomain/mark/1.0/");
    j.member("image", fmt::format("{}/page/art/{}/image", r.origin, a.id));
    j.member("large", fmt::format("{}/page/art/{}/large", r.origin, a.id));
    rights(j, a.rights);
    j.end_object();
  }
  j.end_array().member("total", n).member("page", std::uint64_t{1}).member("per_page", std::uint64_t{50});
  j.end_object();
  return json(j.str());
}

// The query is matched against title and holder. Each object gets a glb address under its page and
// a null usdz.
Answer objects(const Request& r) {
  const Filter f = filter_for(r);
  JsonText j;
  std::uint64_t n = 0;
  j.begin_object().key("objects").begin_array();
  for (const auto& o : kObjects) {
    if (!f.admits(o.kids, {o.title, o.holder})) continue;
    ++n;
    j.begin_object().member("id", o.id).member("title", o.title).member("holder", o.holder);
    j.member("credit", o.credit).key("licence").begin_object().member("code", o.licence_code);
    j.member("name", o.licence_name).member("url", "").end_object();
    j.member("source_url", page_url(r, "object", std::string(o.id) + "/source"));
    j.member("url", page_url(r, "object", o.id)).key("poster").null();
    j.key("glb").begin_object().member("url", fmt::format("{}/page/object/{}/model.glb", r.origin, o.id));
    j.member("bytes", o.glb_bytes).end_object().key("usdz").null();
    j.key("size_m").begin_object().key("width").real(o.width).key("height").real(o.height);
    j.key("depth").real(o.depth).end_object();
    j.member("placeable", o.placeable);
    optional_text(j, "not_placeable", o.placeable ? nullptr : "Too large to place in a room.");
    rights(j, o.rights);
    j.end_object();
  }
  j.end_array().member("total", n).member("page", std::uint64_t{1}).member("per_page", std::uint64_t{50});
  j.end_object();
  return json(j.str());
}

// With an empty query no table is scanned, so every section stays empty, no rail is written, and
// only the note appears.
Answer search(const Request& r) {
  const Filter f = filter_for(r);
  struct Section {
    const char* id;
    const char* title;
    std::vector<Card> cards;
  };
  // The loops below index sections by position, so this order must match them: 0 films through 7
  // objects. Both book tables fill section 2.
  std::vector<Section> sections = {{"films", "Films", {}},     {"channels", "Channels", {}},
                                   {"books", "Books", {}},     {"audiobooks", "Audiobooks", {}},
                                   {"radio-drama", "Radio Drama", {}}, {"music", "Music", {}},
                                   {"art", "Art", {}},         {"objects", "3D Objects", {}}};
  if (!f.query.empty()) {
    for (const auto& x : kFilms) {
      if (f.admits(x.kids, {x.title, x.genre})) sections[0].cards.push_back(film_card(r, x));
    }
    for (const auto& x : kChannels) {
      if (f.admits(x.kids, {x.name, x.description})) sections[1].cards.push_back(channel_card(r, x));
    }
    for (const auto& x : kGutenbergBooks) {
      if (f.admits(x.kids, {x.title, x.author})) sections[2].cards.push_back(book_card(r, x));
    }
    for (const auto& x : kStandardEbooks) {
      if (f.admits(x.kids, {x.title, x.author})) sections[2].cards.push_back(ebook_card(r, x));
    }
    for (const auto& x : kAudiobooks) {
      if (f.admits(x.kids, {x.title, x.author})) sections[3].cards.push_back(audiobook_card(r, x));
    }
    for (const auto& x : kSeries) {
      // Series are admitted as not for children, so they never appear for the kids profile.
      if (f.admits(false, {x.name})) sections[4].cards.push_back(series_card(r, x));
    }
    for (const auto& x : kReleases) {
      if (f.admits(x.kids, {x.title, x.artist})) sections[5].cards.push_back(album_card(r, x));
    }
    for (const auto& x : kArtworks) {
      if (f.admits(x.kids, {x.title, x.artist})) sections[6].cards.push_back(art_card(r, x));
    }
    for (const auto& x : kObjects) {
      if (f.admits(x.kids, {x.title, x.holder})) sections[7].cards.push_back(object_card(r, x));
    }
  }
  JsonText j;
  j.begin_object().member("query", r.query).key("sections").begin_array();
  for (const auto& s : sections) {
    if (!s.cards.empty()) write_rail(j, s.id, s.title, s.cards);
  }
  j.end_array();
  // The note is written only when the query is empty; otherwise "note" is null.
  optional_text(j, "note", f.query.empty() ? "Type something to search the demo catalogue." : nullptr);
  j.end_object();
  return json(j.str());
}

// The request is unused; the same profile list is always returned.
Answer profiles(const Request&) {
  JsonText j;
  j.begin_object().key("profiles").begin_array();
  for (const auto& p : kProfiles) {
    j.begin_object().member("id", p.id).member("name", p.name).member("avatar", p.avatar);
    j.member("tier", p.tier).member("tier_label", p.tier_label).member("simplified", p.simplified);
    j.member("search", p.search).member("needs_pin", p.needs_pin).end_object();
  }
  j.end_array();
  j.member("without_profile", "Browse without a profile: everything in the demo catalogue.");
  j.member("pin_note", "Profiles with a PIN ask for it on the site.");
  j.end_object();
  return json(j.str());
}

// ---- Pages, texts and media ----

std::string html_escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The title is escaped for both places it appears, but body is inserted as given, so callers pass
// ready HTML.
Answer html_page(std::string_view title, std::string_view body) {
  return {200, "text/html; charset=utf-8",
          fmt::format("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>{}</title>"
                      "</head>\n<body><h1>{}</h1>\n{}\n</body></html>\n",
                      html_escape(title), html_escape(title), body)};
}

// Each entry becomes a link to /api/v1/{name}. The search entry carries a sample query, so its
// link returns results.
Answer index_page(const Request& r) {
  std::string list;
  for (const char* p : {"home", "titles", "channels", "books", "audiobooks", "radio-drama", "music", "art",
                        "objects", "search?q=harbour", "profiles"}) {
    list += fmt::format("<li><a href=\"/api/v1/{0}\">/api/v1/{0}</a></li>\n", p);
  }
  return html_page("omb-demo-site",
                   fmt::format("<p>A made-up catalogue for trying omb-desktop. Browse it with "
                               "<code>omb-desktop --tui --url {}</code>.</p>\n<ul>\n{}</ul>",
                               html_escape(r.origin), list));
}

// The content type comes from the found text, so HTML and plain texts are served with their own
// types.
Answer text_file(std::string_view file) {
  const BookText* text = find_text(file);
  if (text == nullptr) return {404, "text/plain; charset=utf-8", "No such text in the demo catalogue.\n"};
  return {200, std::string(text->content_type), std::string(text->body)};
}

// An empty string fails. For example, with extra "-", "live-harbour-radio" passes and "a.b" fails.
bool all_of_chars(std::string_view s, std::string_view allowed_extra) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || allowed_extra.find(c) != std::string_view::npos;
  });
}

Answer media(std::string_view name) {
  if (name.starts_with("tone-") && name.ends_with(".wav")) {
    // "tone-" and ".wav" cannot overlap, so any match is at least 9 characters and the subtraction
    // cannot wrap. For example, "tone-262.wav" (12 characters) gives substr(5, 3), which is "262".
    const std::string_view digits = name.substr(5, name.size() - 9);
    if (digits.size() >= 2 && digits.size() <= 4 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      // With at most four digits, stoul cannot overflow, and the range check then keeps 20 to 4000
      // Hz.
      const unsigned hertz = static_cast<unsigned>(std::stoul(std::string(digits)));
      if (hertz >= 20 && hertz <= 4000) return {200, "audio/wav", tone_wav(hertz, 3.0)};
    }
  }
  // Any name of letters, digits and '-' gets a playlist, whether or not it appears in the
  // catalogue.
  if (name.ends_with(".m3u8") && all_of_chars(name.substr(0, name.size() - 5), "-")) {
    // Every playlist plays a tone of its own pitch, picked from its name.
    const unsigned hertz = 220 + static_cast<unsigned>(std::hash<std::string_view>{}(name) % 40) * 10;
    return {200, "application/vnd.apple.mpegurl",
            single_segment_playlist(fmt::format("tone-{}.wav", hertz), 3.0)};
  }
  return {404, "text/plain; charset=utf-8", "No such medium in the demo catalogue.\n"};
}

}  // namespace

// Routing checks, in order: the API prefix, the Gutenberg text route, texts, media, pages, the
// root path, and finally 404.
Answer respond(const Request& r) {
  const std::string_view path = r.path;
  constexpr std::string_view kApi = "/api/v1/";
  if (path.starts_with(kApi)) {
    const std::string_view rest = path.substr(kApi.size());
    struct Route {
      std::string_view name;
      Answer (*answer)(const Request&);
    };
    // Exact names are matched before the detail prefixes below, so "titles" lists and "titles/x"
    // looks up. A new list endpoint needs a row here and a larger array size.
    static constexpr std::array<Route, 11> kLists{{
        {"home", home},         {"titles", titles},   {"channels", channels}, {"books", books},
        {"audiobooks", audiobooks}, {"radio-drama", radio_drama}, {"music", music},
        {"art", art},           {"objects", objects}, {"search", search},     {"profiles", profiles},
    }};
    for (const auto& route : kLists) {
      if (rest == route.name) return route.answer(r);
    }
    // The substr lengths equal the prefix lengths: 7 for "titles/", 13 for "music/albums/" and 11
    // for "audiobooks/".
    if (rest.starts_with("titles/")) return title_detail(r, rest.substr(7));
    if (rest.starts_with("music/albums/")) return album_detail(r, rest.substr(13));
    if (rest.starts_with("audiobooks/")) return audiobook_detail(r, rest.substr(11));
    return not_found_json("endpoint");
  }
  // The address books without a text address of their own point to on the real site.
  if (path.starts_with("/api/books/gutenberg/") && path.ends_with("/text")) {
    // The prefix is 21 characters and "/text" is 5. For example, "/api/books/gutenberg/1001/text"
    // (30 characters) gives substr(21, 4), which is "1001".
    const std::string_view id = path.substr(21, path.size() - 26);
    for (const auto& b : kGutenbergBooks) {
      // Books with an empty text_file are skipped, so they fall through to the 404 below.
      if (std::to_string(b.id) == id && *b.text_file) return text_file(b.text_file);
    }
    return {404, "text/plain; charset=utf-8", "No such text in the demo catalogue.\n"};
  }
  if (path.starts_with("/texts/")) return text_file(path.substr(7));
  if (path.starts_with("/media/")) return media(path.substr(7));
  if (path.starts_with("/page/")) {
    // The part of the path after "/page/" ends up in the title, which html_page escapes.
    return html_page(fmt::format("Demo page: {}", path.substr(6)),
                     "<p>This page stands in for the item's page on the site.</p>");
  }
  if (path == "/") return index_page(r);
  return {404, "text/plain; charset=utf-8", "Not found.\n"};
}

}  // namespace omb_demo
