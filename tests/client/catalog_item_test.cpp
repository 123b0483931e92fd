/*
 * Checks the functions that turn each catalogue answer into a flat CatalogList of CatalogItems:
 * the section label, kind, subtitle, detail kind and reading or streaming address each item gets.
 * Most tests decode an answer with decode_record through parse, then pass the record to the
 * matching items_from_* builder. The last test reads the same texts, malformed ones included,
 * straight through items_from_json. It requires exactly the items, or exactly the error message,
 * that the decode-then-build path gives.
 */
#include "client/catalog_item.h"

#include "config/default_site.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace omb_desktop::client {
namespace {

// Records a test failure carrying the decoder's message when decoding fails, but still returns a
// default T instead of throwing, so the caller's checks run on an empty record and fail on their
// own.
template <class T>
T parse(const std::string& json) {
  auto r = decode_record<T>(json);
  EXPECT_TRUE(r.has_value()) << r.error();
  return r.value_or(T{});
}

// Collects the subtitles in list order, so a single comparison checks the subtitle rule for every
// case in an answer.
std::vector<std::string> subtitles(const CatalogList& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.subtitle);
  return out;
}

// Detail kinds come from an exact match on kind: "film" gives Title, "album" gives Album,
// "audiobook" gives Audiobook, while "Film" and "channel" give none. Every item of a titles answer
// is labelled "Films", and a null subtitle reads as an empty string.
TEST(CatalogItems, CardsKeepTheirFieldsAndGetDetailKindsByExactKind) {
  const auto items = items_from_titles(parse<TitlesResponse>(R"({"titles": [
    {"kind": "film", "id": "f 1", "title": "A", "subtitle": "S", "image": "i", "seconds": 60,
     "page": "https://example.org/f1", "in_app": {"plays": true, "basis": "b", "text": "t"}},
    {"kind": "Film", "id": "f2", "subtitle": null},
    {"kind": "album", "id": "al"},
    {"kind": "audiobook", "id": "7"},
    {"kind": "channel", "id": "c"}]})"));
  ASSERT_EQ(items.size(), 5u);
  const CatalogItem& f = items[0];
  EXPECT_EQ(f.section, "Films");
  EXPECT_EQ(f.kind, "film");
  EXPECT_EQ(f.id, "f 1");
  EXPECT_EQ(f.title, "A");
  EXPECT_EQ(f.subtitle, "S");
  EXPECT_EQ(f.page, "https://example.org/f1");
  // The InApp member that the card's in_app object leaves out stays nullopt rather than becoming
  // an empty text.
  EXPECT_EQ(f.in_app, (InApp{true, "b", std::nullopt, "t"}));
  EXPECT_EQ(f.detail, DetailKind::Title);
  // Cards carry no stream, text address or HTML flag of their own.
  EXPECT_FALSE(f.stream_url || f.text_url || f.text_is_html);
  EXPECT_EQ(items[1].subtitle, "");
  EXPECT_FALSE(items[1].detail.has_value());  // "Film" is not "film"
  EXPECT_EQ(items[2].detail, DetailKind::Album);
  EXPECT_EQ(items[3].detail, DetailKind::Audiobook);
  EXPECT_FALSE(items[4].detail.has_value());
}

// Items follow rail order, each labelled with its rail's title, and a rail with no cards adds
// nothing. So "Old"'s single card lands at index 3, straight after New's three.
TEST(CatalogItems, HomeAndSearchFlattenRailsInOrderUnderTheirTitles) {
  const auto home = items_from_home(parse<HomeResponse>(R"({"rails": [
    {"title": "New", "cards": [{"id": "1"}, {"id": "2"}, {"id": "3"}]},
    {"title": "Empty", "cards": []},
    {"title": "Old", "cards": [{"id": "4"}]}]})"));
  ASSERT_EQ(home.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(home[static_cast<std::size_t>(i)].section, "New");
  EXPECT_EQ(home[2].id, "3");
  EXPECT_EQ(home[3].section, "Old");

  // Search sections are flattened exactly like home rails, keeping their order.
  const auto found = items_from_search(parse<SearchResponse>(R"({"sections": [
    {"title": "Films", "cards": [{"id": "a"}]}, {"title": "Books", "cards": [{"id": "b"}]}]})"));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].section, "Films");
  EXPECT_EQ(found[1].section, "Books");
  EXPECT_EQ(found[1].id, "b");
}

// The music subtitle joins artist and year with " · " when both are there. An empty or absent
// artist leaves the year alone, a missing year leaves the artist alone, and neither gives "". For
// example, "Ana" and 1999 give "Ana · 1999", while "" and 1999 give "1999".
TEST(CatalogItems, MusicSubtitleAndDetailPath) {
  const auto items = items_from_music(parse<MusicResponse>(R"({"releases": [
    {"id": "r1", "title": "T", "artist": "Ana", "year": 1999, "url": "u"},
    {"id": "r2", "artist": "", "year": 1999},
    {"id": "r3", "artist": "Ana"},
    {"id": "r4"}]})"));
  EXPECT_EQ(subtitles(items), (std::vector<std::string>{"Ana \u00B7 1999", "1999", "Ana", ""}));
  EXPECT_EQ(items[0].section, "Free Music");
  EXPECT_EQ(items[0].kind, "album");
  EXPECT_EQ(items[0].page, "u");
  EXPECT_EQ(items[0].detail, DetailKind::Album);
}

// Books from the first list turn numeric ids into decimal text (84 becomes "84"). An empty author
// gives way to the languages joined by ", ", and an empty text_url falls back to a built address.
// The second list uses slug as id and html_url as text_url, and always sets text_is_html.
TEST(CatalogItems, BooksFromBothLibraries) {
  const auto items = items_from_books(parse<BooksResponse>(R"({
    "books": [
      {"id": 84, "title": "Frankenstein", "author": "Mary Shelley", "url": "p84",
       "text_url": "", "in_app": {"plays": true}},
      {"id": 11, "author": "", "languages": ["en", "fr"], "text_url": "https://t.example/11.txt"},
      {"id": 12}],
    "standard_ebooks": [
      {"slug": "a/b", "title": "B", "author": "Au", "url": "pb", "html_url": "https://se.example/b"},
      {"slug": "c", "html_url": ""}]})"));
  ASSERT_EQ(items.size(), 5u);
  const CatalogItem& pg = items[0];
  EXPECT_EQ(pg.section, "Project Gutenberg");
  EXPECT_EQ(pg.kind, "book");
  EXPECT_EQ(pg.id, "84");
  EXPECT_EQ(pg.subtitle, "Mary Shelley");
  EXPECT_EQ(pg.page, "p84");
  // The fallback is always on the default site, never the configured base address.
  EXPECT_EQ(pg.text_url, std::string(config::kDefaultSiteUrl) + "/api/books/gutenberg/84/text");
  EXPECT_FALSE(pg.text_is_html);
  EXPECT_TRUE(pg.in_app.plays);
  EXPECT_EQ(items[1].subtitle, "en, fr");
  EXPECT_EQ(items[1].text_url, "https://t.example/11.txt");
  EXPECT_EQ(items[2].subtitle, "");

  const CatalogItem& se = items[3];
  EXPECT_EQ(se.section, "Standard Ebooks");
  EXPECT_EQ(se.kind, "book");
  EXPECT_EQ(se.id, "a/b");
  EXPECT_EQ(se.subtitle, "Au");
  EXPECT_EQ(se.text_url, "https://se.example/b");
  EXPECT_TRUE(se.text_is_html);
  // An empty html_url leaves text_url absent, yet the item is still marked as HTML text.
  EXPECT_FALSE(items[4].text_url.has_value());
  EXPECT_TRUE(items[4].text_is_html);
}

// Live channels come first, then schedules, each under its own label. A live subtitle takes
// now_playing, then broadcaster, then category: c2 has both broadcaster and category and shows
// "B". A scheduled subtitle takes now's name before description, which is why s1 shows "Now On"
// and not "D". A scheduled item also takes its stream and in_app from now, so a null now leaves
// both empty.
TEST(CatalogItems, ChannelsLiveThenScheduled) {
  const auto items = items_from_channels(parse<ChannelsResponse>(R"({
    "channels": [
      {"kind": "tv", "id": "c1", "name": "One", "now_playing": "", "broadcaster": "B",
       "page": "p1", "stream_url": "https://s/1.m3u8", "in_app": {"plays": true}},
      {"kind": "radio", "id": "c2", "broadcaster": "B", "category": "C"},
      {"id": "c3", "category": "C"},
      {"id": "c4"}],
    "schedules": [
      {"kind": "scheduled", "id": "s1", "name": "Sched", "page": "ps", "description": "D",
       "now": {"name": "Now On", "stream_url": "https://s/now.m3u8", "in_app": {"plays": true, "text": "x"}},
       "next": {"name": "Later"}},
      {"kind": "scheduled", "id": "s2", "description": "Off air", "now": null},
      {"id": "s3"}]})"));
  ASSERT_EQ(items.size(), 7u);
  // A present value wins even when it is empty.
  EXPECT_EQ(subtitles(items),
            (std::vector<std::string>{"", "B", "C", "", "Now On", "Off air", ""}));
  EXPECT_EQ(items[0].section, "Live Channels");
  EXPECT_EQ(items[0].kind, "tv");
  EXPECT_EQ(items[0].title, "One");
  EXPECT_EQ(items[0].page, "p1");
  EXPECT_EQ(items[0].stream_url, "https://s/1.m3u8");
  EXPECT_EQ(items[4].section, "Scheduled Channels");
  EXPECT_EQ(items[4].stream_url, "https://s/now.m3u8");
  EXPECT_EQ(items[4].in_app, (InApp{true, std::nullopt, std::nullopt, "x"}));
  EXPECT_EQ(items[5].in_app, InApp{});
  EXPECT_FALSE(items[5].stream_url.has_value());
}

// Series come before episodes. A series subtitle joins years with "N episodes" by " · ", and a
// missing or null years leaves the count alone. A missing count reads as 0, and the word is never
// made singular ("1 episodes"). An episode's subtitle is its series name and its audio becomes
// stream_url, while a null id falls back to the title.
TEST(CatalogItems, RadioDramaSeriesThenEpisodes) {
  const auto items = items_from_radio_drama(parse<RadioDramaResponse>(R"({
    "series": [{"id": "s1", "name": "Mystery Hour", "years": "1950-1953", "episodes": 40, "url": "u1"},
               {"id": "s2", "episodes": 1},
               {"id": "s3", "years": null}],
    "episodes": [{"id": "e1", "title": "Pilot", "series": "Mystery Hour", "audio": "https://a/e1.mp3"},
                 {"id": null, "title": "Untitled Find"}]})"));
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(subtitles(items),
            (std::vector<std::string>{"1950-1953 \u00B7 40 episodes", "1 episodes", "0 episodes",
                                      "Mystery Hour", ""}));
  EXPECT_EQ(items[0].section, "Radio Drama Series");
  EXPECT_EQ(items[0].kind, "radio-drama");
  EXPECT_EQ(items[0].title, "Mystery Hour");
  EXPECT_FALSE(items[0].stream_url.has_value());
  EXPECT_EQ(items[3].section, "Radio Drama Episodes");
  EXPECT_EQ(items[3].kind, "radio-drama-episode");
  EXPECT_EQ(items[3].stream_url, "https://a/e1.mp3");
  EXPECT_EQ(items[4].id, "Untitled Find");
}

// Art subtitles fill the fixed pattern "artist · museum (date)" with empty parts left blank, so a
// bare work gives " ·  ()". Objects follow "holder · licence name" in the same way, so a bare
// object gives " · ". Art items get no detail kind.
TEST(CatalogItems, AudiobooksArtAndObjects) {
  const auto books = items_from_audiobooks(parse<AudiobooksResponse>(
      R"({"audiobooks": [{"id": 42, "title": "T", "author": "A", "url": "u", "in_app": {"plays": true}}]})"));
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0].section, "Audiobooks");
  EXPECT_EQ(books[0].kind, "audiobook");
  EXPECT_EQ(books[0].id, "42");
  EXPECT_EQ(books[0].subtitle, "A");
  EXPECT_EQ(books[0].detail, DetailKind::Audiobook);

  const auto art = items_from_art(parse<ArtResponse>(R"({"works": [
    {"id": "w1", "title": "Harbour", "artist": "N. Vale", "museum": "City Museum", "date": "1890", "url": "u"},
    {"id": "w2"}]})"));
  EXPECT_EQ(subtitles(art),
            (std::vector<std::string>{"N. Vale \u00B7 City Museum (1890)", " \u00B7  ()"}));
  EXPECT_EQ(art[0].section, "Museum Art");
  EXPECT_EQ(art[0].kind, "art");
  EXPECT_FALSE(art[0].detail.has_value());

  const auto objects = items_from_objects(parse<ObjectsResponse>(R"({"objects": [
    {"id": "o1", "title": "Astrolabe", "holder": "Museum", "licence": {"name": "CC0"}, "url": "u"},
    {"id": "o2"}]})"));
  EXPECT_EQ(subtitles(objects), (std::vector<std::string>{"Museum \u00B7 CC0", " \u00B7 "}));
  EXPECT_EQ(objects[0].section, "3D Objects");
  EXPECT_EQ(objects[0].kind, "object");
  EXPECT_EQ(objects[0].page, "u");
}

// The list an answer gives through its records, or the decoder's message.
template <class Response, class Build>
std::expected<CatalogList, std::string> through_records(const std::string& json, Build build) {
  // A decode failure is passed on unchanged as the error text, so it can be compared with the
  // message of the direct reader.
  auto decoded = decode_record<Response>(json);
  if (!decoded) return std::unexpected(decoded.error());
  return build(*decoded);
}

// Equality of two std::expected values holds only when both hold equal lists, or both hold the
// same message. On a mismatch the text is printed together with each side's outcome.
template <class Response, class Build>
void expect_same_items(const std::vector<std::string>& answers, Build build) {
  for (const auto& json : answers) {
    const auto expected = through_records<Response>(json, build);
    const auto direct = items_from_json<Response>(json);
    EXPECT_EQ(direct, expected) << json << "\n"
                                << (direct ? "items" : direct.error()) << " against "
                                << (expected ? "items" : expected.error());
  }
}

// Read straight from the text, every answer gives exactly the items, or the error, that
// its records give: texts with and without escapes, keys in any order (a rail's title
// after its cards, the second list of a section before the first), unknown keys, and every
// kind of fault.
TEST(CatalogItems, StraightFromTheTextAsThroughTheRecords) {
  // Nesting deeper than the decoder allows, as the value `inner` stands for.
  auto deep = [](std::string_view outer, std::size_t levels) {
    // Replaces the single '@' in outer with levels opening brackets followed by as many closing
    // ones. For example, deep(R"({"x": @})", 2) gives {"x": [[]]}.
    const std::size_t at = outer.find('@');
    return std::string(outer.substr(0, at)) + std::string(levels, '[') + std::string(levels, ']') +
           std::string(outer.substr(at + 1));
  };
  // Malformed texts that with_faults appends to every answer set, so each response type is held to
  // the same errors. They are: no text, an array at the top, an unclosed object, trailing text, a
  // cut-short literal, a bad escape, a raw tab inside a string, and 50,000 levels of nesting.
  const std::vector<std::string> faults = {"",
                                           "[]",
                                           "{",
                                           "{} x",
                                           R"({"x": [1, {"y": nul}]})",
                                           R"({"x": "\q"})",
                                           "{\"x\": \"\t\"}",
                                           deep(R"({"x": @})", 50'000)};
  // Takes the answers by value and returns them with the shared faults added at the end.
  auto with_faults = [&](std::vector<std::string> answers) {
    answers.insert(answers.end(), faults.begin(), faults.end());
    return answers;
  };
  const std::string card =
      R"({"kind":"film","id":"f\u00e9 1","title":"A \"B\"","subtitle":null,"image":"i","seconds":60,)"
      R"("page":"p","in_app":{"plays":true,"basis":"b","reason":null,"text":"t"},"more":{"a":[1,2]}})";
  // Home texts add keys after the cards, an unknown rail id, a card with no fields, a repeated
  // title key, a negative seconds value, cards given as an object, null rails and a numeric plays.
  // They also nest 1020 and 1021 levels inside an unknown key, two depths one apart, so both
  // readers must agree on the same boundary.
  expect_same_items<HomeResponse>(
      with_faults({
          R"({"profile":"kids","rails":[{"cards":[)" + card +
              R"(,{"id":"2","kind":"album"}],"title":"New \u2014 Films","id":"r"},)"
              R"({"title":"Empty","cards":[]},{"title":"Old","cards":[{"id":"4","kind":"audiobook"}]},{"cards":[{}]}]})",
          R"({"rails":[{"title":"A","cards":[{"title":null}]}]})",
          R"({"rails":[{"title":"A","title":"B","cards":[]}]})",
          R"({"rails":[{"title":"A","cards":[{"seconds":-1}]}]})",
          R"({"rails":[{"title":"A","cards":{}}]})",
          R"({"rails":null})",
          R"({"rails":[{"title":"A","cards":[{"in_app":{"plays":1}}]}]})",
          deep(R"({"rails":[{"title":"A","cards":[{"more":@}]}]})", 1020),
          deep(R"({"rails":[{"title":"A","cards":[{"more":@}]}]})", 1021),
      }),
      items_from_home);
  // Search texts add an unknown note that is null or a number, before and after the sections.
  expect_same_items<SearchResponse>(
      with_faults(
          {R"({"query":"q","sections":[{"title":"Films","cards":[)" + card + R"(]}],"note":null})",
           R"({"sections":[{"title":"B","cards":[{"id":"b"}]}],"note":3})"}),
      items_from_search);
  // Titles texts add an unknown count as an integer and as a fraction, and a repeated titles key.
  expect_same_items<TitlesResponse>(
      with_faults({R"({"returned":2,"titles":[)" + card + R"(,{"kind":"Film","id":"x"}]})",
                   R"({"returned":1.5,"titles":[]})", R"({"titles":[],"titles":[]})"}),
      items_from_titles);
  // Books texts give the second list first, put an escape inside a language, and add a negative id
  // and a null language.
  expect_same_items<BooksResponse>(
      with_faults(
          {R"({"standard_ebooks":[{"slug":"a/b","title":"B","author":"Au","html_url":"https://se/b"},)"
           R"({"slug":"c","html_url":""}],"query":"","returned":3,)"
           R"("books":[{"id":84,"title":"F","author":"","languages":["en","fr\u00e7"],"text_url":""},)"
           R"({"id":11,"author":"M","text_url":"https://t/11.txt","cover_url":null}]})",
           R"({"books":[{"id":-1}]})", R"({"books":[{"languages":[null]}]})"}),
      items_from_books);
  // Channels texts give schedules before channels, repeat an id key, and use a null name inside
  // now.
  expect_same_items<ChannelsResponse>(
      with_faults(
          {R"({"schedules":[{"kind":"scheduled","id":"s1","name":"S","description":"D",)"
           R"("now":{"name":"Now","stream_url":"https://s/now","in_app":{"plays":true,"text":"x"}},)"
           R"("next":{"name":"Later"}},{"id":"s2","description":"Off","now":null},{"id":"s3"}],)"
           R"("channels":[{"kind":"tv","id":"c1","name":"One","now_playing":"","broadcaster":"B",)"
           R"("stream_url":"https://s/1"},{"id":"c2","category":"C"},{"id":"c3"}]})",
           R"({"channels":[{"id":"c","id":"d"}]})", R"({"schedules":[{"now":{"name":null}}]})"}),
      items_from_channels);
  // Audiobook texts also give the id as a string instead of a number.
  expect_same_items<AudiobooksResponse>(
      with_faults(
          {R"({"audiobooks":[{"id":42,"title":"T","author":"A","url":"u","in_app":{"plays":true}}]})",
           R"({"audiobooks":[{"id":"42"}]})"}),
      items_from_audiobooks);
  // Radio drama texts give episodes before series, add an unknown genres list, and use an episode
  // count of 2^64, one past the largest 64-bit unsigned value.
  expect_same_items<RadioDramaResponse>(
      with_faults(
          {R"({"episodes":[{"id":"e1","title":"Pilot","series":"M","audio":"https://a/e1"},)"
           R"({"id":null,"title":"Untitled"}],"series":[{"id":"s1","name":"M","years":"1950",)"
           R"("episodes":40,"genres":["a"]},{"id":"s2","episodes":1}]})",
           R"({"series":[{"episodes":18446744073709551616}]})"}),
      items_from_radio_drama);
  // Music texts add a year of 2^32, one past the largest 32-bit unsigned value.
  expect_same_items<MusicResponse>(
      with_faults(
          {R"({"releases":[{"id":"r1","artist":"Ana","year":1999},{"id":"r2","artist":"","year":1999},)"
           R"({"id":"r3","artist":"Ana"},{"id":"r4"}]})",
           R"({"releases":[{"year":4294967296}]})"}),
      items_from_music);
  // Art texts add a work with no fields and an unknown boolean key.
  expect_same_items<ArtResponse>(
      with_faults(
          {R"({"total":2,"works":[{"id":"w1","title":"H","artist":"N","museum":"M","date":"1890"},{}]})",
           R"({"works":[{"large":false}]})"}),
      items_from_art);
  // Objects texts add unknown nested objects and a null, and a width given as text instead of a
  // number.
  expect_same_items<ObjectsResponse>(
      with_faults(
          {R"({"objects":[{"id":"o1","holder":"M","licence":{"name":"CC0"},"glb":{"url":"g","bytes":3},)"
           R"("usdz":null,"size_m":{"width":2,"height":1.5,"depth":0},"placeable":true},{"id":"o2"}]})",
           R"({"objects":[{"size_m":{"width":"2"}}]})"}),
      items_from_objects);
}

}  // namespace
}  // namespace omb_desktop::client
